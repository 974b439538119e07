/*
 * Draws a grid cell as a horizontal bar scale from a minimum to a maximum, with two coloured
 * ranges, their overlap in a third colour and a triangular marker at one value, all under the
 * cell's text. The setters store the scale, the marker and the colours. Draw turns each value into
 * an x coordinate through Map, which clamps it with Clamp. It paints the background and focus
 * frame first, then range A, range B, the overlap over both, the marker, and last the text in a
 * box centred on the marker when the marker is shown. Selected cells take the selected colours,
 * and focused cells draw their ranges inset.
 */
#include "grid/BarRangeCell.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gdi/SystemInfo.h"

IMPLEMENT_DYNCREATE(CBarRangeCell, CTextCell)

double CBarRangeCell::SetMinValue(double value) { return std::exchange(m_min, value); }
double CBarRangeCell::SetMaxValue(double value) { return std::exchange(m_max, value); }
double CBarRangeCell::SetMarkerValue(double value) { return std::exchange(m_marker, value); }

void CBarRangeCell::SetOverlapColors(COLORREF normal, COLORREF selected) {
  m_overlapColor = normal;
  m_overlapSelectedColor = selected;
}
void CBarRangeCell::SetRangeAColors(COLORREF normal, COLORREF selected) {
  m_rangeAColor = normal;
  m_rangeASelectedColor = selected;
}
void CBarRangeCell::SetRangeBColors(COLORREF normal, COLORREF selected) {
  m_rangeBColor = normal;
  m_rangeBSelectedColor = selected;
}

// Assumes m_min <= m_max, which Draw checks before any mapping; with min 0 and max 100, 130
// becomes 100 and -5 becomes 0.
double CBarRangeCell::Clamp(double value) const { return std::min(std::max(value, m_min), m_max); }

// The distance from the minimum is scaled, so that the minimum lies at the left edge and the
// maximum at the right edge whatever the minimum is; no range reaches out of the cell.
int CBarRangeCell::Map(double value, const CRect& rect) const {
  const double width = rect.right - rect.left;
  const double distance = Clamp(value) - m_min;
  double offset = width * distance / (m_max - m_min);
  // On a scale near the limits of doubles the product overflows: the share of the scale is
  // taken first instead.
  if (std::isinf(offset)) offset = width * (distance / (m_max - m_min));
  // A value without a place on the scale (NaN) lies at the minimum.
  if (std::isnan(offset)) offset = 0;
  // With min 0, max 100 and a cell from x 10 to 210, the value 25 maps to 10 + 200 * 25 / 100 =
  // 60; the offset is truncated toward zero.
  return rect.left + int(offset);
}

void CBarRangeCell::FillRange(CDC* dc, int left, int right, const CRect& rect, bool inset,
                              COLORREF color) const {
  CRect bar(left, rect.top, right, rect.bottom);
  // A focused cell leaves one pixel free at top, bottom and left, so the focus frame drawn before
  // stays visible; the right edge moves in only where the range ends at the cell's right edge.
  if (inset) {
    const int formerRight = bar.right;
    bar.DeflateRect(1, 1);
    if (formerRight != rect.right) bar.right = formerRight;
  }
  dc->FillSolidRect(bar, color);
}

BOOL CBarRangeCell::Draw(CDC* dc, int row, int col, CRect rect, BOOL, BOOL plain) {
  CCellBase* def = GetDefaultCell();
  if (!dc || rect.right - rect.left < 1 || rect.bottom - rect.top < 1 || !def) return FALSE;
  const int saved = dc->SaveDC();
  dc->SetBkMode(TRANSPARENT);
  const bool selected = IsSelected() && !plain;
  COLORREF textColor = IsFixed() ? def->GetTextColor() : GetTextColor();
  if (selected) textColor = InvertTextColor(textColor);
  DrawBackground(dc, row, col, rect, plain);
  DrawFocusFrame(dc, row, col, rect, plain);
  if (!dc->IsPrinting()) {
    if (CFont* font = GetFontObject()) dc->SelectObject(font);
  }
  dc->SetTextColor(textColor);
  const bool inset = IsFocused() && !plain;
  // A scale without extent has no place for a value: only background and text are drawn.
  const bool scaled = m_max > m_min;
  if (scaled && !m_rangeAHidden)
    FillRange(dc, Map(m_rangeALow, rect), Map(m_rangeAHigh, rect), rect, inset,
              selected ? m_rangeASelectedColor : m_rangeAColor);
  if (scaled && !m_rangeBHidden)
    FillRange(dc, Map(m_rangeBLow, rect), Map(m_rangeBHigh, rect), rect, inset,
              selected ? m_rangeBSelectedColor : m_rangeBColor);
  // The overlap is range A cut to range B and is drawn after both, so it covers them: A from 20 to
  // 60 and B from 40 to 80 give 40 to 60. Nothing is drawn when the mapped edges meet or cross,
  // and with B hidden all of A is repainted in the overlap colour.
  if (scaled && !m_rangeAHidden) {
    double low = Clamp(m_rangeALow);
    double high = Clamp(m_rangeAHigh);
    if (!m_rangeBHidden) {
      low = std::max(low, m_rangeBLow);
      high = std::min(high, m_rangeBHigh);
    }
    const int left = Map(low, rect);
    const int right = Map(high, rect);
    if (left < right)
      FillRange(dc, left, right, rect, inset, selected ? m_overlapSelectedColor : m_overlapColor);
  }
  CRect textRect = rect;
  if (scaled && !m_markerHidden) {
    const int m = Map(m_marker, rect);
    CPen pen(PS_SOLID, 1, textColor);
    CPen* oldPen = dc->SelectObject(&pen);
    // Two triangles of five lines, pointing into the cell from its top and bottom edges: row k
    // runs from m-4+k up to m+5-k, and LineTo leaves out its end point, so nine pixels at the edge
    // narrow to one pixel at k = 4, cut to the cell's sides.
    for (int k = 0; k <= 4; ++k) {
      const int from = std::max(int(rect.left), m - 4 + k);
      const int to = std::min(int(rect.right), m + 5 - k);
      dc->MoveTo(from, rect.top + k);
      dc->LineTo(to, rect.top + k);
      dc->MoveTo(from, rect.bottom - 1 - k);
      dc->LineTo(to, rect.bottom - 1 - k);
    }
    dc->SelectObject(oldPen);
    // The text box is the widest one symmetric around the marker: in a cell from 0 to 200, a
    // marker at 50 gives the box 0 to 100.
    const int d = std::min(int(rect.right) - m, m - int(rect.left));
    textRect = CRect(m - d, rect.top, m + d, rect.bottom);
  }
  DrawText(dc, row, col, textRect, plain);
  dc->RestoreDC(saved);
  return TRUE;
}

BOOL CBarRangeCell::PrintCell(CDC* dc, int row, int col, CRect rect) {
  // Printing draws plain, so no selection colours and no inset.
  return Draw(dc, row, col, rect, TRUE, TRUE);
}

CSize CBarRangeCell::GetCellExtent(CDC* dc) {
  CSize size = CTextCell::GetCellExtent(dc);
  // Room for the bar beside the text: the width of a vertical scroll bar added, and at least a
  // horizontal scroll bar's height.
  size.cx += GetSystemMetrics(SM_CXVSCROLL);
  size.cy = std::max<LONG>(size.cy, GetSystemMetrics(SM_CYHSCROLL));
  return size;
}
