// Clicks on the measurement grid of the program on a real X server (Xvfb at 1280 x 900), the
// pointer, its button and the Ctrl key driven through xdotool, with a project of five tests
// open: a click chooses a test, a Ctrl+click adds another, a Ctrl+click on a chosen test takes
// it out again. What the grid highlights, what the status bar counts and what Ctrl+C copies
// agree after each. With ZD_PICTURE_FOLDER naming a folder, the page with two tests chosen is
// kept there as a PNG picture.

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
  EXPECT_FALSE(Doc().IsModified());
}

}  // namespace
