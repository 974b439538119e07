// Right clicks on the measurement grid of the program on a real X server (Xvfb at 1280 x 900),
// the pointer and its button driven through xdotool, with a project of 200 tests open and the
// main window at the top of the screen. The grid opens its menus on the press of the button: a
// click of any length opens its menu, which then stays open until Escape and changes nothing;
// the unit menu of a row at the bottom of the screen opens above the row's Unit cell. With
// ZD_WINDOW_PICTURES naming a folder, the screen with the unit menu open is kept there as an
// xwd picture.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "document/ZedoDoc.h"
#include "platform/ui/PopupMenu.h"
#include "tests/app/ShellFixture.h"
#include "tests/document/MeasFixtures.h"
#include "tests/platform/ui_xserver/WaitForCondition.h"
#include "views/TabGrid.h"

namespace {

constexpr int kTests = 200;

void RunXdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << "xdotool " << arguments;
}

// Scripted answers in place of the shell's while the test runs, recording the questions asked;
// but the popup menus really show, for the pointer to work them.
class CShownPopupMenus : public CScriptedAnswers {
 public:
  UINT OnPopupMenu(const SPopupMenuRequest& request) override {
    CScriptedAnswers::OnPopupMenu(request);
    return request.show();
  }
};

// A right click at the screen point, held down for the time, given from a thread of its own:
// the grid's handler of the press runs the menu until Escape.
class CRightClick {
 public:
  CRightClick(CPoint at, int holdMilliseconds) {
    std::string click = "click 3";
    if (holdMilliseconds > 0)
      click = "mousedown 3 sleep " + std::to_string(holdMilliseconds / 1000.0) + " mouseup 3";
    const std::string command =
        "xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + click;
    m_thread = std::thread([this, command] {
      m_succeeded = std::system(command.c_str()) == 0;
      m_done = true;
    });
  }
  ~CRightClick() { m_thread.join(); }
  bool Done() const { return m_done; }
  bool Succeeded() const { return m_succeeded; }

 private:
  std::atomic<bool> m_done{false};
  std::atomic<bool> m_succeeded{false};
  std::thread m_thread;
};

// What the open menus were once the click had ended.
struct SMenuAfterClick {
  bool seen = false;
  std::vector<SOpenPopupMenu> menus;
  bool modified = false;
};

// Runs inside the loop of the popup menu that the click opened: once the click's release has
// reached the program, notes the open menus and closes them with the real Escape key.
class CMenuWatch : public CWnd {
 public:
  CMenuWatch(const CRightClick& click, CZedoDoc& doc) : m_click(click), m_doc(doc) {
    CreateEx(0, nullptr, u"menu watch", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
    SetTimer(1, 20);
  }
  const SMenuAfterClick& After() const { return m_after; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_TIMER) return CWnd::WindowProc(message, wParam, lParam);
    const bool released = m_click.Done() && !(QGuiApplication::mouseButtons() & Qt::RightButton);
    if (m_after.seen || !released || GetOpenPopupMenus().empty()) return 0;
    m_after = {true, GetOpenPopupMenus(), m_doc.IsModified()};
    KeepPicture();
    RunXdotool("key Escape");
    return 0;
  }

 private:
  void KeepPicture() {
    const char* folder = std::getenv("ZD_WINDOW_PICTURES");
    if (!folder || !*folder || m_doc.IsModified()) return;
    const std::string command = "xwd -root -silent -out '" + std::string(folder) + "/right-click-menu.xwd'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }

  const CRightClick& m_click;
  CZedoDoc& m_doc;
  SMenuAfterClick m_after;
};

std::string WriteProject(int tests) {
  CZedoDoc doc;
  std::vector<BYTE> raw;
  for (int i = 0; i < tests; ++i) {
    const std::vector<BYTE> record =
        CRawRecord().Slot(unsigned(i + 1)).Id(unsigned(1000 + i)).Peak(5000).Bytes();
    raw.insert(raw.end(), record.begin(), record.end());
  }
  const SMeasDeviceInfo device = DeviceBlock(16000);
  EXPECT_TRUE(doc.AddDownloadedData(raw.data(), raw.size(), &device));
  const std::string path = TestPath("two-hundred.jvd");
  EXPECT_TRUE(doc.SaveToPath(CString::FromUtf8(path)));
  return path;
}

class RightClickOnTheGrid : public ShellTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    Start({CString::FromUtf8(WriteProject(kTests))});
    ASSERT_EQ(Doc().GetCount(), kTests);
    Frame().MoveWindow(0, 0, 1000, 900);
    Frame().ShowWindow(SW_SHOW);
    ASSERT_TRUE(WaitFor([&] { return Frame().IsWindowVisible() && !Doc().IsModified(); }));
    PumpMessages(300);
  }
  CZedoDoc& Doc() { return Frame().GetDocument(); }
  CCellGrid& Grid() { return Frame().GetChildView()->GetGridPage()->GetGrid(); }

  // The lowest test whose Unit cell the grid shows whole, and that cell on the screen.
  int LowestWholeUnitCell(CRect& cell) {
    CRect client;
    Grid().GetClientRect(client);
    int found = -1;
    for (int row = 1; row < Grid().GetRowCount(); row += 2) {
      CRect rect;
      if (!Grid().GetCellRect(row, CTabGrid::kUnitColumn, rect) || rect.top < 0) continue;
      if (rect.bottom >= client.bottom) break;
      found = row;
      cell = rect;
    }
    Grid().ClientToScreen(cell);
    return found < 0 ? -1 : found / 2;
  }

  // Clicks and waits for the menu to be noted and closed; what the menus were after the click.
  SMenuAfterClick RightClickAt(CPoint at, int holdMilliseconds) {
    CRightClick click(at, holdMilliseconds);
    CMenuWatch watch(click, Doc());
    WaitFor([&] { return watch.After().seen && GetOpenPopupMenus().empty(); });
    // A menu that closed by itself never lets the watch see it: let the click end all the same.
    WaitFor([&] { return click.Done(); });
    EXPECT_TRUE(click.Succeeded()) << "xdotool clicked";
    PumpMessages(100);
    EXPECT_TRUE(GetOpenPopupMenus().empty()) << "Escape closed the menu";
    return watch.After();
  }

  // Exit asks no question where nothing changed.
  void ExpectExitAsksNothing() {
    Frame().SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
    PumpMessages(100);
    EXPECT_TRUE(shown.GetMessageBoxTexts().empty()) << "Exit asked whether to save";
  }

  CShownPopupMenus shown;
};

TEST_P(RightClickOnTheGrid, AtTheBottomOfTheScreenTheUnitMenuOpensAboveTheCellAndChangesNothing) {
  CRect cell;
  const int test = LowestWholeUnitCell(cell);
  ASSERT_GE(test, 0);
  ASSERT_GT(cell.bottom, 800) << "the Unit cell lies at the bottom of the screen";
  const BYTE unit = Doc().GetUnit(test);

  const SMenuAfterClick after = RightClickAt(cell.CenterPoint(), GetParam());
  EXPECT_EQ(Doc().GetUnit(test), unit);
  EXPECT_FALSE(Doc().IsModified());
  ASSERT_TRUE(after.seen) << "the menu was no longer open once the click had ended";
  ASSERT_EQ(after.menus.size(), 1u);
  const CRect place = after.menus.front().place;
  EXPECT_LE(place.bottom, cell.top) << "the menu " << place.top << " - " << place.bottom
                                    << " opens above the cell " << cell.top << " - " << cell.bottom;
  EXPECT_GE(place.top, 0);
  EXPECT_EQ(after.menus.front().selected, -1) << "no item under the pointer";
  EXPECT_FALSE(after.modified);
  ExpectExitAsksNothing();
}

TEST_P(RightClickOnTheGrid, FiveRightClicksOpenFiveMenusEachStayingUntilEscape) {
  // On the values of five tests: the grid's edit menu opens at the pointer.
  for (int click = 0; click < 5; ++click) {
    CRect value;
    ASSERT_TRUE(Grid().GetCellRect(1 + 4 * click, CTabGrid::kValueColumn, value));
    Grid().ClientToScreen(value);
    const SMenuAfterClick after = RightClickAt(value.CenterPoint(), GetParam());
    EXPECT_TRUE(after.seen) << "click " << click << ": the menu was no longer open once the click had ended";
    EXPECT_EQ(after.menus.size(), 1u) << "click " << click;
  }
  EXPECT_EQ(shown.GetPopupMenus().size(), 5u) << "five menus opened";
  EXPECT_FALSE(Doc().IsModified());
  ExpectExitAsksNothing();
}

// No hold (xdotool's click), the tester's 120 ms, and a hold long enough to see the menu first.
INSTANTIATE_TEST_SUITE_P(HeldFor, RightClickOnTheGrid, ::testing::Values(0, 120, 700),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

}  // namespace
