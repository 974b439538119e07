// The height of a detail row that opens at once, found without drawing the row: what a drawing
// kMeasuringWidth pixels wide on a screen context would give as target height. The curve,
// results, device and samples panels are as high as the shared fonts make their rows, whatever
// the test, so their heights follow from the fonts' heights alone. Only the comment block grows
// with its lines; a comment too short to reach below the other panels is not laid out at all,
// and a longer one is measured (the results table's width, then the comment's lines) but never
// drawn. The curve is built by the first paint that shows the row.

#include <algorithm>

#include "appbase/DiagnosticMode.h"
#include "document/ZedoDoc.h"
#include "views/CommentLines.h"
#include "views/SeriesCell.h"
#include "views/SeriesCellFonts.h"

namespace {

// The value rows of the results table without the diagnostic "Interval" row, and of the device
// table.
constexpr int kResultsTableRows = 12;
constexpr int kDeviceTableRows = 6;

// Every line that a comment adds below its first is opened by a character of its own: a line
// feed, the first character of a token that moves to the next line, or the character that
// starts the next piece of a broken token. Carriage returns are left out of the lines.
int MostAddedCommentLines(const CString& text) {
  int count = 0;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] != u'\r') ++count;
  return count;
}

}  // namespace

void CSeriesCell::MakeSharedFonts() {
  if (SSeriesCellFonts::Shared().made) return;
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  if (CFont* font = GetFontObject()) screen.SelectObject(font);
  CreateFonts(&screen);
}

int CSeriesCell::MeasureTargetHeight() {
  if (!IsBound()) return kMinimumContentHeight + kBottomSpace;
  MakeSharedFonts();
  const SSeriesCellFonts::SHeights& font = SSeriesCellFonts::Shared().ScreenHeights();
  const int titleAdvance = int(1.2 * font.bold);
  const int rowHeight = int(1.2 * font.normal);
  const bool diagnostic = IsDiagnosticMode();
  const double* samples = nullptr;
  double largest = 0;
  double peakTime = 0;
  int count = 0;
  double period = 0;
  const bool curve = m_pDoc->GetLoadCurve(m_nMeasIndex, false, samples, largest, peakTime, count, period);

  const int curveHeight =
      curve ? int(CurvePanelSize(CSize(0, font.bold), 0, 0, kCurvePlotWidth, kCurvePlotHeight).cy) : 0;
  const int resultsHeight =
      m_nMargin + 2 * titleAdvance + kGroupGap + (kResultsTableRows + (diagnostic ? 1 : 0)) * rowHeight;
  const int samplesHeight = diagnostic && curve ? m_nMargin + std::min(count, kSampleLines) * font.normal : 0;
  const int others = std::max({curveHeight, resultsHeight, samplesHeight, int(kMinimumContentHeight)});
  // The device table, the gap below it and the comment block down to its first line.
  const int deviceHeight = m_nMargin + titleAdvance + kDeviceTableRows * rowHeight + kGroupGap + m_nMargin +
                           font.normal + titleAdvance;

  const CString text = CommentText();
  const int lineHeight = m_nHoveredArea == AREA_COMMENT ? font.underlined : font.normal;
  int commentLines = 0;
  if (deviceHeight + MostAddedCommentLines(text) * lineHeight > others)
    commentLines = MeasureCommentLines(text, curve);
  return std::max(others, deviceHeight + commentLines) + kBottomSpace;
}

int CSeriesCell::MeasureCommentLines(const CString& text, bool withCurve) {
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CFont* old = screen.SelectObject(&SSeriesCellFonts::Shared().bold);
  const int curveWidth = withCurve ? int(CurvePanelSize(screen.GetTextExtent(CurvePanelTitle()), 0, 0,
                                                        kCurvePlotWidth, kCurvePlotHeight)
                                             .cx)
                                   : 0;
  const int resultsX = curveWidth + kPanelGap;
  const int deviceX = resultsX + int(MeasureResultsPanel(&screen, resultsX, 0).cx) + kPanelGap;
  const int lineWidth = std::max(kMeasuringWidth, kMinimumLayoutWidth) - deviceX - 2 * m_nMargin;
  screen.SelectObject(CommentFont());
  const int lines = PlaceCommentLines(&screen, text, lineWidth, [](int, int, const CString&) {});
  screen.SelectObject(old);
  return lines;
}
