#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "document/Units.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PrintTarget.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowImage.h"
#include "resources/ResourceIds.h"
#include "tests/support/TestEnvironment.h"
#include "tests/views/GridPageFixture.h"
#include "views/DetailGripperCell.h"

namespace {

const CString kDeleteQuestion = u"Do you really want to delete the selected measurement(s)?";

TEST_F(GridPageTest, DeleteAsksThenRemovesTheChosenMeasurementsAndScrollsBack) {
  Load(Tests(100));
  Grid().WriteScrollPosition(SB_VERT, 200);
  ASSERT_EQ(Grid().ReadScrollPosition(SB_VERT), 200);
  ChooseMeasurements({1, 3});
  answers.AddMessageBoxAnswer(IDYES);
  EXPECT_EQ(page.SendMessage(WM_PAGE_DELETE), 1);
  const auto boxes = answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kDeleteQuestion);
  EXPECT_EQ(boxes[0].type, MB_YESNOCANCEL | MB_ICONQUESTION);
  PumpMessages();
  ASSERT_EQ(doc.GetCount(), 98);
  EXPECT_EQ(Ids()[0], 1u);
  EXPECT_EQ(Ids()[1], 3u);
  EXPECT_EQ(Ids()[2], 5u);
  EXPECT_EQ(Grid().GetRowCount(), 197);
  EXPECT_EQ(Grid().ReadScrollPosition(SB_VERT), 200);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(GridPageTest, OnlyYesDeletesAndTheFocusStaysInTheGrid) {
  for (int answer : {IDNO, IDCANCEL}) {
    Load(Tests(3));
    ChooseMeasurements({1});
    answers.AddMessageBoxAnswer(answer);
    page.SendMessage(WM_PAGE_DELETE);
    PumpMessages();
    EXPECT_EQ(doc.GetCount(), 3);
    EXPECT_EQ(CWnd::GetFocus(), &Grid());
  }
}

// Delete takes the highlighted measurements alone: the focus cell may rest on a test that a
// Ctrl+click took out, which the user no longer sees chosen.
TEST_F(GridPageTest, TheFocusCellAloneChoosesNothingToDelete) {
  Load(Tests(3));
  ChooseMeasurements({0});
  Grid().SetFocusCell(5, 4);
  answers.AddMessageBoxAnswer(IDYES);
  page.SendMessage(WM_PAGE_DELETE);
  PumpMessages();
  EXPECT_EQ(Ids(), (std::vector<DWORD>{2, 3}));
}

TEST_F(GridPageTest, TheEnableQueriesFollowSelectionAndMeasurements) {
  EXPECT_EQ(page.SendMessage(WM_PAGE_CAN_SELECT_ALL), 0);
  Load(Tests(2));
  EXPECT_EQ(page.SendMessage(WM_PAGE_CAN_SELECT_ALL), 1);
  EXPECT_EQ(page.SendMessage(WM_PAGE_CAN_DELETE), 0);
  EXPECT_EQ(page.SendMessage(WM_PAGE_SELECT_ALL), 1);
  EXPECT_EQ(page.SendMessage(WM_PAGE_CAN_DELETE), 1);
  EXPECT_EQ(Grid().GetSelectedCount(), 4 * 9);
}

// A copy goes through the private format, so that another document (another running copy of
// the program) pastes exactly the chosen measurements.
TEST_F(GridPageTest, CopyPutsTheChosenMeasurementsOnTheClipboard) {
  Load(Tests(3));
  ChooseMeasurements({0, 2});
  EXPECT_EQ(page.SendMessage(WM_PAGE_COPY), 1);
  CZedoDoc other;
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(other.PasteFromClipboard());
  CloseClipboard();
  ASSERT_EQ(other.GetCount(), 2);
  EXPECT_EQ(other.GetId(0), 1u);
  EXPECT_EQ(other.GetId(1), 3u);
  EXPECT_TRUE(doc.CanPaste());
}

TEST_F(GridPageTest, CopyOfAnEmptyGridLeavesAnEmptiedClipboard) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, {'x', 0, 0, 0});
  CloseClipboard();
  EXPECT_EQ(page.SendMessage(WM_PAGE_COPY), 0);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_FALSE(doc.IsClipboardDataAvailable());
}

TEST_F(GridPageTest, CutCopiesAndThenDeletesWithoutAsking) {
  Load(Tests(3));
  ChooseMeasurements({1});
  EXPECT_EQ(page.SendMessage(WM_PAGE_CUT), 1);
  PumpMessages();
  EXPECT_TRUE(answers.GetMessageBoxes().empty());
  EXPECT_EQ(Ids(), (std::vector<DWORD>{1, 3}));
  CZedoDoc other;
  ASSERT_TRUE(OpenClipboard(nullptr));
  other.PasteFromClipboard();
  CloseClipboard();
  ASSERT_EQ(other.GetCount(), 1);
  EXPECT_EQ(other.GetId(0), 2u);
}

TEST_F(GridPageTest, PasteMergesAndAnotherLoadLimitChangesNothing) {
  Load(Tests(2));
  ChooseMeasurements({1});
  page.SendMessage(WM_PAGE_COPY);
  EXPECT_EQ(page.SendMessage(WM_PAGE_PASTE), 1);
  PumpMessages();
  EXPECT_EQ(doc.GetCount(), 3);
  EXPECT_EQ(Grid().GetRowCount(), 7);

  CZedoDoc other;
  std::vector<BYTE> bytes = CRawRecord().Id(77).Bytes();
  const SMeasDeviceInfo device = DeviceBlock(6000);
  ASSERT_TRUE(other.AddDownloadedData(bytes.data(), bytes.size(), &device));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  ASSERT_TRUE(other.CopyToClipboard({1}));
  CloseClipboard();
  page.SendMessage(WM_PAGE_PASTE);
  PumpMessages();
  EXPECT_EQ(doc.GetCount(), 3);
  const auto boxes = answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            u"All data to be pasted must have the same load limit as that in the current project.");
}

// The grid's picture in the band of one row, across the whole grid.
std::vector<COLORREF> RowPicture(CCellGrid& grid, int row) {
  grid.UpdateWindow();
  CRect cell, client;
  grid.GetCellRect(row, 0, cell);
  grid.GetClientRect(client);
  const HBITMAP picture = CopyWindowImage(&grid);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = dc.SelectObject(HGDIOBJ(picture));
  std::vector<COLORREF> pixels;
  for (int y = cell.top; y < cell.bottom; ++y)
    for (int x = client.left; x < client.right; ++x) pixels.push_back(dc.GetPixel(x, y));
  dc.SelectObject(old);
  DeleteObject(picture);
  return pixels;
}

// With ZD_SCREENSHOT_DIR set, the grid's picture is kept there under the name.
void KeepGridPicture(CCellGrid& grid, const std::string& name) {
  const char* keep = std::getenv("ZD_SCREENSHOT_DIR");
  if (!keep) return;
  EXPECT_TRUE(SaveWindowImage(&grid, CString::FromUtf8(std::string(keep) + "/" + name)));
}

// Sorted while the page was narrow, the first detail row opened, then widened: the refill
// after a paste and after a delete fits the columns to the wide page as the resize did, so the
// open row shows its panels whole as before instead of cut at the narrow widths' edge.
TEST_F(GridPageTest, PasteAndDeleteKeepTheColumnsFittedToTheWidenedPage) {
  Load(Tests(24));
  page.MoveWindow(0, 0, 620, 700);
  PumpMessages();
  Notify(0, 2, GRIDN_CLICK);  // the sort keeps the widths of this width for its refills
  PumpMessages();
  auto* gripper = dynamic_cast<CDetailGripperCell*>(Grid().GetCell(1, 0));
  ASSERT_NE(gripper, nullptr);
  gripper->OnClick(CPoint(10, 5));
  Notify(1, 0, GRIDN_CLICK);
  SettleRows();
  page.MoveWindow(0, 0, 1250, 700);
  PumpMessages();
  auto widths = [&] {
    std::vector<int> all;
    for (int col = 0; col < CTabGrid::kColumnCount; ++col) all.push_back(Grid().GetColumnWidth(col));
    return all;
  };
  const std::vector<int> fitted = widths();
  const std::vector<COLORREF> openRow = RowPicture(Grid(), 2);
  KeepGridPicture(Grid(), "grid-page-open-row-widened.png");

  // After the refill, as before it: the columns' widths and the open row's picture.
  auto expectAsBefore = [&](const std::string& what) {
    PumpMessages();
    SettleRows();
    EXPECT_EQ(widths(), fitted) << "after the " << what;
    EXPECT_TRUE(RowPicture(Grid(), 2) == openRow)
        << "after the " << what << " the open row is drawn as before";
    KeepGridPicture(Grid(), "grid-page-open-row-after-" + what + ".png");
  };

  ChooseMeasurements({3});
  page.SendMessage(WM_PAGE_COPY);
  page.SendMessage(WM_PAGE_PASTE);
  expectAsBefore("paste");
  EXPECT_EQ(doc.GetCount(), 25);

  ChooseMeasurements({5});
  answers.AddMessageBoxAnswer(IDYES);
  page.SendMessage(WM_PAGE_DELETE);
  expectAsBefore("delete");
  EXPECT_EQ(doc.GetCount(), 24);
}

// Ctrl+C and Ctrl+X in the grid go through the document, not the grid's text; Ctrl+A selects
// all through the grid itself.
TEST_F(GridPageTest, CtrlKeysInTheGridRunThePagesCommands) {
  Load(Tests(3));
  ChooseMeasurements({2});
  Grid().SetFocus();
  SimulateKey(&Grid(), 'C', true, u"c", MK_CONTROL);
  SimulateKey(&Grid(), 'C', false, u"c", MK_CONTROL);
  PumpMessages();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_TRUE(doc.IsClipboardDataAvailable());
  SimulateKey(&Grid(), 'X', true, u"x", MK_CONTROL);
  SimulateKey(&Grid(), 'X', false, u"x", MK_CONTROL);
  PumpMessages();
  EXPECT_EQ(Ids(), (std::vector<DWORD>{1, 2}));
  SimulateKey(&Grid(), 'V', true, u"v", MK_CONTROL);
  SimulateKey(&Grid(), 'V', false, u"v", MK_CONTROL);
  PumpMessages();
  EXPECT_EQ(Ids(), (std::vector<DWORD>{1, 2, 3}));
}

TEST_F(GridPageTest, TheDeleteKeyAsksBeforeDeleting) {
  Load(Tests(2));
  ChooseMeasurements({0});
  answers.AddMessageBoxAnswer(IDYES);
  Notify(VK_DELETE, 0, GRIDN_KEYDOWN);
  PumpMessages();
  EXPECT_EQ(answers.GetMessageBoxes().size(), 1u);
  EXPECT_EQ(Ids(), (std::vector<DWORD>{2}));
}

}  // namespace

namespace {

// The printout's header names the maker, the title and the program; its footer the page, the
// project file without its folder, and the date and time.
TEST_F(GridPageTest, ThePrintoutCarriesThePagesHeaderAndFooter) {
  const std::string folder = TestPath("site");
  std::filesystem::create_directories(folder);
  const CString path = CString::FromUtf8(folder + "/north wall.jvd");
  CZedoDoc saved;
  std::vector<BYTE> bytes;
  for (const CRawRecord& r : Tests(3)) bytes.insert(bytes.end(), r.Bytes().begin(), r.Bytes().end());
  const SMeasDeviceInfo device = DeviceBlock(16000);
  ASSERT_TRUE(saved.AddDownloadedData(bytes.data(), bytes.size(), &device));
  ASSERT_TRUE(saved.SaveToPath(path));
  ASSERT_TRUE(doc.OnFileOpen(path));
  PumpMessages();
  const SGridPrintInfo info = page.BuildPrintInfo();
  EXPECT_EQ(info.headerLeft, u"Jovant");
  EXPECT_EQ(info.headerCenter, u"ZD-2 measurement data");
  EXPECT_TRUE(info.headerRight.IsEmpty() || info.headerRight.Find(u"ZD-Zedo Version ") == 0)
      << info.headerRight.ToUtf8();
  EXPECT_EQ(info.pageFormatId, UINT(IDS_PRINT_PAGE_NUMBER));
  EXPECT_EQ(info.footerCenter, u"north wall.jvd");
  UINT dateId = 0, timeId = 0;
  GetDateFormatString(&dateId);
  GetTimeFormatString(&timeId);
  EXPECT_EQ(info.dateFormatId, dateId);
  EXPECT_EQ(info.timeFormatId, timeId);

  HDC printer = CreateMemoryPrinterDC(794, 1123, 96);
  answers.AddPrintDialogAnswer(printer);
  EXPECT_EQ(page.SendMessage(WM_PAGE_PRINT), 0);
  ASSERT_EQ(GetPrintedPageCount(printer), 1);
  std::vector<CString> texts;
  for (const SPrintedText& text : GetPrintedTexts(printer, 0)) texts.push_back(text.text);
  for (const char16_t* expected :
       {u"Jovant", u"ZD-2 measurement data", u"Page 1 of 1", u"north wall.jvd", u"03/01/2021 8:00 AM"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), CString(expected)), texts.end())
        << CString(expected).ToUtf8();
  DeleteDC(printer);
}

// With every row open the printout takes several pages and leaves the rows as they are.
TEST_F(GridPageTest, PrintingOpenRowsMovesNoRowHeight) {
  Load(Tests(12));
  page.ExpandRows(true);
  const int heightBefore = Grid().GetRowHeight(2);
  HDC printer = CreateMemoryPrinterDC(794, 1123, 96);
  answers.AddPrintDialogAnswer(printer);
  page.SendMessage(WM_PAGE_PRINT);
  EXPECT_GT(GetPrintedPageCount(printer), 1);
  EXPECT_EQ(Grid().GetRowHeight(2), heightBefore) << "printing moves no row height";
  DeleteDC(printer);
}

}  // namespace

namespace {

// The Delete key as the X server gives it, with the character DEL: Cancel on the question leaves
// the ID cell that had the focus without an editor, and the saved project unmodified.
TEST_F(GridPageTest, CancelOnTheDeleteKeysQuestionLeavesNoEditorAndTheProjectAsItWas) {
  Load(Tests(2));
  ASSERT_TRUE(doc.SaveToPath(CString::FromUtf8(TestPath("site.jvd"))));
  CRect cell;
  Grid().GetCellRect(1, CTabGrid::kIdColumn, cell);
  SimulateMouse(&Grid(), SimulatedMouseAction::Press, VK_LBUTTON, cell.CenterPoint(), 0, MK_LBUTTON);
  SimulateMouse(&Grid(), SimulatedMouseAction::Release, VK_LBUTTON, cell.CenterPoint(), 0, 0);
  answers.AddMessageBoxAnswer(IDCANCEL);
  SimulateKey(&Grid(), VK_DELETE, true, u"\x7f");
  SimulateKey(&Grid(), VK_DELETE, false, u"\x7f");
  PumpMessages();
  EXPECT_EQ(answers.GetMessageBoxes().size(), 1u);
  CWnd* editor = Grid().GetDlgItem(8);  // the grid's in-place editor
  EXPECT_FALSE(editor && editor->IsWindowVisible()) << "an editor opened on the ID cell";
  EXPECT_EQ(Ids(), (std::vector<DWORD>{1, 2}));
  EXPECT_FALSE(doc.IsModified());
}

}  // namespace
