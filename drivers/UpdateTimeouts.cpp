/*
 * Raises a stream's read and write time-outs to the update minimum, and sets them only when either
 * one is lower.
 */
#include "drivers/UpdateTimeouts.h"

#include "device/streamio/IoStream.h"
#include "drivers/UpdateTiming.h"

namespace Device {

bool RaiseToUpdateTimeouts(StreamIO::CIoStream& stream) {
  int readTimeout = 0;
  int writeTimeout = 0;
  if (!stream.GetTimeouts(readTimeout, writeTimeout)) return false;
  if (readTimeout >= kUpdateMinimumTimeoutMs && writeTimeout >= kUpdateMinimumTimeoutMs) return true;
  // Both are set to the minimum, so read 5000 with write 50 becomes 3000 and 3000.
  return stream.SetTimeouts(kUpdateMinimumTimeoutMs, kUpdateMinimumTimeoutMs);
}

}  // namespace Device
