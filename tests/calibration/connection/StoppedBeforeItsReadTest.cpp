// The calibration connection's stop of its read thread where it is hardest to catch: between the
// thread's look at the stop request and its read of an instrument that has fallen silent, in its
// set-up of the instrument or in its read loop. The thread holds the stream's cancel scope there,
// so the stop's Cancel, which comes before the read has begun to wait, still ends that read at
// once. The instrument is the simulated ZD-2 on a loopback socket until it falls silent.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "calibration/ConnVexa.h"
#include "calibration/VexalonDoc.h"
#include "device/DeviceTypes.h"
#include "device/VexalonDevice.h"
#include "device/streamio/IpStream.h"
#include "device/streamio/StreamIO.h"
#include "tests/calibration/FallingSilentStream.h"
#include "tests/sim/LoopbackAddress.h"
#include "tests/sim/Peer.h"
#include "tests/sim/SocketLink.h"
#include "tests/sim/zd2/Zd2Simulator.h"
#include "tests/support/TimeScaleOverride.h"

namespace {

// A read that the stop ended took far less than the seconds of its read time-out; a busy machine
// may wake it late.
constexpr long kStoppedWithinMs = 2000;

class ConnectionStoppedBeforeItsRead : public ::testing::Test {
 protected:
  // At the real pace, so that a lost Cancel leaves the read waiting for seconds.
  CTimeScaleOverride timeScale{1};
  CVexalonDoc document;
  Sim::CZd2Simulator zd2;
  std::unique_ptr<Sim::CPeer> m_peer;
  std::unique_ptr<CConnVexa> connection;
  CFallingSilentStream* m_stream = nullptr;

  void SetUp() override {
    StreamIO::InitStreamIO();
    auto link = std::make_unique<Sim::CSocketLink>(Sim::CLoopbackAddress(3728));
    ASSERT_TRUE(link->IsOpen());
    m_peer = std::make_unique<Sim::CPeer>(std::move(link));
    m_peer->Start([this](Sim::CPeer& peer) { zd2.Run(peer); });
    auto stream = std::make_unique<CFallingSilentStream>(std::make_unique<StreamIO::CIpStream>(
        CString::FromUtf8(m_peer->ClientName()), StreamIO::OPEN_READ | StreamIO::OPEN_WRITE));
    m_stream = stream.get();
    std::unique_ptr<StreamIO::CIoStream> attached = std::move(stream);
    auto device = std::make_unique<Device::CVexalonDevice>();
    ASSERT_TRUE(device->Attach(attached, Device::ePortIp));
    connection = std::make_unique<CConnVexa>(nullptr, &document, 0, false, 0);
    // Handed over as a search hands over the instrument it found.
    connection->OnDeviceFound(device.release());
  }
  void TearDown() override {
    connection.reset();
    if (m_peer) m_peer->Stop();
    StreamIO::ExitStreamIO();
  }

  // Stops the read thread once its silent read stands still between the thread's look at the
  // stop request and its wait.
  void ExpectAStopThereToEndTheReadAtOnce() {
    ASSERT_EQ(WaitForSingleObject(m_stream->AboutToRead(), 10000), WAIT_OBJECT_0);
    const auto start = std::chrono::steady_clock::now();
    connection->StopReadThread();
    const auto stopMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_TRUE(m_stream->WasReadCancelled())
        << "the stop's Cancel was lost and the read waited out its time-out";
    EXPECT_LT(stopMs, kStoppedWithinMs);
    EXPECT_FALSE(connection->IsReadThreadRunning());
    EXPECT_TRUE(document.TakeErrors().empty())
        << "a read cut short by the stop is no failure of the instrument";
  }
};

TEST_F(ConnectionStoppedBeforeItsRead, InTheReadLoopTheStopEndsThatReadAtOnce) {
  ASSERT_TRUE(connection->StartReadThread());
  // The instrument falls silent once the thread reads its live frames.
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  SLiveSample latest;
  while (!(connection->GetLatestSample(latest) && latest.sampleNumber > 0) &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::yield();
  ASSERT_GT(latest.sampleNumber, 0) << "the read thread never read a frame";
  m_stream->FallSilent();
  ExpectAStopThereToEndTheReadAtOnce();
}

TEST_F(ConnectionStoppedBeforeItsRead, InTheSetUpTheStopEndsThatReadAtOnce) {
  // The instrument gives no answer to the set-up's first question.
  m_stream->FallSilent();
  ASSERT_TRUE(connection->StartReadThread());
  ExpectAStopThereToEndTheReadAtOnce();
}

}  // namespace
