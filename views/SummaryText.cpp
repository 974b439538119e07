// The summary as text: the text form of the page, the lines of its table and the copy to the
// clipboard.

#include <cstring>
#include <initializer_list>

#include "drivers/EscapeMarkup.h"
#include "appbase/LoadStringOrPlaceholder.h"
#include "device/FileVersionInfo.h"
#include "document/MeasurementId.h"
#include "document/Units.h"
#include "document/ZedoDoc.h"
#include "platform/base/LocalTime.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/PaintDC.h"
#include "resources/ResourceIds.h"
#include "views/SummaryView.h"

namespace {

// The table's fields are separated by TABs; a ';' in a text stays as it is.
constexpr char16_t kTableSeparator = u'\t';
// Room reserved for one table row before the text form is built; longer rows only make the
// buffer grow once more.
constexpr int kTableRowAllowance = 128;
// Room for everything in front of the table: version, title, comment and statistics.
constexpr int kTextHeadAllowance = 1024;

void AppendTableText(CString& line, const CString& text) {
  line += text;
  line += kTableSeparator;
}

void AppendTableInteger(CString& line, long long value) {
  line.AppendInteger(value);
  line += kTableSeparator;
}

void AppendTableFixed(CString& line, double value, int decimals) {
  line.AppendFixed(value, decimals);
  line += kTableSeparator;
}

void AppendTableFigure(CString& line, SUnitFigure figure) {
  AppendTableFixed(line, figure.value, figure.decimals);
}

void AppendTableEscaped(CString& line, const CString& text) {
  AppendEscapedMarkup(line, text);
  line += kTableSeparator;
}

// A header field: the lead, the label, the opening and the unit in parentheses.
void AppendTableHeading(CString& line, const char16_t* lead, UINT label, const char16_t* open,
                        const CString& unit) {
  line += lead;
  line += LoadStringOrPlaceholder(label);
  line += open;
  line += unit;
  line += u')';
  line += kTableSeparator;
}

void AppendTableHeader(CString& line, BYTE unit, const CString& unitName) {
  CString rateValue, rateUnit;
  FormatRate(0, 1, unit, rateValue, rateUnit);
  const CString seconds = LoadStringOrPlaceholder(IDS_UNIT_SECOND);
  line += u"##";
  line += kTableSeparator;
  for (UINT label : {IDS_LABEL_SLOT_ID, IDS_LABEL_ID, IDS_LABEL_DATE, IDS_LABEL_TIME})
    AppendTableText(line, LoadStringOrPlaceholder(label));
  AppendTableHeading(line, u"", IDS_LABEL_DISC_AREA, u" (", AreaUnitName(unit));
  AppendTableHeading(line, u" ", IDS_LABEL_DISC_DIAMETER, u" (", LengthUnitName(unit));
  AppendTableHeading(line, u"", IDS_LABEL_PEAK_LOAD, u" (", unitName);
  AppendTableHeading(line, u"", IDS_LABEL_LOAD_RATE, u" (", rateUnit);
  AppendTableHeading(line, u"", IDS_LABEL_EFFECTIVE_LOAD_RATE, u" (", rateUnit);
  AppendTableHeading(line, u" ", IDS_LABEL_PEAK_LOAD_TIME, u"(", seconds);
  AppendTableHeading(line, u" ", IDS_LABEL_TEAR_OFF_TIME, u"(", seconds);
  for (const char16_t* field : {u"FM1 Class", u"FM1 (%)", u"FM2 Class", u"FM2 (%)", u"FM3 Class", u"FM3 (%)"})
    AppendTableText(line, field);
  AppendTableText(line, LoadStringOrPlaceholder(IDS_LABEL_COMMENT));
  for (const char16_t* field : {u"Dev SN", u"HW SN", u"HW Rev", u"FW Ver"}) AppendTableText(line, field);
  AppendTableText(line, LoadStringOrPlaceholder(IDS_LABEL_LAST_CALIBRATION));
  line += u"\r\n";
}

// The stamp's own local date and time, daylight saving included.
void AppendTableDateAndTime(CString& line, std::int64_t stamp) {
  SLocalTime local;
  StampToLocalTime(stamp, local);
  line.AppendInteger(local.year);
  line += u'-';
  line.AppendInteger(local.month, 2);
  line += u'-';
  line.AppendInteger(local.day, 2);
  line += kTableSeparator;
  line.AppendInteger(local.hour, 2);
  line += u':';
  line.AppendInteger(local.minute, 2);
  line += u':';
  line.AppendInteger(local.second, 2);
  line += kTableSeparator;
}

}  // namespace

CString CSummaryView::GetSummaryText() {
  CFileVersionInfo version;
  version.CreateFromModule(nullptr);
  CString text;
  const CSummaryData& summary = m_pDoc->GetSummary();
  // The whole text goes into this one buffer: every block and row appends to it.
  text.Reserve(kTextHeadAllowance + summary.GetCommentRef().GetLength() +
               summary.GetCount() * kTableRowAllowance);
  text += u"ZD-Zedo Version\t";
  text += version.GetProductVersion();
  text += u"\r\n---------------\r\n";
  if (!HasEntries()) return text;

  // The blocks run in draw mode on a surface that is thrown away; their hit regions go to a
  // scratch list, so the view's regions stay those of the screen.
  CSensitiveArea scratch;
  m_pHits = &scratch;
  CClientDC screen(this);
  CDC surface;
  surface.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, 1, 1);
  CBitmap* old = surface.SelectObject(&bitmap);
  surface.SetBkMode(TRANSPARENT);
  m_bTextPass = true;
  DrawTitle(&surface, 0, 0, false, &text);
  DrawComment(&surface, 0, 0, 1000, &text);
  DrawStatistics(&surface, 0, 0, false, &text);
  DrawPeakLoadChart(&surface, 0, 0, 1000, 300, false, &text);
  m_bTextPass = false;
  surface.SelectObject(old);
  m_pHits = &m_hitAreas;
  return text;
}

CString CSummaryView::FormatTable(int index) {
  CString line;
  AppendTableLine(index, line);
  return line;
}

void CSummaryView::AppendTable(CString& text) {
  AppendTableLine(-1, text);
  for (int i = 0; i < m_pDoc->GetSummary().GetCount(); ++i) AppendTableLine(i, text);
  text += u"\r\n";
}

void CSummaryView::AppendTableLine(int index, CString& line) {
  const CSummaryData& summary = m_pDoc->GetSummary();
  const BYTE unit = summary.GetUnit();
  if (index < 0) {
    AppendTableHeader(line, unit, summary.GetUnitName());
    return;
  }

  const SUM_MEAS_T* entry = summary.GetEntry(index);
  if (!entry) return;
  // Every field is written straight into the line: the numbers as their value texts write
  // them, the texts from the measurement in place.
  const zd_meas_t& m = *summary.GetMeasurement(index);
  AppendTableInteger(line, index + 1);
  AppendTableInteger(line, entry->slotId);
  AppendMeasurementId(line, entry->id);
  line += kTableSeparator;
  AppendTableDateAndTime(line, entry->timeStamp);
  const WORD area = m.Word(MeasRaw::kArea);
  AppendTableFigure(line, AreaFigure(area, unit));
  AppendTableFigure(line, LengthFigure(m.diameter, unit));
  AppendTableText(line, entry->valueText);
  AppendTableFigure(line, RateFigure(m.Word(MeasRaw::kLoadRate), area, unit));
  AppendTableFigure(line, RateFigure(m.Word(MeasRaw::kEffectiveLoadRate), area, unit));
  AppendTableFixed(line, m.peakTime, 1);
  AppendTableFixed(line, m.Word(MeasRaw::kTearOffTime) * 0.1, 1);
  for (int mode = 1; mode <= 3; ++mode) {
    AppendTableText(line, FailureClassName(m.raw[MeasRaw::kFailureClass + mode]));
    AppendTableInteger(line, m.raw[MeasRaw::kFailurePercent + mode]);
  }
  AppendTableEscaped(line, m.comment);
  // The instrument's texts may hold TABs and line breaks too; escaped, they keep their columns.
  for (const CString* field : {&m.device.strSerialNumber, &m.device.strHwSerialNumber,
                               &m.device.strHwRevision, &m.device.strAppVersion, &m.device.strCalDate})
    AppendTableEscaped(line, *field);
  line += u"\r\n";
}

void CSummaryView::CopyAsText() {
  if (!HasEntries()) return;
  const CString text = GetSummaryText();
  // As Unicode, so that every character of comments and device texts survives.
  std::vector<BYTE> data(std::size_t(text.GetLength() + 1) * 2, 0);
  std::memcpy(data.data(), text.GetString(), std::size_t(text.GetLength()) * 2);
  if (!OpenClipboard(this)) return;
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, std::move(data));
  CloseClipboard();
}
