/*
 * Converts stored quantities (forces in N, rates in N/s, areas in mm2, lengths in mm) into a
 * chosen display unit and turns them into value and unit texts. The *Figure functions pick the
 * converted value and its decimals. The Format* functions pass that figure to FormatValue and add
 * unit words loaded from the string table. A process-wide setting, written by
 * SetDateTimeFormatSetting and read by the two picture getters, chooses which date and time
 * picture ids are loaded; until it is set, both use the first picture.
 */
#include "document/Units.h"

#include <atomic>

#include "appbase/LoadStringOrPlaceholder.h"
#include "resources/ResourceIds.h"

namespace {

// Example: 1000 N gives 224.809 lbf.
constexpr double kLbfPerNewton = 0.224809;
constexpr double kSquareInchPerMm2 = 0.00155;
constexpr double kInchPerMm = 0.03937;

// Atomic, so the setter and the picture getters can run on different threads without a torn read.
std::atomic<DWORD> g_dateTimeSetting{0};

// Every other code, including unknown ones, counts as metric, so area and length names fall back
// to mm and mm2.
bool IsImperial(BYTE unit) { return unit == UNIT_LBF || unit == UNIT_PSI; }

CString Join(UINT first, const char16_t* separator, UINT second) {
  return LoadStringOrPlaceholder(first) + separator + LoadStringOrPlaceholder(second);
}

// Values 0 to 3 pass through; anything above picks picture 0, so 7 gives 0.
UINT PictureIndex(DWORD bits) { return bits > 3 ? 0 : bits; }

}  // namespace

bool IsMetricUnit(BYTE unit) { return !IsImperial(unit); }

// Pressure example: 1000 N on 500 mm2 in PSI is 224.809 / 0.775, about 290.1. N/mm2 and MPa share
// one formula and both give 2.0 here.
double ConvertForce(double force, double area, BYTE unit) {
  switch (unit) {
    case UNIT_LBF:
      return force * kLbfPerNewton;
    case UNIT_KN:
      return force * 0.001;
    case UNIT_PSI:
      return area > 0 ? (force * kLbfPerNewton) / (area * kSquareInchPerMm2) : 0.0;
    case UNIT_N_MM2:
    case UNIT_MPA:
      return area > 0 ? force / area : 0.0;
    default:
      return 0.0;
  }
}

int GetForceDecimals(BYTE unit, int loadLimit) {
  if (IsImperial(unit)) return 0;
  return loadLimit == 6000 ? 3 : 2;
}

CString FormatValue(double value, int decimals) {
  CString text;
  text.AppendFixed(value, decimals);
  return text;
}

SUnitFigure RateFigure(double rate, double area, BYTE unit) {
  switch (unit) {
    case UNIT_LBF:
      return {rate * kLbfPerNewton, 0};
    case UNIT_KN:
      return {rate, 0};
    case UNIT_PSI:
      return {area > 0 ? rate * kLbfPerNewton / (area * kSquareInchPerMm2) : 0.0, 0};
    case UNIT_N_MM2:
      return {area > 0 ? rate / area : 0.0, 3};
    case UNIT_MPA:
      // Scaling by 1000000 and back by 0.000001 leaves rate / area, so 500 N/s on 250 mm2 gives
      // 2.000.
      return {area > 0 ? rate * 1000000.0 / area * 0.000001 : 0.0, 3};
    default:
      return {0.0, 0};
  }
}

SUnitFigure AreaFigure(double area, BYTE unit) {
  return IsImperial(unit) ? SUnitFigure{area * kSquareInchPerMm2, 2} : SUnitFigure{area, 0};
}

SUnitFigure LengthFigure(double length, BYTE unit) {
  return IsImperial(unit) ? SUnitFigure{length * kInchPerMm, 2} : SUnitFigure{length, 1};
}

double FormatRate(double rate, double area, BYTE unit, CString& valueText, CString& unitText) {
  switch (unit) {
    case UNIT_LBF:
      unitText = Join(IDS_UNIT_LBF, u"/", IDS_UNIT_SECOND);
      break;
    case UNIT_KN:
      unitText = Join(IDS_UNIT_N, u"/", IDS_UNIT_SECOND);
      break;
    case UNIT_PSI:
      unitText = Join(IDS_UNIT_PSI, u"/", IDS_UNIT_SECOND);
      break;
    case UNIT_N_MM2:
      // This case joins its two words with no separator, unlike the others.
      unitText = Join(IDS_UNIT_N_MM2, u"", IDS_UNIT_SECOND);
      break;
    case UNIT_MPA:
      unitText = Join(IDS_UNIT_MPA, u"/", IDS_UNIT_SECOND);
      break;
    default:
      unitText.Empty();
      break;
  }
  // An unknown unit leaves the unit text empty and gives a value of 0 with no decimals.
  const SUnitFigure figure = RateFigure(rate, area, unit);
  valueText = FormatValue(figure.value, figure.decimals);
  return figure.value;
}

double FormatArea(double area, BYTE unit, CString& valueText, CString& unitText) {
  const SUnitFigure figure = AreaFigure(area, unit);
  valueText = FormatValue(figure.value, figure.decimals);
  unitText = AreaUnitName(unit);
  return figure.value;
}

double FormatLength(double length, BYTE unit, CString& valueText, CString& unitText) {
  const SUnitFigure figure = LengthFigure(length, unit);
  valueText = FormatValue(figure.value, figure.decimals);
  unitText = LengthUnitName(unit);
  return figure.value;
}

// The table follows the enum order, so a code indexes it directly; codes of 5 and up get the
// unknown-unit string.
CString UnitName(BYTE unit) {
  static constexpr UINT kIds[UNIT_COUNT] = {IDS_UNIT_LBF, IDS_UNIT_KN, IDS_UNIT_PSI, IDS_UNIT_N_MM2,
                                            IDS_UNIT_MPA};
  return LoadStringOrPlaceholder(unit < UNIT_COUNT ? kIds[unit] : IDS_UNIT_UNKNOWN);
}

CString AreaUnitName(BYTE unit) {
  return LoadStringOrPlaceholder(IsImperial(unit) ? IDS_UNIT_IN2 : IDS_UNIT_MM2);
}

CString LengthUnitName(BYTE unit) {
  return LoadStringOrPlaceholder(IsImperial(unit) ? IDS_UNIT_IN : IDS_UNIT_MM);
}

CString FailureClassName(BYTE code) {
  static const char16_t* const kNames[6] = {u"A", u"AB", u"B", u"BC", u"C", u"CD"};
  return code < 6 ? kNames[code] : u"???";
}

void SetDateTimeFormatSetting(DWORD setting) { g_dateTimeSetting = setting; }

CString GetDateFormatString(UINT* outId) {
  // Example: a setting of 0x0201 selects date picture 2 and time picture 1; a byte above 3 falls
  // back to picture 0.
  const UINT id = IDS_DATE_FORMAT_FIRST + PictureIndex((g_dateTimeSetting >> 8) & 0xFF);
  if (outId) *outId = id;
  return LoadStringOrPlaceholder(id);
}

CString GetTimeFormatString(UINT* outId) {
  const UINT id = IDS_TIME_FORMAT_FIRST + PictureIndex(g_dateTimeSetting & 0xFF);
  if (outId) *outId = id;
  return LoadStringOrPlaceholder(id);
}
