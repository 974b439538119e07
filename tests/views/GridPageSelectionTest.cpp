// Tests chosen on the measurement page with the mouse, clicked as a user would, with and without
// Ctrl, and with the keys that move the focus cell: what the grid highlights, what the status bar
// counts and what a copy takes must agree, and the arrows always move from a focus cell.

#include <gtest/gtest.h>

#include <span>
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
// The rows menu's "Expand all".
constexpr UINT kExpandAll = 1;

class GridPageSelectionTest : public GridPageTest {
 protected:
  void Click(const SClick& click) { ClickRow(2 * click.test + 1, click.column, click.modifiers); }

  // A click on any row, the curve rows included.
  void ClickRow(int row, int column, UINT modifiers) {
    CRect cell;
    ASSERT_TRUE(Grid().GetCellRect(row, column, cell));
    const CPoint at = cell.CenterPoint();
    SimulateMouse(&Grid(), SimulatedMouseAction::Press, VK_LBUTTON, at, modifiers, MK_LBUTTON | modifiers);
    SimulateMouse(&Grid(), SimulatedMouseAction::Release, VK_LBUTTON, at, modifiers, 0);
    PumpMessages();
  }

  // The status bar, what is highlighted and what a copy takes name the same tests.
  void ExpectChosen(const std::vector<int>& highlighted, const std::string& what) {
    EXPECT_EQ(SelectedTests(Grid()), highlighted) << what;
    const std::string count = std::to_string(highlighted.size());
    const std::string total = std::to_string(doc.GetCount());
    EXPECT_EQ(LastStatus().ToUtf8(),
              "Selected measurements: " + count + "      Total measurements: " + total + "        ")
        << what;
    std::vector<DWORD> ids;
    for (int test : highlighted) ids.push_back(DWORD(test + 1));
    EXPECT_EQ(CopiedIds(), ids) << what;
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
    ExpectChosen(c.highlighted, c.name);
  }
}

// One step of the user: a click on a cell (with the modifiers) or, where a key is given, that key
// typed; then the tests highlighted and the focus cell it leaves.
struct SStep {
  const char* what;
  UINT key;
  int row, column;
  UINT modifiers;
  std::vector<int> highlighted;
  CCellAddr focus;
};

// A test taken out by a Ctrl+click keeps the focus cell, as list controls keep it on the item
// clicked, and the arrows and Tab go on from there; with the tests expanded, Down goes from a
// test's row to its curve row and on to the next test, which is then the one test chosen.
TEST_F(GridPageSelectionTest, KeysMoveOnFromWhereTheUserLeftTheFocusCell) {
  const SStep expanded[] = {
      {"a click on the first test", 0, 1, 1, 0, {0}, {1, 1}},
      {"Down onto its curve row", VK_DOWN, 0, 0, 0, {0}, {2, 1}},
      {"Down from the curve row onto the next test", VK_DOWN, 0, 0, 0, {1}, {3, 1}},
      {"Ctrl+click on a value", 0, 7, 4, kCtrl, {1, 3}, {7, 4}},
      {"Ctrl+click takes a test out on its value", 0, 3, 4, kCtrl, {3}, {3, 4}},
      {"Up from the test taken out", VK_UP, 0, 0, 0, {0}, {2, 4}},
      {"Ctrl+click adds a test on its curve row", 0, 6, 1, kCtrl, {0, 2}, {5, 1}},
      {"Ctrl+click takes it out on its curve row", 0, 6, 1, kCtrl, {0}, {5, 1}},
      {"Down from it", VK_DOWN, 0, 0, 0, {2}, {6, 1}},
  };
  const SStep collapsed[] = {
      {"a click on the second test", 0, 3, 1, 0, {1}, {3, 1}},
      {"Ctrl+click takes it out", 0, 3, 1, kCtrl, {}, {3, 1}},
      {"Down from the test taken out", VK_DOWN, 0, 0, 0, {2}, {5, 1}},
      {"Ctrl+click takes the last chosen test out", 0, 5, 2, kCtrl, {}, {5, 2}},
      {"Tab from it", VK_TAB, 0, 0, 0, {2}, {5, 3}},
  };
  Load(Tests(4));
  for (bool expand : {true, false}) {
    answers.AddPopupMenuAnswer(expand ? kExpandAll : kExpandAll + 1);
    page.ShowRowsMenu();
    SettleRows();
    Grid().ClearSelection();
    for (const SStep& step : expand ? std::span<const SStep>(expanded) : std::span<const SStep>(collapsed)) {
      const std::string what = std::string(expand ? "expanded: " : "collapsed: ") + step.what;
      if (step.key)
        SimulateKeyStroke(step.key);
      else
        ClickRow(step.row, step.column, step.modifiers);
      PumpMessages();
      EXPECT_EQ(Grid().GetFocusCell(), step.focus) << what;
      ExpectChosen(step.highlighted, what);
    }
  }
}

}  // namespace
