// The drain of a port's output ends when the queue is empty, when the write time-out runs out
// or at once on a cancel: a stop must never wait for output that a line held by flow control
// will not let go. In the normal case a close still delivers every byte written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <vector>

#include "platform/base/ErrorCodes.h"
#include "platform/io/OutputDrain.h"
#include "platform/io/SerialPort.h"

namespace {

using DrainClock = std::chrono::steady_clock;

// A drain that should have ended is given this long before the test calls it hung; a busy
// machine or a sanitizer may hold the drain back a good part of it.
constexpr auto kDrainGrace = std::chrono::seconds(5);

std::vector<BYTE> Numbered(size_t count) {
  std::vector<BYTE> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = BYTE(i * 7 + 1);
  return bytes;
}

long MsSince(DrainClock::time_point start) {
  return long(std::chrono::duration_cast<std::chrono::milliseconds>(DrainClock::now() - start).count());
}

// Reads `count` bytes from `fd`, waiting two seconds at most for each part.
std::vector<BYTE> ReadCount(int fd, size_t count) {
  std::vector<BYTE> bytes;
  BYTE buffer[512];
  while (bytes.size() < count) {
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, 2000) <= 0) break;
    const ssize_t n = read(fd, buffer, std::min(sizeof buffer, count - bytes.size()));
    if (n <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

// A socket stands in for a port whose output cannot leave: its send queue is measured with the
// same request as a tty's (SIOCOUTQ is TIOCOUTQ), and it stays full while the other end reads
// nothing, as a serial line held by flow control does. A pseudo-terminal cannot stand in: it
// hands its output to the other side at once and never has any queued.
class OutputNobodyTakes : public ::testing::Test {
 protected:
  static constexpr size_t kQueued = 1000;

  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_ends), 0);
    ASSERT_EQ(write(m_ends[0], m_sent.data(), m_sent.size()), ssize_t(m_sent.size()));
  }
  void TearDown() override {
    close(m_ends[0]);
    close(m_ends[1]);
  }

  // The drain on a thread of its own, holding the wake-up's scope from before `waiting` is set
  // until it ends, so that a raise after `waiting` reaches it.
  std::future<int> StartDrain(const CTimeoutWait* limit, std::promise<void>* waiting = nullptr) {
    return std::async(std::launch::async, [this, limit, waiting] {
      CWakeSignal::CWaitScope scope(m_cancel);
      if (waiting) waiting->set_value();
      return WaitOutputDrained(m_ends[0], m_cancel, limit);
    });
  }
  // The other end takes what is left of the output.
  std::vector<BYTE> Take(size_t count) { return ReadCount(m_ends[1], count); }
  // The drain's result; one that has not ended within the grace failed, and the other end then
  // takes the output so that the drain can end and the test goes on.
  int AwaitDrain(std::future<int>& drain) {
    if (drain.wait_for(kDrainGrace) != std::future_status::ready) {
      ADD_FAILURE() << "the drain did not end";
      Take(kQueued);
    }
    return drain.get();
  }

  const std::vector<BYTE> m_sent = Numbered(kQueued);
  int m_ends[2] = {-1, -1};
  CWakeSignal m_cancel;
};

}  // namespace

TEST_F(OutputNobodyTakes, TheDrainEndsWithATimeOutWhenItsLimitRunsOut) {
  const auto start = DrainClock::now();
  CTimeoutWait limit(300);
  auto drain = StartDrain(&limit);
  EXPECT_EQ(AwaitDrain(drain), ERROR_TIMEOUT);
  EXPECT_GE(MsSince(start), 300 - 5) << "the drain gave up before its limit";
  EXPECT_EQ(Take(kQueued), m_sent) << "the drain touched the output it waited for";
}

TEST_F(OutputNobodyTakes, ACancelEndsADrainWithoutLimitAtOnce) {
  std::promise<void> waiting;
  auto drain = StartDrain(nullptr, &waiting);
  waiting.get_future().wait();
  m_cancel.Raise();
  EXPECT_EQ(AwaitDrain(drain), ERROR_OPERATION_ABORTED);
}

TEST_F(OutputNobodyTakes, TheDrainEndsOnlyOnceTheOtherEndHasTakenTheLastByte) {
  auto drain = StartDrain(nullptr);
  auto taken = Take(kQueued - 1);
  EXPECT_NE(drain.wait_for(std::chrono::seconds(0)), std::future_status::ready)
      << "the drain ended with a byte still queued";
  const auto last = Take(1);
  taken.insert(taken.end(), last.begin(), last.end());
  EXPECT_EQ(AwaitDrain(drain), ERROR_SUCCESS);
  EXPECT_EQ(taken, m_sent);
}

// A port whose output leaves as it is written (a pseudo-terminal's goes to the other side at
// once): flush and close wait for nothing, and every byte written arrives, also those written
// after the last flush.
TEST(SerialPortThatDrains, FlushAndCloseDeliverEveryByteWritten) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  CSerialPort port;
  ASSERT_EQ(port.Open(ptsname(master)), ERROR_SUCCESS);
  COMMTIMEOUTS timeouts;
  timeouts.WriteTotalTimeoutConstant = 2000;
  ASSERT_EQ(port.SetCommTimeouts(timeouts), ERROR_SUCCESS);
  const auto sent = Numbered(3000);
  const DWORD half = DWORD(sent.size() / 2);
  DWORD written = 0;
  ASSERT_EQ(port.Write(sent.data(), half, written), ERROR_SUCCESS);
  EXPECT_EQ(port.FlushFileBuffers(), ERROR_SUCCESS);
  ASSERT_EQ(port.Write(sent.data() + half, DWORD(sent.size()) - half, written), ERROR_SUCCESS);
  EXPECT_EQ(port.Close(), ERROR_SUCCESS);
  EXPECT_EQ(ReadCount(master, sent.size()), sent);
  close(master);
}
