/*
 * Serves one TCP client at a time on a listening socket. The listener is either bound here from an
 * address and port, or taken already bound from a CLoopbackAddress; Listen then owns it and
 * records the port actually bound. Receive first honours a pending hangup request, then accepts a
 * client lazily if none is connected, and both steps wait only until the same deadline. When a
 * client closes or its socket fails, the client descriptor is dropped, so the next Receive waits
 * for a new client. Send writes without blocking and polls in 10 ms slices, checking for hangup
 * requests and shutdown between slices.
 */
#include "tests/sim/SocketLink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace Sim {

CSocketLink::CSocketLink(const std::string& address, int port) : m_address(address), m_port(port) {
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return;
  int on = 1;
  // SO_REUSEADDR lets the bind succeed while an earlier connection on the same address and port
  // still lingers in TIME_WAIT.
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(uint16_t(port));
  if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
      bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    close(listener);
    return;
  }
  Listen(listener);
}

// The address is taken by value, and TakeSocket leaves it unheld, so its destructor does not close
// the socket the link now listens on. If it held nothing, m_listener stays -1 and IsOpen is false.
CSocketLink::CSocketLink(CLoopbackAddress address) : m_address(address.Host()), m_port(address.Port()) {
  const int bound = address.TakeSocket();
  if (bound >= 0) Listen(bound);
}

void CSocketLink::Listen(int bound) {
  // A backlog of 1 queues at most about one waiting connection while a client is being served.
  if (listen(bound, 1) != 0) {
    close(bound);
    return;
  }
  // Port 0 lets the system choose a free port, which ClientName then reports.
  sockaddr_in local{};
  socklen_t length = sizeof local;
  // With port 0, the system picks the port and getsockname reads it back; if getsockname fails,
  // m_port keeps the port that was asked for.
  if (getsockname(bound, reinterpret_cast<sockaddr*>(&local), &length) == 0) m_port = ntohs(local.sin_port);
  m_listener = bound;
}

CSocketLink::~CSocketLink() {
  Hangup();
  if (m_listener >= 0) close(m_listener);
}

std::string CSocketLink::ClientName() const { return "IP:" + m_address + ":" + std::to_string(m_port); }

bool CSocketLink::Accept(const Deadline& deadline) {
  // A connected client is kept; a new one is accepted only when there is none.
  if (m_client >= 0) return true;
  if (m_listener < 0 || WaitReadable(m_listener, deadline) <= 0) return false;
  int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return false;
  int on = 1;
  setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  m_client = client;
  return true;
}

int CSocketLink::Receive(BYTE* buffer, int count, int timeoutMs) {
  const Deadline deadline = DeadlineOf(timeoutMs);
  HangupIfRequested();
  if (!Accept(deadline)) return 0;
  for (;;) {
    if (WaitReadable(m_client, deadline) <= 0) return 0;
    // MSG_DONTWAIT keeps a readiness that turns out empty from blocking past the deadline; EAGAIN
    // and EINTR go back to waiting.
    ssize_t got = recv(m_client, buffer, size_t(count), MSG_DONTWAIT);
    if (got > 0) return int(got);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // A result of 0 (the client closed) or a real error drops the client and returns -1, which the
    // caller can tell apart from a time-out's 0.
    Hangup();
    return -1;
  }
}

bool CSocketLink::Send(const BYTE* data, int count) {
  int sent = 0;
  while (sent < count) {
    HangupIfRequested();
    if (m_client < 0) return false;
    // MSG_NOSIGNAL makes a write to a departed client return an error instead of raising SIGPIPE.
    ssize_t done = send(m_client, data + sent, size_t(count - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (done > 0) {
      sent += int(done);
      continue;
    }
    if (done < 0 && errno != EAGAIN && errno != EINTR) return false;
    // Shutdown is checked before each wait for buffer room, so a client that reads nothing cannot
    // hold Send in its loop after a stop.
    if (IsShutDown()) return false;
    pollfd out{m_client, POLLOUT, 0};
    poll(&out, 1, 10);
  }
  return true;
}

void CSocketLink::Hangup() {
  if (m_client < 0) return;
  close(m_client);
  m_client = -1;
}

}  // namespace Sim
