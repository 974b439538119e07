/*
 * Writes the Live View CSV log: Open creates the file and its header, WriteRow adds one row per
 * tick and flushes every m_flushInterval ticks, and Close hands the file to CloseLogFile with
 * whether every write succeeded.
 */
#include "calibration/LiveLog.h"

#include <cmath>
#include <cstdint>

#include "platform/base/LocalTime.h"
#include "platform/base/SystemPath.h"

namespace {

constexpr int kFlushEveryMs = 5000;

}  // namespace

CLiveLog::~CLiveLog() { Close(); }

CString CLiveLog::MakeFileName(std::int64_t stamp) {
  SLocalTime local;
  StampToLocalTime(stamp, local);
  CString name;
  name.Format(u"VexalonLog_%04d%02d%02d_%02d%02d%02d.csv", local.year, local.month, local.day, local.hour,
              local.minute, local.second);
  return name;
}

bool CLiveLog::Open(int samplingPeriodMs, const CString& fileName) {
  // Closing first means an earlier log is finished before m_file is replaced.
  Close();
  m_fileName = fileName.IsEmpty() ? MakeFileName(CurrentTimeStamp()) : fileName;
  m_file = OpenTextModeFile(ToSystemPath(m_fileName).c_str(), "w");
  if (!m_file) return false;
  // A failed header marks the log failed but Open still returns true; no row is then written.
  m_failed = std::fprintf(m_file, "%s\n", kHeader) < 0;
  // Rows between flushes: 5000 / 250 gives 20, and 5000 / 3000 rounds 1.67 to 2; a period of zero
  // or less flushes every row.
  m_flushInterval = samplingPeriodMs > 0 ? int(std::lround(double(kFlushEveryMs) / samplingPeriodMs)) : 1;
  if (m_flushInterval < 1) m_flushInterval = 1;
  return true;
}

void CLiveLog::WriteRow(const SSamplingRow& row, int tickCount) {
  // Past a failed write the file misses rows; the rows after them would only hide the gap.
  if (!m_file || m_failed) return;
  const int written =
      std::fprintf(m_file, "%s;%.03lf;%.03lf;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;\n", row.rawText.c_str(),
                   row.deltaSeconds, row.elapsedSeconds, row.sampledForce, row.force.minimum, row.force.mean,
                   row.force.maximum, row.current.minimum, row.current.mean, row.current.maximum,
                   row.driveState, row.force.count, row.lastSampleNumber, row.missedSamples);
  // A failed flush also stops further rows, so the file keeps only what reached it before.
  if (written < 0 || (tickCount % m_flushInterval == 0 && std::fflush(m_file) != 0)) m_failed = true;
}

NLogClosed CLiveLog::Close() {
  if (!m_file) return NLogClosed::Whole;
  const NLogClosed closed = CloseLogFile(m_file, ToSystemPath(m_fileName).c_str(), !m_failed);
  m_file = nullptr;
  // Cleared so that a log opened again starts without the earlier failure.
  m_failed = false;
  return closed;
}
