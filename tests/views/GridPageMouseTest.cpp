/*
 * Drives the grid page through grid notices, simulated keys and mouse presses, and scripted
 * answers to popup menus, message boxes and modal dialogs, then checks the document, the grid's
 * cells and the status bar. Each test loads records into the fixture's document, queues any answer
 * it needs, sends a GRIDN_ notice for a row and column with Notify, and pumps messages before
 * checking. In the grid, test i has its header row at 2*i+1 and its detail row at 2*i+2. The time
 * tests run one body over three parameter sets.
 */
#include <gtest/gtest.h>

#include "document/DateTimeDlg.h"
#include "platform/base/LocalTime.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"
#include "tests/views/GridPageFixture.h"
#include "views/DetailGripperCell.h"

namespace {

// Returns the ids of a recorded popup menu's items in the order they appear, so a whole menu can
// be compared with one expected list that includes its 0 entries.
std::vector<UINT> Commands(const SPopupMenuRequest& menu) {
  std::vector<UINT> ids;
  for (const SPopupMenuItem& item : menu.items) ids.push_back(item.id);
  return ids;
}

// One header click: the column clicked, the document's sort key set beforehand, and the key
// expected afterwards.
struct SHeaderClick {
  int column;
  BYTE keyBefore;
  BYTE keyAfter;
};

// The first click on a column sorts ascending, the next descending.
TEST_F(GridPageTest, AHeaderClickSortsByTheColumnsNextKey) {
  Load(Tests(3));
  // Column 8 goes from key 17 to 18 and from 18 back to 17, which is the ascending-then-descending
  // rule in the comment above; the other columns are checked from the keys given.
  const SHeaderClick cases[] = {{8, 17, 18}, {8, 18, 17}, {2, 17, 5}, {2, 5, 6},
                                {1, 6, 1},   {3, 0, 3},   {7, 8, 15}};
  for (const SHeaderClick& c : cases) {
    // The starting key is set again before each click, so no case depends on the case before it.
    doc.Sort(c.keyBefore);
    Notify(0, c.column, GRIDN_CLICK);
    // Messages are pumped before the check, so any work the page queued from the notice has run.
    PumpMessages();
    EXPECT_EQ(doc.GetSortColumn(), c.keyAfter) << "column " << c.column << " from key " << int(c.keyBefore);
  }
}

TEST_F(GridPageTest, ASortKeepsTheColumnWidthsAndTheArrowFollowsTheKey) {
  Load(Tests(3));
  Grid().SetColumnWidth(5, 211);
  Notify(0, 8, GRIDN_CLICK);
  PumpMessages();
  EXPECT_EQ(Grid().GetColumnWidth(5), 211);
  EXPECT_EQ(Grid().GetSortColumn(), 8);
  EXPECT_TRUE(Grid().GetSortAscending());
  // Sort key 0 leaves the project unsorted; the refill after it must size the columns again and so
  // drop the width of 211 set earlier.
  doc.Sort(0);
  page.FillGrid(-1);
  EXPECT_NE(Grid().GetColumnWidth(5), 211) << "an unsorted project sizes its columns again";
}

TEST_F(GridPageTest, AHeaderClickOnAnEmptyProjectChangesNothing) {
  Notify(0, 8, GRIDN_CLICK);
  PumpMessages();
  // With nothing loaded, the grid shows no sort arrow (-1) and the document keeps key 0.
  EXPECT_EQ(Grid().GetSortColumn(), -1);
  EXPECT_EQ(doc.GetSortColumn(), 0);
}

// The gripper swaps the image that was hit; the page then opens or closes the detail row and
// moves the test in or out of the summary.
TEST_F(GridPageTest, TheGripperOpensTheRowAndMovesTheTestOutOfTheSummary) {
  Load(Tests(2));
  // Row 3, column 0 is the gripper of test 1.
  auto* gripper = dynamic_cast<CDetailGripperCell*>(Grid().GetCell(3, 0));
  ASSERT_NE(gripper, nullptr);
  // The x coordinate selects which of the gripper's images is hit: 10 opens the detail row here,
  // and 35 below takes the test out of the summary.
  gripper->OnClick(CPoint(10, 5));
  Notify(3, 0, GRIDN_CLICK);
  SettleRows();
  EXPECT_TRUE(doc.IsExpanded(1));
  // Row 4 is test 1's opened detail row.
  EXPECT_GE(Grid().GetRowHeight(4), 315);

  ASSERT_TRUE(doc.IsSelected(1));
  // The cell is looked up again after the notice, so the check reads the cell the grid holds now.
  gripper = dynamic_cast<CDetailGripperCell*>(Grid().GetCell(3, 0));
  gripper->OnClick(CPoint(35, 5));
  Notify(3, 0, GRIDN_CLICK);
  PumpMessages();
  EXPECT_FALSE(doc.IsSelected(1));
  EXPECT_TRUE(doc.IsSelected(0));
  // Of the two loaded tests, only test 0 is left in the summary.
  EXPECT_EQ(doc.GetSummary().GetCount(), 1);
  gripper = dynamic_cast<CDetailGripperCell*>(Grid().GetCell(3, 0));
  EXPECT_FALSE(gripper->IsSelected());
  EXPECT_TRUE(gripper->IsExpanded()) << "the sigma leaves the detail row alone";
}

TEST_F(GridPageTest, SelectingAHeaderRowSelectsItsDetailRowToo) {
  Load(Tests(3));
  // Selecting header row 3 must also select its detail row 4.
  Grid().SetSelectionAnchor(CCellAddr(3, 1));
  Grid().SetSelectedRange(3, 0, 3, 8);
  Notify(3, 1, GRIDN_SELCHANGED);
  EXPECT_TRUE(Grid().IsCellSelected(4, 1));
  // The status text is compared exactly, trailing spaces included.
  EXPECT_EQ(LastStatus(), u"Selected measurements: 1      Total measurements: 3        ");

  // Here the selection starts on detail row 6, and both the selection and the focus must move onto
  // header row 5.
  Grid().SetSelectionAnchor(CCellAddr(6, 2));
  Grid().SetSelectedRange(6, 0, 6, 8);
  Grid().SetFocusCell(6, 2);
  Notify(6, 2, GRIDN_SELCHANGED);
  EXPECT_TRUE(Grid().IsCellSelected(5, 2));
  EXPECT_EQ(Grid().GetFocusCell(), CCellAddr(5, 2)) << "the focus stays on header rows";
}

// One edit of the ID cell: the text typed, the ID expected to be stored, the text the cell shows
// afterwards, and whether a message box refuses the text.
struct SIdEdit {
  const char16_t* text;
  DWORD stored;
  const char16_t* shown;
  bool refused;
};

// The ID cell shows the 32-bit ID as a signed number, as the exports and the summary do, and
// takes back exactly such texts; anything else is refused and the ID stays 7.
TEST_F(GridPageTest, AnEditedIdIsStoredOnlyWhenItIsANumberAsTheCellShowsIt) {
  // Negative texts are stored as their 32-bit two's complement, so -5 becomes 0xFFFFFFFB.
  // 2147483648 fits in a DWORD but lies above the signed range, so it is refused, as are signs,
  // spaces and any number out of range.
  const SIdEdit cases[] = {{u"123", 123, u"123", false},
                           {u"", 0, u"0", false},
                           {u"12a", 7, u"7", true},
                           {u"2147483647", 0x7FFFFFFFu, u"2147483647", false},
                           {u"-1", 0xFFFFFFFFu, u"-1", false},
                           {u"-5", 0xFFFFFFFBu, u"-5", false},
                           {u"-2147483648", 0x80000000u, u"-2147483648", false},
                           {u"2147483648", 7, u"7", true},
                           {u"4294967295", 7, u"7", true},
                           {u"-2147483649", 7, u"7", true},
                           {u"-", 7, u"7", true},
                           {u"+5", 7, u"7", true},
                           {u" 5", 7, u"7", true},
                           {u"5 ", 7, u"7", true},
                           {u"99999999999999999999", 7, u"7", true}};
  Load({CRawRecord().Id(7)});
  std::size_t boxesBefore = 0;
  for (const SIdEdit& c : cases) {
    // The ID is reset to 7 before each case, so a refused text can be seen to leave it unchanged.
    doc.SetId(0, 7);
    Grid().SetCellText(1, 2, c.text);
    Notify(1, 2, GRIDN_ENDLABELEDIT);
    EXPECT_EQ(doc.GetId(0), c.stored) << CString(c.text).ToUtf8();
    EXPECT_EQ(Grid().GetCellText(1, 2), c.shown) << CString(c.text).ToUtf8();
    // boxesBefore counts the refusals made so far, so each case must add exactly one box when
    // refused and none otherwise.
    const auto boxes = answers.GetMessageBoxes();
    ASSERT_EQ(boxes.size(), boxesBefore + (c.refused ? 1u : 0u)) << CString(c.text).ToUtf8();
    if (c.refused) {
      EXPECT_EQ(boxes.back().text, u"ID must be a number.");
      ++boxesBefore;
    }
  }
}

// Whatever ID a test has, the text its cell shows is taken back as that same ID.
TEST_F(GridPageTest, TheShownIdTypedBackKeepsTheId) {
  // The IDs cover both ends of the signed range and the top two unsigned values, which the cell
  // shows as negative numbers.
  for (DWORD id : {0u, 42u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
    Load({CRawRecord().Id(id)});
    const CString shown = Grid().GetCellText(1, 2);
    Grid().SetCellText(1, 2, shown);
    Notify(1, 2, GRIDN_ENDLABELEDIT);
    EXPECT_EQ(doc.GetId(0), id) << shown.ToUtf8();
    EXPECT_EQ(Grid().GetCellText(1, 2), shown);
  }
  EXPECT_TRUE(answers.GetMessageBoxes().empty());
}

TEST_F(GridPageTest, ARightClickBelowTheRowsOffersPasteAlone) {
  Load(Tests(2));
  // Row and column -1 stand for a click below every row.
  Notify(-1, -1, GRIDN_RCLICK);
  auto menus = answers.GetPopupMenus();
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(Commands(menus[0]), (std::vector<UINT>{5}));
  // Item 0 is the only item in this menu, id 5, and it is grayed.
  EXPECT_TRUE(menus[0].items[0].state & MF_GRAYED) << "nothing was copied in this run";

  ChooseMeasurements({0});
  page.SendMessage(WM_PAGE_COPY);
  // Command 4 is queued before the click and chosen from the menu it opens. The message on the
  // next check calls this Copy.
  answers.AddPopupMenuAnswer(4);
  Notify(3, 1, GRIDN_RCLICK);
  menus = answers.GetPopupMenus();
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(Commands(menus[1]), (std::vector<UINT>{3, 4, 5, 0, 6}));
  // Item 2 of the second menu is id 5, which the copy just made has enabled.
  EXPECT_FALSE(menus[1].items[2].state & MF_GRAYED);
  PumpMessages();
  EXPECT_TRUE(doc.IsClipboardDataAvailable()) << "Copy was chosen";
  EXPECT_TRUE(Grid().IsCellSelected(3, 5)) << "the clicked row is selected first";
}

// Shift+F10 and the Menu key in the grid open what a right click on the focus cell opens, at the
// cell's lower left corner; without a focus cell what a right click below the rows opens, at the
// grid's top left corner.
TEST_F(GridPageTest, TheKeyboardsContextMenuKeysOpenTheFocusCellsMenu) {
  struct SCase {
    const char* what;
    int row, col;  // the focus cell; -1 for none
    std::vector<UINT> commands;
  };
  const SCase cases[] = {{"a header row's value", 3, 4, {3, 4, 5, 0, 6}},
                         {"a gripper", 3, 0, {1, 2, 0, 3, 4}},
                         {"no focus cell", -1, -1, {5}}};
  Load(Tests(3));
  // MK_SHIFT selects Shift+F10 and 0 selects the Menu key (VK_APPS), so each case runs once with
  // each key.
  for (const UINT modifiers : {UINT(MK_SHIFT), 0u}) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (modifiers ? " by Shift+F10" : " by the Menu key"));
      Grid().SetFocus();
      // The selection is cleared so that the menu depends on the focus cell alone.
      Grid().SetSelectedRange(-1, -1, -1, -1);
      Grid().SetFocusCell(c.row, c.col);
      const size_t before = answers.GetPopupMenus().size();
      const UINT key = modifiers ? VK_F10 : VK_APPS;
      SimulateKey(&Grid(), key, true, u"", modifiers);
      SimulateKey(&Grid(), key, false, u"", modifiers);
      const auto menus = answers.GetPopupMenus();
      ASSERT_EQ(menus.size(), before + 1);
      EXPECT_EQ(Commands(menus.back()), c.commands);
      // The expected menu position is the focus cell's lower left corner, or the grid's client
      // origin when no cell has the focus, converted to screen coordinates.
      CPoint corner(0, 0);
      if (c.row >= 0) {
        CRect cell;
        Grid().GetCellRect(c.row, c.col, cell);
        corner = CPoint(cell.left, cell.bottom);
      }
      Grid().ClientToScreen(&corner);
      EXPECT_EQ(CPoint(menus.back().x, menus.back().y), corner);
    }
  }
}

// A right click asks for a context menu too, as the button comes up; the grid's notice alone
// decides, and on a column header it opens none, though the press moved the focus cell below it.
TEST_F(GridPageTest, ARightClickOnAColumnHeaderOpensNoMenu) {
  Load(Tests(2));
  CRect cell;
  Grid().GetCellRect(0, 4, cell);
  SimulateMouse(&Grid(), SimulatedMouseAction::Press, VK_RBUTTON, cell.CenterPoint(), 0, MK_RBUTTON);
  SimulateMouse(&Grid(), SimulatedMouseAction::Release, VK_RBUTTON, cell.CenterPoint(), 0, 0);
  // Row 0 is the column header row; the press moved the focus to row 1 below it, yet no menu was
  // recorded.
  EXPECT_EQ(Grid().GetFocusCell().row, 1);
  EXPECT_TRUE(answers.GetPopupMenus().empty());
}

TEST_F(GridPageTest, ExpandAllOpensEveryRowAndShowsItsProgress) {
  Load(Tests(25));
  // The host's texts are cleared so that only the progress from this Expand all is scanned.
  host.texts.clear();
  answers.AddPopupMenuAnswer(1);
  Notify(1, 0, GRIDN_RCLICK);
  std::vector<CString> progress;
  for (const CString& text : host.texts) {
    const int at = text.Find(u"Expanding:");
    // Only the part from "Expanding:" onward is kept, so any text before it in the same status
    // text does not matter.
    if (at >= 0) progress.push_back(text.Mid(at));
  }
  EXPECT_EQ(progress, (std::vector<CString>{u"Expanding: 1", u"Expanding: 12", u"Expanding: 23"}));
  for (int i = 0; i < 25; ++i) {
    // 2*i+2 is test i's detail row; every one of the 25 must be open.
    EXPECT_GE(Grid().GetRowHeight(2 * i + 2), 315);
    EXPECT_TRUE(doc.IsExpanded(i));
  }
  EXPECT_EQ(LastStatus().Find(u"Expanding:"), -1);

  // Command 2 from the same rows menu closes the rows again, and detail row 4 drops to height 0.
  answers.AddPopupMenuAnswer(2);
  Notify(1, 0, GRIDN_RCLICK);
  EXPECT_EQ(Grid().GetRowHeight(4), 0);
  EXPECT_FALSE(doc.IsExpanded(1));
}

// The right click selects the row it lands on; the status bar counts it, as "Selection only"
// exports it, also after a sort and through Expand all.
TEST_F(GridPageTest, TheRowARightClickSelectsIsCountedInTheStatusBar) {
  Load(Tests(3));
  // A header click first, so that the sort that follows does not carry a selection into the right
  // click.
  Notify(0, 2, GRIDN_CLICK);
  PumpMessages();
  EXPECT_EQ(LastStatus(), u"Selected measurements: 0      Total measurements: 3        ");
  answers.AddPopupMenuAnswer(1);
  Notify(3, 0, GRIDN_RCLICK);
  PumpMessages();
  ASSERT_TRUE(Grid().IsCellSelected(3, 1));
  EXPECT_EQ(LastStatus(), u"Selected measurements: 1      Total measurements: 3        ");
}

TEST_F(GridPageTest, TheRowsMenuMovesAllTestsInAndOutOfTheSummary) {
  Load(Tests(3));
  answers.AddPopupMenuAnswer(4);
  Notify(1, 0, GRIDN_RCLICK);
  PumpMessages();
  const auto menus = answers.GetPopupMenus();
  ASSERT_EQ(menus.size(), 1u);
  // The rows menu, opened from a gripper, has this command list; command 4 takes every test out of
  // the summary.
  EXPECT_EQ(Commands(menus[0]), (std::vector<UINT>{1, 2, 0, 3, 4}));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(doc.IsSelected(i));
  // Row 5, column 0 is test 2's gripper, which must show the test as out of the summary.
  EXPECT_FALSE(dynamic_cast<CDetailGripperCell*>(Grid().GetCell(5, 0))->IsSelected());
}

TEST_F(GridPageTest, TheUnitMenuChangesTheChosenTests) {
  Load(Tests(3));
  ChooseMeasurements({0, 2});
  answers.AddPopupMenuAnswer(2);
  // Row 5, column 8 is test 2's unit cell; command 2 is applied to the chosen tests 0 and 2.
  Notify(5, 8, GRIDN_RCLICK);
  PumpMessages();
  EXPECT_EQ(doc.GetUnit(0), 1);
  EXPECT_EQ(doc.GetUnit(1), 1) << "not chosen";
  EXPECT_EQ(doc.GetUnit(2), 1);
  EXPECT_EQ(Grid().GetCellText(5, 8), doc.GetUnitName(2));
}

// The measurement's local month, day and hour, and the month, day, hour and minute picked in the
// dialog.
struct STimeShift {
  const char* name;
  int fromMonth, fromDay, fromHour;
  int toMonth, toDay, toHour, toMinute;
};

// Parameterized fixture, so one test body runs for each STimeShift case.
class GridPageTimeShiftTest : public GridPageTest, public ::testing::WithParamInterface<STimeShift> {};

// The dialog opens on the measurement's own local time, and the test lands on the local time
// the user picked, within summer and across a change of the clocks.
TEST_P(GridPageTimeShiftTest, TheTestLandsOnThePickedLocalTime) {
  const STimeShift& c = GetParam();
  // A second record is loaded so the test can check that only the clicked test moves.
  Load({CRawRecord().Id(1).Date(2021, c.fromMonth, c.fromDay, c.fromHour, 0, 0), CRawRecord().Id(2)});
  CString other;
  // The returned stamp is compared afterwards; the text it fills in is not used.
  const std::int64_t otherBefore = doc.GetDateTimeText(1, other);
  // Runs when the dialog opens: each picker is read, then set to the target date or time, and OK
  // is sent.
  answers.AddModalDialogScript([&](CWnd& dialog) {
    for (int id : {IDC_DATE_PICKER, IDC_TIME_PICKER}) {
      auto* picker = dynamic_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id));
      ASSERT_NE(picker, nullptr);
      SLocalTime value;
      picker->GetTime(value);
      EXPECT_EQ(value.hour, c.fromHour) << "the pickers open on the time the grid shows";
      if (id == IDC_DATE_PICKER) {
        value.month = c.toMonth;
        value.day = c.toDay;
      } else {
        value.hour = c.toHour;
        value.minute = c.toMinute;
      }
      picker->SetTime(value);
    }
    dialog.SendMessage(WM_COMMAND, IDOK);
  });
  // Right click on test 0's column 3; it opens the dialog, and no menu answer is queued.
  Notify(1, 3, GRIDN_RCLICK);
  PumpMessages();
  ASSERT_EQ(answers.GetModalDialogs().size(), 1u);
  CString text;
  SLocalTime landed;
  // The stored stamp is converted back to local time, so the check is made in the same clock the
  // user picked in.
  ASSERT_TRUE(StampToLocalTime(doc.GetDateTimeText(0, text), landed));
  EXPECT_EQ(landed.month, c.toMonth);
  EXPECT_EQ(landed.day, c.toDay);
  EXPECT_EQ(landed.hour, c.toHour);
  EXPECT_EQ(landed.minute, c.toMinute);
  EXPECT_EQ(doc.GetDateTimeText(1, other), otherBefore) << "only the clicked test moves";
}

// Each case is named after its name field, so a failure names the clock change it crosses.
INSTANTIATE_TEST_SUITE_P(Clocks, GridPageTimeShiftTest,
                         ::testing::Values(STimeShift{"WithinSummer", 7, 1, 10, 7, 1, 14, 30},
                                           STimeShift{"OverTheSpringChange", 3, 27, 10, 3, 28, 10, 0},
                                           STimeShift{"OverTheAutumnChange", 10, 30, 9, 11, 2, 9, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
