#pragma once
// Waiting on a real X server, whose answers (a mapped window, a window manager's frame, a
// grab) arrive in their own time.

#include <chrono>
#include <functional>

#include "platform/ui/SimulatedInput.h"

// Handles events until the condition holds; false when it never does within ten seconds of
// real time, measured on the clock: a busy machine stretches every round of events, and a wait
// that counted its rounds would keep a failing case going for many times as long. Ten seconds
// leave the sanitizer builds, whose rounds take several times as long, room on a busy machine.
inline bool WaitFor(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    PumpMessages(10);
  }
  return condition();
}
