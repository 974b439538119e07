// The main window's tab sheet worked from the keyboard after a download, which leaves the
// keyboard on the tabs: Left and Right on the tabs, Ctrl+Tab and Ctrl+Shift+Tab anywhere in the
// sheet show another page, and the page shown is always the one whose tab is selected; Ctrl+Tab
// hands the keyboard to the page's view. Tab goes from the tabs into the measurement page's grid,
// which then has a focus cell and takes the arrows, Ctrl+A, Return, F2 and Shift+F10 as after a
// click, and gets the keyboard back from the program's dialogs. The summary's view takes it by
// Ctrl+Tab, Tab and a click, and copies with Ctrl+C. Offscreen the keys are handed to the program
// as the window system hands them; on a real X server they come from the server itself (through
// xdotool). Pictures of the main window are kept in ZD_PICTURE_FOLDER when it is set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/ZedoDoc.h"
#include "grid/CellGrid.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageTap.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/WindowImage.h"
#include "resources/ResourceIds.h"
#include "tests/app/ShellFixture.h"
#include "tests/document/MeasFixtures.h"
#include "tests/platform/ui_xserver/WaitForCondition.h"
#include "views/SummaryView.h"
#include "views/TabGrid.h"
#include "views/TabSheet.h"
#include "views/TabSummary.h"

namespace {

bool OnXServer() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return platform && std::string(platform) == "xcb";
}

// A key as the user types it: the xdotool name on the X server, else the virtual key with the
// MK_ modifiers.
struct SKey {
  const char* xdotool;
  UINT virtualKey;
  UINT modifiers;
};

constexpr SKey kTab{"Tab", VK_TAB, 0};
constexpr SKey kShiftTab{"shift+Tab", VK_TAB, MK_SHIFT};
constexpr SKey kLeft{"Left", VK_LEFT, 0};
constexpr SKey kRight{"Right", VK_RIGHT, 0};
constexpr SKey kDown{"Down", VK_DOWN, 0};
constexpr SKey kUp{"Up", VK_UP, 0};
constexpr SKey kReturn{"Return", VK_RETURN, 0};
constexpr SKey kF2{"F2", VK_F2, 0};
constexpr SKey kEscape{"Escape", VK_ESCAPE, 0};
constexpr SKey kCtrlA{"ctrl+a", 'A', MK_CONTROL};
constexpr SKey kCtrlTab{"ctrl+Tab", VK_TAB, MK_CONTROL};
constexpr SKey kCtrlShiftTab{"ctrl+shift+Tab", VK_TAB, MK_CONTROL | MK_SHIFT};
constexpr SKey kShiftF10{"shift+F10", VK_F10, MK_SHIFT};
constexpr SKey kCtrlC{"ctrl+c", 'C', MK_CONTROL};

// The rows menu of the gripper column: expand all, collapse all, all into the summary, none.
constexpr UINT kExpandAll = 1;
// The grid's column of the tests' date and time, whose Shift+F10 adjusts the time.
constexpr int kDateTimeColumn = 3;

CString ClipboardText() {
  std::vector<BYTE> units;
  if (!GetClipboardData(CF_UNICODETEXT, units)) return CString();
  return ReadTextBlock(CF_UNICODETEXT, units);
}

void PutOnClipboard(const CString& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, MakeTextBlock(CF_UNICODETEXT, text));
  CloseClipboard();
}

class TabSheetKeys : public ShellTest {
 protected:
  void SetUp() override {
    Start();
    Frame().MoveWindow(0, 0, 1000, 700);
    Frame().ShowWindow(SW_SHOW);
    ASSERT_TRUE(WaitFor([&] { return CWnd::GetActiveWindow() == &Frame(); }))
        << "the main window never became active";
    if (OnXServer()) PointAtStatusBar();
    Download(3);
    if (const char* folder = std::getenv("ZD_PICTURE_FOLDER")) {
      m_pictures = folder;
      std::filesystem::create_directories(m_pictures);
    }
    ASSERT_TRUE(WaitFor([&] { return CWnd::GetFocus() == Tabs(); }))
        << "the keyboard is not on the tabs after the download";
  }

  // A window manager whose focus follows the pointer gives the keyboard to the window under it:
  // the pointer rests on the status bar, clear of the grid's tips.
  void PointAtStatusBar() {
    CRect frame;
    Frame().GetWindowRect(frame);
    const std::string move = "xdotool mousemove " + std::to_string(frame.CenterPoint().x) + " " +
                             std::to_string(frame.bottom - 10);
    ASSERT_EQ(std::system(move.c_str()), 0) << move;
  }

  void Download(int count) {
    std::vector<BYTE> bytes;
    for (int i = 0; i < count; ++i) {
      const std::vector<BYTE> raw = CRawRecord().Id(unsigned(1001 + i)).Bytes();
      bytes.insert(bytes.end(), raw.begin(), raw.end());
    }
    const SMeasDeviceInfo device = DeviceBlock(16000);
    ASSERT_TRUE(Frame().GetDocument().AddDownloadedData(bytes.data(), bytes.size(), &device));
    PumpMessages();
  }

  CTabSheet& Sheet() { return *Frame().GetChildView()->GetTabSheet(); }
  CTabCtrl* Tabs() { return Sheet().GetTabControl(); }
  CTabGrid* GridPage() { return Frame().GetChildView()->GetGridPage(); }
  CTabSummary* SummaryPage() { return Frame().GetChildView()->GetSummaryPage(); }
  CCellGrid& Grid() { return GridPage()->GetGrid(); }
  // The summary page's view, made when the page is first shown.
  CWnd* SummaryView() { return SummaryPage()->IsWindow() ? SummaryPage()->GetView() : nullptr; }
  // The window of the sheet that takes the keys on the page: the grid or the summary's view.
  CWnd* KeysOf(CPropertyPage* page) { return page == GridPage() ? &Grid() : SummaryView(); }
  std::string FocusName() {
    CWnd* focus = CWnd::GetFocus();
    if (!focus) return "no window of the program";
    if (focus == Tabs()) return "the tabs";
    if (focus == &Grid()) return "the grid";
    if (focus == SummaryView()) return "the summary";
    return "window \"" + focus->GetWindowTextString().ToUtf8() + "\"";
  }

  // Types the key and waits until the program shows what it should; false when it never does.
  static bool Type(const SKey& key, const std::function<bool()>& until) {
    if (OnXServer()) {
      const std::string command = std::string("xdotool key ") + key.xdotool;
      if (std::system(command.c_str()) != 0) return false;
    } else {
      SimulateKeyStroke(key.virtualKey, key.modifiers);
    }
    return WaitFor(until);
  }

  bool Shows(CPropertyPage* page) {
    return Sheet().GetActivePage() == page && page->IsWindowVisible();
  }
  // The page is the active one, shown, and its tab is the selected one; the other page is hidden.
  void ExpectShown(CPropertyPage* page, const std::string& after) {
    CPropertyPage* other = page == GridPage() ? static_cast<CPropertyPage*>(SummaryPage()) : GridPage();
    EXPECT_EQ(Sheet().GetActivePage(), page) << after << ": another page is the active one";
    EXPECT_TRUE(page->IsWindowVisible()) << after << ": the page is not shown";
    EXPECT_FALSE(other->IsWindow() && other->IsWindowVisible()) << after << ": the other page shows too";
    EXPECT_EQ(Tabs()->GetCurSel(), Sheet().GetPageIndex(page)) << after << ": another tab is selected";
  }

  // The next modal dialog is left with the key, typed at it once it has the keyboard; `pressed`
  // is the button the key pressed (IDOK or IDCANCEL), 0 while none was.
  void LeaveNextDialogWith(const SKey& key, const std::string& what, UINT& pressed) {
    answers.AddModalDialogScript([key, what, &pressed](CWnd& dialog) {
      const bool up = WaitFor([&] {
        CWnd* focus = CWnd::GetFocus();
        return CWnd::GetActiveWindow() == &dialog && focus && (focus == &dialog || dialog.IsChild(focus));
      });
      if (!up) {
        ADD_FAILURE() << what << ": the dialog never took the keyboard";
        return;
      }
      const MessageTap before = SetMessageTap([&](CWnd& window, UINT message, WPARAM wParam, LPARAM lParam) {
        const UINT id = LOWORD(wParam);
        if (&window == &dialog && message == WM_COMMAND && (id == IDOK || id == IDCANCEL)) pressed = id;
        if (before) before(window, message, wParam, lParam);
      });
      Type(key, [&] { return pressed != 0; });
      SetMessageTap(before);
    });
  }

  // Ctrl+C typed at the summary's view replaces what the clipboard held with the summary's text.
  void ExpectCtrlCCopiesTheSummary(const std::string& after) {
    ASSERT_TRUE(WaitFor([&] { return SummaryView() && CWnd::GetFocus() == SummaryView(); }))
        << after << ": the keyboard is on " << FocusName() << ", not on the summary";
    PutOnClipboard(u"an older text");
    const CString summary = SummaryPage()->GetView()->GetSummaryText();
    Type(kCtrlC, [&] { return ClipboardText() == summary; });
    EXPECT_TRUE(ClipboardText() == summary)
        << after << ": Ctrl+C left on the clipboard '" << ClipboardText().ToUtf8() << "'";
  }

  void Keep(const std::string& name) {
    if (m_pictures.empty()) return;
    Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages(100);
    EXPECT_TRUE(SaveWindowImage(&Frame(), CString::FromUtf8(m_pictures + "/" + name + ".png")));
    if (!OnXServer()) return;
    CRect area;
    Frame().GetWindowRect(area);
    EXPECT_TRUE(SaveScreenImage(area, CString::FromUtf8(m_pictures + "/" + name + "-screen.png")));
  }

  std::string m_pictures;
};

TEST_F(TabSheetKeys, TheKeysOnTheTabsShowThePageOfTheTabSelected) {
  struct SStep {
    const char* what;
    SKey key;
    bool summary;  // the page the key shows: the summary, else the measurement page
  };
  const SStep steps[] = {
      {"Right on the tabs", kRight, true},
      {"Left on the tabs", kLeft, false},
      {"Ctrl+Tab", kCtrlTab, true},
      {"Ctrl+Tab on the last page", kCtrlTab, false},
      {"Ctrl+Shift+Tab in the grid on the first page", kCtrlShiftTab, true},
      {"Ctrl+Shift+Tab", kCtrlShiftTab, false},
  };
  // The arrows work the tabs, which keep the keyboard; Ctrl+Tab hands it to the page it shows, whose
  // view takes the keys.
  for (const SStep& step : steps) {
    CPropertyPage* page = step.summary ? static_cast<CPropertyPage*>(SummaryPage()) : GridPage();
    const bool onTheTabs = !step.key.modifiers;
    Type(step.key, [&] { return Shows(page) && CWnd::GetFocus() == (onTheTabs ? Tabs() : KeysOf(page)); });
    ExpectShown(page, step.what);
    if (step.summary && onTheTabs) Keep("summary-by-right-arrow");
    if (step.summary && !onTheTabs) Keep("summary-by-ctrl-tab");
    EXPECT_TRUE(CWnd::GetFocus() == (onTheTabs ? Tabs() : KeysOf(page)))
        << step.what << " left the keyboard on " << FocusName();
  }
}

TEST_F(TabSheetKeys, TabFromTheTabsGoesIntoTheGridWhichTakesTheKeys) {
  ASSERT_TRUE(Type(kTab, [&] { return CWnd::GetFocus() == &Grid(); })) << "Tab did not reach the grid";
  // The top row's first cell that frames the focus: the gripper beside it shows none.
  EXPECT_EQ(Grid().GetFocusCell(), CCellAddr(1, 1)) << "the grid shows no focus cell";
  Keep("grid-focus-cell-by-tab");

  Type(kDown, [&] { return Grid().GetFocusCell() == CCellAddr(3, 1); });
  EXPECT_EQ(Grid().GetFocusCell(), CCellAddr(3, 1)) << "Down did not move to the second test's row";
  EXPECT_TRUE(Grid().IsCellSelected(3, 4)) << "Down did not select the row it went to";
  EXPECT_FALSE(Grid().IsCellSelected(1, 4));
  Keep("grid-after-down");

  Type(kCtrlA, [&] { return Grid().IsCellSelected(1, 4) && Grid().IsCellSelected(5, 4); });
  EXPECT_TRUE(Grid().IsCellSelected(1, 4) && Grid().IsCellSelected(5, 4)) << "Ctrl+A did not select all";

  // Return belongs to the sheet, which has no default button, as after a click: the grid keeps
  // the keyboard and its focus cell. F2 opens the ID's editor; Escape closes it unchanged.
  const DWORD id = Frame().GetDocument().GetId(1);
  Type(kRight, [&] { return Grid().GetFocusCell() == CCellAddr(3, 2); });
  ASSERT_EQ(Grid().GetFocusCell(), CCellAddr(3, 2)) << "Right did not go to the ID";
  Type(kReturn, [&] { return CWnd::GetFocus() == &Grid(); });
  EXPECT_EQ(Grid().GetFocusCell(), CCellAddr(3, 2)) << "Return moved the focus cell";
  Type(kF2, [&] { return Grid().GetCell(3, 2)->IsEditing() != FALSE; });
  EXPECT_TRUE(Grid().GetCell(3, 2)->IsEditing()) << "F2 opened no editor on the ID";
  Type(kEscape, [&] { return !Grid().GetCell(3, 2)->IsEditing() && CWnd::GetFocus() == &Grid(); });
  EXPECT_EQ(CWnd::GetFocus(), &Grid()) << "Escape did not give the keyboard back to the grid";
  EXPECT_EQ(Frame().GetDocument().GetId(1), id) << "Escape changed the ID";

  // Shift+F10 on the gripper offers the rows menu; Expand all opens every test's curve.
  Type(kLeft, [&] { return Grid().GetFocusCell() == CCellAddr(3, 1); });
  Type(kLeft, [&] { return Grid().GetFocusCell() == CCellAddr(3, 0); });
  ASSERT_EQ(Grid().GetFocusCell(), CCellAddr(3, 0)) << "Left did not go to the gripper";
  answers.AddPopupMenuAnswer(kExpandAll);
  Type(kShiftF10, [&] { return !answers.GetPopupMenus().empty(); });
  ASSERT_EQ(answers.GetPopupMenus().size(), 1u) << "Shift+F10 opened no menu";
  ASSERT_TRUE(WaitFor([&] { return Frame().GetDocument().IsExpanded(0); }));
  for (int index = 0; index < 3; ++index) {
    EXPECT_TRUE(Frame().GetDocument().IsExpanded(index)) << "test " << index << " was not opened";
    EXPECT_GT(Grid().GetRowHeight(2 * index + 2), 0) << "the curve row of test " << index << " stayed shut";
  }
  Keep("grid-expanded-by-keys");
}

// The program's own dialogs over the grid, left from the keyboard, give the keyboard back to the
// grid, whose arrows go on moving its focus cell, as the toolkit's boxes and dialogs do.
TEST_F(TabSheetKeys, TheProgramsOwnDialogsGiveTheKeyboardBackToTheGrid) {
  struct SCase {
    const char* what;
    UINT command;  // the main window's command that opens the dialog; 0: Shift+F10 on the date
    SKey leave;
    UINT pressed;
  };
  const SCase cases[] = {
      {"Adjust time left with Return", 0, kReturn, IDOK},
      {"Adjust time left with Escape", 0, kEscape, IDCANCEL},
      {"Export as graphic", ID_EXPORT_GRAPHIC, kEscape, IDCANCEL},
      {"Export CSV", ID_EXPORT_CSV, kEscape, IDCANCEL},
      {"Application settings", ID_APP_SETTINGS, kEscape, IDCANCEL},
      {"About", ID_APP_ABOUT, kEscape, IDCANCEL},
  };
  const CCellAddr date(1, kDateTimeColumn);
  ASSERT_TRUE(Type(kTab, [&] { return CWnd::GetFocus() == &Grid(); })) << "Tab did not reach the grid";
  Type(kRight, [&] { return Grid().GetFocusCell() == CCellAddr(1, 2); });
  Type(kRight, [&] { return Grid().GetFocusCell() == date; });
  ASSERT_EQ(Grid().GetFocusCell(), date) << "Right did not go to the date";

  for (const SCase& test : cases) {
    UINT pressed = 0;
    LeaveNextDialogWith(test.leave, test.what, pressed);
    const size_t shown = answers.GetModalDialogs().size();
    const auto left = [&] { return answers.GetModalDialogs().size() > shown && pressed != 0; };
    if (test.command) {
      Frame().PostMessage(WM_COMMAND, MAKEWPARAM(WORD(test.command), 0), 0);
      WaitFor(left);
    } else {
      Type(kShiftF10, left);
    }
    ASSERT_EQ(answers.GetModalDialogs().size(), shown + 1) << test.what << ": no dialog came up";
    EXPECT_EQ(pressed, test.pressed) << test.what << ": " << test.leave.xdotool << " pressed another button";

    const bool back = WaitFor([&] { return CWnd::GetFocus() == &Grid(); });
    EXPECT_TRUE(back) << test.what << ": the keyboard went to " << FocusName() << ", not back to the grid";
    if (test.command == ID_EXPORT_GRAPHIC) Keep("grid-after-export-dialog");
    // The cases after this one start from the grid all the same.
    if (!back) {
      Grid().SetFocus();
      ASSERT_TRUE(WaitFor([&] { return CWnd::GetFocus() == &Grid(); }));
    }
    // The settings show every view anew, which takes the grid's focus cell to the row's start.
    const CCellAddr from = Grid().GetFocusCell();
    const CCellAddr below(from.row + 2, from.col);
    ASSERT_EQ(from.row, 1) << test.what << ": the focus cell left the first test";
    Type(kDown, [&] { return Grid().GetFocusCell() == below; });
    EXPECT_EQ(Grid().GetFocusCell(), below) << test.what << ": Down did not move the grid's focus cell";
    Type(kUp, [&] { return Grid().GetFocusCell() == from; });
    ASSERT_EQ(Grid().GetFocusCell(), from) << test.what << ": Up did not go back to the first test";
    ExpectShown(GridPage(), test.what);
  }
}

// The summary's view takes the keyboard when Ctrl+Tab shows its page, when Tab comes to it from
// the tabs and when it is clicked; Ctrl+C then puts the summary's text on the clipboard, in place
// of what was there.
TEST_F(TabSheetKeys, CtrlCCopiesTheSummaryWhereverItsViewTookTheKeyboard) {
  for (int index = 0; index < 3; ++index) Frame().GetDocument().SetSelected(index, true);
  PumpMessages();

  Type(kCtrlTab, [&] { return Shows(SummaryPage()); });
  ExpectShown(SummaryPage(), "Ctrl+Tab");
  ASSERT_GT(Frame().GetDocument().GetSummary().GetCount(), 0) << "the summary holds no test";
  ExpectCtrlCCopiesTheSummary("Ctrl+Tab from the tabs");
  // Its other keys do nothing: the page stays as it is, with the keyboard.
  for (const SKey& key : {kReturn, kEscape, kDown, kRight}) {
    bool released = false;
    const MessageTap before = SetMessageTap([&](CWnd& window, UINT message, WPARAM wParam, LPARAM lParam) {
      if (&window == SummaryView() && message == WM_KEYUP && wParam == key.virtualKey) released = true;
      if (before) before(window, message, wParam, lParam);
    });
    Type(key, [&] { return released; });
    SetMessageTap(before);
    EXPECT_TRUE(released) << key.xdotool << " never reached the summary";
    ExpectShown(SummaryPage(), key.xdotool);
    EXPECT_TRUE(Sheet().IsWindowVisible()) << key.xdotool << " hid the pages";
    EXPECT_EQ(CWnd::GetFocus(), SummaryView()) << key.xdotool << " took the keyboard to " << FocusName();
  }

  ASSERT_TRUE(Type(kShiftTab, [&] { return CWnd::GetFocus() == Tabs(); }))
      << "Shift+Tab left the keyboard on " << FocusName();
  Type(kTab, [&] { return CWnd::GetFocus() == SummaryView(); });
  ExpectCtrlCCopiesTheSummary("Tab from the tabs");

  ASSERT_TRUE(Type(kShiftTab, [&] { return CWnd::GetFocus() == Tabs(); }))
      << "Shift+Tab left the keyboard on " << FocusName();
  // A click where the page has no link, which would open a menu or the comment's dialog.
  CWnd& view = *SummaryView();
  const CSensitiveArea& links = SummaryPage()->GetView()->GetHitAreas();
  CRect client;
  view.GetClientRect(client);
  CPoint spot(client.right - 40, client.top + 10);
  while (spot.y < client.bottom && links.HitTest(spot, nullptr, nullptr, nullptr, nullptr)) spot.y += 10;
  if (OnXServer()) {
    CPoint screen = spot;
    view.ClientToScreen(&screen);
    const std::string click =
        "xdotool mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y) + " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0) << click;
  } else {
    SimulateClick(&view, spot);
  }
  ExpectCtrlCCopiesTheSummary("a click on the summary");
  Keep("summary-clicked");
}

}  // namespace
