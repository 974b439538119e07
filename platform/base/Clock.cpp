#include "platform/base/Clock.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The part of every time-out that passes in real time while the clock runs fast.
constexpr ULONGLONG kTimeoutRealPartMs = 2000;

const Clock::time_point& Start() {
  static const Clock::time_point start = Clock::now();
  return start;
}

// No test needs time to run faster, and far beyond it the clock's arithmetic would leave the
// range of its numbers.
constexpr double kMaxEnvironmentScale = 1000;

// The scale ZD_TIME_SCALE gives: the whole text must be a number from 1 to 1000, read the same
// in every locale; anything else is ignored, with a warning, for the real pace.
double ScaleFromEnvironment() {
  const char* text = std::getenv("ZD_TIME_SCALE");
  if (!text) return 1.0;
  const char* end = text + std::strlen(text);
  double scale = 0;
  const auto [stop, error] = std::from_chars(text, end, scale);
  if (error == std::errc() && stop == end && scale >= 1 && scale <= kMaxEnvironmentScale) return scale;
  std::fprintf(stderr, "ZD_TIME_SCALE=%s ignored: the time scale must be a number from 1 to %g\n", text,
               kMaxEnvironmentScale);
  return 1.0;
}

std::atomic<double>& Scale() {
  static std::atomic<double> scale{ScaleFromEnvironment()};
  return scale;
}

// The part of a time-out that passes in real time; none while time runs no faster than real time.
ULONGLONG TimeoutRealPartMs(ULONGLONG milliseconds) {
  return Scale().load() <= 1 ? 0 : std::min(milliseconds, kTimeoutRealPartMs);
}

// The time of outer time-outs, brought up to date at each use: since the last update it passed
// at the real pace until the latest real-time part of a started time-out had passed, and at the
// clock's pace after that.
struct SOuterTime {
  std::mutex mutex;
  Clock::time_point updated = Start();
  Clock::time_point realPaceUntil = Start();
  double ms = 0;
};

SOuterTime& OuterTime() {
  static SOuterTime time;
  return time;
}

double AdvanceOuterTimeLocked(SOuterTime& time, Clock::time_point now) {
  if (now > time.updated) {
    using Milliseconds = std::chrono::duration<double, std::milli>;
    const Clock::time_point realEnd = std::clamp(time.realPaceUntil, time.updated, now);
    time.ms +=
        Milliseconds(realEnd - time.updated).count() + Milliseconds(now - realEnd).count() * Scale().load();
    time.updated = now;
  }
  return time.ms;
}

std::int64_t ScaledMicroseconds() {
  auto real = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - Start()).count();
  return std::int64_t(double(real) * Scale().load());
}

}  // namespace

DWORD GetTickCount() { return DWORD(GetTickCount64()); }

ULONGLONG GetTickCount64() { return ULONGLONG(ScaledMicroseconds() / 1000); }

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(ScaledDuration(milliseconds)); }

void SleepTimeout(DWORD milliseconds) { std::this_thread::sleep_until(StartTimeout(milliseconds)); }

bool QueryPerformanceCounterValue(std::int64_t& value) {
  value = ScaledMicroseconds() + 1;  // never 0, which callers take as "no counter"
  return true;
}

std::int64_t PerformanceCounterFrequency() { return 1000000; }

double GetTimeScale() { return Scale().load(); }

void SetTimeScale(double scale) { Scale().store(std::isfinite(scale) && scale > 0 ? scale : 1.0); }

std::chrono::steady_clock::duration ScaledDuration(DWORD milliseconds) {
  auto real = std::chrono::duration<double, std::milli>(double(milliseconds) / Scale().load());
  return std::chrono::duration_cast<Clock::duration>(real);
}

ULONGLONG TimeoutSpan(ULONGLONG milliseconds) {
  const double scale = Scale().load();
  if (scale <= 1) return milliseconds;
  const ULONGLONG realPart = std::min(milliseconds, kTimeoutRealPartMs);
  return ULONGLONG(std::ceil(double(realPart) * scale)) + (milliseconds - realPart);
}

std::chrono::steady_clock::duration TimeoutDuration(DWORD milliseconds) {
  const double scale = Scale().load();
  if (scale <= 1) return ScaledDuration(milliseconds);
  const DWORD realPart = DWORD(std::min<ULONGLONG>(milliseconds, kTimeoutRealPartMs));
  return std::chrono::milliseconds(realPart) + ScaledDuration(milliseconds - realPart);
}

std::chrono::steady_clock::time_point StartTimeout(DWORD milliseconds) {
  const Clock::time_point now = Clock::now();
  const ULONGLONG realPartMs = TimeoutRealPartMs(milliseconds);
  if (realPartMs > 0) {
    SOuterTime& time = OuterTime();
    std::lock_guard lock(time.mutex);
    AdvanceOuterTimeLocked(time, now);
    time.realPaceUntil = std::max(time.realPaceUntil, now + std::chrono::milliseconds(realPartMs));
  }
  return now + TimeoutDuration(milliseconds);
}

double OuterTimeMs() {
  SOuterTime& time = OuterTime();
  std::lock_guard lock(time.mutex);
  return AdvanceOuterTimeLocked(time, Clock::now());
}

DWORD TimeoutLeft(ULONGLONG milliseconds, ULONGLONG elapsedMs) {
  const ULONGLONG span = TimeoutSpan(milliseconds);
  if (elapsedMs >= span) return 0;
  const ULONGLONG left = span - elapsedMs;
  const double scale = Scale().load();
  if (scale <= 1) return DWORD(left);
  // Up to its real part a time-out lasts its length in real time; beyond, the rest is scaled.
  const double realPartSpan = double(kTimeoutRealPartMs) * scale;
  if (double(left) <= realPartSpan) return DWORD(std::ceil(double(left) / scale));
  return DWORD(kTimeoutRealPartMs + ULONGLONG(std::ceil(double(left) - realPartSpan)));
}
