// Printing: the grid scaled to the paper width, its rows broken into pages in groups that stay
// together, each page with a header band, the heading row, the rows and a footer band.

#include <algorithm>
#include <memory>

#include "grid/CellBase.h"
#include "grid/CellGrid.h"
#include "grid/GridPrintBands.h"
#include "grid/GridPrintout.h"
#include "platform/base/DateTimePicture.h"
#include "platform/gdi/Pen.h"
#include "platform/res/StringTable.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/PrintInfo.h"

namespace {

// The 52 letters whose mean width is the printout's character width (the second 'S' is part
// of the sample as the layout has always measured it).
constexpr SPrinterFont kPrinterFont{-11, u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ"};

}  // namespace

// Runs the whole print job. With no dialog given, it shows its own dialog and returns on cancel;
// it also returns when the dialog has no printer context. Pages run from the print info's minimum
// page to the maximum page that OnBeginPrinting leaves there.
void CCellGrid::Print(CPrintDialog* dialog, const SGridPrintInfo* record, int rowsPerGroup) {
  std::unique_ptr<CPrintDialog> ownDialog;
  if (!dialog) {
    ownDialog = std::make_unique<CPrintDialog>(
        FALSE, PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE, this);
    if (ownDialog->DoModal() != IDOK) return;
    dialog = ownDialog.get();
  }
  // The printer context belongs to the dialog. It is attached to a local CDC only for the job,
  // then detached before DeletePrinterDC, so the CDC's destructor does not delete it as well.
  if (!dialog->GetPrinterDC()) return;
  const BOOL selectionOnly = dialog->PrintSelection();
  CDC dc;
  dc.Attach(dialog->GetPrinterDC());
  dc.m_bPrinting = TRUE;
  CString documentName = ResString(AFX_IDS_APP_TITLE);
  // An empty application title falls back to the caption nearest the parent window.
  if (documentName.IsEmpty()) documentName = NearestCaption(GetParent());
  if (dc.StartDoc(documentName) > 0) {
    CPrintInfo info;
    // The drawing rectangle starts as the device's whole printable area in pixels; OnPrint later
    // narrows it to the header band and then the footer band.
    info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    // Without a page count from the beginning of printing nothing is printed.
    info.SetMaxPage(0);
    OnBeginPrinting(&dc, &info, selectionOnly, rowsPerGroup);
    // One flag serves both the loop and the ending: a failed EndPage stops the loop, and the
    // document is then aborted rather than ended.
    bool ended = true;
    for (UINT page = info.GetMinPage(); page <= info.GetMaxPage() && ended; ++page) {
      dc.StartPage();
      info.m_nCurPage = page;
      OnPrint(&dc, &info, record, selectionOnly, rowsPerGroup);
      ended = dc.EndPage() > 0;
    }
    // Runs even after a failed page, so the printout's layout is always released.
    OnEndPrinting(&dc, &info);
    if (ended)
      dc.EndDoc();
    else
      dc.AbortDoc();
  }
  dc.Detach();
  dialog->DeletePrinterDC();
}

// In selection-only printing, a row with no selected cell in any column gets height 0, and
// PrintBody and PrintFixedColumns skip it without leaving a gap.
int CCellGrid::PrintedRowHeight(int row, BOOL selectionOnly) const {
  if (selectionOnly && !RowHasSelectedCell(row, 0, m_cols - 1)) return 0;
  return GetRowHeight(row);
}

void CCellGrid::OnBeginPrinting(CDC* dc, CPrintInfo* info, BOOL selectionOnly, int rowsPerGroup) {
  if (!dc || !info) return;
  m_printout.Begin(
      *this, dc, info, kPrinterFont, m_printAtScreenSize != FALSE, rowsPerGroup,
      [this, selectionOnly](int row) { return PrintedRowHeight(row, selectionOnly); },
      [this](CPrintedTextWidths& texts, int row, int col) { return PrintedCellNeed(texts, row, col); });
}

// Returns the width a cell asks for in the printout. A cell in a column range answers only at the
// range's last column, clamped to the grid's last column. For a range over columns 2..4 whose
// first cell prints 300 wide, with columns 2 and 3 at 100 each, column 4 asks for 300 - 200 = 100.
// The result is zero or negative when the earlier columns already hold the text.
int CCellGrid::PrintedCellNeed(CPrintedTextWidths& texts, int row, int col) {
  CCellBase* cell = GetCell(row, col);
  if (!cell) return 0;
  if (!cell->HasColumnRange()) {
    // The cell is given its row and column before it is measured, as before PrintCell.
    cell->SetCoords(row, col);
    return cell->GetPrintWidth(texts);
  }
  if (col != std::min(cell->GetLastRangeColumn(), m_cols - 1)) return 0;
  // The first cell of a range prints across all its columns; what the others lack widens the
  // last of them.
  const int first = cell->GetFirstRangeColumn();
  CCellBase* spanning = GetCell(row, first);
  if (!spanning) return 0;
  spanning->SetCoords(row, first);
  return spanning->GetPrintWidth(texts) - m_printout.GetSpanWidth(first, col);
}

// Returns the width a column prints with in one row. For a range over columns 1..3, column 1 gets
// the span of columns 1 to 3 and columns 2 and 3 get 0, so the print loops skip them. A row
// outside the grid, or a plain cell, uses the column's own printout width.
int CCellGrid::PrintedColumnWidth(int col, int row) const {
  if (const CCellBase* cell = row >= 0 && row < m_rows ? GetCell(row, col) : nullptr;
      cell && cell->HasColumnRange()) {
    if (col != cell->GetFirstRangeColumn()) return 0;
    return m_printout.GetSpanWidth(col, cell->GetLastRangeColumn() + 1);
  }
  return m_printout.GetColumnWidth(col);
}

// Prints one page in order: the header band, then the frame moved to the body below the fixed
// rows' height, the heading row and the page's rows, and last the footer band.
void CCellGrid::OnPrint(CDC* dc, CPrintInfo* info, const SGridPrintInfo* record, BOOL selectionOnly, int) {
  const std::vector<int>& rowStarts = m_printout.GetRowStarts();
  const std::vector<int>& columnStarts = m_printout.GetColumnStarts();
  if (!dc || !info || rowStarts.empty() || columnStarts.empty()) return;
  SGridPrintMetrics& m = m_printout.GetMetrics();
  const int fixedHeight = GetFixedRowsHeight();
  CPrintPageFrame frame(dc, m_printout);
  info->m_rectDraw.SetRect(0, 0, frame.GetBandWidth(), frame.GetHeaderHeight());
  PrintPageHeader(dc, info, record);
  frame.MoveToBody(fixedHeight);

  const int horizontal = m.horizontalPages > 0 ? m.horizontalPages : 1;
  const int current = int(info->m_nCurPage);
  // Page numbers are 1-based and run across the horizontal pages first. With 3 horizontal pages,
  // page 5 gives vertical page 5/3+1 = 2 and column index 5%3-1 = 1; page 6 gives vertical page 2
  // and index 3-1 = 2.
  const int verticalPage = current / horizontal + (current % horizontal ? 1 : 0);
  const int horizontalPage = (current % horizontal ? current % horizontal : horizontal) - 1;
  if (verticalPage >= 1 && verticalPage <= int(rowStarts.size()) &&
      horizontalPage < int(columnStarts.size())) {
    m.firstRow = rowStarts[std::size_t(verticalPage - 1)];
    m.firstColumn = columnStarts[std::size_t(horizontalPage)];
    // The page's rows end where the next vertical page's group starts, or at the last row on the
    // final vertical page.
    const int endRow = verticalPage < int(rowStarts.size()) ? rowStarts[std::size_t(verticalPage)] : m_rows;
    BOOL firstLine = TRUE;
    // Row 0 is drawn above the body's origin, from top -fixedHeight-1 to -1, across columns from 0
    // on every page whatever the page's first column is.
    if (m_rows > 0) PrintRowCells(0, m_cols, 0, CRect(0, -fixedHeight - 1, 0, -1), dc, firstLine);
    PrintBody(dc, m.firstRow, endRow, selectionOnly);
  }

  info->m_rectDraw.bottom = frame.GetFooterHeight();
  frame.MoveToFooter();
  PrintPageFooter(dc, info, record);
}

// Rows are laid from body top 0, with inclusive rectangles (right = left + width - 1). A cell
// whose right edge passes the printable width ends that row, so columns that do not fit are left
// to the next horizontal page.
void CCellGrid::PrintBody(CDC* dc, int firstRow, int endRow, BOOL selectionOnly) {
  const SGridPrintMetrics& m = m_printout.GetMetrics();
  CPen pen(PS_SOLID, 1, m_gridLineColor);
  int top = 0;
  for (int r = firstRow; r < endRow; ++r) {
    const int height = PrintedRowHeight(r, selectionOnly);
    if (height == 0) continue;
    // Only a row taller than the whole body, alone on its page, reaches past it: it is cut.
    const int bottom = std::min(top + height - 1, m.bodyHeight - 1);
    // Once a row starts at or below the body's height, nothing more fits on the page.
    if (bottom < top) break;
    int left = 0;
    for (int c = m.firstColumn; c < m_cols; ++c) {
      const int width = PrintedColumnWidth(c, r);
      if (width <= 0) continue;
      const CRect rect(left, top, left + width - 1, bottom);
      if (rect.right > m.printableWidth) break;
      // Only row 0 gets a top line and only column 0 a left line; every other cell's edges come
      // from its neighbours' bottom and right lines.
      PrintCellWithLines(dc, pen, r, c, rect, r == 0, c == 0);
      left = rect.right + 1;
    }
    top = bottom + 1;
  }
}

// Returns the first row of the group after the one holding firstRow, or m_rows in the last group.
// For starts {0, 40, 75}: 40 gives 75 and 80 gives m_rows. The starts must be ascending for
// upper_bound.
int CCellGrid::PrintPageEndRow(int firstRow) const {
  const std::vector<int>& rowStarts = m_printout.GetRowStarts();
  const auto next = std::upper_bound(rowStarts.begin(), rowStarts.end(), firstRow);
  return next == rowStarts.end() ? m_rows : *next;
}

void CCellGrid::PrintCellWithLines(CDC* dc, CPen& pen, int row, int col, const CRect& rect, bool top,
                                   bool left) {
  if (CCellBase* cell = GetCell(row, col)) {
    cell->SetCoords(row, col);
    cell->PrintCell(dc, row, col, rect);
  }
  // The pen is selected only for the lines, after the cell has printed, and the previous pen is
  // put back.
  CPen* previousPen = dc->SelectObject(&pen);
  PrintCellLines(dc, rect, top, left);
  dc->SelectObject(previousPen);
}

void CCellGrid::PrintCellLines(CDC* dc, const CRect& rect, bool top, bool left) {
  // m_gridLines 1 draws horizontal lines, 2 vertical and 3 both; any other value draws none.
  // LineTo stops short of its end point, hence the +1 to reach the inclusive edge.
  if (m_gridLines == 1 || m_gridLines == 3) {
    dc->MoveTo(rect.left, rect.bottom);
    dc->LineTo(rect.right + 1, rect.bottom);
    if (top) {
      dc->MoveTo(rect.left, rect.top);
      dc->LineTo(rect.right + 1, rect.top);
    }
  }
  if (m_gridLines == 2 || m_gridLines == 3) {
    dc->MoveTo(rect.right, rect.top);
    dc->LineTo(rect.right, rect.bottom + 1);
    if (left) {
      dc->MoveTo(rect.left, rect.top);
      dc->LineTo(rect.left, rect.bottom + 1);
    }
  }
}

// Lays one row's cells left to right from rect.left, using plain column widths without range
// spans. firstLine carries over between calls, so only the first cell printed in the row gets a
// left line.
void CCellGrid::PrintRowCells(int firstCol, int endCol, int row, const CRect& rect, CDC* dc, BOOL& firstLine) {
  if (!dc || row < 0 || row >= m_rows) return;
  CPen pen(PS_SOLID, 1, m_gridLineColor);
  int left = rect.left;
  for (int c = std::max(firstCol, 0); c < endCol && c < m_cols; ++c) {
    const int width = m_printout.GetColumnWidth(c);
    if (width <= 0) continue;
    const CRect cellRect(left, rect.top, left + width - 1, rect.bottom);
    // The room is counted from where the cells start: the page's columns printed after the
    // fixed ones have the printable width to themselves.
    if (cellRect.right - rect.left > m_printout.GetMetrics().printableWidth) break;
    PrintCellWithLines(dc, pen, row, c, cellRect, row == 0, firstLine != FALSE);
    firstLine = FALSE;
    left = cellRect.right + 1;
  }
}

void CCellGrid::PrintFixedRows(CDC* dc) {
  if (!dc) return;
  const SGridPrintMetrics& m = m_printout.GetMetrics();
  CFont* previousFont = dc->SelectObject(&m_printout.GetFont());
  // Stacked up to the body's top edge, where the page's origin is; in each, the page's columns
  // follow the fixed columns.
  int top = -GetFixedRowsHeight();
  for (int r = 0; r < m_fixedRows; ++r) {
    const int height = GetRowHeight(r);
    if (height <= 0) continue;
    CRect rect(0, top, 0, top + height - 1);
    BOOL firstLine = TRUE;
    // The fixed columns are printed first only when the page's first column lies past them;
    // otherwise they are already among the page's columns and would print twice.
    if (m.firstColumn >= m_fixedCols) {
      PrintRowCells(0, m_fixedCols, r, rect, dc, firstLine);
      rect.left = m_printout.GetSpanWidth(0, m_fixedCols);
    }
    PrintRowCells(m.firstColumn, m_cols, r, rect, dc, firstLine);
    top += height;
  }
  dc->SelectObject(previousFont);
}

// Prints the fixed columns for the page's rows, starting at x 0, with the same row tops, skips and
// cut as PrintBody; no printable-width check applies here.
void CCellGrid::PrintFixedColumns(CDC* dc, BOOL selectionOnly) {
  if (!dc) return;
  const SGridPrintMetrics& m = m_printout.GetMetrics();
  CFont* previousFont = dc->SelectObject(&m_printout.GetFont());
  CPen pen(PS_SOLID, 1, m_gridLineColor);
  int top = 0;
  const int endRow = PrintPageEndRow(m.firstRow);
  for (int r = m.firstRow; r < endRow; ++r) {
    const int height = PrintedRowHeight(r, selectionOnly);
    if (height == 0) continue;
    // The rows stand where the body puts them, cut at its bottom as there.
    const int bottom = std::min(top + height - 1, m.bodyHeight - 1);
    if (bottom < top) break;
    int left = 0;
    for (int c = 0; c < m_fixedCols; ++c) {
      const int width = PrintedColumnWidth(c, r);
      if (width <= 0) continue;
      const CRect rect(left, top, left + width - 1, bottom);
      PrintCellWithLines(dc, pen, r, c, rect, r == 0, c == 0);
      left = rect.right + 1;
    }
    top = bottom + 1;
  }
  dc->SelectObject(previousFont);
}

void CCellGrid::OnEndPrinting(CDC*, CPrintInfo*) { m_printout.End(); }

// Uses the record's three texts or, without a record, the parent's caption in the centre; an empty
// right text becomes the application title. The texts are bold, drawn centre, right, then left,
// with a black rule along the band's bottom.
void CCellGrid::PrintPageHeader(CDC* dc, CPrintInfo* info, const SGridPrintInfo* record) {
  if (!dc || !info) return;
  CString left, center, right;
  if (record) {
    left = record->headerLeft;
    center = record->headerCenter;
    right = record->headerRight;
  } else {
    center = NearestCaption(GetParent());
  }
  if (right.IsEmpty()) right = ResString(AFX_IDS_APP_TITLE);
  const CRect rect = info->m_rectDraw;
  {
    CBoldFontScope bold(dc, m_printout.GetFont());
    DrawBandText(dc, center, rect, DT_CENTER);
    DrawBandText(dc, right, rect, DT_RIGHT);
    DrawBandText(dc, left, rect, DT_LEFT);
  }
  DrawBlackLine(dc, rect.left, rect.right, rect.bottom);
}

// Draws a black rule along the band's top, then bold black text: page number and count on the
// left, the centre text, and date and time on the right.
void CCellGrid::PrintPageFooter(CDC* dc, CPrintInfo* info, const SGridPrintInfo* record) {
  if (!dc || !info) return;
  CString pageText, center, dateTime;
  SLocalTime now;
  StampToLocalTime(CurrentTimeStamp(), now);
  if (record) {
    // The record's format string receives the current page and the maximum page as two ints.
    pageText.Format(ResString(record->pageFormatId).GetString(), int(info->m_nCurPage), int(info->GetMaxPage()));
    center = record->footerCenter;
    // As the platform's formatting into buffers of 32 characters, terminating zero included.
    dateTime = FormatDatePicture(ResString(record->dateFormatId), now).Left(31) + u" " +
               FormatTimePicture(ResString(record->timeFormatId), now).Left(31);
  } else {
    // Without a record, the page text and the date and time use fixed formats, and the centre
    // stays empty.
    pageText.Format(u"Page %d of %d", int(info->m_nCurPage), int(info->GetMaxPage()));
    dateTime = FormatDateTimeC(now);
  }
  const CRect rect = info->m_rectDraw;
  DrawBlackLine(dc, rect.left, rect.right, rect.top);
  CBoldFontScope bold(dc, m_printout.GetFont());
  dc->SetTextColor(RGB(0, 0, 0));
  DrawBandText(dc, pageText, rect, DT_LEFT);
  DrawBandText(dc, center, rect, DT_CENTER);
  DrawBandText(dc, dateTime, rect, DT_RIGHT);
}
