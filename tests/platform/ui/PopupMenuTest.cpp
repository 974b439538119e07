/*
 * Tests popup menus driven by scripted answers and by answers the program gives itself. The
 * fixture's menu holds a text item, a separator and three owner-drawn items, one grayed and one
 * checked; each owner-drawn item carries the address of an entry of data as its item data.
 * Scripted answers give the chosen command and record each popup shown. Owner-drawn items are
 * measured and drawn by the owner window, or by the menu object where the owner has no handlers.
 * Sinks that show the real popup post keys, or a read of its place, to the UI thread, and these
 * run once the popup is up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SystemInfo.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/UiThread.h"
#include "platform/ui/Wnd.h"
#include "tests/platform/gdi/BitmapPixel.h"

namespace {

// A colour the test can pick out in the rendered bitmap as the owner's fill.
constexpr COLORREF kOwnerColor = RGB(10, 200, 30);

// An owner window that measures every owner-drawn item 50 x 20 and fills it with its colour.
class COwnerWnd : public CWnd {
  DECLARE_MESSAGE_MAP()

 public:
  // Each measure request's item data, in the order the requests came.
  std::vector<ULONG_PTR> measured;
  // Copies of every draw request, so item state, data and rectangle can be checked after the popup
  // is gone.
  std::vector<DRAWITEMSTRUCT> drawn;
  std::vector<UINT> commands;

  bool Create() { return CWnd::Create(nullptr, u"owner", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0); }
  void OnMeasureItem(int, MEASUREITEMSTRUCT* measure) {
    measured.push_back(measure->itemData);
    measure->itemWidth = 50;
    measure->itemHeight = 20;
  }
  void OnDrawItem(int, DRAWITEMSTRUCT* draw) {
    drawn.push_back(*draw);
    CDC::FromHandle(draw->hDC)->FillSolidRect(&draw->rcItem, kOwnerColor);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The low word of wParam is the chosen command's ID; the base class still handles the command.
    commands.push_back(UINT(LOWORD(DWORD(wParam))));
    return CWnd::OnCommand(wParam, lParam);
  }
};

BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
    .OnMeasureItem(&COwnerWnd::OnMeasureItem)
    .OnDrawItem(&COwnerWnd::OnDrawItem) END_MESSAGE_MAP()

// A menu object that answers the measure and draw requests itself.
class CSelfDrawnMenu : public CMenu {
 public:
  int measures = 0;
  int draws = 0;
  void MeasureItem(LPMEASUREITEMSTRUCT measure) override {
    ++measures;
    measure->itemWidth = 40;
    measure->itemHeight = 12;
  }
  void DrawItem(LPDRAWITEMSTRUCT) override { ++draws; }
};

class PopupMenuTest : public ::testing::Test {
 protected:
  CUiApplication application;
  COwnerWnd owner;
  CScriptedAnswers answers;
  CMenu menu;
  // Their addresses are the owner-drawn items' data, so a request's itemData tells which item it
  // is for.
  int data[3] = {0, 0, 0};

  void SetUp() override {
    ASSERT_TRUE(owner.Create());
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 1, u"&Plain\tCtrl+P");
    menu.AppendMenu(MF_OWNERDRAW, 2, reinterpret_cast<LPCTSTR>(&data[0]));
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_OWNERDRAW | MF_GRAYED, 3, reinterpret_cast<LPCTSTR>(&data[1]));
    menu.AppendMenu(MF_OWNERDRAW | MF_CHECKED, 4, reinterpret_cast<LPCTSTR>(&data[2]));
  }
};

}  // namespace

TEST_F(PopupMenuTest, ScriptedChoiceIsReturnedAndTheShownPopupRecorded) {
  answers.AddPopupMenuAnswer(4);
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 30, 40, &owner), 4);

  auto shown = answers.GetPopupMenus();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].x, 30);
  EXPECT_EQ(shown[0].y, 40);
  EXPECT_EQ(shown[0].owner, &owner);
  ASSERT_EQ(shown[0].items.size(), 5u);
  EXPECT_EQ(shown[0].items[0].text, CString(u"&Plain\tCtrl+P"));
  EXPECT_EQ(shown[0].items[2].state, MF_SEPARATOR);
  EXPECT_EQ(shown[0].items[3].state, MF_OWNERDRAW | MF_GRAYED);
  EXPECT_EQ(shown[0].items[4].id, 4u);
  // The owner measured and drew the owner-drawn items before the popup was answered.
  EXPECT_EQ(owner.measured.size(), 3u);
  ASSERT_EQ(owner.drawn.size(), 3u);
  // drawn[1] and drawn[2] are the items with IDs 3 and 4, so their menu flags come through as
  // ODS_GRAYED and ODS_CHECKED.
  EXPECT_EQ(owner.drawn[1].itemState, UINT(ODS_GRAYED));
  EXPECT_EQ(owner.drawn[2].itemState, UINT(ODS_CHECKED));
  EXPECT_EQ(owner.drawn[2].itemData, reinterpret_cast<ULONG_PTR>(&data[2]));
  EXPECT_EQ(owner.drawn[2].CtlType, ODT_MENU);
  // The items are as wide as the widest, the text item; the owner's heights stand.
  for (const DRAWITEMSTRUCT& draw : owner.drawn) {
    // At least 50 wide, since the text item may be wider than the owner's 50.
    EXPECT_GE(draw.rcItem.right - draw.rcItem.left, 50);
    EXPECT_EQ(draw.rcItem.bottom - draw.rcItem.top, 20);
  }
}

TEST_F(PopupMenuTest, OnlyEnabledCommandsCanBeChosen) {
  // Queued in order: a grayed item, an ID not in the menu, and 0 for dismissed; the fourth call
  // finds the queue empty.
  for (UINT answer : {3u, 99u, 0u}) answers.AddPopupMenuAnswer(answer);
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);   // grayed
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);   // not in the menu
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);   // dismissed
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);   // no answer left
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 0);  // no owner
}

TEST_F(PopupMenuTest, WithoutReturnCommandTheChoiceArrivesAsCommand) {
  answers.AddPopupMenuAnswer(1);
  // Without TPM_RETURNCMD the call gives only success; the command reaches OnCommand once
  // PumpMessages delivers it.
  EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, &owner));
  PumpMessages();
  ASSERT_EQ(owner.commands.size(), 1u);
  EXPECT_EQ(owner.commands[0], 1u);
}

TEST_F(PopupMenuTest, RenderedPopupShowsTheSelectedItemAsTheOwnerDrewIt) {
  // Item 1, the first owner-drawn item, is rendered as selected, which is why drawn[0] carries
  // ODS_SELECTED.
  SRenderedPopupMenu rendered = RenderPopupMenu(menu, &owner, 1);
  ASSERT_NE(rendered.bitmap, nullptr);
  ASSERT_EQ(rendered.items.size(), 5u);
  ASSERT_FALSE(owner.drawn.empty());
  EXPECT_EQ(owner.drawn[0].itemState, UINT(ODS_SELECTED));
  const CRect& item = rendered.items[1];
  EXPECT_EQ(BitmapPixel(rendered.bitmap, item.left, item.top), kOwnerColor);
  // Both corners hold the owner's colour, so the owner filled the whole item rectangle.
  EXPECT_EQ(BitmapPixel(rendered.bitmap, item.right - 1, item.bottom - 1), kOwnerColor);
  // Items lie one under the other, all as wide as the widest.
  for (std::size_t i = 1; i < rendered.items.size(); ++i) {
    EXPECT_EQ(rendered.items[i].top, rendered.items[i - 1].bottom);
    EXPECT_EQ(rendered.items[i].Width(), rendered.items[0].Width());
  }
  // The separator is half the height of a menu line.
  EXPECT_EQ(rendered.items[2].Height(), GetSystemMetrics(SM_CYMENU) / 2);
  // The rendered bitmap is the caller's to delete.
  DeleteObject(rendered.bitmap);
}

// The plain window handles neither request, so CSelfDrawnMenu measures and draws each of its two
// owner-drawn items.
TEST_F(PopupMenuTest, WithoutOwnerHandlersTheMenuObjectMeasuresAndDraws) {
  CWnd plain;
  ASSERT_TRUE(plain.Create(nullptr, u"plain", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  CSelfDrawnMenu self;
  ASSERT_TRUE(self.CreatePopupMenu());
  self.AppendMenu(MF_OWNERDRAW, 5, reinterpret_cast<LPCTSTR>(&data[0]));
  self.AppendMenu(MF_OWNERDRAW, 6, reinterpret_cast<LPCTSTR>(&data[1]));
  answers.AddPopupMenuAnswer(6);
  EXPECT_EQ(self.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &plain), 6);
  EXPECT_EQ(self.measures, 2);
  EXPECT_EQ(self.draws, 2);
}

namespace {

// The program's own answer: the popup is shown, and the keys are typed into it once it is up.
class CTypingAnswers : public CUserAnswerSink {
 public:
  // The sink is installed on construction and the one it displaced is put back on destruction, so
  // sinks nest in scope order.
  explicit CTypingAnswers(std::vector<UINT> keys)
      : m_keys(std::move(keys)), m_previous(SetUserAnswerSink(this)) {}
  ~CTypingAnswers() override { SetUserAnswerSink(m_previous); }
  int OnMessageBox(const SMessageBoxRequest&) override { return IDCANCEL; }
  UINT OnPopupMenu(const SPopupMenuRequest& request) override {
    // Posted rather than run here, because request.show() runs the popup's loop and the keys must
    // arrive while it is up.
    PostToUiThread([this] {
      for (UINT key : m_keys) typed += SimulatePopupMenuKey(key) ? 1 : 0;
    });
    return request.show();
  }
  int typed = 0;

 private:
  std::vector<UINT> m_keys;
  CUserAnswerSink* m_previous;
};

}  // namespace

TEST_F(PopupMenuTest, ShownPopupFollowsTheKeysAndSkipsSeparators) {
  {
    // From no selection, the first Down selects ID 1, the second selects ID 2, and Return chooses
    // it.
    CTypingAnswers user({VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &owner), 2);
    EXPECT_EQ(user.typed, 3);
  }
  {
    // Down to the grayed item past the separator: Return does not choose it; Escape closes.
    CTypingAnswers user({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE});
    // The third Down skips the separator to grayed ID 3; Return leaves it unchosen and Escape ends
    // with 0.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &owner), 0);
    EXPECT_EQ(user.typed, 5);
  }
  {
    CTypingAnswers user({VK_UP, VK_RETURN});  // up from nothing: the last item
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &owner), 4);
  }
}

namespace {

// The program's own answer: the popup is shown, its place read once it is up, then Escape.
class CPlaceReadingAnswers : public CUserAnswerSink {
 public:
  CPlaceReadingAnswers() : m_previous(SetUserAnswerSink(this)) {}
  ~CPlaceReadingAnswers() override { SetUserAnswerSink(m_previous); }
  int OnMessageBox(const SMessageBoxRequest&) override { return IDCANCEL; }
  UINT OnPopupMenu(const SPopupMenuRequest& request) override {
    // Read from inside the popup's loop; the last open popup is taken.
    PostToUiThread([this] {
      const std::vector<SOpenPopupMenu> open = GetOpenPopupMenus();
      if (!open.empty()) place = open.back().place;
      SimulatePopupMenuKey(VK_ESCAPE);
    });
    return request.show();
  }
  // Left empty if no popup was open, which the loop's width check catches.
  CRect place;

 private:
  CUserAnswerSink* m_previous;
};

// Where a popup of w x h pixels opened at the point with the flags lands on a 400 x 300 screen.
struct SPlacementCase {
  const char* what;
  UINT flags;
  CPoint at;
  // Gives the expected top-left from the asked point and the popup's read size, which the test
  // does not fix beforehand.
  CPoint (*expected)(CPoint at, CSize size);
};

}  // namespace

TEST_F(PopupMenuTest, APopupPastTheScreensEdgeOpensOnTheOtherSideOrIsMovedOntoIt) {
  const SPlacementCase cases[] = {
      {"inside", TPM_LEFTALIGN, {10, 10}, [](CPoint at, CSize) { return at; }},
      {"past the right edge: left of the point",
       TPM_LEFTALIGN,
       {390, 10},
       [](CPoint at, CSize size) { return CPoint(at.x - size.cx, at.y); }},
      {"past the bottom: above the point",
       TPM_LEFTALIGN,
       {10, 295},
       [](CPoint at, CSize size) { return CPoint(at.x, at.y - size.cy); }},
      {"centred past the right edge: against it",
       TPM_CENTERALIGN,
       {395, 10},
       [](CPoint at, CSize size) { return CPoint(400 - size.cx, at.y); }},
      {"right-aligned past the left edge: right of the point",
       TPM_RIGHTALIGN,
       {5, 10},
       [](CPoint at, CSize) { return at; }},
      {"centred past the left edge: against it",
       TPM_CENTERALIGN,
       {2, 10},
       [](CPoint at, CSize) { return CPoint(0, at.y); }},
  };
  SetScreenSize(400, 300);
  for (const SPlacementCase& c : cases) {
    CPlaceReadingAnswers user;
    // Each case's sink answers with Escape, so the call returns 0; the sink ends with the
    // iteration and puts the fixture's answers back.
    EXPECT_EQ(menu.TrackPopupMenu(c.flags | TPM_RETURNCMD, c.at.x, c.at.y, &owner), 0) << c.what;
    const CSize size(user.place.Width(), user.place.Height());
    EXPECT_GT(size.cx, 0) << c.what << ": the popup was not read";
    // For "past the right edge" with a popup 80 wide, say, 390 + 80 passes 400, so the popup opens
    // left of the point at x 310.
    EXPECT_EQ(user.place.TopLeft(), c.expected(c.at, size)) << c.what;
    // In every case the popup lies wholly on the 400 x 300 screen.
    EXPECT_TRUE(user.place.left >= 0 && user.place.top >= 0 && user.place.right <= 400 &&
                user.place.bottom <= 300)
        << c.what;
  }
  SetScreenSize(0, 0);
}
