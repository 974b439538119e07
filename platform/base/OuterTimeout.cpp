#include "platform/base/OuterTimeout.h"

#include <algorithm>

#include "platform/base/Clock.h"

COuterTimeout::COuterTimeout(ULONGLONG milliseconds) : m_milliseconds(milliseconds) {
  // Its own first two seconds pass in real time, as those of any time-out do.
  StartTimeout(DWORD(std::min<ULONGLONG>(milliseconds, 0xFFFFFFFEull)));
  m_startMs = OuterTimeMs();
}

bool COuterTimeout::IsOver() const { return LeftMs() == 0; }

ULONGLONG COuterTimeout::LeftMs() const {
  const auto elapsed = ULONGLONG(std::max(OuterTimeMs() - m_startMs, 0.0));
  return elapsed >= m_milliseconds ? 0 : m_milliseconds - elapsed;
}
