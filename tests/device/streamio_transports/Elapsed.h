#pragma once
// Real time spent in a transport's waits: the streams under test wait on the operating system,
// not on the layer's scaled clock.

#include <chrono>

using SteadyClock = std::chrono::steady_clock;

inline long ElapsedMs(SteadyClock::time_point start) {
  return long(std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count());
}

// How long a read that waits for ever may take to end once it is cancelled. Nothing else ends
// it, so a bound of seconds, not a scheduler's slice, tells a cancel that works from one that
// does not, however busy the machine.
constexpr std::chrono::seconds kCancelledReadEnds{2};
