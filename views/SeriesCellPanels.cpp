// The series cell's drawing: the layout of its panels side by side, the results and device
// tables, the comment block and the raw samples of the diagnostic mode.

#include <algorithm>

#include "appbase/DiagnosticMode.h"
#include "appbase/LoadStringOrPlaceholder.h"
#include "document/ZedoDoc.h"
#include "resources/ResourceIds.h"
#include "views/CommentLines.h"
#include "views/SeriesCell.h"
#include "views/SeriesCellFonts.h"

namespace {

// Gap between the label and the value column.
constexpr int kLabelGap = 5;
// Where the percent of a failure mode stands behind its class text.
constexpr int kPercentGap = 7;

// Value and unit are joined by one space; an empty unit still leaves the trailing space.
CString Joined(const CString& value, const CString& unit) { return value + u" " + unit; }

// The label and value columns of a two-pass table: the measuring pass finds the widest label
// and value, the drawing pass places the values behind the widest label.
class CTableColumns {
 public:
  // Selects the shared normal font and fixes every row's advance at 1.2 times a digit's height,
  // the same in both passes.
  CTableColumns(CDC* dc, int x, int top) : m_dc(dc), m_x(x), m_top(top) {
    SSeriesCellFonts& fonts = SSeriesCellFonts::Shared();
    dc->SelectObject(&fonts.normal);
    m_rowHeight = int(1.2 * dc->GetTextExtent(CString(u"5")).cy);
  }

  // Each pass restarts at the table's top but keeps the widths found so far, so the drawing pass
  // places values behind the widest label the measuring pass saw.
  void StartPass(bool drawing) {
    m_drawing = drawing;
    y = m_top;
  }
  bool Drawing() const { return m_drawing; }
  int ValueX() const { return m_x + m_labelWidth + kLabelGap; }
  int RowHeight() const { return m_rowHeight; }

  void Title(const CString& text) {
    SSeriesCellFonts& fonts = SSeriesCellFonts::Shared();
    m_dc->SelectObject(&fonts.bold);
    if (m_drawing) m_dc->TextOut(m_x, y, text);
    // A title advances by 1.2 times its bold height in both passes, then the normal font is
    // selected again for the rows.
    y += int(1.2 * m_dc->GetTextExtent(text).cy);
    m_dc->SelectObject(&fonts.normal);
  }
  // Outside the drawing pass a label is only measured; the widest one fixes ValueX for the drawing
  // pass.
  void Label(const CString& text) {
    if (m_drawing)
      m_dc->TextOut(m_x, y, text);
    else
      m_labelWidth = std::max(m_labelWidth, int(m_dc->GetTextExtent(text).cx));
  }
  void CountValue(const CString& text) {
    if (!m_drawing) m_valueWidth = std::max(m_valueWidth, int(m_dc->GetTextExtent(text).cx));
  }
  // extra adds space below this row only, as kGroupGap does after the last row of a group.
  void Row(const CString& label, const CString& value, int extra = 0) {
    Label(label);
    CountValue(value);
    if (m_drawing) m_dc->TextOut(ValueX(), y, value);
    y += m_rowHeight + extra;
  }
  void NextRow() { y += m_rowHeight; }
  void WidenValues(int width) { m_valueWidth = std::max(m_valueWidth, width); }
  // The height is the last y, counted from the context's origin rather than from the table's top,
  // so it equals the panel height for panels started at y 0.
  CSize Size() const { return CSize(m_labelWidth + m_valueWidth + kLabelGap, y); }

  int y = 0;

 private:
  CDC* m_dc;
  int m_x;
  int m_top;
  int m_rowHeight = 0;
  int m_labelWidth = 0;
  int m_valueWidth = 0;
  bool m_drawing = false;
};

}  // namespace

// Only the first call across all cells makes the fonts; later calls return at once.
void CSeriesCell::CreateFonts(CDC* dc) { SSeriesCellFonts::Shared().MakeFrom(dc); }

// Records the content height plus kBottomSpace as the row's target; only screen drawings step the
// animation, so printing never changes the row height.
BOOL CSeriesCell::Draw(CDC* dc, int row, int col, CRect rect, BOOL, BOOL plain) {
  // A null context or a rectangle with no height, as in a closed row, draws nothing and leaves the
  // target and the animation as they are.
  if (!dc || rect.top >= rect.bottom) return TRUE;
  const int height = LayOutPanels(dc, rect);
  DrawFocusFrame(dc, row, col, rect, plain);
  m_nTargetHeight = height + kBottomSpace;
  if (!dc->IsPrinting()) StepHeight();
  return TRUE;
}

int CSeriesCell::LayOutPanels(CDC* dc, const CRect& rect) {
  const int saved = dc->SaveDC();
  // The panels draw in cell coordinates with (0, 0) at the cell's top-left, the same origin the
  // mouse handlers use when they test the click areas.
  dc->OffsetWindowOrg(-rect.left, -rect.top);
  CRect work(0, 0, rect.Width(), rect.Height());
  // Every layout rebuilds the click areas, so they match the last drawing.
  ClearSubAreas();
  m_clickAreas.RemoveAll();
  // The layout is never narrower than kMinimumLayoutWidth; a cell 600 wide is laid out as 800
  // wide.
  const int right = std::max(int(work.right), kMinimumLayoutWidth);
  work.right = right;
  if (!dc->IsPrinting()) {
    CBrush back(GetBackColor());
    dc->FillRect(work, &back);
  }
  dc->SetBkMode(TRANSPARENT);
  if (CFont* font = GetFontObject()) dc->SelectObject(font);
  // This must follow selecting the cell's font, because the shared fonts copy whatever font the
  // context holds when they are first made.
  CreateFonts(dc);

  int height = kMinimumContentHeight;
  // An unbound cell has no test to show; the grid may still paint it before the page binds it.
  if (IsBound()) {
    const CSize curve = DrawCurvePanel(dc, 0, 0, kCurvePlotWidth, kCurvePlotHeight);
    // The panels sit side by side, each starting kPanelGap after the previous one's width; a curve
    // panel 300 wide puts the results at x 325, and a missing curve puts them at 25.
    const int resultsX = curve.cx + kPanelGap;
    const CSize results = DrawResultsPanel(dc, resultsX, 0, right);
    const int deviceX = resultsX + results.cx + kPanelGap;
    const CSize device = DrawDevicePanel(dc, deviceX, 0, right);
    CSize samples(0, 0);
    if (IsDiagnosticMode()) samples = DrawSamplesPanel(dc, deviceX + device.cx + kPanelGap, 0, right);
    // The content height is the tallest panel, but never less than kMinimumContentHeight; an
    // unbound cell reports just that minimum.
    height = std::max({int(curve.cy), int(results.cy), int(device.cy), int(samples.cy), height});
    // The samples panel adds its width only if it drew anything; otherwise the content ends at the
    // device panel's right edge.
    m_nContentWidth = samples.cx > 0 ? deviceX + device.cx + kPanelGap + samples.cx : deviceX + device.cx;
  }
  dc->RestoreDC(saved);
  m_bLaidOut = true;
  return height;
}

void CSeriesCell::DrawLink(CDC* dc, int x, int y, const CString& text, int area, bool hovered) {
  SSeriesCellFonts& fonts = SSeriesCellFonts::Shared();
  const COLORREF oldColor = dc->SetTextColor(m_linkColor);
  dc->SelectObject(hovered ? &fonts.underlined : &fonts.normal);
  RECT region;
  // The click area is registered after the link font is selected, so its region is taken with the
  // font that draws the text.
  m_clickAreas.AddText(region, dc, x, y, text, 0, 0, area, u"", true);
  dc->TextOut(x, y, text);
  dc->SelectObject(&fonts.normal);
  dc->SetTextColor(oldColor);
}

CSize CSeriesCell::DrawResultsPanel(CDC* dc, int x, int y, int) { return ResultsPanel(dc, x, y, true); }

CSize CSeriesCell::MeasureResultsPanel(CDC* dc, int x, int y) { return ResultsPanel(dc, x, y, false); }

// With draw false only the measuring pass runs, so MeasureResultsPanel gets the same size without
// any text being drawn.
CSize CSeriesCell::ResultsPanel(CDC* dc, int x, int y, bool draw) {
  CTableColumns table(dc, x, y + m_nMargin);
  // Value and unit of a document call, empty for an index the document does not hold.
  using TextGetter = double (CZedoDoc::*)(int, CString&, CString&) const;
  auto valueText = [this](TextGetter getter) {
    CString value;
    CString unit;
    (m_pDoc->*getter)(m_nMeasIndex, value, unit);
    return Joined(value, unit);
  };
  // An index past the document's count gets an empty unit link instead of calling GetUnitName.
  const bool held = m_nMeasIndex < m_pDoc->GetCount();
  // The percent link stands a fixed distance behind the class link: the width of two letters plus
  // kPercentGap, not the class text's actual width.
  const int percentOffset = kPercentGap + dc->GetTextExtent(CString(u"AB")).cx;
  // Both passes must visit the same rows in the same order, or the measured widths and heights
  // will not match what is drawn.
  for (bool drawing : {false, true}) {
    if (drawing && !draw) break;
    table.StartPass(drawing);
    table.Title(LoadStringOrPlaceholder(IDS_DETAIL_MEASUREMENT));
    CString value;
    CString unit;
    BYTE convert = 1;
    m_pDoc->GetPeakLoad(m_nMeasIndex, convert, value, unit);
    table.Row(LoadStringOrPlaceholder(IDS_LABEL_PEAK_LOAD), Joined(value, unit));
    table.Row(LoadStringOrPlaceholder(IDS_LABEL_PEAK_LOAD_TIME), valueText(&CZedoDoc::GetPeakLoadTimeText));
    table.Row(LoadStringOrPlaceholder(IDS_LABEL_TEAR_OFF_TIME), valueText(&CZedoDoc::GetTearOffTimeText));
    table.Row(LoadStringOrPlaceholder(IDS_LABEL_EFFECTIVE_LOAD_RATE),
              valueText(&CZedoDoc::GetEffectiveLoadRateText), kGroupGap);

    table.Title(LoadStringOrPlaceholder(IDS_DETAIL_SETTINGS));
    const CString unitName = held ? m_pDoc->GetUnitName(m_nMeasIndex) : CString();
    table.Label(LoadStringOrPlaceholder(IDS_SUMMARY_UNIT));
    table.CountValue(unitName);
    // The unit's width counts as a value, but it is drawn as a link only in the drawing pass.
    if (drawing) DrawLink(dc, table.ValueX(), table.y, unitName, AREA_UNIT, m_nHoveredArea == AREA_UNIT);
    table.NextRow();
    table.Row(LoadStringOrPlaceholder(IDS_LABEL_LOAD_RATE), valueText(&CZedoDoc::GetLoadRateText));
    table.Row(LoadStringOrPlaceholder(IDS_LIVE_LOAD_LIMIT), valueText(&CZedoDoc::GetLoadText));
    table.Row(LoadStringOrPlaceholder(IDS_LABEL_DISC_AREA), valueText(&CZedoDoc::GetAreaText));
    table.Row(LoadStringOrPlaceholder(IDS_DETAIL_DISC_DIAMETER), valueText(&CZedoDoc::GetDiameterText));

    for (int mode = 1; mode <= 3; ++mode) {
      CString label;
      label.Format(u"%s %d", LoadStringOrPlaceholder(IDS_DETAIL_FAILURE_MODE).GetString(), mode);
      table.Label(label);
      CString classText;
      int percent = 0;
      BYTE classCode = 0;
      m_pDoc->GetFailureMode(m_nMeasIndex, mode, classText, percent, classCode);
      if (drawing) {
        // Modes 1 to 3 map to areas 3 to 5 for the class and 6 to 8 for the percent; mode 2 gives
        // 4 and 7.
        const int classArea = AREA_FAILURE_CLASS_1 + mode - 1;
        const int percentArea = AREA_FAILURE_PERCENT_1 + mode - 1;
        DrawLink(dc, table.ValueX(), table.y, classText, classArea, m_nHoveredArea == classArea);
        CString percentText;
        percentText.Format(u"%d%%", percent);
        DrawLink(dc, table.ValueX() + percentOffset, table.y, percentText, percentArea,
                 m_nHoveredArea == percentArea);
      }
      table.NextRow();
    }
    // The failure-mode links are not counted as values, so the value column is widened to a sample
    // class-and-percent text.
    table.WidenValues(dc->GetTextExtent(CString(u"AA  100%")).cx);

    if (IsDiagnosticMode()) {
      value.Format(u"%.3lf s", m_pDoc->GetSamplingPeriod(m_nMeasIndex));
      table.Row(u"Interval", value);
    }
  }
  return table.Size();
}

CSize CSeriesCell::DrawDevicePanel(CDC* dc, int x, int y, int right) {
  SMeasDeviceInfo device;
  m_pDoc->GetDeviceInfo(m_nMeasIndex, device);
  CString calibration;
  m_pDoc->GetLastCalibrationDate(m_nMeasIndex, calibration);
  CTableColumns table(dc, x, y + m_nMargin);
  for (bool drawing : {false, true}) {
    table.StartPass(drawing);
    table.Title(LoadStringOrPlaceholder(IDS_DETAIL_DEVICE));
    table.Row(LoadStringOrPlaceholder(IDS_LIVE_SERIAL_NO), device.strSerialNumber);
    table.Row(LoadStringOrPlaceholder(IDS_DETAIL_MODEL), device.strModel);
    table.Row(LoadStringOrPlaceholder(IDS_DETAIL_HW_SERIAL_NO), device.strHwSerialNumber);
    table.Row(LoadStringOrPlaceholder(IDS_DETAIL_HW_REVISION), device.strHwRevision);
    table.Row(LoadStringOrPlaceholder(IDS_LIVE_FIRMWARE_VERSION), device.strAppVersion);
    table.Row(LoadStringOrPlaceholder(IDS_LABEL_LAST_CALIBRATION), calibration);
  }
  // The comment block starts kGroupGap below the device table and may run to the layout's right
  // edge.
  const CSize comment = DrawComment(dc, x, table.y + kGroupGap, right - x);
  // Only the table's width is returned, so the comment never pushes later panels right; the height
  // does include the comment.
  return CSize(table.Size().cx, table.y + kGroupGap + comment.cy);
}

// An empty comment shows the add-comment prompt, so there is still a link to click.
CString CSeriesCell::CommentText() const {
  const CString text = m_pDoc->GetComment(m_nMeasIndex);
  return text.IsEmpty() ? LoadStringOrPlaceholder(IDS_SUMMARY_ADD_COMMENT) : text;
}

CFont* CSeriesCell::CommentFont() const {
  SSeriesCellFonts& fonts = SSeriesCellFonts::Shared();
  return m_nHoveredArea == AREA_COMMENT ? &fonts.underlined : &fonts.normal;
}

CSize CSeriesCell::DrawComment(CDC* dc, int x, int y, int width) {
  SSeriesCellFonts& fonts = SSeriesCellFonts::Shared();
  const CString text = CommentText();

  dc->SelectObject(&fonts.bold);
  const CString title = LoadStringOrPlaceholder(IDS_LABEL_COMMENT);
  dc->TextOut(x, y, title);
  const int titleAdvance = int(1.2 * dc->GetTextExtent(title).cy);
  const int top = y + titleAdvance;

  dc->SelectObject(CommentFont());
  const COLORREF oldColor = dc->SetTextColor(m_linkColor);
  // The text wraps to the width less both margins, and each placed piece becomes its own comment
  // click area, so every line of a wrapped comment can be clicked.
  const int lineY =
      PlaceCommentLines(dc, text, width - 2 * m_nMargin, [&](int offset, int pieceY, const CString& piece) {
        RECT region;
        m_clickAreas.AddText(region, dc, x + offset, top + pieceY, piece, 0, 0, AREA_COMMENT, u"", true);
        dc->TextOut(x + offset, top + pieceY, piece);
      });
  dc->SelectObject(&fonts.normal);
  const int lineHeight = dc->GetTextExtent(CString(u"A")).cy;
  dc->SetTextColor(oldColor);
  return CSize(width, m_nMargin + lineHeight + titleAdvance + lineY);
}

CSize CSeriesCell::DrawSamplesPanel(CDC* dc, int x, int y, int) {
  const double* samples = nullptr;
  double largest = 0;
  double peakTime = 0;
  int count = 0;
  double period = 0;
  if (!m_pDoc->GetLoadCurve(m_nMeasIndex, false, samples, largest, peakTime, count, period))
    return CSize(0, 0);
  dc->SelectObject(&SSeriesCellFonts::Shared().normal);
  const int lineHeight = dc->GetTextExtent(CString(u"5")).cy;
  const int columnWidth = dc->GetTextExtent(CString(u"00: 00000")).cx + 6;
  CString line;
  for (int i = 0; i < count; ++i) {
    line.Format(u"%02d:%.0lf", i + 1, samples[i]);
    // Samples run down columns of kSampleLines, so sample i goes to column i / 20 and line i % 20;
    // i 20 starts the second column.
    dc->TextOut(x + i / kSampleLines * columnWidth, y + m_nMargin + i % kSampleLines * lineHeight, line);
  }
  // The column count rounds up, so 41 samples need 3 columns, while the height counts at most 20
  // lines.
  const int columns = (count + kSampleLines - 1) / kSampleLines;
  const int lines = std::min(count, kSampleLines);
  return CSize(columns * columnWidth, y + m_nMargin + lines * lineHeight);
}
