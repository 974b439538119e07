/*
 * Runs the USB host stream against a fake device: the fixture opens the stream on the fake's path
 * before each test, and the tests queue packets into the fake or read its writes back, then check
 * counts, timings and errors on the stream. The device member is declared first, so it is made
 * before the stream and destroyed after it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

#include "device/streamio/UsbDevices.h"
#include "device/streamio/UsbHostStream.h"
#include "platform/base/ErrorCodes.h"
#include "platform/base/FileException.h"
#include "tests/device/streamio_transports/Elapsed.h"
#include "tests/device/streamio_transports/FakeUsbDevice.h"
#include "tests/device/streamio_transports/PeerSockets.h"

using namespace StreamIO;

namespace {

class UsbHost : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_stream.Open(CFakeUsbDevice::kPath, OPEN_READ | OPEN_WRITE)); }
  CFakeUsbDevice m_device;
  CUsbHostStream m_stream;
};

}  // namespace

TEST_F(UsbHost, AReadGathersPacketsUntilItHasAll) {
  const auto data = PeerSockets::Pattern(100);
  // Two packets of 64 and 36 bytes; the one 100-byte read must gather both.
  m_device.QueuePacket({data.begin(), data.begin() + 64});
  m_device.QueuePacket({data.begin() + 64, data.end()});
  std::vector<BYTE> received(100);
  EXPECT_EQ(m_stream.Read(received.data(), 100), 100);
  EXPECT_EQ(received, data);
  EXPECT_EQ(m_stream.GetError(), 0);
}

TEST_F(UsbHost, AReadThatBringsNothingEndsAfterItsTimeOut) {
  ASSERT_TRUE(m_stream.SetTimeouts(150, 100));
  BYTE buffer[8];
  auto start = SteadyClock::now();
  EXPECT_EQ(m_stream.Read(buffer, 8), 0);
  EXPECT_TRUE(m_stream.IsTimeout());
  // A read time-out of 150 ms must hold the read for at least 145 ms.
  EXPECT_GE(ElapsedMs(start), 145);
  // Not waiting for ever; a busy machine may wake the reader late.
  EXPECT_LT(ElapsedMs(start), 150 + 2000);
}

TEST_F(UsbHost, CancelEndsAReadThatWaitsForever) {
  ASSERT_TRUE(m_stream.SetTimeouts(-1, -1));
  auto read = std::async(std::launch::async, [&] {
    BYTE buffer[8];
    m_stream.Read(buffer, 8);
  });
  // A cancel reaches only a wait in progress: it comes once the read waits.
  EXPECT_TRUE(m_device.AwaitWaitingRead()) << "the read did not wait";
  m_stream.Cancel();
  const bool ended = read.wait_for(kCancelledReadEnds) == std::future_status::ready;
  EXPECT_TRUE(ended) << "the cancel did not end the read";
  // Data ends a read that the cancel left waiting.
  if (!ended) m_device.QueuePacket(std::vector<BYTE>(8));
  read.get();
  // The cancelled read shows on the stream as a time-out; it raises nothing, or read.get() would
  // rethrow it.
  EXPECT_TRUE(m_stream.IsTimeout());
}

TEST_F(UsbHost, WritesGoOutAndAStalledDeviceTimesOut) {
  const auto data = PeerSockets::Pattern(300);
  EXPECT_EQ(m_stream.Write(data.data(), 300), 300);
  EXPECT_EQ(m_device.Written(), data);
  m_device.SetStalled(true);
  ASSERT_TRUE(m_stream.SetTimeouts(100, 80));
  // With the device stalled, the 80 ms write time-out ends the write with nothing taken.
  EXPECT_EQ(m_stream.Write(data.data(), 10), 0);
  EXPECT_EQ(m_stream.GetError(), ERROR_TIMEOUT);
}

TEST_F(UsbHost, CloseReleasesPipesAndDevice) {
  // An open stream holds two pipes on the device.
  EXPECT_EQ(m_device.OpenPipes(), 2);
  m_stream.Close();
  EXPECT_FALSE(m_stream.IsOpen());
  EXPECT_EQ(m_device.OpenPipes(), 0);
  EXPECT_EQ(m_device.OpenDevices(), 0);
  BYTE byte = 0;
  // A read on a closed stream raises instead of returning 0.
  EXPECT_THROW(m_stream.Read(&byte, 1), CFileException);
}

TEST(UsbHostOpen, AnUnknownPathRaisesAndLeavesTheStreamClosed) {
  CFakeUsbDevice device;
  CUsbHostStream stream;
  try {
    stream.Open(u"/dev/bus/usb/009/009", OPEN_READ | OPEN_WRITE);
    FAIL() << "opened a device that is not there";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_lOsError, ERROR_FILE_NOT_FOUND);
  }
  EXPECT_FALSE(stream.IsOpen());
  // The failed open leaves the fake device as the only one listed.
  std::vector<CString> paths;
  ASSERT_TRUE(ListUsbHostDevices(paths));
  EXPECT_EQ(paths, std::vector<CString>{CString(u"/dev/bus/usb/001/042")});
}
