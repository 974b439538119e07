/*
 * Implements the fixture's helpers: bit-by-bit reference checks, little-endian byte builders, and
 * the two ways of joining a CJvCommands to a scripted Sim::CPeer, over a loopback socket or over a
 * pseudo-terminal mapped to a COM port. Each Serve method creates the peer first, opens the client
 * stream to it, builds the commands on that stream and only then starts the script. TearDown in
 * the header stops the peer before it releases the commands and then the stream.
 */
#include "tests/device/commands/CommandsFixture.h"

#include <chrono>
#include <thread>

#include "device/streamio/IpStream.h"
#include "device/streamio/Rs232Stream.h"
#include "tests/sim/PtyLink.h"
#include "tests/sim/ReferenceCrc.h"
#include "tests/sim/SocketLink.h"

namespace {

// This test program's own loopback address, so that it never meets another program's peer.
constexpr char kAddress[] = "127.0.0.41";
// The byte a test sends after the client's last write, known to the peer as the last byte it
// received, whatever its value.
constexpr BYTE kMark = 0xA5;

}  // namespace

WORD ReferenceCrc16(const Bytes& data) { return Sim::ReferenceCrc16(data.data(), data.size()); }

// Reflected CRC-32: starts at all ones, shifts right with the polynomial for each bit, low bit
// first, and inverts at the end.
DWORD ReferenceInvertedCrc32(const Bytes& data) {
  DWORD crc = 0xFFFFFFFF;
  for (BYTE b : data) {
    crc ^= b;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
  }
  return ~crc;
}

// Low byte first, and bits above the width are dropped: Le16(0x12345) gives {0x45, 0x23}.
Bytes Le16(DWORD value) { return {BYTE(value), BYTE(value >> 8)}; }

Bytes Le32(DWORD value) { return {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)}; }

void CommandsTest::ServeOverSocket(const Sim::CScript& script, int byteRate) {
  // Port 0 here gives the free port on this program's own address.
  m_peer = std::make_unique<Sim::CPeer>(std::make_unique<Sim::CSocketLink>(kAddress, 0));
  m_peer->SetByteRate(byteRate);
  m_stream = std::make_unique<StreamIO::CIpStream>(CString::FromUtf8(m_peer->ClientName()),
                                                   StreamIO::OPEN_READ | StreamIO::OPEN_WRITE);
  m_commands = std::make_unique<Device::CJvCommands>(m_stream.get());
  Play(script);
}

void CommandsTest::ServeOnComPort(const Sim::CScript& script, int number, int baud, int byteRate) {
  auto link = std::make_unique<Sim::CPtyLink>();
  ASSERT_TRUE(link->MapToComPort(number));
  m_peer = std::make_unique<Sim::CPeer>(std::move(link));
  m_peer->SetByteRate(byteRate);
  StreamIO::SRs232Settings settings;
  settings.baud = DWORD(baud);
  settings.readTimeout = 1500;
  settings.writeTimeout = 50;
  m_stream =
      std::make_unique<StreamIO::CRs232Stream>(number, StreamIO::OPEN_READ | StreamIO::OPEN_WRITE, &settings);
  m_commands = std::make_unique<Device::CJvCommands>(m_stream.get());
  Play(script);
}

void CommandsTest::Play(const Sim::CScript& script) { m_peer->Start(script); }

Bytes CommandsTest::Received() {
  m_peer->WaitSessionEnd(5000);
  return m_peer->Transcript();
}

// Sends the mark, then watches the transcript. When its last byte is the mark, the mark is removed
// and the rest returned. Otherwise it waits for one byte more than it has seen, and after a
// time-out it records a failure and returns what came.
Bytes CommandsTest::ReceivedBeforeMark() {
  const BYTE mark = kMark;
  EXPECT_EQ(m_stream->Write(&mark, 1), 1);
  for (;;) {
    Bytes received = m_peer->Transcript();
    if (!received.empty() && received.back() == kMark) {
      received.pop_back();
      return received;
    }
    if (!m_peer->WaitForTranscript(received.size() + 1, kAnswerTimeoutMs)) {
      ADD_FAILURE() << "the mark did not come";
      return received;
    }
  }
}

bool CommandsTest::AwaitBytesOnTheLink(int count) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Polls every millisecond of real time for two seconds at most.
  while (m_stream->GetBytesWaiting() < count) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::string CommandsTest::PeerFailures() const {
  std::string text;
  for (const std::string& failure : m_peer->Failures()) text += failure + "\n";
  return text;
}
