#include "platform/base/OuterTime.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/base/Clock.h"

namespace {

using Clock = std::chrono::steady_clock;

// The outer time as of its last update, and the real-time parts under way, by their ends.
struct SOuterTime {
  std::mutex mutex;
  Clock::time_point updated = Clock::now();
  double ms = 0;
  std::uint64_t lastHold = 0;
  std::map<std::uint64_t, Clock::time_point> holds;
};

SOuterTime& OuterTime() {
  static SOuterTime time;
  return time;
}

// No hold came or went since the last update: until the last of their real-time parts ended the
// time passed at the real pace, after that at the clock's.
double AdvanceLocked(SOuterTime& time, Clock::time_point now) {
  if (now <= time.updated) return time.ms;
  Clock::time_point realPaceEnd = time.updated;
  for (const auto& [hold, end] : time.holds) realPaceEnd = std::max(realPaceEnd, std::min(end, now));
  using Milliseconds = std::chrono::duration<double, std::milli>;
  time.ms += Milliseconds(realPaceEnd - time.updated).count() +
             Milliseconds(now - realPaceEnd).count() * GetTimeScale();
  time.updated = now;
  return time.ms;
}

}  // namespace

double OuterTimeMs() {
  SOuterTime& time = OuterTime();
  std::lock_guard lock(time.mutex);
  return AdvanceLocked(time, Clock::now());
}

std::uint64_t HoldOuterTime(Clock::time_point end) {
  SOuterTime& time = OuterTime();
  std::lock_guard lock(time.mutex);
  AdvanceLocked(time, Clock::now());
  const std::uint64_t hold = ++time.lastHold;
  time.holds.emplace(hold, end);
  return hold;
}

void ReleaseOuterTime(std::uint64_t hold) {
  SOuterTime& time = OuterTime();
  std::lock_guard lock(time.mutex);
  AdvanceLocked(time, Clock::now());
  time.holds.erase(hold);
}
