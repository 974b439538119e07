// The Live View reader's stop where it is hardest to catch: between the reader's look at the
// stop event and its read of an instrument that sends nothing. The reader holds the stream's
// cancel scope, so the stop's Cancel, which comes before the read has begun to wait, still ends
// that read at once.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "calibration/MeasThread.h"
#include "device/DeviceTypes.h"
#include "device/VexalonDevice.h"
#include "device/streamio/StreamIO.h"
#include "tests/calibration/FallingSilentStream.h"
#include "tests/support/TimeScaleOverride.h"

namespace {

// The reader's read time-out, which a read the stop did not reach waits out in full: the read
// begins to wait only once the stop's Cancel came, after the stop began.
constexpr long kReadTimeoutMs = 2000;
// A stop whose wake-up was lost lasts at least the whole read time-out; one that ended the read
// at once takes a few milliseconds, and even a busy machine or a sanitizer build keeps it well
// within half of that. So the time alone tells the two apart.
constexpr long kStoppedWithinMs = kReadTimeoutMs / 2;

class LiveReaderStoppedBeforeItsRead : public ::testing::Test {
 protected:
  // At the real pace, so that a lost Cancel leaves the read waiting for two seconds.
  CTimeScaleOverride timeScale{1};
  std::unique_ptr<Device::CVexalonDevice> m_device;
  CFallingSilentStream* m_stream = nullptr;

  void SetUp() override {
    StreamIO::InitStreamIO();
    auto stream = std::make_unique<CFallingSilentStream>();
    m_stream = stream.get();
    std::unique_ptr<StreamIO::CIoStream> attached = std::move(stream);
    m_device = std::make_unique<Device::CVexalonDevice>();
    ASSERT_TRUE(m_device->Attach(attached, Device::ePortIp));
  }
  void TearDown() override {
    CMeasThread::Instance().Stop();
    m_device.reset();
    StreamIO::ExitStreamIO();
  }
};

TEST_F(LiveReaderStoppedBeforeItsRead, TheStopEndsThatReadAtOnce) {
  ASSERT_TRUE(CMeasThread::Instance().Start(nullptr, m_device.get(), 0, u"1.6.3"));
  ASSERT_EQ(WaitForSingleObject(m_stream->AboutToRead(), 10000), WAIT_OBJECT_0);
  const auto start = std::chrono::steady_clock::now();
  CMeasThread::Instance().Stop();
  const auto stopMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(m_stream->WasReadCancelled())
      << "the stop's Cancel was lost and the read waited out its time-out";
  EXPECT_LT(stopMs, kStoppedWithinMs) << "the stop took as long as a read that nothing woke";
  EXPECT_EQ(CMeasThread::Instance().GetExitCode(), 0u) << "the reader outlived its grace";
  EXPECT_FALSE(CMeasThread::Instance().HasLostConnection());
}

}  // namespace
