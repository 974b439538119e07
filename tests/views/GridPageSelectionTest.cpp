// Tests chosen with the mouse on the measurement page, clicked as a user would, with and without
// Ctrl: what the grid highlights, what the status bar counts and what a copy takes must agree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Clipboard.h"
#include "tests/views/GridPageFixture.h"
#include "tests/views/SelectedTests.h"

namespace {

struct SClick {
  int test;
  int column;
  UINT modifiers;
};

constexpr UINT kCtrl = MK_CONTROL;

class GridPageSelectionTest : public GridPageTest {
 protected:
  void Click(const SClick& click) {
    const int row = 2 * click.test + 1;
    CRect cell;
    ASSERT_TRUE(Grid().GetCellRect(row, click.column, cell));
    const CPoint at = cell.CenterPoint();
    SimulateMouse(&Grid(), SimulatedMouseAction::Press, VK_LBUTTON, at, click.modifiers,
                  MK_LBUTTON | click.modifiers);
    SimulateMouse(&Grid(), SimulatedMouseAction::Release, VK_LBUTTON, at, click.modifiers, 0);
    PumpMessages();
  }

  // The tests that Copy puts on the clipboard, by their IDs (test i has ID i + 1).
  std::vector<DWORD> CopiedIds() {
    page.SendMessage(WM_PAGE_COPY);
    CZedoDoc other;
    EXPECT_TRUE(OpenClipboard(nullptr));
    other.PasteFromClipboard();
    CloseClipboard();
    std::vector<DWORD> ids;
    for (int i = 0; i < other.GetCount(); ++i) ids.push_back(other.GetId(i));
    return ids;
  }
};

struct SSelectionCase {
  const char* name;
  std::vector<SClick> clicks;
  std::vector<int> highlighted;
};

// Ctrl+click adds a test or takes a selected one out, keeping the others; Ctrl+Shift adds the
// tests from the last plain click's test; a plain click chooses one test alone.
TEST_F(GridPageSelectionTest, HighlightedCountedAndCopiedTestsAgree) {
  const SSelectionCase cases[] = {
      {"click, Ctrl+click", {{1, 1, 0}, {3, 1, kCtrl}}, {1, 3}},
      {"on the values", {{1, 4, 0}, {3, 4, kCtrl}}, {1, 3}},
      {"Ctrl+clicks only", {{0, 1, kCtrl}, {2, 1, kCtrl}, {3, 6, kCtrl}}, {0, 2, 3}},
      {"Ctrl+click on a chosen test", {{1, 1, 0}, {3, 1, kCtrl}, {1, 1, kCtrl}}, {3}},
      {"on a chosen test's value", {{1, 1, 0}, {3, 1, kCtrl}, {3, 4, kCtrl}}, {1}},
      {"the last test taken out", {{2, 1, 0}, {2, 1, kCtrl}}, {}},
      {"Ctrl+Shift+click", {{0, 1, 0}, {2, 1, kCtrl | MK_SHIFT}}, {0, 1, 2}},
      {"then a plain click", {{1, 1, 0}, {3, 1, kCtrl}, {0, 5, 0}}, {0}},
      {"a plain click on a value", {{2, 4, 0}}, {2}},
  };
  Load(Tests(4));
  for (const SSelectionCase& c : cases) {
    Grid().ClearSelection();
    for (const SClick& click : c.clicks) Click(click);
    EXPECT_EQ(SelectedTests(Grid()), c.highlighted) << c.name;
    const std::string count = std::to_string(c.highlighted.size());
    EXPECT_EQ(LastStatus().ToUtf8(),
              "Selected measurements: " + count + "      Total measurements: 4        ")
        << c.name;
    std::vector<DWORD> ids;
    for (int test : c.highlighted) ids.push_back(DWORD(test + 1));
    EXPECT_EQ(CopiedIds(), ids) << c.name;
  }
}

}  // namespace
