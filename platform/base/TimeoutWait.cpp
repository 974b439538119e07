/*
 * Sets the deadline from the time-out's length on construction; a positive real-time part takes an
 * outer-time hold, which the destructor releases.
 */
#include "platform/base/TimeoutWait.h"

#include "platform/base/Clock.h"
#include "platform/base/OuterTime.h"

CTimeoutWait::CTimeoutWait(DWORD milliseconds) {
  const auto now = std::chrono::steady_clock::now();
  m_deadline = now + TimeoutDuration(milliseconds);
  const auto realPart = TimeoutRealPart(milliseconds);
  if (realPart > std::chrono::steady_clock::duration::zero()) m_hold = HoldOuterTime(now + realPart);
}

CTimeoutWait::~CTimeoutWait() {
  if (m_hold != 0) ReleaseOuterTime(m_hold);
}
