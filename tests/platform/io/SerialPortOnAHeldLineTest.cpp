// A serial port over a line held by flow control, whose output never leaves: a flush gives up
// once the write time-out for what is queued has passed and leaves the output queued, since the
// line may yet be released; a cancel ends it at once and drops the output; a close gives the
// output the write time-out and then drops it. So a stop never waits for output that cannot
// leave, and never twice.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/ErrorCodes.h"
#include "platform/io/SerialPort.h"
#include "tests/support/HeldSerialLine.h"
#include "tests/support/TimeScaleOverride.h"

namespace {

using HeldClock = std::chrono::steady_clock;

// What a wait that should have ended gets beyond its own limit, for a busy machine or a
// sanitizer build.
constexpr auto kSlack = std::chrono::seconds(2);
constexpr DWORD kWritten = 1000;

long long Ms(HeldClock::duration span) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
}

// A port opened on a pseudo-terminal, as on a serial device, whose descriptor the held line
// then takes over, with output written to it that the line holds. Time-outs pass their first
// two seconds in real time and the rest a thousand times faster, so that a write time-out
// counted from the bytes queued lasts about two seconds.
class SerialPortOnAHeldLine : public ::testing::Test {
 protected:
  CTimeScaleOverride timeScale{1000};

  void SetUp() override {
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(m_master, 0);
    ASSERT_EQ(grantpt(m_master), 0);
    ASSERT_EQ(unlockpt(m_master), 0);
    const std::string device = ptsname(m_master);
    ASSERT_EQ(m_port.Open(device), ERROR_SUCCESS);
    ASSERT_TRUE(m_line.TakeOver(device));
  }
  void TearDown() override { close(m_master); }

  // Sets the write time-out and writes what the line then holds.
  void WriteHeld(DWORD multiplier, DWORD constant) {
    COMMTIMEOUTS timeouts;
    timeouts.WriteTotalTimeoutMultiplier = multiplier;
    timeouts.WriteTotalTimeoutConstant = constant;
    ASSERT_EQ(m_port.SetCommTimeouts(timeouts), ERROR_SUCCESS);
    const std::vector<BYTE> bytes(kWritten, 0x55);
    DWORD written = 0;
    ASSERT_EQ(m_port.Write(bytes.data(), kWritten, written), ERROR_SUCCESS);
    ASSERT_EQ(written, kWritten);
    ASSERT_GT(m_line.Queued(), 0) << "the line let the output go";
  }

  // The port is closed first, then the line goes.
  CHeldSerialLine m_line;
  CSerialPort m_port;
  int m_master = -1;
};

constexpr char kCannotHold[] = "this machine cannot hand a thread's tty requests to the test";

struct SWriteTimeOut {
  const char* name;
  DWORD multiplier;  // ms per byte queued
  DWORD constant;    // ms
};

class AFlushOnAHeldLine : public SerialPortOnAHeldLine,
                          public ::testing::WithParamInterface<SWriteTimeOut> {};

TEST_P(AFlushOnAHeldLine, EndsWithATimeOutOnceTheWriteTimeOutForWhatIsQueuedHasPassed) {
  const SWriteTimeOut& timeOut = GetParam();
  WriteHeld(timeOut.multiplier, timeOut.constant);
  const int queued = m_line.Queued();
  const auto limit = TimeoutDuration(timeOut.multiplier * DWORD(queued) + timeOut.constant);
  int result = -1;
  HeldClock::duration took{};
  int queuedAfter = 0;
  size_t droppedAfter = 0;
  if (!m_line.Start([&] {
        const auto start = HeldClock::now();
        result = m_port.FlushFileBuffers();
        took = HeldClock::now() - start;
        queuedAfter = m_line.Queued();
        droppedAfter = m_line.Dropped();
        // Given up, as a stream's close does, so that the close need not wait for it.
        m_port.PurgeComm(PURGE_TXCLEAR);
        m_port.Close();
      }))
    GTEST_SKIP() << kCannotHold;
  EXPECT_TRUE(m_line.AwaitWork(limit + kSlack))
      << "the flush waited past its write time-out of " << Ms(limit) << " ms";
  EXPECT_EQ(result, ERROR_TIMEOUT);
  EXPECT_GE(took, limit) << "the flush gave up after " << Ms(took) << " ms of " << Ms(limit);
  EXPECT_EQ(queuedAfter, queued) << "the output that may still leave was not left queued";
  EXPECT_EQ(droppedAfter, 0u);
}

// The write time-out of the communications API: a constant, and a time for each byte, which
// here counts the bytes queued as the line reports them.
INSTANTIATE_TEST_SUITE_P(SerialPortOnAHeldLine, AFlushOnAHeldLine,
                         ::testing::Values(SWriteTimeOut{"Constant", 0, 2000},
                                           SWriteTimeOut{"PerByteQueued", 50, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialPortOnAHeldLine, ACancelEndsAFlushWithoutLimitAtOnceAndDropsTheOutput) {
  WriteHeld(0, 0);
  std::promise<void> announced;
  int result = -1;
  if (!m_line.Start([&] {
        {
          // Announced before the cancel comes, so that the cancel reaches the flush however late it
          // begins to wait.
          CWakeSignal::CWaitScope flushing(m_port.CancelSignal());
          announced.set_value();
          result = m_port.FlushFileBuffers();
        }
        // Without a write time-out the close waits as long as the system's close does: only for
        // output left queued.
        m_port.Close();
      }))
    GTEST_SKIP() << kCannotHold;
  announced.get_future().wait();
  m_port.CancelIo();
  EXPECT_TRUE(m_line.AwaitWork(kSlack)) << "the cancelled flush or the close after it waited for the output";
  EXPECT_EQ(result, ERROR_OPERATION_ABORTED);
  EXPECT_EQ(m_line.Dropped(), kWritten);
}

TEST_F(SerialPortOnAHeldLine, ACloseGivesTheOutputTheWriteTimeOutAndThenDropsIt) {
  constexpr DWORD kWriteTimeOutMs = 2000;
  WriteHeld(0, kWriteTimeOutMs);
  const auto limit = TimeoutDuration(kWriteTimeOutMs);
  int result = -1;
  HeldClock::duration took{};
  if (!m_line.Start([&] {
        const auto start = HeldClock::now();
        result = m_port.Close();
        took = HeldClock::now() - start;
      }))
    GTEST_SKIP() << kCannotHold;
  EXPECT_TRUE(m_line.AwaitWork(limit + kSlack)) << "the close waited for the output past its write time-out";
  EXPECT_EQ(result, ERROR_SUCCESS);
  EXPECT_GE(took, limit) << "the output did not get its write time-out to leave";
  EXPECT_EQ(m_line.Dropped(), kWritten);
  EXPECT_FALSE(m_port.IsOpen());
}

}  // namespace
