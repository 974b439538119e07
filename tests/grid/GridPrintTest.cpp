/*
 * Tests the grid's printing on a memory printer DC that a scripted print dialog answer hands to
 * Print. Each test builds a grid, sizes rows against BodyHeight, prints, and reads back the texts
 * drawn on each zero-based page. From those texts it checks page breaks, grouping, headers and
 * footers, selection-only output, where fixed cells land, failing pages and column widths. The
 * fixture owns the printer DC, swaps it when a test needs another page size or sink, and deletes
 * it in TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/base/LocalTime.h"
#include "platform/base/MulDiv.h"
#include "platform/gdi/PrintTarget.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/ScriptedAnswers.h"
#include "tests/grid/GridFixture.h"

namespace {

// A grid of one heading row and column 0 holding "r<row>", printed on a memory printer that a
// scripted print dialog hands over.
class GridPrintTest : public GridOnScreen {
 protected:
  // Each test builds its own grid through Make, so SetUp only creates the printer: 850 x 1100
  // pixels at 100 dpi, an 8.5 x 11 inch page.
  void SetUp() override { printer = CreateMemoryPrinterDC(850, 1100, 100); }
  // Deletes whichever printer DC the fixture holds last, including one a test swapped in, and
  // calls PinCurrentTimeStamp(-1) before the grid fixture's own teardown.
  void TearDown() override {
    DeleteDC(printer);
    PinCurrentTimeStamp(-1);
    GridOnScreen::TearDown();
  }
  // Every printed text names its row: the heading row reads H0, H1, ... and rows 1 onward carry
  // r1, r2, ... in column 0 only, so MakeRows(21) gives r1 to r20 under the heading.
  void MakeRows(int rows, int cols = 3) {
    Make(rows, cols, 1, 0);
    for (int c = 0; c < cols; ++c)
      grid->SetCellText(0, c, CString(u"H") + CString(std::to_string(c).c_str()));
    for (int r = 1; r < rows; ++r)
      grid->SetCellText(r, 0, CString(u"r") + CString(std::to_string(r).c_str()));
  }
  // The body height this grid gets on the printer.
  int BodyHeight() {
    // Runs only the begin and end of a print job so the grid computes its print metrics; Detach
    // returns the handle before the CDC is destroyed, leaving the fixture as its only owner.
    CDC dc;
    dc.Attach(printer);
    CPrintInfo info;
    grid->OnBeginPrinting(&dc, &info, FALSE, 1);
    grid->OnEndPrinting(&dc, &info);
    dc.Detach();
    return grid->GetPrintMetrics().bodyHeight;
  }
  // Queues one dialog answer with the fixture's printer and the selection choice, then passes no
  // dialog so Print raises its own and takes that answer.
  void PrintWith(const SGridPrintInfo* record, int rowsPerGroup, bool selectionOnly = false) {
    answers.AddPrintDialogAnswer(printer, selectionOnly);
    grid->Print(nullptr, record, rowsPerGroup);
  }
  // Texts come in the order they were drawn, which the header and footer checks by index rely on.
  std::vector<CString> TextsOf(int page) {
    std::vector<CString> texts;
    for (const SPrintedText& text : GetPrintedTexts(printer, page)) texts.push_back(text.text);
    return texts;
  }
  // ORs in GCS_SELECTED so the cell keeps its other state flags.
  void Select(int row, int col) { grid->SetCellState(row, col, grid->GetCellState(row, col) | GCS_SELECTED); }
  // Matches a whole drawn text only; "r1" does not match "r12".
  bool Prints(int page, const char16_t* text) {
    const std::vector<CString> texts = TextsOf(page);
    return std::find(texts.begin(), texts.end(), CString(text)) != texts.end();
  }

  // Holds the scripted dialog answers that PrintWith queues and that tests inspect afterwards.
  CScriptedAnswers answers;
  HDC printer = nullptr;
};

TEST_F(GridPrintTest, GroupsFillingOneBodyPerSixGroupsPrintOnTwoPagesAndNeverSplit) {
  MakeRows(21);
  const int body = BodyHeight();
  // Keeps the body comfortably above the 80 pixels that rows 13 to 20 need on the second page.
  ASSERT_GT(body, 200);
  // Rows 1 to 12 (six groups of two) fill the body exactly; rows 13 to 20 follow.
  for (int r = 1; r <= 20; ++r) grid->SetRowHeight(r, 10);
  // Rows 1 to 11 take 11 x 10 = 110 pixels, so row 12 at body - 110 makes rows 1 to 12 sum to
  // exactly body.
  grid->SetRowHeight(12, body - 110);
  PrintWith(nullptr, 2);
  ASSERT_EQ(GetPrintedPageCount(printer), 2);
  EXPECT_TRUE(Prints(0, u"r12"));
  EXPECT_FALSE(Prints(0, u"r13"));
  EXPECT_TRUE(Prints(1, u"r13"));
  EXPECT_TRUE(Prints(1, u"r20"));
  EXPECT_TRUE(Prints(1, u"H0")) << "the heading row is on every page";
  EXPECT_TRUE(Prints(1, u"Page 2 of 2"));

  // One pixel more and the sixth group moves to the second page whole.
  grid->SetRowHeight(12, body - 109);
  PrintWith(nullptr, 2);
  ASSERT_EQ(GetPrintedPageCount(printer), 2);
  // Rows 1 to 12 now sum to body + 1, so the whole group of rows 11 and 12 starts page two, even
  // though r11 alone would still fit on page one.
  EXPECT_TRUE(Prints(0, u"r10"));
  EXPECT_FALSE(Prints(0, u"r11"));
  EXPECT_TRUE(Prints(1, u"r11"));
  EXPECT_TRUE(Prints(1, u"r12"));
}

TEST_F(GridPrintTest, WithoutRecordTheFooterCountsPagesAndShowsTheCDateAndTime) {
  MakeRows(61);
  const int body = BodyHeight();
  // At body / 20 per row, twenty rows fill a page, so sixty rows make three pages.
  for (int r = 1; r <= 60; ++r) grid->SetRowHeight(r, body / 20);
  // The clock is pinned so the footer's date and time are known in advance.
  PinCurrentTimeStamp(LocalTimeToStamp(SLocalTime{2026, 12, 10, 9, 5, 7}));
  PrintWith(nullptr, 1);
  ASSERT_EQ(GetPrintedPageCount(printer), 3);
  EXPECT_TRUE(Prints(0, u"Page 1 of 3"));
  EXPECT_TRUE(Prints(2, u"Page 3 of 3"));
  // Without a record the stamp uses the layout of C's ctime, without its trailing newline.
  EXPECT_TRUE(Prints(0, u"Thu Dec 10 09:05:07 2026"));
  // The centre of the header is the host's caption, the right the application's title.
  EXPECT_TRUE(Prints(0, u"host"));
  EXPECT_TRUE(Prints(0, u"Jovant ZD-Zedo"));
}

TEST_F(GridPrintTest, ARecordGivesHeaderTextsPageTextAndDateAndTimePictures) {
  MakeRows(3);
  PinCurrentTimeStamp(LocalTimeToStamp(SLocalTime{2026, 3, 7, 14, 5, 9}));
  SGridPrintInfo record;
  record.headerLeft = u"Left";
  record.headerCenter = u"Centre";
  record.pageFormatId = 1114;  // "Page %d of %d"
  record.footerCenter = u"Project";
  record.dateFormatId = 1067;  // "dd.MM.yyyy"
  record.timeFormatId = 1071;  // "HH:mm"
  PrintWith(&record, 2);
  ASSERT_EQ(GetPrintedPageCount(printer), 1);
  // Drawing order is the header's centre, right and left, then the grid, then the footer's page
  // text, centre text and date-time text.
  const std::vector<CString> texts = TextsOf(0);
  // Header centre, right (the title for an empty one), left; heading row; cells; footer.
  ASSERT_GE(texts.size(), 6u);
  EXPECT_EQ(texts[0], CString(u"Centre"));
  EXPECT_EQ(texts[1], CString(u"Jovant ZD-Zedo"));
  EXPECT_EQ(texts[2], CString(u"Left"));
  EXPECT_EQ(texts[texts.size() - 3], CString(u"Page 1 of 1"));
  EXPECT_EQ(texts[texts.size() - 2], CString(u"Project"));
  // The date picture and the time picture are joined by a single space into one text.
  EXPECT_EQ(texts[texts.size() - 1], CString(u"07.03.2026 14:05"));
}

TEST_F(GridPrintTest, SelectionOnlyPrintsTheRowsWithAnySelectedCell) {
  MakeRows(6);
  // A block without column 0: rows 2 and 4 are printed all the same.
  Select(4, 2);
  Select(2, 1);
  // The third argument makes the scripted dialog answer "selection only".
  PrintWith(nullptr, 1, true);
  ASSERT_EQ(GetPrintedPageCount(printer), 1);
  EXPECT_TRUE(Prints(0, u"r2"));
  EXPECT_TRUE(Prints(0, u"r4"));
  EXPECT_FALSE(Prints(0, u"r1"));
  EXPECT_FALSE(Prints(0, u"r3"));

  // Nothing selected: one page with the header, the heading row and the footer only.
  grid->ClearSelection();
  // Same selection-only choice, now with no selected cell.
  PrintWith(nullptr, 1, true);
  ASSERT_EQ(GetPrintedPageCount(printer), 1);
  EXPECT_TRUE(Prints(0, u"H0"));
  EXPECT_TRUE(Prints(0, u"Page 1 of 1"));
  for (const char16_t* row : {u"r1", u"r2", u"r3", u"r4", u"r5"}) EXPECT_FALSE(Prints(0, row));
}

// A grid that prints all its fixed rows and its fixed columns where its pages print the heading
// row, as a derived grid may.
class CGridPrintingFixedCells : public CCellGrid {
 public:
  // Stores the selection choice because PrintRowCells, which prints the fixed column, is not
  // handed it.
  void OnPrint(CDC* dc, CPrintInfo* info, const SGridPrintInfo* record, BOOL selectionOnly,
               int rowsPerGroup) override {
    m_selectionOnly = selectionOnly;
    CCellGrid::OnPrint(dc, info, record, selectionOnly, rowsPerGroup);
  }
  // When row 0 comes up, prints all fixed rows and then the fixed column in its place. While
  // m_printingFixed is set, every call, row 0 included, goes to the base, so row 0 is not replaced
  // twice.
  void PrintRowCells(int firstCol, int endCol, int row, const CRect& rect, CDC* dc,
                     BOOL& firstLine) override {
    if (row != 0 || m_printingFixed)
      return CCellGrid::PrintRowCells(firstCol, endCol, row, rect, dc, firstLine);
    m_printingFixed = true;
    PrintFixedRows(dc);
    PrintFixedColumns(dc, m_selectionOnly);
    m_printingFixed = false;
  }

 private:
  // Written at each OnPrint, so it holds that job's choice by the time row 0 is printed.
  BOOL m_selectionOnly = FALSE;
  bool m_printingFixed = false;
};

// Two fixed rows ("A<col>", "B<col>") and a fixed column ("r<row>") around cells "c<row>.<col>".
class FixedCellsPrintTest : public GridPrintTest {
 protected:
  // Uses the derived grid with 3 columns, 2 fixed rows and 1 fixed column; MakeFixedCells(6) gives
  // body rows 2 to 5 with cells in columns 1 and 2.
  void MakeFixedCells(int rows) {
    Make<CGridPrintingFixedCells>(rows, 3, 2, 1);
    for (int c = 0; c < 3; ++c) {
      grid->SetCellText(0, c, CString(u"A") + CString(std::to_string(c).c_str()));
      grid->SetCellText(1, c, CString(u"B") + CString(std::to_string(c).c_str()));
    }
    for (int r = 2; r < rows; ++r) {
      grid->SetCellText(r, 0, CString(u"r") + CString(std::to_string(r).c_str()));
      for (int c = 1; c < 3; ++c)
        grid->SetCellText(r, c,
                          CString(u"c") + CString((std::to_string(r) + "." + std::to_string(c)).c_str()));
    }
  }
  // Returns the first text on the page equal to the string, with its position. When none matches,
  // it records a failure and returns a default SPrintedText, so the test continues.
  SPrintedText TextOf(int page, const char16_t* text) {
    for (const SPrintedText& printed : GetPrintedTexts(printer, page))
      if (printed.text == CString(text)) return printed;
    ADD_FAILURE() << "not printed on page " << page << ": " << CString(text).ToUtf8();
    return {};
  }
};

TEST_F(FixedCellsPrintTest, FixedRowsStackAboveTheBodyAndTheFixedColumnFollowsItsRows) {
  MakeFixedCells(6);
  PrintWith(nullptr, 1);
  ASSERT_EQ(GetPrintedPageCount(printer), 1);
  std::vector<CString> fixed;
  // Only texts starting with A, B or r are fixed cells; body texts start with c and are dropped,
  // leaving the fixed texts in drawing order.
  for (const CString& text : TextsOf(0))
    if (!text.IsEmpty() && (text[0] == u'A' || text[0] == u'B' || text[0] == u'r')) fixed.push_back(text);
  EXPECT_EQ(fixed,
            (std::vector<CString>{u"A0", u"A1", u"A2", u"B0", u"B1", u"B2", u"r2", u"r3", u"r4", u"r5"}));
  const SPrintedText a0 = TextOf(0, u"A0"), b0 = TextOf(0, u"B0"), b1 = TextOf(0, u"B1");
  const SPrintedText r2 = TextOf(0, u"r2"), r3 = TextOf(0, u"r3");
  EXPECT_LT(a0.y, b0.y);
  EXPECT_LT(b0.y, r2.y) << "the fixed rows end above the body";
  EXPECT_LT(r2.x, b1.x) << "the fixed column stands under the fixed rows' column 0";
  // A fixed cell's raised edge moves its text down by a pixel.
  EXPECT_NEAR(r2.y, TextOf(0, u"c2.1").y, 1) << "each fixed cell on its body row";
  EXPECT_NEAR(r3.y, TextOf(0, u"c3.2").y, 1);
  // Row 3 lies below row 2 by more than the one pixel that the raised edge shifts.
  EXPECT_GT(r3.y, TextOf(0, u"c2.1").y + 1);
}

TEST_F(FixedCellsPrintTest, TheFixedColumnTakesThePagesRowsAndTheSelectionRule) {
  MakeFixedCells(61);
  const int body = BodyHeight();
  // Twenty rows of body / 20 fill a page, so rows 2 to 21 go on page one.
  for (int r = 2; r < 61; ++r) grid->SetRowHeight(r, body / 20);
  PrintWith(nullptr, 1);
  ASSERT_EQ(GetPrintedPageCount(printer), 3);
  // The fixed column's r labels break exactly where their body rows do.
  EXPECT_TRUE(Prints(0, u"r21"));
  EXPECT_FALSE(Prints(0, u"r22"));
  EXPECT_TRUE(Prints(1, u"r22"));
  EXPECT_FALSE(Prints(1, u"r21"));
  EXPECT_TRUE(Prints(1, u"B0")) << "the fixed rows on every page";

  Select(3, 1);
  Select(5, 2);
  // Rows 3 and 5 hold selected cells, but not in column 0; their r labels must still print.
  PrintWith(nullptr, 1, true);
  ASSERT_EQ(GetPrintedPageCount(printer), 1);
  for (const char16_t* row : {u"r3", u"r5"}) EXPECT_TRUE(Prints(0, row));
  for (const char16_t* row : {u"r2", u"r4"}) EXPECT_FALSE(Prints(0, row));
  EXPECT_NEAR(TextOf(0, u"r5").y, TextOf(0, u"c5.2").y, 1);
}

// A printer that cannot take the second page (a full disk, a jam) makes its EndPage fail.
class CPrinterFailingOnPageTwo : public IPrintedPageSink {
 public:
  // Keeps every footer text that begins with "Page " and accepts only the page whose index is
  // below 1, so each later page reports failure.
  bool TakePage(const CPrintedPage& page) override {
    for (const SPrintedText& text : page.GetTexts())
      if (text.text.Find(u"Page ") == 0) footers.push_back(text.text);
    // Index 0 succeeds; index 1, the second page, is the first refused.
    return page.GetIndex() < 1;
  }
  std::vector<CString> footers;
};

TEST_F(GridPrintTest, APageThePrinterFailsEndsThePrintoutThere) {
  MakeRows(61);
  const int body = BodyHeight();
  for (int r = 1; r <= 60; ++r) grid->SetRowHeight(r, body / 20);
  CPrinterFailingOnPageTwo failing;
  // Swaps in a printer that hands its pages to the failing sink; TearDown deletes this one.
  DeleteDC(printer);
  printer = CreateMemoryPrinterDC(850, 1100, 100, failing);
  PrintWith(nullptr, 1);
  // Page two reaches the sink and fails; page three never comes, though the count still says
  // three.
  EXPECT_EQ(failing.footers, (std::vector<CString>{u"Page 1 of 3", u"Page 2 of 3"}));
}

TEST_F(GridPrintTest, CancellingTheDialogPrintsNothing) {
  MakeRows(3);
  // A null printer answer stands for the user cancelling the dialog.
  answers.AddPrintDialogAnswer(nullptr);
  grid->Print();
  ASSERT_EQ(answers.GetPrintDialogs().size(), 1u);
  EXPECT_EQ(answers.GetPrintDialogs()[0].flags, 0x140008u);
  EXPECT_EQ(GetPrintedPageCount(printer), 0);
}

TEST_F(GridPrintTest, APassedDialogGivesItsOwnSelectionChoiceAndLosesItsPrinter) {
  MakeRows(4);
  Select(2, 0);
  // The caller runs its own dialog first; Print must then use that dialog's printer and selection
  // choice without asking again.
  CPrintDialog dialog(FALSE);
  answers.AddPrintDialogAnswer(printer, true);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.PrintSelection());
  grid->Print(&dialog, nullptr, 1);
  EXPECT_EQ(answers.GetPrintDialogs().size(), 1u) << "no second dialog";
  EXPECT_TRUE(Prints(0, u"r2"));
  EXPECT_FALSE(Prints(0, u"r1"));
  // After printing, the dialog no longer hands out the printer DC it was given.
  EXPECT_EQ(dialog.GetPrinterDC(), nullptr);
}

TEST_F(GridPrintTest, RowsTallerThanTheBodyAndGroupsBelowOneStillPrintEveryRow) {
  MakeRows(5);
  const int body = BodyHeight();
  // Row 2 alone is 50 pixels taller than a page body.
  grid->SetRowHeight(2, body + 50);
  // 0 and -3 are group sizes below one; each size must still print every row exactly once, on two
  // or three pages.
  for (int rowsPerGroup : {0, -3, 1, 4}) {
    PrintWith(nullptr, rowsPerGroup);
    const int pages = GetPrintedPageCount(printer);
    ASSERT_GE(pages, 2) << rowsPerGroup;
    ASSERT_LE(pages, 3) << rowsPerGroup;
    for (const char16_t* row : {u"r1", u"r2", u"r3", u"r4"}) {
      int seen = 0;
      for (int page = 0; page < pages; ++page) seen += Prints(page, row) ? 1 : 0;
      EXPECT_EQ(seen, 1) << CString(row).ToUtf8() << " with groups of " << rowsPerGroup;
    }
  }
}

TEST_F(GridPrintTest, TheColumnsFillThePageWidthWhateverTheGridWidth) {
  MakeRows(3);
  for (int width : {100, 2000}) {
    grid->SetColumnWidth(0, width);
    // Called only so the grid computes its print metrics for the new column width.
    BodyHeight();
    const SGridPrintMetrics& m = grid->GetPrintMetrics();
    // The logical page is the grid's total width plus eight character widths, with height in the
    // page's 1100 / 850 ratio; for instance a total width of 300 and charWidth 8 give 364, and
    // MulDiv(364, 1100, 850) = 471.
    EXPECT_EQ(m.logicalWidth, grid->GetTotalWidth() + 8 * m.charWidth);
    EXPECT_EQ(m.logicalHeight, MulDiv(m.logicalWidth, 1100, 850));
    EXPECT_EQ(m.printableWidth, grid->GetTotalWidth());
  }
}

// Columns sized on screen to just hold their texts print them whole on printers of any
// resolution: the page measures the texts anew on the printer, where the font's size rounds
// otherwise than on screen.
TEST_F(GridPrintTest, ColumnsSizedToTheirTextsOnScreenPrintEveryTextWhole) {
  const std::vector<CString> headings{u"Slot ID", u"ID", u"Date & Time", u"Load Rate", u"Unit"};
  const std::vector<CString> values{u"24", u"100137", u"06.01.2024 10:02", u"150 N/s", u"lbf"};
  Make(2, int(headings.size()), 1, 0);
  for (int c = 0; c < int(headings.size()); ++c) {
    grid->SetCellText(0, c, headings[std::size_t(c)]);
    grid->SetCellText(1, c, values[std::size_t(c)]);
  }
  // Widths are fitted to the texts with the screen's font, before any printer is involved.
  grid->AutoSizeColumns();
  struct SPage {
    int width, height, dpi;
  };
  // Resolutions run from 96 to 300 dpi; each page is printed once scaled to the page and once at
  // screen size.
  for (const SPage page : {SPage{767, 1097, 96}, SPage{850, 1100, 100}, SPage{1240, 1754, 150},
                           SPage{1653, 2339, 200}, SPage{2480, 3508, 300}, SPage{2000, 2828, 240}}) {
    for (BOOL atScreenSize : {FALSE, TRUE}) {
      SCOPED_TRACE(testing::Message() << page.width << " x " << page.height << " at " << page.dpi
                                      << " dpi, at screen size " << atScreenSize);
      DeleteDC(printer);
      printer = CreateMemoryPrinterDC(page.width, page.height, page.dpi);
      grid->SetPrintAtScreenSize(atScreenSize);
      PrintWith(nullptr, 1);
      ASSERT_EQ(GetPrintedPageCount(printer), 1);
      for (const CString& text : headings) EXPECT_TRUE(Prints(0, text)) << text.ToUtf8();
      for (const CString& text : values) EXPECT_TRUE(Prints(0, text)) << text.ToUtf8();
    }
  }
}

}  // namespace
