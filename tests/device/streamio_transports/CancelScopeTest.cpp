// A thread that stops on a request of its own holds the stream's cancel scope from before its
// check of the request until its read is over, so that a Cancel that comes between the two ends
// the read at once; a Cancel that finds no holder and no read in progress is not kept, so that
// the next user of the stream reads as usual. Each transport that waits is tried with a silent
// instrument on the other side.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

#include "device/streamio/IpStream.h"
#include "device/streamio/Rs232Stream.h"
#include "device/streamio/UsbHostStream.h"
#include "platform/base/FileException.h"
#include "platform/kernel/Event.h"
#include "tests/device/streamio_transports/Elapsed.h"
#include "tests/device/streamio_transports/FakeUsbDevice.h"
#include "tests/device/streamio_transports/PeerSockets.h"
#include "tests/device/streamio_transports/PseudoTerminal.h"

using namespace StreamIO;

namespace {

enum class ELink { eSocket, eSerial, eUsb };

// The reads of a silent instrument wait this long unless a cancel ends them.
constexpr int kLongReadMs = 30000;
// A read that a cancel ended took far less than its time-out; a busy machine may wake it late.
constexpr long kCancelledWithinMs = 2000;

class SilentInstrument : public ::testing::TestWithParam<ELink> {
 protected:
  void SetUp() override {
    switch (GetParam()) {
      case ELink::eSocket: {
        signal(SIGPIPE, SIG_DFL);
        int port = 0;
        m_listener = PeerSockets::Listen(port);
        ASSERT_GE(m_listener, 0);
        m_stream = std::make_unique<CIpStream>(CString::FromUtf8(PeerSockets::LoopbackName(port)),
                                               OPEN_READ | OPEN_WRITE);
        m_peer = PeerSockets::Accept(m_listener, 2000);
        ASSERT_GE(m_peer, 0);
        break;
      }
      case ELink::eSerial: {
        m_pty = std::make_unique<CPseudoTerminal>(7);
        ASSERT_GE(m_pty->Master(), 0);
        SRs232Settings settings;
        settings.baud = 115200;
        m_stream = std::make_unique<CRs232Stream>(7, OPEN_READ | OPEN_WRITE, &settings);
        break;
      }
      case ELink::eUsb: {
        m_usb = std::make_unique<CFakeUsbDevice>();
        auto stream = std::make_unique<CUsbHostStream>();
        ASSERT_TRUE(stream->Open(CFakeUsbDevice::kPath, OPEN_READ | OPEN_WRITE));
        m_stream = std::move(stream);
        break;
      }
    }
  }
  void TearDown() override {
    m_stream.reset();
    if (m_peer >= 0) close(m_peer);
    if (m_listener >= 0) close(m_listener);
  }

  // Reads one byte; a cancelled read may raise or come back empty, as its transport does.
  int ReadOne() {
    BYTE byte = 0;
    try {
      return m_stream->Read(&byte, 1);
    } catch (const CFileException&) {
      return -1;
    }
  }

  std::unique_ptr<CPseudoTerminal> m_pty;
  std::unique_ptr<CFakeUsbDevice> m_usb;
  int m_listener = -1;
  int m_peer = -1;
  std::unique_ptr<CIoStream> m_stream;
};

TEST_P(SilentInstrument, ACancelBetweenTheStopCheckAndTheReadEndsThatRead) {
  ASSERT_TRUE(m_stream->SetTimeouts(kLongReadMs, 1000));
  std::atomic<bool> stopRequested{false};
  CEvent checked(false, true), cancelled(false, true);
  int count = 0;
  long readMs = 0;
  std::thread reader([&] {
    CIoStream::CCancelScope scope(*m_stream);
    if (stopRequested) return;
    // The stop and its cancel come exactly here, after the check and before the read waits.
    checked.SetEvent();
    WaitForSingleObject(cancelled, INFINITE);
    const auto start = SteadyClock::now();
    count = ReadOne();
    readMs = ElapsedMs(start);
  });
  ASSERT_EQ(WaitForSingleObject(checked, 10000), WAIT_OBJECT_0);
  stopRequested = true;
  m_stream->Cancel();
  cancelled.SetEvent();
  reader.join();
  EXPECT_LT(readMs, kCancelledWithinMs) << "the cancel was lost and the read waited for the instrument";
  EXPECT_LT(count, 1);
}

TEST_P(SilentInstrument, ACancelThatFindsNoReaderIsNotKeptForTheNextUser) {
  m_stream->Cancel();
  {
    // A holder that left before the cancel came keeps nothing either.
    CIoStream::CCancelScope scope(*m_stream);
  }
  m_stream->Cancel();
  ASSERT_TRUE(m_stream->SetTimeouts(300, 1000));
  const auto start = SteadyClock::now();
  EXPECT_EQ(ReadOne(), 0) << "the read ended otherwise than by its time-out";
  EXPECT_TRUE(m_stream->IsTimeout());
  EXPECT_GE(ElapsedMs(start), 250) << "an old cancel cut the next read short";
}

INSTANTIATE_TEST_SUITE_P(Links, SilentInstrument,
                         ::testing::Values(ELink::eSocket, ELink::eSerial, ELink::eUsb),
                         [](const ::testing::TestParamInfo<ELink>& info) {
                           switch (info.param) {
                             case ELink::eSocket:
                               return "Socket";
                             case ELink::eSerial:
                               return "Serial";
                             default:
                               return "Usb";
                           }
                         });

}  // namespace
