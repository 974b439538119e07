/*
 * Holds a project's measurement records as owned zd_meas_t objects in list order. Records enter
 * through ParseDownload, which copies each raw block and calls Derive to compute the diameter,
 * time stamp, largest curve sample and peak time. Load feeds each archived block through the same
 * path, so those derived fields are never read from an image. Queries locate a record with Find,
 * read raw fields and convert them with the unit helpers. Edits go through Change, which marks the
 * owning document modified before writing, and GetLoadCurve fills one buffer that all its calls
 * share.
 */
#include "document/VexalonData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "appbase/LoadStringOrPlaceholder.h"
#include "device/streamio/JVArchive.h"
#include "document/Units.h"
#include "document/ZedoDoc.h"
#include "platform/base/ByteOrder.h"
#include "platform/base/DateTimePicture.h"
#include "platform/base/ErrorCodes.h"
#include "platform/base/FileException.h"
#include "platform/base/LocalTime.h"
#include "resources/ResourceIds.h"

namespace {

// The diameter uses pi as the instrument's single-precision arithmetic has it.
constexpr double kPi = 3.1415927410125732;

void Clamp(BYTE& value, BYTE low, BYTE high) { value = std::clamp(value, low, high); }

// The year byte counts from 2000; the other bytes are taken as they are, which is why Derive
// clamps them first.
SLocalTime RawLocalTime(const zd_meas_t& m) {
  return SLocalTime{2000 + m.raw[MeasRaw::kYear], m.raw[MeasRaw::kMonth],  m.raw[MeasRaw::kDay],
                    m.raw[MeasRaw::kHour],        m.raw[MeasRaw::kMinute], m.raw[MeasRaw::kSecond]};
}

// The values a record derives from its raw bytes; they are not stored in project images.
void Derive(zd_meas_t& m) {
  // This is the diameter of a circle with the stored area, sqrt(4A / pi); for example, 1963 mm2
  // gives about 50.0 mm.
  m.diameter = std::sqrt(m.Word(MeasRaw::kArea) * 4.0 / kPi);
  // Clamping writes back into the raw bytes, so a saved image keeps the clamped values; day 31
  // passes for every month.
  Clamp(m.raw[MeasRaw::kMonth], 1, 12);
  Clamp(m.raw[MeasRaw::kDay], 1, 31);
  Clamp(m.raw[MeasRaw::kHour], 0, 23);
  Clamp(m.raw[MeasRaw::kMinute], 0, 59);
  Clamp(m.raw[MeasRaw::kSecond], 0, 59);
  m.timeStamp = LocalTimeToStamp(RawLocalTime(m));
  // Only a strictly larger sample moves the peak, so the first of equal maxima wins; an all-zero
  // curve gives index 0 and a maximum of 0.
  int peakIndex = 0;
  m.maxSample = 0;
  for (int i = 0; i < MeasRaw::kCurveSamples; ++i) {
    if (m.CurveSample(i) > m.maxSample) {
      m.maxSample = m.CurveSample(i);
      peakIndex = i;
    }
  }
  // The period word counts hundredths of a second: a peak at index 40 with a period of 5 gives 2.0
  // s.
  m.peakTime = peakIndex * m.Word(MeasRaw::kSamplingPeriod) * 0.01;
}

// The integer at the start of a text, as the C library's atoi reads it (blanks, a sign, digits);
// 0 when there is none. The texts are a few characters long, so the value stays far from the
// limits of an int.
int LeadingInteger(const CString& text) {
  int i = 0;
  while (i < text.GetLength() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  const bool negative = i < text.GetLength() && text[i] == '-';
  if (i < text.GetLength() && (text[i] == '-' || text[i] == '+')) ++i;
  int value = 0;
  // The loop stops taking digits once the value reaches 100000, so at most six digits are read; "
  // -12x" gives -12 and "+7" gives 7.
  for (; i < text.GetLength() && text[i] >= '0' && text[i] <= '9' && value < 100000; ++i)
    value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

// The date in the date picture, followed by the time when a time picture is given.
CString FormatDateTime(std::int64_t stamp, const CString& datePicture, const CString* timePicture) {
  SLocalTime local;
  // A stamp that the local-time conversion rejects gives an empty text.
  if (!StampToLocalTime(stamp, local)) return CString();
  // Each picture's text is cut to 31 characters; both are joined in place.
  CString text = FormatDatePicture(datePicture, local);
  if (text.GetLength() > 31) text.Delete(31, text.GetLength() - 31);
  if (!timePicture) return text;
  const CString time = FormatTimePicture(*timePicture, local);
  text.Reserve(text.GetLength() + 1 + std::min(time.GetLength(), 31));
  text += u' ';
  text.Append(time.GetString(), std::min(time.GetLength(), 31));
  return text;
}

// Keys pair up as (1,2), (3,4) and so on, and (key + 1) / 2 names the pair; keys 3 and 4 both give
// 2 and sort by time stamp. Pairs 6 and 7 both sort by area, and every key past 16 falls to the
// unit byte.
std::int64_t SortValue(const zd_meas_t& m, BYTE key) {
  switch ((key + 1) / 2) {
    case 1:
      return m.raw[MeasRaw::kSlotId];
    case 2:
      return m.timeStamp;
    case 3:
      return m.DWord(MeasRaw::kId);
    case 4:
      return m.Word(MeasRaw::kPeakLoad);
    case 5:
      return m.raw[MeasRaw::kByte15];
    case 6:
    case 7:
      return m.Word(MeasRaw::kArea);
    case 8:
      return m.Word(MeasRaw::kLoadRate);
    default:
      return m.raw[MeasRaw::kUnit];
  }
}

void CheckIndex(int index) {
  if (index < 0) throw std::invalid_argument("negative measurement index");
}

}  // namespace

// A null owner is allowed; changes then mark no document.
CVexalonData::CVexalonData(CZedoDoc* owner) : m_pDoc(owner) {}

CVexalonData::~CVexalonData() = default;

// The buffer is cut into MeasRaw::kSize steps, and each block must open with its own length as a
// little-endian word. With 238-byte records, 500 bytes give records at 0 and 238, and the last 24
// bytes are left. A null buffer adds nothing and returns true.
bool CVexalonData::ParseDownload(const BYTE* buffer, std::size_t length, const SMeasDeviceInfo* device) {
  for (std::size_t pos = 0; buffer && pos + MeasRaw::kSize <= length; pos += MeasRaw::kSize) {
    if (GetLe16(buffer + pos) != MeasRaw::kSize) return false;
    auto record = std::make_unique<zd_meas_t>();
    std::copy_n(buffer + pos, MeasRaw::kSize, record->raw);
    // Without a device block the record keeps its default device info; Load fills it from the
    // archive afterwards.
    if (device) record->device = *device;
    Derive(*record);
    m_records.push_back(std::move(record));
  }
  return true;
}

void CVexalonData::Clear() {
  m_records.clear();
  // The sort key is reset as well, so GetSortColumn reports no sort for the emptied list.
  m_sortKey = SORT_NONE;
}

void CVexalonData::DeleteMeasurement(int index) {
  // Unlike the queries, this raises for an index past the end as well.
  if (index < 0 || index >= GetCount()) throw std::invalid_argument("measurement index outside the list");
  m_records.erase(m_records.begin() + index);
  if (m_pDoc) m_pDoc->SetModified();
}

void CVexalonData::Sort(BYTE key) {
  m_sortKey = key;
  // The key is stored before the range check, so GetSortColumn reports even keys that sort
  // nothing.
  if (key == SORT_NONE || key > SORT_KEY_COUNT) return;
  const bool descending = key % 2 == 0;
  // A stable sort keeps the current order among equal values, so an earlier sort acts as the
  // tie-break. Only the owning pointers move.
  std::stable_sort(m_records.begin(), m_records.end(), [&](const auto& a, const auto& b) {
    const std::int64_t x = SortValue(*a, key), y = SortValue(*b, key);
    return descending ? x > y : x < y;
  });
}

void CVexalonData::TakeOver(CVexalonData& other) {
  // The clear drops the moved-from null pointers left in other. Neither sort key changes, and no
  // document is marked.
  for (auto& record : other.m_records) m_records.push_back(std::move(record));
  other.m_records.clear();
}

void CVexalonData::Swap(CVexalonData& other) {
  std::swap(m_records, other.m_records);
  std::swap(m_sortKey, other.m_sortKey);
}

void CVexalonData::Serialize(StreamIO::CJVArchive& archive, WORD version,
                             const std::vector<BYTE>* selection) {
  if (archive.IsLoading())
    Load(archive, version);
  else
    Store(archive, selection);
}

void CVexalonData::Store(StreamIO::CJVArchive& archive, const std::vector<BYTE>* selection) const {
  auto chosen = [&](int i) {
    // An entry counts only when it equals 1; records past the end of a shorter selection are left
    // out.
    return !selection || (std::size_t(i) < selection->size() && (*selection)[i] == 1);
  };
  DWORD count = 0;
  // The count is written before the records, so the same predicate runs in both passes and the
  // count matches what follows.
  for (int i = 0; i < GetCount(); ++i) count += chosen(i) ? 1 : 0;
  archive.WriteDWord(count);
  for (int i = 0; i < GetCount(); ++i) {
    if (!chosen(i)) continue;
    const zd_meas_t& m = *m_records[i];
    // Load checks this length word before it reads each raw block.
    archive.WriteDWord(MeasRaw::kSize);
    archive.WriteBytes(m.raw, MeasRaw::kSize);
    const SMeasDeviceInfo& d = m.device;
    // The fields must be written in the order that Load reads them.
    for (const CString* s : {&d.strDeviceName, &d.strSerialNumber, &d.strHwSerialNumber, &d.strHwRevision,
                             &d.strAppVersion, &d.strModel, &d.strCalDate})
      archive.WriteString(*s);
    archive.WriteDWord(DWORD(d.nLoadLimit));
    archive.WriteString(m.comment);
    archive.WriteByte(m.expanded ? 1 : 0);
    archive.WriteByte(m.selected ? 1 : 0);
  }
}

void CVexalonData::Load(StreamIO::CJVArchive& archive, WORD version) {
  // Records are appended to what the list already holds. Each block goes through ParseDownload, so
  // its derived fields are recomputed.
  const DWORD count = archive.ReadDWord();
  BYTE raw[MeasRaw::kSize];
  for (DWORD n = 0; n < count; ++n) {
    if (archive.ReadDWord() != MeasRaw::kSize) ThrowFileException(ERROR_INVALID_DATA, CString());
    archive.ReadBytes(raw, MeasRaw::kSize);
    const int before = GetCount();
    // The count check makes sure that the block added exactly one record.
    if (!ParseDownload(raw, MeasRaw::kSize, nullptr) || GetCount() != before + 1)
      ThrowFileException(ERROR_INVALID_DATA, CString());
    zd_meas_t& m = *m_records.back();
    SMeasDeviceInfo& d = m.device;
    for (CString* s : {&d.strDeviceName, &d.strSerialNumber, &d.strHwSerialNumber, &d.strHwRevision,
                       &d.strAppVersion, &d.strModel, &d.strCalDate})
      archive.ReadString(*s);
    d.nLoadLimit = std::int32_t(archive.ReadDWord());
    archive.ReadString(m.comment);
    m.expanded = archive.ReadByte() != 0;
    // Images of version 1 carry no selection byte, so the record keeps its default.
    if (version > 1) m.selected = archive.ReadByte() != 0;
  }
}

// Unlike Find, this gives null for a negative index instead of raising.
const zd_meas_t* CVexalonData::GetRecord(int index) const {
  return index >= 0 && index < GetCount() ? m_records[index].get() : nullptr;
}

// This const method hands out a writable record. Negative indices raise through CheckIndex, and
// indices at or past the end give null.
zd_meas_t* CVexalonData::Find(int index) const {
  CheckIndex(index);
  return index < GetCount() ? m_records[index].get() : nullptr;
}

zd_meas_t* CVexalonData::Change(int index) {
  // The owner is marked before the index is checked, so an index outside the list still marks it.
  // A negative index gives null here without raising.
  if (m_pDoc) m_pDoc->SetModified();
  return index >= 0 && index < GetCount() ? m_records[index].get() : nullptr;
}

BYTE CVexalonData::GetSlotId(int index) const {
  const zd_meas_t* m = Find(index);
  return m ? m->raw[MeasRaw::kSlotId] : 0;
}

DWORD CVexalonData::GetId(int index) const {
  const zd_meas_t* m = Find(index);
  return m ? m->DWord(MeasRaw::kId) : 0;
}

BYTE CVexalonData::GetUnit(int index) const {
  const zd_meas_t* m = Find(index);
  return m ? m->raw[MeasRaw::kUnit] : 0;
}

CString CVexalonData::GetUnitName(int index) const {
  const zd_meas_t* m = Find(index);
  // Unlike most queries, this raises for an index past the end as well.
  if (!m) throw std::invalid_argument("measurement index outside the list");
  return UnitName(m->raw[MeasRaw::kUnit]);
}

std::int64_t CVexalonData::GetDateTimeText(int index, CString& text) const {
  return GetDateTimeTextInPictures(index, SDateTimePictures::Load(), text);
}

std::int64_t CVexalonData::GetDateTimeTextInPictures(int index, const SDateTimePictures& pictures,
                                                     CString& text) const {
  const zd_meas_t* m = Find(index);
  // No record gives 1 and leaves text as it was.
  if (!m) return 1;
  text = FormatDateTime(m->timeStamp, pictures.date, &pictures.time);
  return m->timeStamp;
}

std::int64_t CVexalonData::GetLastCalibrationDate(int index, CString& text) const {
  const zd_meas_t* m = Find(index);
  if (!m) return 1;
  const CString& date = m->device.strCalDate;
  // The year comes from characters 0 to 3, the month from 5 and 6, and the day from 8 and 9; a
  // text too short for a part gives 0 there. For example, "abcd" gives 0, 0 and 0, which become
  // 2000, 1 and 1.
  const int year = LeadingInteger(date.Left(4));
  const int month = date.GetLength() > 5 ? LeadingInteger(date.Mid(5, 2)) : 0;
  const int day = date.GetLength() > 8 ? LeadingInteger(date.Mid(8, 2)) : 0;
  // A month or day beyond the calendar is taken as the last one the record fields allow.
  SLocalTime local{year > 1999 ? year : 2000, month > 0 ? std::min(month, 12) : 1,
                   day > 0 ? std::min(day, 31) : 1};
  const std::int64_t stamp = LocalTimeToStamp(local);
  // Only the date picture is used, so no time is appended.
  text = FormatDateTime(stamp, GetDateFormatString(), nullptr);
  return stamp;
}

double CVexalonData::GetAreaText(int index, CString& valueText, CString& unitText) const {
  const zd_meas_t* m = Find(index);
  if (!m) return 0;
  FormatArea(m->Word(MeasRaw::kArea), m->raw[MeasRaw::kUnit], valueText, unitText);
  // Returns the stored mm2 value, not the converted one that FormatArea gives.
  return m->Word(MeasRaw::kArea);
}

double CVexalonData::GetDiameterText(int index, CString& valueText, CString& unitText) const {
  const zd_meas_t* m = Find(index);
  if (!m) return 0;
  FormatLength(m->diameter, m->raw[MeasRaw::kUnit], valueText, unitText);
  // Returns the diameter in mm, whatever the display unit.
  return m->diameter;
}

double CVexalonData::GetLoadRateText(int index, CString& valueText, CString& unitText) const {
  const zd_meas_t* m = Find(index);
  if (!m) return 0;
  // Returns the converted rate, unlike the area and diameter getters.
  return FormatRate(m->Word(MeasRaw::kLoadRate), m->Word(MeasRaw::kArea), m->raw[MeasRaw::kUnit], valueText,
                    unitText);
}

double CVexalonData::GetEffectiveLoadRateText(int index, CString& valueText, CString& unitText) const {
  const zd_meas_t* m = Find(index);
  if (!m) return 0;
  return FormatRate(m->Word(MeasRaw::kEffectiveLoadRate), m->Word(MeasRaw::kArea), m->raw[MeasRaw::kUnit],
                    valueText, unitText);
}

double CVexalonData::GetLoadText(int index, CString& valueText, CString& unitText) const {
  const zd_meas_t* m = Find(index);
  if (!m) return 0;
  valueText = FormatForceValue(index, false);
  unitText = UnitName(m->raw[MeasRaw::kUnit]);
  // The value text comes from the raw load limit field, converted to the record unit; the return
  // value is that field unconverted, in N.
  return m->Word(MeasRaw::kLoadLimit);
}

double CVexalonData::GetPeakLoad(int index, BYTE& unit, CString& valueText, CString& unitText) const {
  const zd_meas_t* m = Find(index);
  if (!m) return 0;
  const BYTE recordUnit = m->raw[MeasRaw::kUnit];
  valueText = FormatForceValue(index, true);
  const double newtons = m->Word(MeasRaw::kPeakLoad);
  // With unit 0 on entry, the value text is still filled, but unit and unitText stay unchanged and
  // N are returned.
  if (unit == 0) return newtons;
  unit = recordUnit;
  unitText = UnitName(recordUnit);
  return ConvertForce(newtons, m->Word(MeasRaw::kArea), recordUnit);
}

double CVexalonData::GetPeakLoadNewtons(int index) const {
  const zd_meas_t* m = Find(index);
  return m ? m->Word(MeasRaw::kPeakLoad) : 0;
}

double CVexalonData::GetLoadLimit(int index, bool convert) const {
  const zd_meas_t* m = Find(index);
  if (!m) return 0;
  // Reads the device block's load limit, not the raw load limit field that GetLoadText uses.
  const double newtons = m->device.nLoadLimit;
  return convert ? ConvertForce(newtons, m->Word(MeasRaw::kArea), m->raw[MeasRaw::kUnit]) : newtons;
}

double CVexalonData::GetPeakLoadTimeText(int index, CString& valueText, CString& unitText) const {
  const zd_meas_t* m = Find(index);
  if (!m) return 0;
  valueText.Format(u"%.1lf", m->peakTime);
  unitText = LoadStringOrPlaceholder(IDS_UNIT_SECOND);
  return m->peakTime;
}

double CVexalonData::GetTearOffTimeText(int index, CString& valueText, CString& unitText) const {
  const zd_meas_t* m = Find(index);
  if (!m) return 0;
  // The tear-off word counts tenths of a second, so 123 gives 12.3 s.
  const double seconds = m->Word(MeasRaw::kTearOffTime) * 0.1;
  valueText.Format(u"%.1lf", seconds);
  unitText = LoadStringOrPlaceholder(IDS_UNIT_SECOND);
  return seconds;
}

double CVexalonData::GetSamplingPeriod(int index) const {
  const zd_meas_t* m = Find(index);
  return m ? m->Word(MeasRaw::kSamplingPeriod) * 0.01 : 0;
}

bool CVexalonData::GetFailureMode(int index, int mode, CString& classText, int& percent,
                                  BYTE& classCode) const {
  classText = u"--";
  percent = 0;
  const zd_meas_t* m = Find(index);
  // classCode is left unchanged on failure, while classText and percent are already reset.
  if (!m || mode < 1 || mode > 3) return false;
  // Modes 1 to 3 read the bytes one to three past each base offset.
  percent = m->raw[MeasRaw::kFailurePercent + mode];
  classCode = m->raw[MeasRaw::kFailureClass + mode];
  classText = FailureClassName(classCode);
  return true;
}

bool CVexalonData::GetLoadCurve(int index, bool convert, const double*& values, double& peak,
                                double& peakTime, int& count, double& period, std::vector<CString>* texts) {
  // The buffer and the texts are cleared first, so a failing call leaves zeros and does not set
  // values.
  std::fill(std::begin(m_curve), std::end(m_curve), 0.0);
  if (texts) texts->clear();
  const zd_meas_t* m = Find(index);
  if (!m) return false;
  const BYTE unit = m->raw[MeasRaw::kUnit];
  const double area = m->Word(MeasRaw::kArea);
  // Decimals follow the device block's load limit, as in FormatForceValue.
  const int decimals = GetForceDecimals(unit, m->device.nLoadLimit);
  auto value = [&](double newtons) { return convert ? ConvertForce(newtons, area, unit) : newtons; };
  for (int i = 0; i < MeasRaw::kCurveSamples; ++i) {
    m_curve[i] = value(m->CurveSample(i));
    if (texts) texts->push_back(FormatValue(m_curve[i], decimals));
  }
  values = m_curve;
  peak = value(m->maxSample);
  peakTime = m->peakTime;
  count = MeasRaw::kCurveSamples;
  period = m->Word(MeasRaw::kSamplingPeriod) * 0.01;
  return true;
}

bool CVexalonData::GetDeviceInfo(int index, SMeasDeviceInfo& device) const {
  // Placeholders go in first, so a caller with an index past the end gets readable texts and a
  // zero limit.
  for (CString* s : {&device.strDeviceName, &device.strSerialNumber, &device.strHwSerialNumber,
                     &device.strHwRevision, &device.strAppVersion, &device.strModel, &device.strCalDate})
    *s = u"----";
  device.nLoadLimit = 0;
  const zd_meas_t* m = Find(index);
  if (!m) return false;
  device = m->device;
  return true;
}

CString CVexalonData::GetDeviceText(int index) const {
  const zd_meas_t* m = Find(index);
  return m ? m->device.strSerialNumber : CString();
}

CString CVexalonData::GetComment(int index) const {
  const zd_meas_t* m = Find(index);
  return m ? m->comment : CString();
}

bool CVexalonData::IsExpanded(int index) const {
  const zd_meas_t* m = Find(index);
  return m && m->expanded;
}

bool CVexalonData::IsSelected(int index) const {
  // Checked before Find, so an empty list answers false even for a negative index.
  if (m_records.empty()) return false;
  const zd_meas_t* m = Find(index);
  if (!m) throw std::invalid_argument("measurement index outside the list");
  return m->selected;
}

CString CVexalonData::FormatForceValue(int index, bool peak) const {
  // GetRecord gives null for negative and past-end indices alike, so both raise here.
  const zd_meas_t* m = GetRecord(index);
  if (!m) throw std::invalid_argument("measurement index outside the list");
  const BYTE unit = m->raw[MeasRaw::kUnit];
  const double force = m->Word(peak ? MeasRaw::kPeakLoad : MeasRaw::kLoadLimit);
  return FormatValue(ConvertForce(force, m->Word(MeasRaw::kArea), unit),
                     GetForceDecimals(unit, m->device.nLoadLimit));
}

void CVexalonData::SetComment(int index, const CString& text) {
  if (zd_meas_t* m = Change(index)) m->comment = text;
}

void CVexalonData::SetId(int index, DWORD id) {
  if (zd_meas_t* m = Change(index)) m->SetDWord(MeasRaw::kId, id);
}

void CVexalonData::SetUnit(int index, BYTE unit) {
  if (zd_meas_t* m = Change(index)) m->raw[MeasRaw::kUnit] = unit;
}

void CVexalonData::SetFailureClass(int index, int mode, BYTE code) {
  zd_meas_t* m = Change(index);
  if (m && mode >= 1 && mode <= 3) m->raw[MeasRaw::kFailureClass + mode] = code;
}

void CVexalonData::SetFailurePercent(int index, int mode, BYTE percent) {
  zd_meas_t* m = Change(index);
  if (m && mode >= 1 && mode <= 3) m->raw[MeasRaw::kFailurePercent + mode] = percent;
}

void CVexalonData::SetExpanded(int index, bool flag) {
  if (zd_meas_t* m = Change(index)) m->expanded = flag;
}

void CVexalonData::SetTime(int index, std::int64_t time) {
  zd_meas_t* m = Change(index);
  if (!m) return;
  // The stamp is stored even when it cannot be converted; the raw date bytes then keep their old
  // values.
  m->timeStamp = time;
  SLocalTime local;
  if (!StampToLocalTime(time, local)) return;
  // The raw record holds the year as an offset from 2000 in one byte.
  m->raw[MeasRaw::kYear] = BYTE(std::clamp(local.year - 2000, 0, 255));
  m->raw[MeasRaw::kMonth] = BYTE(local.month);
  m->raw[MeasRaw::kDay] = BYTE(local.day);
  m->raw[MeasRaw::kHour] = BYTE(local.hour);
  m->raw[MeasRaw::kMinute] = BYTE(local.minute);
  m->raw[MeasRaw::kSecond] = BYTE(local.second);
}

bool CVexalonData::SetSelected(int index, bool flag) {
  // Uses Find instead of Change, so selecting does not mark the document.
  zd_meas_t* m = Find(index);
  if (!m) throw std::invalid_argument("measurement index outside the list");
  const bool previous = m->selected;
  m->selected = flag;
  return previous;
}

void CVexalonData::SelectAll(bool flag) {
  for (auto& record : m_records) record->selected = flag;
}
