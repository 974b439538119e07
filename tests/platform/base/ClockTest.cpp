#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/base/OuterTimeout.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/TimeScaleOverride.h"

namespace {

using std::chrono::milliseconds;

struct STimeoutCase {
  double scale;
  DWORD timeoutMs;
  ULONGLONG span;  // scaled ms
  milliseconds real;
};

// Up to two seconds a time-out lasts its length in real time while the clock runs fast; the
// rest runs at the clock's pace. At scale 1 or below it is a plain span of the clock.
const STimeoutCase kTimeouts[] = {
    {1, 5000, 5000, milliseconds(5000)},   {0.5, 1000, 1000, milliseconds(2000)},
    {20, 500, 10000, milliseconds(500)},   {20, 2000, 40000, milliseconds(2000)},
    {20, 5000, 43000, milliseconds(2150)}, {50, 30500, 128500, milliseconds(2570)},
    {20, 0, 0, milliseconds(0)},
};

TEST(ClockTest, ATimeOutLastsItsFirstTwoSecondsInRealTime) {
  CTimeScaleOverride timeScale;
  for (const STimeoutCase& c : kTimeouts) {
    SCOPED_TRACE(std::to_string(c.scale) + " x " + std::to_string(c.timeoutMs) + " ms");
    timeScale.Set(c.scale);
    EXPECT_EQ(TimeoutSpan(c.timeoutMs), c.span);
    EXPECT_EQ(std::chrono::round<milliseconds>(TimeoutDuration(c.timeoutMs)), c.real);
  }
}

TEST(ClockTest, WhatIsLeftOfATimeOutIsATimeOutOfTheRestOfItsSpan) {
  CTimeScaleOverride timeScale;
  const struct {
    double scale;
    ULONGLONG timeoutMs;
    ULONGLONG elapsed;  // scaled ms
    DWORD left;
  } cases[] = {
      {1, 4000, 1500, 2500},
      {1, 4000, 4000, 0},
      // Of 43000 ms of the clock, 42000 are left: the span of a 4000 ms time-out.
      {20, 5000, 1000, 4000},
      {20, 5000, 3000, 2000},
      {20, 500, 9000, 50},
      {20, 5000, 43000, 0},
      {20, 5000, 50000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + " x " + std::to_string(c.timeoutMs) + " ms after " +
                 std::to_string(c.elapsed));
    timeScale.Set(c.scale);
    EXPECT_EQ(TimeoutLeft(c.timeoutMs, c.elapsed), c.left);
    if (c.left > 0) {
      EXPECT_EQ(TimeoutSpan(c.left), TimeoutSpan(c.timeoutMs) - c.elapsed);
    }
  }
}

// Runs in a new process of this program, whose clock read ZD_TIME_SCALE at its first use: goes
// through every conversion between real and scaled time, which a scale beyond the range of the
// clock's numbers would overflow, and exits with 0 when the scale is the one expected.
[[noreturn]] void ExitWithTheScaleFound(double expected) {
  std::int64_t counter = 0;
  QueryPerformanceCounterValue(counter);
  const bool consistent = GetTickCount64() <= GetTickCount64() && ScaledDuration(1000).count() > 0 &&
                          TimeoutDuration(5000) >= TimeoutDuration(1000) && TimeoutSpan(5000) >= 5000 &&
                          TimeoutLeft(5000, 0) == 5000;
  std::exit(consistent && GetTimeScale() == expected ? 0 : 1);
}

TEST(ClockTest, AnEnvironmentScaleThatIsNoNumberFromOneToAThousandIsIgnoredWithAWarning) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* text;
    double scale;
  } cases[] = {
      {"50", 50}, {"1", 1},    {"1000", 1000}, {"2.5", 2.5}, {"1e3", 1000}, {"1e-300", 0}, {"1e300", 0},
      {"inf", 0}, {"-inf", 0}, {"nan", 0},     {"-20", 0},   {"0", 0},      {"0.5", 0},    {"1000.5", 0},
      {"50x", 0}, {"50 ", 0},  {" 50", 0},     {"fast", 0},  {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("ZD_TIME_SCALE=\"") + c.text + "\"");
    CEnvironmentOverride variable("ZD_TIME_SCALE", c.text);
    if (c.scale > 0) {
      EXPECT_EXIT(ExitWithTheScaleFound(c.scale), testing::ExitedWithCode(0), testing::IsEmpty());
    } else {
      const std::string warning = std::string("ZD_TIME_SCALE=") + c.text +
                                  " ignored: the time scale must be a number from 1 to 1000\n";
      EXPECT_EXIT(ExitWithTheScaleFound(1), testing::ExitedWithCode(0), testing::Eq(warning));
    }
  }
}

// Three time-outs of 1.5 s inside a time-out of 100 s, while time runs fifty times faster: each
// passes in real time, 4.5 s in all. Were they to take from the outer one more than their
// length, it would be over by then (its own first 2 s pass in real time and the other 2.5 s
// would count fifty times, 127 s). It outlasts them, as at the real pace, and then ends at the
// clock's pace: its rest of about 95 s takes about 1.9 s. Whatever time the machine holds the
// test back between the time-outs or after them counts fifty times too, as the clock's pace is;
// so the outer time-out is sized to leave about two seconds of such room, not a scheduler's
// slice.
TEST(ClockTest, AnOuterTimeOutOutlastsTheTimeOutsInsideItWhileTimeRunsFast) {
  CTimeScaleOverride timeScale{50};
  const auto start = std::chrono::steady_clock::now();
  const COuterTimeout outer(100000);
  for (int i = 0; i < 3; ++i) SleepTimeout(1500);
  ASSERT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4500));
  EXPECT_FALSE(outer.IsOver()) << "the time-outs inside took more than their length";
  EXPECT_LE(outer.LeftMs(), 95500u) << "each time-out inside took its length";
  // At the real pace the rest would take more than a minute and a half.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!outer.IsOver() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(outer.IsOver()) << "the rest ran at the real pace";
}

}  // namespace
