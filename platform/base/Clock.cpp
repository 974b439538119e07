#include "platform/base/Clock.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/base/TimeoutWait.h"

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

std::int64_t ScaledMicroseconds() {
  auto real = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - Start()).count();
  return std::int64_t(double(real) * Scale().load());
}

}  // namespace

DWORD GetTickCount() { return DWORD(GetTickCount64()); }

ULONGLONG GetTickCount64() { return ULONGLONG(ScaledMicroseconds() / 1000); }

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(ScaledDuration(milliseconds)); }

void SleepTimeout(DWORD milliseconds) {
  const CTimeoutWait wait(milliseconds);
  std::this_thread::sleep_until(wait.Deadline());
}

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

std::chrono::steady_clock::duration TimeoutRealPart(DWORD milliseconds) {
  if (Scale().load() <= 1) return {};
  return std::chrono::milliseconds(std::min<ULONGLONG>(milliseconds, kTimeoutRealPartMs));
}

std::chrono::steady_clock::duration TimeoutDuration(DWORD milliseconds) {
  const auto realPart = std::chrono::duration_cast<std::chrono::milliseconds>(TimeoutRealPart(milliseconds));
  return realPart + ScaledDuration(milliseconds - DWORD(realPart.count()));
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
