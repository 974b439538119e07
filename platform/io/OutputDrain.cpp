#include "platform/io/OutputDrain.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/base/ErrorCodes.h"

namespace {

// How long the queue is left between two looks: a few characters at the usual line speeds, so
// that a drain ends soon after the last byte has gone, and rare enough to cost nothing.
constexpr int kQueueLookIntervalMs = 10;

int QueuedOutput(int fd, int& bytes) {
  return ioctl(fd, TIOCOUTQ, &bytes) == 0 ? ERROR_SUCCESS : LastOsError();
}

}  // namespace

int WaitOutputDrained(int fd, CWakeSignal& cancel, const CTimeoutWait* limit) {
  CWakeSignal::CWaitScope scope(cancel);
  int queued = 0;
  if (int error = QueuedOutput(fd, queued)) return error;
  while (queued > 0) {
    int interval = kQueueLookIntervalMs;
    if (limit) {
      const auto left = limit->Deadline() - std::chrono::steady_clock::now();
      if (left <= std::chrono::steady_clock::duration::zero()) return ERROR_TIMEOUT;
      // Round up so that the last look never comes a fraction of a millisecond before the end.
      interval =
          int(std::min<long long>(interval, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
    pollfd wake{cancel.Descriptor(), POLLIN, 0};
    const int ready = ::poll(&wake, 1, interval);
    if (ready > 0) return ERROR_OPERATION_ABORTED;
    if (ready < 0 && errno != EINTR) return LastOsError();
    if (int error = QueuedOutput(fd, queued)) return error;
  }
  return ERROR_SUCCESS;
}
