/*
 * Tests the step grid of a calibration procedure in its two modes: a reference grid where the
 * operator types a load per run and step, and a results grid that shows measured loads read-only
 * and copies them to the clipboard. The fixture makes a popup owner that records every grid-result
 * message posted to it. Make builds a grid for that owner in a fixed order: construct, Init, then
 * ShowGrid. Tests then type into cells, press buttons through synchronous WM_COMMAND messages, and
 * pump messages so that posted results reach the owner.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appbase/Registry.h"
#include "calibration/GridDlg.h"
#include "calibration/LoadUnitName.h"
#include "platform/gdi/SystemInfo.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ResourceIcons.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/UiApplication.h"
#include "resources/ProgramResources.h"
#include "resources/ResourceIds.h"

namespace {

// The procedure dialog's side: a window that keeps every grid result posted to it.
class CGridOwner : public CWnd {
  // Routes CGridDlg::kGridResultMessage to OnGridResult through the map below.
  DECLARE_MESSAGE_MAP()

 public:
  // Stores wParam and lParam as a pair: {1, 0} after a reference grid's loads are collected, {0,
  // 0} after it is cancelled.
  LRESULT OnGridResult(WPARAM wParam, LPARAM lParam) {
    results.push_back({int(wParam), int(lParam)});
    return 0;
  }
  // Kept in arrival order; nothing clears it between grids, so a test that builds a second grid
  // clears it itself.
  std::vector<std::pair<int, int>> results;
};

// clang-format off
BEGIN_MESSAGE_MAP(CGridOwner, CWnd)
  .OnMessage(CGridDlg::kGridResultMessage, &CGridOwner::OnGridResult)
END_MESSAGE_MAP()
// clang-format on

class StepGrid : public ::testing::Test {
 protected:
  // Members are built in declaration order and destroyed in reverse, so the application and the
  // scripted answers outlive the owner and the grid.
  CUiApplication application;
  CScriptedAnswers answers;
  CGridOwner owner;
  std::unique_ptr<CGridDlg> grid;

  void SetUp() override {
    // Runs before the owner or any grid window is created.
    RegisterProgramResources(nullptr);
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  }
  void TearDown() override {
    // The grid goes before its owner. GetSafeHwnd guards the tests that already destroyed the
    // grid's window themselves.
    if (grid && grid->GetSafeHwnd()) grid->DestroyWindow();
    grid.reset();
    owner.DestroyWindow();
  }
  // Replaces any earlier grid, so tests that loop destroy the previous grid's window first. `step`
  // is the load increment per row in newtons: 800 gives a nominal 0.800 kN at row 1 and 16.000 at
  // row 20.
  void Make(bool calMode, int loadUnit, int runs, int steps, int step) {
    grid = std::make_unique<CGridDlg>(&owner);
    grid->Init(true, calMode, loadUnit, runs, steps, step);
    grid->ShowGrid();
  }
  // Cells of run r (from 1) at step s (from 1).
  void Type(int step, int run, const CString& text) {
    // Row 0 holds the heads, so the row equals the step. Runs start after the fixed columns: run 1
    // in column 3.
    grid->GetGrid().SetCellText(step, CGridDlg::kFixedColumns + run - 1, text);
  }
  // SendMessage runs the handler at once; whatever the handler posts to the owner still needs
  // PumpMessages.
  void Press(int id) { grid->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
};

TEST(LoadUnitName, NamesTheThreeUnitsAndNothingElse) {
  EXPECT_EQ(LoadUnitName(0), CString(u"N"));
  EXPECT_EQ(LoadUnitName(1), CString(u"kN"));
  EXPECT_EQ(LoadUnitName(2), CString(u"LBF"));
  EXPECT_EQ(LoadUnitName(3), CString());
  EXPECT_EQ(LoadUnitName(-1), CString());
}

// A cell is one plain decimal number in the chosen unit, converted to whole newtons and rounded.
// 12.5 kN gives 12500, 100 LBF gives 445, 0.5 N gives 1. A value that comes out at zero or below,
// such as 0.0004 kN, is refused, as is anything past the int range.
TEST_F(StepGrid, ParseLoadCellTakesOneDecimalNumberInTheLoadUnit) {
  struct Case {
    int unit;
    const char16_t* text;
    bool accepted;
    int newtons;
  };
  const Case cases[] = {
      {1, u"  12.5  ", true, 12500}, {1, u"\t12.5", true, 12500},   {2, u"100", true, 445},
      {0, u"800", true, 800},        {0, u"0.5", true, 1},          {1, u"0.0004", false, 0},
      {1, u"12,5", false, 0},        {1, u"-3", false, 0},          {1, u"0", false, 0},
      {1, u"0.0", false, 0},         {1, u".", false, 0},           {1, u"", false, 0},
      {1, u"   ", false, 0},         {1, u"1.2.3", false, 0},       {0, u"12 5", false, 0},
      {0, u"1e3", false, 0},         {3, u"800", false, 0},         {0, u"2147483647", true, 2147483647},
      {0, u"2147483648", false, 0},  {1, u"99999999999", false, 0},
  };
  for (const Case& c : cases) {
    // Only Init runs on this grid, with no owner or window, which is enough to set the unit that
    // ParseLoadCell converts from.
    CGridDlg unopened(nullptr);
    unopened.Init(false, true, c.unit, 1, 1, 800);
    // Preset so that a parse writing nothing is seen; the value is checked only when the cell is
    // accepted.
    int load = -7;
    EXPECT_EQ(unopened.ParseLoadCell(c.text, load), c.accepted) << CString(c.text).ToUtf8() << " unit " << c.unit;
    if (c.accepted) {
      EXPECT_EQ(load, c.newtons) << CString(c.text).ToUtf8();
    }
  }
}

TEST_F(StepGrid, TheGridCarriesIcon517AsItsBigAndSmallAndDragIcon) {
  Make(true, 0, 1, 2, 100);
  HICON icon = LoadAppIcon(IDR_MAINFRAME);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(grid->GetIcon(TRUE), icon);
  EXPECT_EQ(grid->GetIcon(FALSE), icon);
  EXPECT_EQ(grid->SendMessage(WM_QUERYDRAGICON), reinterpret_cast<LRESULT>(icon));
}

TEST_F(StepGrid, ReferenceGridHasHeadsStepsAndEmptyRunColumns) {
  // 3 runs and 20 steps make 21 rows (heads plus steps) and 6 columns (3 fixed plus 3 runs); each
  // step adds 100 / 20 = 5 %.
  Make(true, 1, 3, 20, 800);
  CCellGridOrg& cells = grid->GetGrid();
  ASSERT_EQ(cells.GetRowCount(), 21);
  ASSERT_EQ(cells.GetColumnCount(), 6);
  EXPECT_EQ(cells.GetFixedRowCount(), 1);
  EXPECT_EQ(cells.GetFixedColumnCount(), 3);
  const char16_t* heads[] = {u"No.", u"Step (%)", u"Nominal Load", u"Reference Load 1", u"Reference Load 2",
                             u"Reference Load 3"};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(cells.GetCellText(0, c), CString(heads[c])) << c;
  EXPECT_EQ(cells.GetCellText(1, 0), CString(u"1"));
  EXPECT_EQ(cells.GetCellText(1, 1), CString(u"5"));
  EXPECT_EQ(cells.GetCellText(1, 2), CString(u"0.800"));
  EXPECT_EQ(cells.GetCellText(20, 1), CString(u"100"));
  EXPECT_EQ(cells.GetCellText(20, 2), CString(u"16.000"));
  EXPECT_EQ(cells.GetCellText(3, 4), CString());
  // The results grid sets this 0x08 state bit on its run cells; here it must stay clear.
  EXPECT_EQ(cells.GetCellState(3, 4) & 0x08u, 0u) << "the operator types into the run cells";
  EXPECT_EQ(grid->GetWindowTextString(), CString(u"Load Measurements of Reference Device"));
  EXPECT_EQ(grid->GetDlgItem(IDC_CAL_GRID_ACTION)->GetWindowTextString(), CString(u"Calibrate ZD-2"));
  EXPECT_EQ(grid->GetDlgItem(IDC_CAL_GRID_UNIT)->GetWindowTextString(), CString(u"Load Unit: kN"));
  EXPECT_TRUE(grid->IsWindowVisible());
}

// At the dialog's own size the columns of an adjustment (three runs of twenty steps) and of a
// verification fit the grid beside its vertical scroll bar, in every load unit.
TEST_F(StepGrid, TheColumnsFitTheGridAtTheDialogsSize) {
  struct SCase {
    bool calMode;
    int runs;
  };
  // An adjustment has three runs and a verification two, giving the widest column sets tried.
  for (const SCase& c : {SCase{true, 3}, SCase{false, 2}}) {
    for (int unit : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "adjustment " << c.calMode << " unit " << unit);
      Make(c.calMode, unit, c.runs, 20, 800);
      CCellGridOrg& cells = grid->GetGrid();
      CRect last, client;
      // Right edge of the last head cell, compared with the client area.
      cells.GetCellRect(0, cells.GetColumnCount() - 1, last);
      cells.GetClientRect(client);
      EXPECT_LE(last.right, client.right);
      grid->DestroyWindow();
    }
  }
}

// On a 1280 x 900 screen the grid (675 x 425) opens beside the procedure dialog (510 x 474)
// where its own corner would put it over the dialog's Stop button and log: nothing stored puts
// it at (2, 2). Frames add 8 pixels across and 27 down.
TEST_F(StepGrid, OpensBesideTheProcedureDialogInsteadOfOverIt) {
  struct SCase {
    const char* what;
    CPoint procedure;
    LONG storedLeft;  // 0: nothing stored
    CPoint opened;
  };
  // Worked numbers: a procedure dialog at x = 2 and 510 wide ends at 512, and with 8 for the
  // frames the grid opens at 520. A dialog at 700 leaves 700 − (675 + 8) = 17 on its left.
  SetScreenSize(1280, 900);
  // The case that stores nothing runs first, before any placement is written to the registry.
  for (const SCase& c : {SCase{"right of the dialog at the corner", {2, 2}, 0, {520, 2}},
                         SCase{"left of a dialog near the right edge", {700, 2}, 600, {17, 2}}}) {
    SCOPED_TRACE(c.what);
    if (c.storedLeft) {
      RegSetDword(kSettingsKey, u"CalGridDlgLeft", DWORD(c.storedLeft));
      RegSetDword(kSettingsKey, u"CalGridDlgTop", 2);
      RegSetDword(kSettingsKey, u"CalGridDlgRight", DWORD(c.storedLeft + 675));
      RegSetDword(kSettingsKey, u"CalGridDlgBottom", 427);
    }
    owner.MoveWindow(c.procedure.x, c.procedure.y, 510, 474);
    Make(true, 0, 3, 20, 800);
    CRect opened;
    grid->GetWindowRect(opened);
    EXPECT_EQ(opened.TopLeft(), c.opened);
    grid->DestroyWindow();
  }
  // Puts the screen size back for later tests.
  SetScreenSize(0, 0);
}

TEST_F(StepGrid, CollectedLoadsGoToTheirRunsInNewtonsAndTheOwnerIsTold) {
  // Unit kN, so the typed 0.79 and 1.601 are stored as 790 and 1601 newtons.
  Make(true, 1, 2, 2, 800);
  Type(1, 1, u" 0.8 ");
  Type(2, 1, u"1.6");
  Type(1, 2, u"0.79");
  Type(2, 2, u"1.601");
  Press(IDC_CAL_GRID_ACTION);
  // Delivers the result message the press posted to the owner.
  PumpMessages();
  EXPECT_TRUE(answers.GetMessageBoxes().empty());
  EXPECT_TRUE(grid->IsCollected());
  EXPECT_EQ(grid->GetCollectedRuns(), 2);
  EXPECT_EQ(grid->GetRunValues(0), (std::vector<int>{800, 1600}));
  EXPECT_EQ(grid->GetRunValues(1), (std::vector<int>{790, 1601}));
  EXPECT_EQ(owner.results, (std::vector<std::pair<int, int>>{{1, 0}}));
  EXPECT_FALSE(grid->IsWindowVisible());
}

TEST_F(StepGrid, BadCellsAreListedBeforeEmptyOnesInOneBoxAndNothingIsPosted) {
  Make(true, 0, 2, 3, 800);
  Type(1, 1, u"800");
  Type(2, 1, u"1600");
  Type(3, 1, u"1.2.3");
  Type(1, 2, u"801");
  Press(IDC_CAL_GRID_ACTION);
  PumpMessages();
  const auto boxes = answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // Invalid cells come first, then empty ones, each group in run order and then step order, all in
  // a single box.
  EXPECT_EQ(boxes[0].text, CString(u"ERROR! Found invalid load value(s) at the following cell(s):\n"
                                   u"Cell at [Step 3 Load# 1] must be a number greater than zero.\n"
                                   u"Cell at [Step 2 Load# 2] cannot be empty\n"
                                   u"Cell at [Step 3 Load# 2] cannot be empty\n"));
  EXPECT_EQ(boxes[0].type & MB_ICONERROR, UINT(MB_ICONERROR));
  EXPECT_FALSE(grid->IsCollected());
  EXPECT_TRUE(owner.results.empty());
  // The grid stays open and posts nothing, so the operator can correct the cells and press again.
  EXPECT_TRUE(grid->IsWindowVisible()) << "the operator corrects the cells and presses again";
}

TEST_F(StepGrid, CancelOfTheReferenceGridTellsTheOwnerTheResultsGridDoesNot) {
  Make(true, 0, 1, 2, 800);
  // Only a reference grid posts {0, 0} on cancel; a results grid hides without posting.
  Press(IDCANCEL);
  PumpMessages();
  EXPECT_EQ(owner.results, (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_FALSE(grid->IsWindowVisible());
  grid->DestroyWindow();
  owner.results.clear();
  Make(false, 0, 1, 2, 800);
  Press(IDCANCEL);
  PumpMessages();
  EXPECT_TRUE(owner.results.empty());
}

TEST_F(StepGrid, ResultsGridShowsEachRunsLoadsAsTheyComeReadOnly) {
  Make(false, 1, 2, 10, 600);
  // Run indexes start at 0 while the heads count from 1; 598 N in kN reads "0.598".
  grid->AddRunValue(0, 598, true);
  grid->AddRunValue(0, 1203, true);
  grid->AddRunValue(1, 603, true);
  CCellGridOrg& cells = grid->GetGrid();
  EXPECT_EQ(cells.GetCellText(0, 3), CString(u"Run # 1"));
  EXPECT_EQ(cells.GetCellText(1, 3), CString(u"0.598"));
  EXPECT_EQ(cells.GetCellText(2, 3), CString(u"1.203"));
  EXPECT_EQ(cells.GetCellText(3, 3), CString());
  EXPECT_EQ(cells.GetCellText(1, 4), CString(u"0.603"));
  EXPECT_EQ(cells.GetCellText(2, 4), CString());
  EXPECT_EQ(cells.GetCellState(1, 3) & 0x08u, 0x08u);
  EXPECT_EQ(grid->GetDlgItem(IDC_CAL_GRID_ACTION)->GetWindowTextString(), CString(u"Copy Data"));
  EXPECT_EQ(grid->GetWindowTextString(), CString(u"Load Measurements of ZD-2 Device\n"));
}

TEST_F(StepGrid, CopyDataPutsTheRunCellsWithCrLfAfterEveryLine) {
  // Unit N, two runs, ten steps. The clipboard gets raw newtons: run 1 holds 600·step + 1 and run
  // 2 holds 600·step − 2, tab-separated, one line per step.
  Make(false, 0, 2, 10, 600);
  for (int step = 1; step <= 10; ++step) {
    grid->AddRunValue(0, 600 * step + 1, false);
    grid->AddRunValue(1, 600 * step - 2, false);
  }
  grid->ShowGrid();
  Press(IDC_CAL_GRID_ACTION);
  std::vector<BYTE> block;
  ASSERT_TRUE(GetClipboardData(CF_TEXT, block));
  const std::string expected =
      "601\t598\r\n1201\t1198\r\n1801\t1798\r\n2401\t2398\r\n3001\t2998\r\n"
      "3601\t3598\r\n4201\t4198\r\n4801\t4798\r\n5401\t5398\r\n6001\t5998\r\n";
  // A CF_TEXT block ends with its NUL terminator, so one zero byte follows the last CR LF.
  EXPECT_EQ(std::string(block.begin(), block.end()), expected + std::string(1, '\0'));
}

}  // namespace
