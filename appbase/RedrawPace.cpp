/*
 * Tracks the tick of the last immediate redraw. Before the first redraw, one is due at once.
 */
#include "appbase/RedrawPace.h"

#include <algorithm>

#include "platform/base/Clock.h"

bool CRedrawPace::IsDue() const { return !m_redrawn || GetTickCount64() - m_lastRedrawTick >= kFrameMs; }

void CRedrawPace::Redrawn() {
  m_redrawn = true;
  m_lastRedrawTick = GetTickCount64();
}

UINT CRedrawPace::RestOfFrameMs() const {
  const ULONGLONG elapsed = m_redrawn ? GetTickCount64() - m_lastRedrawTick : kFrameMs;
  // Elapsed time is capped at one frame, so the unsigned subtraction cannot wrap. With 5 ms
  // elapsed, 12 ms are left; with 20 ms, 1 ms.
  return UINT(std::max<ULONGLONG>(1, kFrameMs - std::min(elapsed, kFrameMs)));
}
