// Clicks and keys on the measurement grid of the program on a real X server (Xvfb at 1280 x 900),
// the pointer, its button and the keys driven through xdotool, with a project of five tests
// open: a click chooses a test, a Ctrl+click adds another, a Ctrl+click on a chosen test takes
// it out again and the arrows go on from it; with the tests expanded, Down goes through a test's
// curve row onto the next test. What the grid highlights, what the status bar counts and what
// Ctrl+C copies agree after each. With ZD_PICTURE_FOLDER naming a folder, the pages with two
// tests chosen and with the tests expanded are kept there as PNG pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "document/ZedoDoc.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/WindowImage.h"
#include "tests/app/ShellFixture.h"
#include "tests/document/MeasFixtures.h"
#include "tests/platform/ui_xserver/WaitForCondition.h"
#include "tests/views/SelectedTests.h"
#include "views/TabGrid.h"

namespace {

constexpr int kTests = 5;
// The rows menu's "Expand all".
constexpr UINT kExpandAll = 1;

void RunXdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << "xdotool " << arguments;
}

std::string WriteProject() {
  CZedoDoc doc;
  std::vector<BYTE> raw;
  for (int i = 0; i < kTests; ++i) {
    const std::vector<BYTE> record =
        CRawRecord().Slot(unsigned(i + 1)).Id(unsigned(1001 + i)).Peak(5000).Bytes();
    raw.insert(raw.end(), record.begin(), record.end());
  }
  const SMeasDeviceInfo device = DeviceBlock(16000);
  EXPECT_TRUE(doc.AddDownloadedData(raw.data(), raw.size(), &device));
  const std::string path = TestPath("five.jvd");
  EXPECT_TRUE(doc.SaveToPath(CString::FromUtf8(path)));
  return path;
}

class CtrlClickOnTheGrid : public ShellTest {
 protected:
  void SetUp() override {
    Start({CString::FromUtf8(WriteProject())});
    ASSERT_EQ(Doc().GetCount(), kTests);
    Frame().MoveWindow(0, 0, 1000, 700);
    Frame().ShowWindow(SW_SHOW);
    ASSERT_TRUE(WaitFor([&] { return Frame().IsWindowVisible() && !Doc().IsModified(); }));
    PumpMessages(300);
  }
  CZedoDoc& Doc() { return Frame().GetDocument(); }
  CTabGrid& Page() { return *Frame().GetChildView()->GetGridPage(); }
  CCellGrid& Grid() { return Page().GetGrid(); }

  // A click on the test's Slot ID cell, with Ctrl held down around it when asked.
  void ClickTest(int test, bool ctrl) {
    CRect cell;
    ASSERT_TRUE(Grid().GetCellRect(2 * test + 1, 1, cell));
    Grid().ClientToScreen(cell);
    const CPoint at = cell.CenterPoint();
    RunXdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) +
               (ctrl ? " keydown ctrl click 1 keyup ctrl" : " click 1"));
  }

  // A key typed at the server; then waits for the focus cell it should move to.
  void TypeKey(const std::string& key, const CCellAddr& focus) {
    RunXdotool("key " + key);
    EXPECT_TRUE(WaitFor([&] { return Grid().GetFocusCell() == focus; }))
        << key << " did not move the focus cell to " << focus.row << "," << focus.col;
  }

  std::string Status() { return Frame().GetStatusBar()->GetPaneText(0).ToUtf8(); }

  // Waits for the click to show the tests, then checks the status bar and what Ctrl+C, typed
  // at the server, copies: pasted into an empty project, those tests by their IDs.
  void ExpectChosen(const std::vector<int>& tests) {
    WaitFor([&] { return SelectedTests(Grid()) == tests; });
    PumpMessages(100);
    EXPECT_EQ(SelectedTests(Grid()), tests);
    EXPECT_EQ(Status(), "Selected measurements: " + std::to_string(tests.size()) +
                            "      Total measurements: 5        ");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    RunXdotool("key ctrl+c");
    std::vector<DWORD> ids;
    WaitFor([&] {
      CZedoDoc other;
      if (!OpenClipboard(nullptr)) return false;
      other.PasteFromClipboard();
      CloseClipboard();
      for (int i = 0; i < other.GetCount(); ++i) ids.push_back(other.GetId(i));
      return !ids.empty();
    });
    std::vector<DWORD> expected;
    for (int test : tests) expected.push_back(DWORD(1001 + test));
    EXPECT_EQ(ids, expected) << "the tests Ctrl+C copied";
  }

  void KeepPicture(const char* name) {
    const char* folder = std::getenv("ZD_PICTURE_FOLDER");
    if (!folder || !*folder) return;
    const std::string path = std::string(folder) + "/" + name;
    EXPECT_TRUE(SaveWindowImage(Page().GetSafeHwnd(), CString::FromUtf8(path))) << path;
  }
};

TEST_F(CtrlClickOnTheGrid, AddsATestAndTakesAChosenOneOut) {
  ClickTest(1, false);
  ExpectChosen({1});
  ClickTest(3, true);
  ExpectChosen({1, 3});
  KeepPicture("ctrl-click-two-tests.png");
  ClickTest(1, true);
  ExpectChosen({3});
  // The focus cell stays on the test taken out, and the arrows and Tab go on from there.
  EXPECT_EQ(Grid().GetFocusCell(), CCellAddr(3, 1)) << "the test taken out lost the focus cell";
  TypeKey("Down", CCellAddr(5, 1));
  ExpectChosen({2});
  ClickTest(2, true);
  ExpectChosen({});
  TypeKey("Tab", CCellAddr(5, 2));
  ExpectChosen({2});
  EXPECT_FALSE(Doc().IsModified());
}

// Each test shows its curve row under its own row once expanded: Down reaches the curve row of
// the chosen test, and the next Down the next test, which alone is chosen then.
TEST_F(CtrlClickOnTheGrid, DownThroughAnExpandedTestChoosesTheNextTestAlone) {
  CRect gripper;
  ASSERT_TRUE(Grid().GetCellRect(1, 0, gripper));
  Grid().ClientToScreen(gripper);
  answers.AddPopupMenuAnswer(kExpandAll);
  RunXdotool("mousemove " + std::to_string(gripper.CenterPoint().x) + " " +
             std::to_string(gripper.CenterPoint().y) + " click 3");
  ASSERT_TRUE(WaitFor([&] { return Grid().GetRowHeight(2) > 0 && Grid().GetRowHeight(2 * kTests) > 0; }))
      << "Expand all did not open the curve rows";
  ClickTest(0, false);
  ExpectChosen({0});
  TypeKey("Down", CCellAddr(2, 1));
  ExpectChosen({0});
  TypeKey("Down", CCellAddr(3, 1));
  ExpectChosen({1});
  KeepPicture("down-through-expanded-tests.png");
}

}  // namespace
