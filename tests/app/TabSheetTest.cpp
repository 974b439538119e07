/*
 * Checks the main window's tab sheet: its two pages and tab texts, the texts set again on a
 * notice, the page sizes, an ID edited in the grid reaching the summary's text, sort and CSV
 * export, and the edit commands going to the active page. The fixture starts the shell at
 * 1000x700, fills the project from raw records and types keys the way the platform hands them.
 * `Grayed` updates the frame's menu before reading it, so menu state is read only after the last
 * page switch or selection.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "document/ZedoDoc.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TabCtrl.h"
#include "resources/ResourceIds.h"
#include "tests/app/ShellFixture.h"
#include "tests/document/MeasFixtures.h"
#include "views/PageMessages.h"
#include "views/SummaryView.h"
#include "views/TabGrid.h"
#include "views/TabSheet.h"
#include "views/TabSummary.h"

namespace {

// The state word holds several flags; only the MF_GRAYED bit is tested.
bool IsCommandGrayed(HMENU bar, UINT id) { return (GetMenuState(bar, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }

class TabSheetTest : public ShellTest {
 protected:
  void SetUp() override {
    Start();
    Frame().MoveWindow(0, 0, 1000, 700);
    // Handles the messages the move queued, so each test starts with the sheet laid out at the new
    // size.
    PumpMessages();
  }
  CChildView& View() { return *Frame().GetChildView(); }
  CTabSheet& Sheet() { return *View().GetTabSheet(); }
  void Download(int count) {
    std::vector<BYTE> bytes;
    for (int i = 0; i < count; ++i) {
      // The record IDs count from 1, so Download(3) gives the IDs 1, 2 and 3, all in one buffer
      // and one call.
      const std::vector<BYTE> raw = CRawRecord().Id(unsigned(i + 1)).Bytes();
      bytes.insert(bytes.end(), raw.begin(), raw.end());
    }
    const SMeasDeviceInfo device = DeviceBlock(16000);
    ASSERT_TRUE(Frame().GetDocument().AddDownloadedData(bytes.data(), bytes.size(), &device));
    PumpMessages();
  }
  // Types the text as a user would into the grid's focus cell, which opens its editor with the
  // first character, and ends the edit with Return.
  void TypeIntoCell(int row, int col, const CString& text) {
    CCellGrid& grid = View().GetGridPage()->GetGrid();
    grid.SetFocusCell(row, col);
    grid.SetFocus();
    PumpMessages();
    // Each UTF-16 unit goes out as the key code and as the typed text; for the digits '0' to '9'
    // the unit is also the virtual key, so "2002" is typed as the keys 0x32, 0x30, 0x30, 0x32.
    for (int i = 0; i < text.GetLength(); ++i) PressKey(UINT(text[i]), CString(text[i], 1));
    PressKey(VK_RETURN, u"\r");
  }
  static void PressKey(UINT key, const CString& text) {
    // The focus is read again before each press and release, so keys after the first reach
    // whichever window holds the keyboard then, such as an editor the first key opened.
    for (bool press : {true, false}) {
      CWnd* focus = CWnd::GetFocus();
      ASSERT_NE(focus, nullptr);
      SimulateKey(focus, key, press, text, 0);
      PumpMessages();
    }
  }
  bool Grayed(UINT id) {
    CMenu* bar = Frame().GetMenu();
    // The menu is brought up to date first; without it, the state read would not follow the active
    // page or selection.
    Frame().UpdateMenuEntries(bar);
    return IsCommandGrayed(bar->m_hMenu, id);
  }
};

TEST_F(TabSheetTest, TheViewHoldsTheGridPageAndTheSummaryPage) {
  ASSERT_NE(View().GetTabSheet(), nullptr);
  EXPECT_EQ(Sheet().GetPageCount(), 2);
  EXPECT_EQ(Sheet().GetPage(0), View().GetGridPage());
  EXPECT_EQ(Sheet().GetPage(1), View().GetSummaryPage());
  EXPECT_EQ(Sheet().GetActivePage(), View().GetGridPage());
  CTabCtrl* tabs = Sheet().GetTabControl();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->GetItemText(0), u"Measurement Data");
  EXPECT_EQ(tabs->GetItemText(1), u"Summary");
  EXPECT_TRUE(Sheet().GetExStyle() & WS_EX_CONTROLPARENT);

  CRect client, sheet, page;
  View().GetClientRect(client);
  Sheet().GetClientRect(sheet);
  EXPECT_EQ(sheet.Size(), client.Size());
  View().GetGridPage()->GetClientRect(page);
  // These margins are the space the tabs and the frame take: a 500x300 sheet gives a 492x274 page,
  // as the next tests check.
  EXPECT_EQ(page.Width(), sheet.Width() - 8);
  EXPECT_EQ(page.Height(), sheet.Height() - 26);
}

TEST_F(TabSheetTest, EveryNoticeSetsTheTabTextsAgain) {
  CTabCtrl* tabs = Sheet().GetTabControl();
  // The texts are overwritten first, so the test can only pass if the notice puts them back.
  tabs->SetItemText(0, u"x");
  tabs->SetItemText(1, u"y");
  Frame().GetDocument().UpdateAllViews(nullptr, 7);
  PumpMessages();
  EXPECT_EQ(tabs->GetItemText(0), u"Measurement Data");
  EXPECT_EQ(tabs->GetItemText(1), u"Summary");
}

TEST_F(TabSheetTest, TheSheetSizesOnlyTheActivePage) {
  Sheet().SetActivePage(1);
  // Only the summary page is active here, so it alone must come out at 492x274 after the resize.
  Sheet().SendMessage(WM_SIZE, 0, MAKELPARAM(500, 300));
  CRect page;
  View().GetSummaryPage()->GetClientRect(page);
  EXPECT_EQ(page.Size(), CSize(492, 274));
}

// The summary asks the document when its page is first shown and again on every notice: an
// ID typed into the grid is shown, sorted by and exported as the project holds it, whether the
// summary page was shown before the edit or only after it.
class IdEditedInTheGrid : public TabSheetTest, public ::testing::WithParamInterface<bool> {};

TEST_P(IdEditedInTheGrid, ReachesTheSummary) {
  const bool summaryShownFirst = GetParam();
  std::vector<BYTE> bytes;
  for (unsigned id : {1001u, 1002u, 1003u}) {
    // Slots 1 to 3 follow the IDs, so the summary's lines read "\t1\t1001\t", "\t2\t1002\t" and
    // "\t3\t1003\t" before the edit.
    const std::vector<BYTE> raw = CRawRecord().Id(id).Slot(id - 1000).Peak(1000 * (id - 1000)).Bytes();
    bytes.insert(bytes.end(), raw.begin(), raw.end());
  }
  CZedoDoc& doc = Frame().GetDocument();
  const SMeasDeviceInfo device = DeviceBlock(16000);
  ASSERT_TRUE(doc.AddDownloadedData(bytes.data(), bytes.size(), &device));
  PumpMessages();
  // Sorting by ID moves the edited test to the end: 1001, 1003, 2002.
  doc.GetSummary().SetSortKey(CSummaryData::SORT_BY_ID);
  if (summaryShownFirst) {
    // Showing the summary and going back builds it before the edit; with the parameter false it is
    // first built after.
    Sheet().SetActivePage(1);
    Sheet().SetActivePage(0);
    PumpMessages();
  }

  // Row 3 is the second test's row, rows going two per test, so this edits document index 1.
  TypeIntoCell(3, CTabGrid::kIdColumn, u"2002");
  ASSERT_EQ(doc.GetId(1), 2002u);
  EXPECT_EQ(View().GetGridPage()->GetGrid().GetCellText(3, CTabGrid::kIdColumn), u"2002");
  Sheet().SetActivePage(1);
  PumpMessages();

  const CSummaryData& summary = doc.GetSummary();
  ASSERT_EQ(summary.GetCount(), 3);
  std::vector<DWORD> order;
  for (int n = 0; n < summary.GetCount(); ++n) order.push_back(summary.GetEntry(n)->id);
  EXPECT_EQ(order, (std::vector<DWORD>{1001, 1003, 2002})) << "sorted by the new ID";

  CSummaryView* view = View().GetSummaryPage()->GetView();
  ASSERT_NE(view, nullptr);
  const CString text = view->GetSummaryText();
  const std::string shown = text.ToUtf8();
  EXPECT_NE(shown.find("\t2\t2002\t"), std::string::npos) << shown;
  // The old ID must be gone, not merely joined by the new one.
  EXPECT_EQ(shown.find("1002"), std::string::npos) << shown;
  EXPECT_LT(shown.find("\t3\t1003\t"), shown.find("\t2\t2002\t")) << shown;

  const std::string path = TestPath("summary.csv");
  answers.AddFileDialogAnswer(CString::FromUtf8(path));
  View().GetSummaryPage()->SendMessage(WM_PAGE_EXPORT_CSV);
  std::ifstream file(path, std::ios::binary);
  const std::string exported((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // UTF-16LE with its mark, as this machine keeps UTF-16 units.
  const std::string expected = "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.GetString()),
                                                        std::size_t(text.GetLength()) * 2);
  EXPECT_EQ(exported, expected) << "the export is the text shown";
}

INSTANTIATE_TEST_SUITE_P(SummaryPage, IdEditedInTheGrid, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ShownBefore" : "ShownAfter"; });

// The edit commands reach the active page; the summary page answers none of the grid's.
TEST_F(TabSheetTest, DeleteAndSelectAllFollowTheActivePage) {
  // An empty project has nothing to select; after the download Select All is offered, but Delete
  // waits for a selection.
  EXPECT_TRUE(Grayed(ID_EDIT_SELECT_ALL));
  Download(3);
  EXPECT_FALSE(Grayed(ID_EDIT_SELECT_ALL));
  EXPECT_TRUE(Grayed(ID_EDIT_DELETE)) << "nothing selected";
  Frame().SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
  EXPECT_FALSE(Grayed(ID_EDIT_DELETE));
  EXPECT_FALSE(Grayed(ID_EDIT_COPY));

  // On the summary page every grid command stays grayed, and the sheet's delete and paste do
  // nothing, returning 0.
  Sheet().SetActivePage(1);
  EXPECT_TRUE(Grayed(ID_EDIT_SELECT_ALL));
  EXPECT_TRUE(Grayed(ID_EDIT_DELETE));
  EXPECT_EQ(Sheet().DeleteSelected(), 0);
  EXPECT_EQ(Sheet().Paste(), 0);
  EXPECT_EQ(Frame().GetDocument().GetCount(), 3);

  Sheet().SetActivePage(0);
  EXPECT_EQ(Sheet().Copy(), 1);
  EXPECT_FALSE(Grayed(ID_EDIT_PASTE)) << "the project's measurements are on the clipboard";
  // The delete asks for confirmation; IDYES answers that box, so all three tests go.
  answers.AddMessageBoxAnswer(IDYES);
  Frame().SendMessage(WM_COMMAND, ID_EDIT_DELETE);
  PumpMessages();
  EXPECT_EQ(Frame().GetDocument().GetCount(), 0);
  // The copy made above is still on the clipboard, so the paste brings back all three tests.
  Frame().SendMessage(WM_COMMAND, ID_EDIT_PASTE);
  PumpMessages();
  EXPECT_EQ(Frame().GetDocument().GetCount(), 3);
}

}  // namespace
