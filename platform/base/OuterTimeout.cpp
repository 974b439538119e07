/*
 * Counts a time-out on the outer time from its construction, while m_ownRealPart holds its
 * real-time part, with the length capped to fit a DWORD.
 */
#include "platform/base/OuterTimeout.h"

#include <algorithm>

#include "platform/base/OuterTime.h"

COuterTimeout::COuterTimeout(ULONGLONG milliseconds)
    : m_milliseconds(milliseconds),
      m_ownRealPart(DWORD(std::min<ULONGLONG>(milliseconds, 0xFFFFFFFEull))),
      m_startMs(OuterTimeMs()) {}

bool COuterTimeout::IsOver() const { return LeftMs() == 0; }

ULONGLONG COuterTimeout::LeftMs() const {
  const auto elapsed = ULONGLONG(std::max(OuterTimeMs() - m_startMs, 0.0));
  return elapsed >= m_milliseconds ? 0 : m_milliseconds - elapsed;
}
