// The peak-load chart of the summary page: heading with the sort-key link, the unit link and
// one bar per entry on a value axis.

#include <algorithm>

#include "appbase/LoadStringOrPlaceholder.h"
#include "document/ZedoDoc.h"
#include "resources/ResourceIds.h"
#include "toolkit/GraphGrid.h"
#include "toolkit/GraphScale.h"
#include "views/SummaryFonts.h"
#include "views/SummaryView.h"

namespace {

constexpr int kWidestBar = 24;
constexpr int kLabelBandText = 140;
constexpr int kSmallestLabelFont = -5;
constexpr float kTopAllowance = 1.15f;
const char16_t kLabelSample[] = u"55.5555555555";

int BarGap(int barWidth) { return barWidth == kWidestBar ? 2 : barWidth >= 3 ? 1 : 0; }

int BarsWidth(int count, int barWidth, int gap) { return count * barWidth + (count + 2) * gap; }

// The value axis alone: no frame, grid or zero lines, the left edge with its line, outward
// minor ticks, labels and a title; its steps fitted to the area, a minor tick at each label.
SGraphSettings FittedChartSettings(CDC* dc, const RECT& area, double xMin, double xMax, double top) {
  SGraphSettings s;
  s.rcArea = area;
  s.dXMin = xMin;
  s.dXMax = xMax;
  s.dYMin = 0;
  s.dYMax = top;
  s.nTopAxis = 0;
  s.nBottomAxis = 0;
  s.nLeftAxis = 0x131;
  s.nRightAxis = 0;
  s.nXZeroAxis = 0;
  s.nYZeroAxis = 0;
  s.bHorzGrid = false;
  s.bVertGrid = false;
  FitGraphScale(s, dc, true, true);
  s.dYMinorStep = s.dYStep;
  return s;
}

// Puts a context's text alignment, font, brush and pen back as they were when it goes out of
// scope, so that the chart gives the context back unchanged on every path out of it.
class CChartStateGuard {
 public:
  explicit CChartStateGuard(CDC* dc)
      : m_dc(dc),
        m_align(dc->GetTextAlign()),
        m_font(dc->GetCurrentFont()),
        m_brush(dc->GetCurrentBrush()),
        m_pen(dc->GetCurrentPen()) {}
  ~CChartStateGuard() {
    m_dc->SetTextAlign(m_align);
    m_dc->SelectObject(m_font);
    m_dc->SelectObject(m_brush);
    m_dc->SelectObject(m_pen);
  }
  CChartStateGuard(const CChartStateGuard&) = delete;
  CChartStateGuard& operator=(const CChartStateGuard&) = delete;

 private:
  CDC* m_dc;
  UINT m_align;
  CFont* m_font;
  CBrush* m_brush;
  CPen* m_pen;
};

struct SBarSize {
  int width;
  int gap;
};

// The widest bars whose row fits into the width available, with their gap.
SBarSize ChooseBarSize(int count, int available) {
  for (int width = kWidestBar; width >= 1; --width)
    if (BarsWidth(count, width, BarGap(width)) <= available) return {width, BarGap(width)};
  return {1, 0};
}

// Makes the label font the largest vertical one whose sample is at most a bar (plus 4) high,
// and selects the normal font again; true when that font is large enough to write the values.
bool FitLabelFont(CDC* dc, SSummaryFonts& fonts, int barWidth, CFont& labelFont) {
  LOGFONT logFont{};
  fonts.vertical.GetLogFont(&logFont);
  labelFont.CreateFontIndirect(&logFont);
  dc->SelectObject(&labelFont);
  while (dc->GetTextExtent(kLabelSample).cy > barWidth + 4) {
    ++logFont.lfHeight;
    if (logFont.lfHeight >= 0) break;
    dc->SelectObject(&fonts.normal);
    labelFont.DeleteObject();
    labelFont.CreateFontIndirect(&logFont);
    dc->SelectObject(&labelFont);
  }
  dc->SelectObject(&fonts.normal);
  return logFont.lfHeight <= kSmallestLabelFont;
}

// Where the bars begin behind the value axis' labels, measured on a plot of that height.
int MeasureAxisOffset(CDC* dc, int plotHeight, double top) {
  CGraphGrid grid;
  grid.SetSettings(dc, FittedChartSettings(dc, CRect(0, 0, 100, plotHeight), 0, 10, top));
  return grid.GetPlotRect().left;
}

}  // namespace

CString CSummaryView::FitText(CDC* dc, const CString& text, int maxWidth) {
  if (dc->GetTextExtent(text).cx <= maxWidth) return text;
  CString fitted = text + u"...";
  while (fitted.GetLength() > 3 && dc->GetTextExtent(fitted).cx > maxWidth)
    fitted.Delete(fitted.GetLength() - 4);
  return fitted;
}

CSize CSummaryView::DrawPeakLoadChart(CDC* dc, int x, int y, int width, int height, bool measureOnly,
                                      CString* text) {
  // The pen and the label font outlive the guard, which takes them out of the context first.
  CPen axisPen(PS_SOLID, 1, RGB(0, 0, 0));
  CFont labelFont;
  const CChartStateGuard keepState(dc);

  const SChartHeading heading = DrawChartHeading(dc, x, y, measureOnly, text);
  if (m_bTextPass) {
    // The text form throws its picture away unseen: of the rest of the block only the table
    // counts, so the bars and their value labels are neither measured nor drawn, and the size
    // is the heading line's.
    if (text) AppendTable(*text);
    return CSize(heading.lineWidth + 2 * m_nMargin, height);
  }
  const int plotTop = DrawChartUnitLine(dc, x, y + m_nMargin + int(1.4 * heading.height), measureOnly);
  dc->SelectObject(&axisPen);

  const int count = m_pDoc->GetSummary().GetCount();
  const SBarSize barSize = ChooseBarSize(count, width - 50);
  m_nBarWidth = barSize.width;
  m_nBarGap = barSize.gap;
  const int bars = BarsWidth(count, barSize.width, barSize.gap);
  const bool labels = FitLabelFont(dc, SSummaryFonts::Shared(), barSize.width, labelFont);
  const SChartValues values = MeasureChartValues(dc);
  const int axisOffset = MeasureAxisOffset(dc, height - 20 - values.band, values.top);
  if (!measureOnly) {
    const CRect area(x + m_nMargin, plotTop + m_nMargin, x + axisOffset + bars + m_nMargin,
                     y + height - m_nMargin - values.band);
    DrawChartPlot(dc, area, values.top, axisPen, SBarLayout{barSize.width, barSize.gap, &labelFont, labels});
    if (text) AppendTable(*text);
  }
  return CSize(std::max(heading.lineWidth + 2 * m_nMargin, axisOffset + bars + 24), height);
}

CSummaryView::SChartHeading CSummaryView::DrawChartHeading(CDC* dc, int x, int y, bool measureOnly,
                                                           CString* text) {
  SSummaryFonts& fonts = SSummaryFonts::Shared();
  CString sortKeyName;
  m_pDoc->GetSummary().GetSortKey(sortKeyName);
  const CString heading = LoadStringOrPlaceholder(IDS_SUMMARY_PEAK_LOADS) + u" ";
  CString link;
  link.Format(u"[%s %s]", LoadStringOrPlaceholder(IDS_SUMMARY_ORDERED_BY), sortKeyName);
  dc->SelectObject(&fonts.bold);
  const CSize headingSize = dc->GetTextExtent(heading);
  const int lineWidth = headingSize.cx + dc->GetTextExtent(link).cx;
  if (!measureOnly) {
    dc->TextOut(x + m_nMargin, y + m_nMargin, heading);
    const COLORREF oldColor = dc->SetTextColor(m_linkColor);
    dc->SelectObject(m_nHoveredHitId == HIT_SORT_KEY ? &fonts.boldUnderlined : &fonts.bold);
    RECT region;
    m_pHits->AddText(region, dc, x + m_nMargin + headingSize.cx, y + m_nMargin, link, 0, HIT_SORT_KEY, 0,
                     nullptr, true);
    dc->TextOut(x + m_nMargin + headingSize.cx, y + m_nMargin, link);
    dc->SetTextColor(oldColor);
  }
  dc->SelectObject(&fonts.normal);
  if (text) {
    *text += heading;
    *text += u'\t';
    *text += link;
    *text += u"\r\n";
  }
  return {lineWidth, int(headingSize.cy)};
}

int CSummaryView::DrawChartUnitLine(CDC* dc, int x, int y, bool measureOnly) {
  if (!measureOnly) {
    SSummaryFonts& fonts = SSummaryFonts::Shared();
    const CString& unitName = m_pDoc->GetSummary().GetUnitName();
    const CString unitLabel = LoadStringOrPlaceholder(IDS_SUMMARY_UNIT);
    dc->TextOut(x + m_nMargin, y, unitLabel);
    const int unitX = x + m_nMargin + dc->GetTextExtent(unitLabel + u" ").cx;
    const COLORREF oldColor = dc->SetTextColor(m_linkColor);
    dc->SelectObject(m_nHoveredHitId == HIT_UNIT ? &fonts.underlined : &fonts.normal);
    RECT region;
    m_pHits->AddText(region, dc, unitX, y, unitName, 0, HIT_UNIT, 0, nullptr, true);
    dc->TextOut(unitX, y, unitName);
    dc->SetTextColor(oldColor);
    dc->SelectObject(&fonts.normal);
  }
  return y + dc->GetTextExtent(CString(u"A")).cy;
}

CSummaryView::SChartValues CSummaryView::MeasureChartValues(CDC* dc) {
  const CSummaryData& summary = m_pDoc->GetSummary();
  const int count = summary.GetCount();
  int band = 0;
  float largest = 0.0f;
  if (int(m_valueWidths.size()) != count) MeasureValueWidths(dc);
  for (int i = 0; i < count; ++i) {
    const SUM_MEAS_T* entry = summary.GetEntry(i);
    const int width = m_valueWidths[std::size_t(i)];
    band = std::max(band, width <= kLabelBandText
                              ? width
                              : int(dc->GetTextExtent(FitText(dc, entry->valueText, kLabelBandText)).cx));
    largest = std::max(largest, float(entry->value));
  }
  double top = largest * kTopAllowance;
  // Loads of 0 alone leave no range to map onto.
  if (top <= 0.0) top = 1.0;
  return {band, top};
}

void CSummaryView::DrawChartPlot(CDC* dc, const RECT& area, double top, CPen& axisPen,
                                 const SBarLayout& layout) {
  const CSummaryData& summary = m_pDoc->GetSummary();
  const int count = summary.GetCount();
  CGraphGrid grid;
  grid.SetSettings(dc, FittedChartSettings(dc, area, -0.5, count + 0.5, top));
  grid.Draw(dc);
  const RECT plot = grid.GetPlotRect();
  dc->SelectObject(&axisPen);
  dc->MoveTo(plot.left, plot.bottom);
  dc->LineTo(plot.left + BarsWidth(count, layout.width, layout.gap) + 4, plot.bottom);
  CString ignored;
  const int meanY = grid.ValueToY(summary.GetMean(ignored));
  dc->MoveTo(plot.left - 2, meanY);
  dc->LineTo(plot.left + 4, meanY);
  DrawBars(dc, plot, grid, layout);
}

void CSummaryView::DrawBars(CDC* dc, const RECT& plot, CGraphGrid& grid, const SBarLayout& layout) {
  const CSummaryData& summary = m_pDoc->GetSummary();
  int barX = plot.left + 4 + layout.gap;
  for (int i = 0; i < summary.GetCount(); ++i) {
    const SUM_MEAS_T* entry = summary.GetEntry(i);
    const bool hovered = i == m_nHoveredEntry;
    const CRect bar(barX, grid.ValueToY(entry->value), barX + layout.width, plot.bottom);
    dc->SelectObject(hovered ? &m_hoverBrush : &m_barBrush);
    dc->SelectObject(hovered ? &m_hoverPen : &m_barPen);
    dc->Rectangle(bar);
    m_pHits->Add(bar, 0, HIT_BAR, i, nullptr, true);
    if (layout.labels) {
      CFont* old = dc->SelectObject(layout.labelFont);
      const int textHeight = dc->GetTextExtent(entry->valueText).cy;
      dc->TextOut(barX + layout.width / 2 - textHeight / 2, bar.top - 3, entry->valueText);
      dc->SelectObject(old);
    }
    barX += layout.gap + layout.width;
  }
}
