/*
 * Drives CIpStream against real loopback sockets whose far side each test works by hand with the
 * PeerSockets helpers. The TCP client tests cover an exchange with reconnection after a reset, a
 * write to a reset peer, a read time-out, a cancel from another thread and a refused connection.
 * The server tests cover a TCP server that serves one client at a time and a UDP server that
 * answers its last sender, and a UDP client test shows one datagram read in pieces. SplitName and
 * IsDottedIPv4 are checked against tables.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "device/streamio/IpStream.h"
#include "device/streamio/SocketLibrary.h"
#include "device/streamio/StreamIO.h"
#include "platform/base/ErrorCodes.h"
#include "platform/base/FileException.h"
#include "platform/io/SocketErrors.h"
#include "tests/device/streamio_transports/Elapsed.h"
#include "tests/device/streamio_transports/PeerSockets.h"
#include "tests/support/BlockedThread.h"
#include "tests/support/ClosedPort.h"

using namespace StreamIO;
using namespace PeerSockets;

namespace {

// The streams take CString names, while the helpers build ports and addresses as UTF-8 text.
CString Name(const std::string& text) { return CString::FromUtf8(text); }

// Ports tried for a server stream before its test gives up.
constexpr int kServerPortAttempts = 20;

// A server stream on a port that was free a moment before. A server listens on every address,
// so any socket of a test running beside this one can take the port in between (its own
// listener, or an outgoing connection's local port): a port found taken is traded for another.
std::unique_ptr<CIpStream> OpenServer(DWORD openFlags, int& port) {
  // Only WSAEADDRINUSE leads to another port. Any other error, or address-in-use on the twentieth
  // attempt, propagates to the test.
  for (int attempt = 1;; ++attempt) {
    port = UnusedPort();
    try {
      return std::make_unique<CIpStream>(Name("IP::" + std::to_string(port)), openFlags);
    } catch (const CFileException& e) {
      if (e.m_lOsError != WSAEADDRINUSE || attempt == kServerPortAttempts) throw;
    }
  }
}

// A loopback TCP server that the test drives by hand.
class LoopbackServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The default action of SIGPIPE ends the process: a stream that raised it would fail here.
    signal(SIGPIPE, SIG_DFL);
    // Listen picks the port and writes it into m_port, which each test then connects to.
    m_listener = Listen(m_port);
    ASSERT_GE(m_listener, 0);
  }
  void TearDown() override {
    if (m_listener >= 0) close(m_listener);
  }
  int m_listener = -1;
  int m_port = 0;
};

}  // namespace

TEST_F(LoopbackServer, ClientExchangesDataAndConnectsAgainAfterAReset) {
  auto opened = OpenStream(Name(LoopbackName(m_port)), OPEN_READ | OPEN_WRITE);
  // OpenStream chooses the transport from the name; the cast checks that an IP stream came back.
  auto* stream = dynamic_cast<CIpStream*>(opened.get());
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->IsConnected());
  ASSERT_TRUE(stream->SetTimeouts(2000, 1000));
  int peer = Accept(m_listener, 2000);
  ASSERT_GE(peer, 0);

  const auto request = Pattern(3000, 1);
  EXPECT_EQ(stream->Write(request.data(), int(request.size())), int(request.size()));
  EXPECT_EQ(ReadExactly(peer, request.size(), 2000), request);
  const auto answer = Pattern(5000, 2);
  ASSERT_TRUE(WriteAll(peer, answer.data(), answer.size()));
  std::vector<unsigned char> received(answer.size());
  EXPECT_EQ(stream->Read(received.data(), int(received.size())), int(received.size()));
  EXPECT_EQ(received, answer);

  // The server drops the connection hard and serves the next one: the read that notices the
  // reset connects again and goes on with the same time-outs.
  Reset(peer);
  const auto later = Pattern(10, 9);
  // The server thread accepts the reconnection and sends the later data. It then waits for the one
  // byte that WriteByte sends, so the connection stays open until that write is done.
  std::thread server([&] {
    int next = Accept(m_listener, 3000);
    if (next < 0) return;
    WriteAll(next, later.data(), later.size());
    ReadExactly(next, 1, 3000);
    close(next);
  });
  std::vector<unsigned char> again(later.size());
  EXPECT_EQ(stream->Read(again.data(), int(again.size())), int(again.size()));
  EXPECT_EQ(again, later);
  EXPECT_EQ(stream->GetError(), 0);
  // The time-outs are read back after the reconnection to show they carried over to the new
  // connection.
  int readTimeout = 0, writeTimeout = 0;
  ASSERT_TRUE(stream->GetTimeouts(readTimeout, writeTimeout));
  EXPECT_EQ(readTimeout, 2000);
  EXPECT_EQ(writeTimeout, 1000);
  EXPECT_EQ(stream->WriteByte(1), 1);
  server.join();
}

TEST_F(LoopbackServer, WritingToAResetPeerThatIsGoneReportsTheReset) {
  CIpStream stream(Name(LoopbackName(m_port)), OPEN_READ | OPEN_WRITE);
  int peer = Accept(m_listener, 2000);
  ASSERT_GE(peer, 0);
  // The listener is closed before the reset, so the stream cannot reconnect and its writes have
  // nowhere to go.
  close(m_listener);
  m_listener = -1;
  Reset(peer);
  ASSERT_TRUE(AwaitNoConnectionTo(m_port)) << "the client did not take the reset";
  const auto data = Pattern(100);
  int written = 0;
  // Up to three writes are tried, stopping once the stream has closed. Each write that went
  // through would add to written, and the test expects none to.
  for (int i = 0; i < 3 && stream.IsOpen(); ++i) written += stream.Write(data.data(), int(data.size()));
  EXPECT_EQ(written, 0);
  EXPECT_EQ(stream.GetError(), WSAECONNRESET);
  EXPECT_FALSE(stream.IsOpen());
}

TEST_F(LoopbackServer, IdleReadEndsAfterItsTimeOut) {
  CIpStream stream(Name(LoopbackName(m_port)), OPEN_READ | OPEN_WRITE);
  ASSERT_TRUE(stream.SetTimeouts(250, 100));
  BYTE buffer[8];
  auto start = SteadyClock::now();
  EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0);
  EXPECT_EQ(stream.GetError(), ERROR_TIMEOUT);
  // The lower bound leaves 5 ms of slack below the 250 ms time-out.
  EXPECT_GE(ElapsedMs(start), 245);
  // Not waiting for ever; a busy machine may wake the reader late.
  EXPECT_LE(ElapsedMs(start), 250 + 2000);
}

TEST_F(LoopbackServer, CancelFromAnotherThreadEndsABlockedReadAtOnce) {
  CIpStream stream(Name(LoopbackName(m_port)), OPEN_READ | OPEN_WRITE);
  int peer = Accept(m_listener, 2000);
  // With -1 time-outs the read waits for ever, so only the cancel or incoming data can end it.
  ASSERT_TRUE(stream.SetTimeouts(-1, -1));
  int caught = 0;
  // It starts at 0, and the main thread spins until the reader has stored its own id.
  std::atomic<int> readerId{0};
  BYTE buffer[4];
  auto read = std::async(std::launch::async, [&] {
    readerId = CurrentThreadId();
    try {
      stream.Read(buffer, sizeof buffer);
    } catch (const CFileException& e) {
      // If the read returns without raising, caught stays 0 and the WSAEINTR check fails.
      caught = e.m_lOsError;
    }
  });
  // A cancel reaches only a wait in progress: it comes once the read waits.
  while (readerId == 0) std::this_thread::yield();
  EXPECT_TRUE(AwaitThreadBlocked(readerId)) << "the read did not wait";
  EXPECT_TRUE(stream.Cancel());
  const bool ended = read.wait_for(kCancelledReadEnds) == std::future_status::ready;
  EXPECT_TRUE(ended) << "the cancel did not end the read";
  // Data ends a read that the cancel left waiting.
  if (!ended) WriteAll(peer, buffer, sizeof buffer);
  // get also waits for the thread to end and rethrows any other exception from the read.
  read.get();
  EXPECT_EQ(caught, WSAEINTR);

  // The connection stays and later reads work.
  ASSERT_TRUE(stream.SetTimeouts(1000, 1000));
  // A byte written after the cancel is read normally, which shows the cancel did not close the
  // connection.
  const unsigned char byte = 77;
  WriteAll(peer, &byte, 1);
  EXPECT_EQ(stream.ReadByte(), 77);
  close(peer);
}

TEST_F(LoopbackServer, ConnectionRefusedRaisesTheSocketError) {
  try {
    // ClosedLoopbackAddress supplies the host and port; "IP:" is put in front to make a stream
    // name.
    CIpStream stream(Name("IP:" + ClosedLoopbackAddress()), OPEN_READ | OPEN_WRITE);
    FAIL() << "opened a port nobody listens on";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_lOsError, WSAECONNREFUSED);
  }
}

TEST(IpStreamServer, ServesOneClientAtATimeAndListensAgainWhenItLeaves) {
  int port = 0;
  const auto opened = OpenServer(OPEN_READ | OPEN_WRITE, port);
  CIpStream& server = *opened;
  // A server stream is not connected until a client arrives.
  EXPECT_FALSE(server.IsConnected());
  ASSERT_TRUE(server.SetTimeouts(2000, 1000));
  int client = Connect(port);
  ASSERT_GE(client, 0);
  const auto hello = Pattern(20);
  WriteAll(client, hello.data(), hello.size());
  std::vector<unsigned char> received(hello.size());
  EXPECT_EQ(server.Read(received.data(), int(received.size())), int(received.size()));
  EXPECT_EQ(received, hello);
  EXPECT_TRUE(server.IsConnected());
  // The listening socket is closed while a client is served.
  EXPECT_LT(Connect(port), 0);
  EXPECT_EQ(server.Write(hello.data(), 5), 5);
  EXPECT_EQ(ReadExactly(client, 5, 2000).size(), 5u);

  close(client);
  BYTE byte;
  // A client that closes gives a read of 0 with ERROR_HANDLE_EOF, after which the server accepts a
  // second client on the same port.
  EXPECT_EQ(server.Read(&byte, 1), 0);
  EXPECT_EQ(server.GetError(), ERROR_HANDLE_EOF);
  int second = Connect(port);
  ASSERT_GE(second, 0);
  const unsigned char mark = 0x5A;
  WriteAll(second, &mark, 1);
  EXPECT_EQ(server.ReadByte(), 0x5A);
  close(second);
}

TEST(IpStreamUdp, ADatagramReadInPiecesComesOutWhole) {
  int port = 0;
  int peer = BindUdp(port);
  ASSERT_GE(peer, 0);
  CIpStream stream(Name(LoopbackName(port)), OPEN_READ | OPEN_WRITE | OPEN_UDP);
  ASSERT_TRUE(stream.SetTimeouts(100, 100));
  // The peer learns the stream's address only from a datagram it receives. So the stream sends
  // first, and the reply goes to the sender address that recvfrom reported.
  const unsigned char ping = 1;
  ASSERT_EQ(stream.Write(&ping, 1), 1);
  sockaddr_storage from{};
  socklen_t fromLength = sizeof from;
  unsigned char got;
  ASSERT_EQ(recvfrom(peer, &got, 1, 0, reinterpret_cast<sockaddr*>(&from), &fromLength), 1);
  const auto datagram = Pattern(100, 5);
  ASSERT_EQ(sendto(peer, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength),
            100);

  std::vector<unsigned char> joined;
  // The 100-byte datagram is read 30 bytes at a time: 30, 30, 30, then 10. The stream keeps the
  // unread rest between reads, and the short last read ends with ERROR_TIMEOUT after its 100 ms
  // wait.
  const int expected[] = {30, 30, 30, 10};
  for (int size : expected) {
    BYTE piece[30];
    const int read = stream.Read(piece, 30);
    EXPECT_EQ(read, size);
    joined.insert(joined.end(), piece, piece + read);
  }
  EXPECT_EQ(stream.GetError(), ERROR_TIMEOUT);
  EXPECT_EQ(joined, datagram);
  close(peer);
}

TEST(IpStreamUdp, ServerAnswersTheLastSender) {
  int port = 0;
  const auto opened = OpenServer(OPEN_READ | OPEN_WRITE | OPEN_UDP, port);
  CIpStream& server = *opened;
  ASSERT_TRUE(server.SetTimeouts(1000, 1000));
  const unsigned char byte = 3;
  // Before any datagram has arrived, the UDP server has no sender to answer, so a write raises.
  EXPECT_THROW(server.Write(&byte, 1), CFileException);
  int clientPort = 0;
  int client = BindUdp(clientPort);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(uint16_t(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const unsigned char hello[] = {1, 2, 3};
  sendto(client, hello, 3, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  BYTE received[3];
  EXPECT_EQ(server.Read(received, 3), 3);
  // Once a datagram has come in, the server counts as connected and its writes go back to that
  // sender.
  EXPECT_TRUE(server.IsConnected());
  EXPECT_EQ(server.Write(hello, 3), 3);
  EXPECT_EQ(ReadExactly(client, 3, 1000).size(), 3u);
  close(client);
}

TEST(IpStreamNames, HostAndPortComeFromTheName) {
  struct Case {
    const char16_t* name;
    const char16_t* host;
    const char16_t* port;
  };
  // The text before the first colon is dropped. A name with nothing after "IP:" gives host "IP"
  // and an empty port.
  const Case cases[] = {
      {u"IP:192.168.0.5:3728", u"192.168.0.5", u"3728"},
      {u"IP:device.local:3728", u"device.local", u"3728"},
      {u"IP::3728", u"", u"3728"},
      {u"IP:", u"IP", u""},
      {u"IP:host:", u"host", u""},
  };
  for (const auto& c : cases) {
    CString host, port;
    CIpStream::SplitName(c.name, host, port);
    EXPECT_EQ(host, CString(c.host)) << CString(c.name).ToUtf8();
    EXPECT_EQ(port, CString(c.port)) << CString(c.name).ToUtf8();
  }
}

TEST(IpStreamNames, DottedIPv4Hosts) {
  struct Case {
    const char* host;
    bool dotted;
  };
  // A host is dotted only with exactly four parts of digits, each at most 255. "0001" is rejected
  // even though its value is 1, as are empty parts and trailing characters.
  const Case cases[] = {
      {"192.168.0.5", true}, {"127.0.0.1", true},   {"255.255.255.255", true}, {"256.1.1.1", false},
      {"1.2.3", false},      {"1.2.3.4.5", false},  {"1.2.3.4x", false},       {"device.local", false},
      {"", false},           {"0001.2.3.4", false}, {"1..2.3", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDottedIPv4(c.host), c.dotted) << c.host;
}
