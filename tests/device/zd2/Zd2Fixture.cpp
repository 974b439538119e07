/*
 * Builds the fixture that joins a ZD-2 device object to a simulated instrument for each test. The
 * test parameter picks a loopback socket or a pseudo-terminal mapped to a COM port for the peer,
 * and Attach opens the matching stream. SetUp scales the clock and starts the stream library
 * before any link exists. TearDown releases the device first, then stops the peer, then exits the
 * library. The transcript helpers turn what the peer received into printable text, and stop
 * waiting once two seconds of real time pass with nothing new.
 */
#include "tests/device/zd2/Zd2Fixture.h"

#include <cstdio>

#include "device/streamio/IpStream.h"
#include "device/streamio/Rs232Stream.h"
#include "device/streamio/StreamIO.h"
#include "platform/base/Clock.h"
#include "tests/sim/PtyLink.h"
#include "tests/sim/SocketLink.h"

namespace {

// This test program's own loopback address and COM number.
constexpr char kAddress[] = "127.0.0.42";
constexpr int kComNumber = 9;
// A time-out of the clock, which lasts its length in real time up to two seconds.
constexpr int kQuietMs = 2000;
// The command that leaves the debug protocol with a restart, which no answer follows.
constexpr char kRestart[] = "C0C1r";

}  // namespace

// Each record is a little-endian size word of 238 followed by 236 bytes (j runs 2..237) from a
// linear congruential step, taking bits 16..23 of the state; count 2 gives 476 bytes, and the same
// seed always gives the same bytes.
Bytes MakeRecords(int count, int seed) {
  Bytes records;
  unsigned state = unsigned(seed) * 2654435761u + 1;
  for (int i = 0; i < count; ++i) {
    records.push_back(238);
    records.push_back(0);
    for (int j = 2; j < 238; ++j) {
      state = state * 1103515245u + 12345u;
      records.push_back(BYTE(state >> 16));
    }
  }
  return records;
}

std::string Printable(const Bytes& bytes) {
  std::string text;
  for (BYTE b : bytes) {
    // Printable ASCII 0x20..0x7E passes through; any other byte, for example 0x0D, becomes "<0D>",
    // which fits the five-byte buffer with its terminator.
    if (b >= 0x20 && b < 0x7F) {
      text += char(b);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "<%02X>", b);
      text += hex;
    }
  }
  return text;
}

void Zd2Test::SetUp() {
  // Scales time twenty-fold by default; a test may set another scale before it connects.
  timeScale.Set(20);
  StreamIO::InitStreamIO();
}

void Zd2Test::TearDown() {
  // The device is released while the peer still runs, so whatever it sends on closing still
  // reaches the peer.
  m_device.reset();
  if (m_peer) m_peer->Stop();
  StreamIO::ExitStreamIO();
}

void Zd2Test::MakePeer() {
  std::unique_ptr<Sim::CLink> link;
  if (GetParam() == ELink::eSocket) {
    // Port 0 lets the link take a free port; Attach connects to the name the peer reports.
    link = std::make_unique<Sim::CSocketLink>(kAddress, 0);
  } else {
    auto pty = std::make_unique<Sim::CPtyLink>();
    ASSERT_TRUE(pty->MapToComPort(kComNumber));
    link = std::move(pty);
  }
  m_peer = std::make_unique<Sim::CPeer>(std::move(link));
}

void Zd2Test::Connect() {
  MakePeer();
  // The peer is started before Attach, so it is already serving when the device opens its stream.
  m_peer->Start([this](Sim::CPeer& peer) { m_zd2.Run(peer); });
  Attach();
}

void Zd2Test::ConnectScript(const Sim::CScript& script) {
  MakePeer();
  m_peer->Start(script);
  Attach();
}

void Zd2Test::Attach() {
  m_device = std::make_unique<Device::CVexalonDevice>();
  std::unique_ptr<StreamIO::CIoStream> stream;
  int kind = 0;
  if (GetParam() == ELink::eSocket) {
    stream = std::make_unique<StreamIO::CIpStream>(CString::FromUtf8(m_peer->ClientName()),
                                                   StreamIO::OPEN_READ | StreamIO::OPEN_WRITE);
    kind = Device::ePortIp;
    // The link starts with the time-outs a serial link to the ZD-2 would have.
    stream->SetTimeouts(m_device->GetSerialSettings()->readTimeout,
                        m_device->GetSerialSettings()->writeTimeout);
  } else {
    stream = std::make_unique<StreamIO::CRs232Stream>(kComNumber, StreamIO::OPEN_READ | StreamIO::OPEN_WRITE,
                                                      m_device->GetSerialSettings());
    kind = Device::ePortSerial;
  }
  ASSERT_TRUE(m_device->Attach(stream, kind));
}

std::string Zd2Test::Received() { return Printable(m_peer->Transcript()); }

void Zd2Test::AwaitTranscript(const std::function<bool(const std::string&)>& complete) {
  for (;;) {
    const Bytes transcript = m_peer->Transcript();
    if (complete(Printable(transcript))) return;
    // Waits for one more byte than the transcript holds now (10 bytes in, it waits for the 11th);
    // a quiet period ends the wait even if the transcript is incomplete.
    if (!m_peer->WaitForTranscript(transcript.size() + 1, kQuietMs)) return;
  }
}

std::string Zd2Test::AwaitReceived(const std::string& expected) {
  // Only the lengths of the printable texts are compared, not their contents.
  AwaitTranscript([&](const std::string& received) { return received.size() >= expected.size(); });
  return Received();
}

std::string Zd2Test::ReceivedAfterClose() {
  // Read before the reset, because only a device still in the debug protocol sends the restart
  // command on closing, and the device is gone afterwards.
  const bool restarts = m_device->IsInDebugProtocol();
  m_device.reset();
  if (restarts) AwaitTranscript([](const std::string& received) { return received.ends_with(kRestart); });
  m_peer->Stop();
  return Printable(m_peer->Transcript());
}
