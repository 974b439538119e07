#pragma once
// A timed wait under a time-out, from its construction to its end: it gives the real-time point
// at which the time-out runs out, and while its real-time part (see TimeoutRealPart) is under
// way the time of outer time-outs passes at the real pace, so that an outer time-out around the
// wait counts no more than the time-out's length for it. Every timed wait of the layer is one.

#include <chrono>
#include <cstdint>

#include "platform/base/WinTypes.h"

class CTimeoutWait {
 public:
  explicit CTimeoutWait(DWORD milliseconds);
  ~CTimeoutWait();
  CTimeoutWait(const CTimeoutWait&) = delete;
  CTimeoutWait& operator=(const CTimeoutWait&) = delete;

  std::chrono::steady_clock::time_point Deadline() const { return m_deadline; }

 private:
  std::chrono::steady_clock::time_point m_deadline;
  std::uint64_t m_hold = 0;  // 0: no real-time part
};
