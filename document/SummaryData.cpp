/*
 * Builds a project summary from the measurement list. Compute turns each selected record into an
 * entry whose peak load is converted to the summary unit, gathers minimum, maximum, range, mean
 * and sample standard deviation, and then orders the entries by the sort key. The sort key and
 * unit setters recompute and mark the document modified, while the comment setter only marks it.
 * The statistics getters format with the decimals of the last entry built, with one more decimal
 * for mean and deviation. The per-entry text getters reach back to the list record through the
 * index stored in each entry.
 */
#include "document/SummaryData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "appbase/LoadStringOrPlaceholder.h"
#include "device/streamio/JVArchive.h"
#include "document/Units.h"
#include "document/VexalonData.h"
#include "document/ZedoDoc.h"
#include "resources/ResourceIds.h"

CSummaryData::CSummaryData() = default;

CSummaryData::~CSummaryData() = default;

CString SummarySortKeyName(BYTE key) {
  switch (key) {
    case CSummaryData::SORT_BY_ID:
      return LoadStringOrPlaceholder(IDS_LABEL_ID);
    case CSummaryData::SORT_BY_TIME:
      return LoadStringOrPlaceholder(IDS_LABEL_DATE_TIME);
    case CSummaryData::SORT_BY_VALUE:
      return LoadStringOrPlaceholder(IDS_LABEL_VALUE);
    default:
      return u"--";
  }
}

// Nothing is recomputed here; Compute must follow before the entries reflect the new list.
void CSummaryData::SetDocument(CZedoDoc* doc, CVexalonData* list) {
  m_pDoc = doc;
  m_pList = list;
}

void CSummaryData::ClearEntries() {
  m_entries.clear();
  m_nCount = 0;
}

void CSummaryData::Compute() {
  ClearEntries();
  // Without a list the entries are cleared, but the statistics from the last computation stay.
  if (!m_pList) return;
  m_dMean = m_dStdDeviation = m_dRange = 0.0;
  m_dMinimum = kNoMinimum;
  m_dMaximum = 0.0;
  double sum = 0.0;
  for (int i = 0; i < m_pList->GetCount(); ++i) {
    const zd_meas_t& m = *m_pList->GetRecord(i);
    if (!m.selected) continue;
    auto entry = std::make_unique<SUM_MEAS_T>();
    entry->slotId = m.raw[MeasRaw::kSlotId];
    entry->id = m.DWord(MeasRaw::kId);
    entry->area = m.Word(MeasRaw::kArea);
    entry->loadRate = m.Word(MeasRaw::kLoadRate);
    entry->loadLimit = m.Word(MeasRaw::kLoadLimit);
    entry->peakLoad = m.Word(MeasRaw::kPeakLoad);
    entry->tearOffTime = m.Word(MeasRaw::kTearOffTime);
    // The test's own load limit field decides the decimals, and the last entry those of the
    // whole summary.
    m_nDecimals = GetForceDecimals(m_unit, entry->loadLimit);
    entry->value = ConvertForce(entry->peakLoad, entry->area, m_unit);
    entry->valueText = FormatValue(entry->value, m_nDecimals);
    entry->timeStamp = m.timeStamp;
    entry->listIndex = i;
    m_dMinimum = std::min(m_dMinimum, entry->value);
    m_dMaximum = std::max(m_dMaximum, entry->value);
    sum += entry->value;
    m_entries.push_back(std::move(entry));
    ++m_nCount;
  }
  // With no selected measurement, mean, deviation and range are 0, the minimum stays kNoMinimum
  // and the maximum 0.
  if (m_nCount == 0) return;
  m_dRange = m_dMaximum - m_dMinimum;
  // For example, values 10, 12 and 14 give a sum of 36 and a mean of 12; the squares add to 4 + 0
  // + 4 = 8, divided by 2 that is 4, so the deviation is 2 and the range is 4.
  m_dMean = sum / m_nCount;
  // A single entry leaves the deviation at 0, because the divisor is the count minus one.
  if (m_nCount > 1) {
    // Deviations from the mean, so that rounding can never make the variance negative.
    double squares = 0.0;
    for (const auto& entry : m_entries) squares += (entry->value - m_dMean) * (entry->value - m_dMean);
    m_dStdDeviation = std::sqrt(squares / (m_nCount - 1));
  }
  // The sort comes after the statistics and does not change them. Being stable, it keeps list
  // order among equal keys; any sort key other than ID or value sorts by time stamp.
  std::stable_sort(m_entries.begin(), m_entries.end(), [this](const auto& a, const auto& b) {
    switch (m_sortKey) {
      case SORT_BY_ID:
        return a->id < b->id;
      case SORT_BY_VALUE:
        return a->value < b->value;
      default:
        return a->timeStamp < b->timeStamp;
    }
  });
}

void CSummaryData::MarkModified() {
  if (m_pDoc) m_pDoc->SetModified();
}

void CSummaryData::SetSortKey(BYTE key) {
  m_sortKey = key;
  // Recomputing before marking the document means the new order is in place by the time views are
  // told of the change.
  Compute();
  MarkModified();
}

void CSummaryData::SetUnit(BYTE unit) {
  m_unit = unit;
  Compute();
  MarkModified();
}

void CSummaryData::SetComment(const CString& text) {
  m_strComment = text;
  MarkModified();
}

BYTE CSummaryData::GetSortKey(CString& name) const {
  name = SummarySortKeyName(m_sortKey);
  return m_sortKey;
}

CString CSummaryData::GetUnitName() const { return UnitName(m_unit); }

double CSummaryData::GetMinimum(CString& text) const {
  text = FormatValue(m_dMinimum, m_nDecimals);
  return m_dMinimum;
}

double CSummaryData::GetMaximum(CString& text) const {
  text = FormatValue(m_dMaximum, m_nDecimals);
  return m_dMaximum;
}

double CSummaryData::GetRange(CString& text) const {
  text = FormatValue(m_dRange, m_nDecimals);
  return m_dRange;
}

double CSummaryData::GetMean(CString& text) const {
  // For example, with 1 decimal the mean and deviation are formatted with 2.
  text = FormatValue(m_dMean, m_nDecimals + 1);
  return m_dMean;
}

double CSummaryData::GetStdDeviation(CString& text) const {
  text = FormatValue(m_dStdDeviation, m_nDecimals + 1);
  return m_dStdDeviation;
}

const SUM_MEAS_T* CSummaryData::GetEntry(int n) const {
  // Entries are returned in the summary's sorted order, not in list order.
  return n >= 0 && n < int(m_entries.size()) ? m_entries[n].get() : nullptr;
}

const zd_meas_t* CSummaryData::GetMeasurement(int n) const {
  if (n < 0) throw std::invalid_argument("negative summary entry");
  if (n >= int(m_entries.size())) return nullptr;
  // listIndex dates from the last Compute; if the list has changed since, the index may point at
  // another record or none.
  const zd_meas_t* m = m_pList ? m_pList->GetRecord(m_entries[n]->listIndex) : nullptr;
  if (!m) throw std::invalid_argument("summary entry outside the measurement list");
  return m;
}

double CSummaryData::GetAreaText(int n, CString& valueText, CString& unitText) const {
  const zd_meas_t* m = GetMeasurement(n);
  // Past the entries, 0 is returned and both texts are left as they were.
  if (!m) return 0;
  FormatArea(m->Word(MeasRaw::kArea), m_unit, valueText, unitText);
  // The area word is returned as stored; the unit applies only to the texts.
  return m->Word(MeasRaw::kArea);
}

double CSummaryData::GetDiameterText(int n, CString& valueText, CString& unitText) const {
  const zd_meas_t* m = GetMeasurement(n);
  if (!m) return 0;
  FormatLength(m->diameter, m_unit, valueText, unitText);
  return m->diameter;
}

double CSummaryData::GetLoadRateText(int n, CString& valueText, CString& unitText) const {
  const zd_meas_t* m = GetMeasurement(n);
  if (!m) return 0;
  return FormatRate(m->Word(MeasRaw::kLoadRate), m->Word(MeasRaw::kArea), m_unit, valueText, unitText);
}

double CSummaryData::GetEffectiveLoadRateText(int n, CString& valueText, CString& unitText) const {
  const zd_meas_t* m = GetMeasurement(n);
  if (!m) return 0;
  return FormatRate(m->Word(MeasRaw::kEffectiveLoadRate), m->Word(MeasRaw::kArea), m_unit, valueText,
                    unitText);
}

void CSummaryData::Serialize(StreamIO::CJVArchive& archive, WORD version) {
  if (!archive.IsLoading()) {
    archive.WriteByte(m_sortKey);
    archive.WriteByte(m_unit);
    archive.WriteString(m_strComment);
  } else if (version > 1) {
    Apply(Read(archive));
  }
}

// Reads in the order that Serialize writes: sort key, unit, comment.
CSummaryData::SSettings CSummaryData::Read(StreamIO::CJVArchive& archive) {
  SSettings settings;
  settings.sortKey = archive.ReadByte();
  settings.unit = archive.ReadByte();
  archive.ReadString(settings.comment);
  return settings;
}

// The settings are taken as they are, without a recompute or a modified mark, so a caller wanting
// fresh entries must call Compute.
void CSummaryData::Apply(const SSettings& settings) {
  m_sortKey = settings.sortKey;
  m_unit = settings.unit;
  m_strComment = settings.comment;
}
