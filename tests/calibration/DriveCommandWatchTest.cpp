#include <gtest/gtest.h>

#include "calibration/DriveCommandWatch.h"
#include "device/Stopwatch.h"
#include "device/VexalonDevice.h"
#include "platform/base/Clock.h"
#include "tests/support/TimeScaleOverride.h"

namespace {

constexpr int kStop = Device::CVexalonDevice::kDriveStop;
constexpr int kBack = Device::CVexalonDevice::kDriveBack;
constexpr DWORD kSettleMs = 2000;

// Samples stamped by the test in milliseconds of arrival after the mark, so no clock needs to run.
class DriveCommandWatchHoming : public ::testing::Test {
 protected:
  CTimeScaleOverride timeScale{1};

  void SetUp() override { m_watch.MarkHoming(kSettleMs); }

  void Arrive(ULONGLONG atMs, int driveState) {
    SLiveSample sample;
    sample.driveState = driveState;
    sample.timestamp = 1000000 + atMs * ULONGLONG(PerformanceCounterFrequency() / 1000);
    m_watch.OnSample(sample);
  }

  CDriveCommandWatch m_watch;
};

TEST_F(DriveCommandWatchHoming, ADriveAlreadyHomeIsHomeOnceStopHasArrivedForTheSettlingTime) {
  for (ULONGLONG at = 0; at < kSettleMs; at += 50) {
    Arrive(at, kStop);
    EXPECT_FALSE(m_watch.HasStopped()) << at;
  }
  Arrive(kSettleMs, kStop);
  EXPECT_TRUE(m_watch.HasStopped());
}

// A sample that arrived before the instrument acted, then nothing while it held its frames back,
// then those frames at once: they show the drive as it was, and the drive moves right after them.
TEST_F(DriveCommandWatchHoming, StopDeliveredAfterASilenceIsNotHomeUntilItHasLastedTheSettlingTime) {
  Arrive(0, kStop);
  for (ULONGLONG at = 2200; at < 2210; ++at) Arrive(at, kStop);
  EXPECT_FALSE(m_watch.HasStopped()) << "the silence passed for a drive at rest";
  Arrive(2210, kBack);
  Arrive(2260, kStop);
  EXPECT_TRUE(m_watch.HasStopped()) << "a drive seen moving is home at its STOP";
}

}  // namespace
