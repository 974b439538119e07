// The control channel of a HID probe against the simulated Calvera 3 in instrument-sim, over
// the simulator's Unix socket: the feature reports the PC writes, byte for byte, and that a
// command travels in one message or not at all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/streamio/StreamIO.h"
#include "device/streamio/UsbHostProbeControl.h"
#include "device/streamio/UsbHostProbeManager.h"
#include "platform/base/ErrorCodes.h"
#include "tests/device/streamio_hid_socket/SimulatedProbeProcess.h"

using namespace StreamIO;

namespace {

constexpr int kReportLength = 64;
constexpr BYTE kDle = 0x10;
constexpr BYTE kAck = 0x06;
const std::string kIdentity = "Calvera 3;1.0.0;CV05-000-0005;08000102;A1";

// A whole feature report: the given leading bytes, zeros after them.
std::vector<BYTE> Report(std::vector<BYTE> leading) {
  leading.resize(kReportLength, 0);
  return leading;
}

std::vector<BYTE> Report(std::vector<BYTE> header, const std::string& payload) {
  header.insert(header.end(), payload.begin(), payload.end());
  return Report(std::move(header));
}

class SimulatedCalvera : public ::testing::Test {
 protected:
  SimulatedCalvera() : m_probe(kIdentity) {
    // Another test of this program may have ended the library, which leaves the probe
    // manager's close signal set.
    CUsbHostProbeManager::Instance().GetCloseEvent().ResetEvent();
  }
  void SetUp() override {
    ASSERT_TRUE(m_probe.Started()) << "instrument-sim did not come up";
    ASSERT_TRUE(m_control.Open(CString::FromUtf8(m_probe.DevicePath()), OPEN_READ | OPEN_WRITE));
    // Far above what the simulator needs, so that a busy machine does not end an exchange.
    ASSERT_TRUE(m_control.SetTimeouts(5000, 5000));
  }
  // DLE opens the text channel; the instrument acknowledges it.
  void OpenTextChannel() {
    ASSERT_EQ(m_control.Write(&kDle, 1), 1);
    BYTE ack = 0;
    ASSERT_EQ(m_control.Read(&ack, 1), 1);
    ASSERT_EQ(ack, kAck);
  }
  int Write(const std::string& text) { return m_control.Write(text.data(), int(text.size())); }

  CSimulatedProbeProcess m_probe;
  CUsbHostProbeControl m_control;
};

}  // namespace

// Each message the PC posts: its bytes, flags "from the PC" (0x02) and the PC's counter in bits
// 2-4 (raised by one a message) over the instrument's sequence number in bits 5-7, left as they
// are, and the length in byte 2. Once the instrument has marked it free (0x01), the PC writes it
// back with length 0, its payload left in place. A message of the instrument's that the PC took
// goes back marked free with its length.
TEST_F(SimulatedCalvera, TheMailboxMessagesCarryTheirBytesAsLaidOut) {
  OpenTextChannel();
  ASSERT_EQ(Write("@ID@\r"), 5);
  std::string reply(kIdentity.size() + 1, '\0');
  ASSERT_EQ(m_control.Read(reply.data(), int(reply.size())), int(reply.size()));
  EXPECT_EQ(reply, kIdentity + "\r");

  const std::vector<std::vector<BYTE>> expected{
      Report({0x00, 0x06, 0x01, 0x10}),                    // DLE, the PC's first message
      Report({0x00, 0x07, 0x00, 0x10}),                    // taken, emptied
      Report({0x00, 0x25, 0x01, 0x06}),                    // the ack (sequence 1) acknowledged
      Report({0x00, 0x2A, 0x05}, "@ID@\r"),                // the PC's second message
      Report({0x00, 0x2B, 0x00}, "@ID@\r"),                // taken, emptied
      Report({0x00, 0x49, 0x2A}, kIdentity + "\r"),        // the reply (sequence 2) acknowledged
  };
  EXPECT_EQ(m_probe.WrittenReports(), expected);
}

// A message holds 61 bytes: a longer write sends nothing, so that the instrument never takes
// the first part of a command for a command, and a read asks for no more than one message.
TEST_F(SimulatedCalvera, ACommandTravelsInOneMessageOrNotAtAll) {
  OpenTextChannel();
  const size_t reportsBefore = m_probe.WrittenReports().size();
  EXPECT_EQ(Write(std::string(99, 'A') + "\r"), 0);
  EXPECT_EQ(m_probe.WrittenReports().size(), reportsBefore) << "a 100-byte write sent a report";
  const std::string command = std::string(60, 'B') + "\r";
  ASSERT_EQ(Write(command), 61);
  ASSERT_EQ(m_probe.WrittenReports().size(), reportsBefore + 2);
  EXPECT_EQ(m_probe.WrittenReports()[reportsBefore], Report({0x00, 0x2A, 0x3D}, command));

  // The instrument answers the unknown command with "?\r".
  std::vector<BYTE> tooMany(62);
  EXPECT_EQ(m_control.Read(tooMany.data(), 62), 0);
  EXPECT_EQ(m_probe.WrittenReports().size(), reportsBefore + 2) << "a 62-byte read acknowledged a message";
  char answer[2] = {};
  ASSERT_EQ(m_control.Read(answer, 2), 2);
  EXPECT_EQ(std::string(answer, 2), "?\r");

  m_control.Close();
  EXPECT_EQ(m_probe.StopAndReadLog(), std::vector<std::string>{"text " + std::string(60, 'B')});
}
