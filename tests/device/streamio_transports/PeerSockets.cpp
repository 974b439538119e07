/*
 * Gives the socket tests their far end: loopback TCP and UDP sockets bound to port 0, so that the
 * kernel picks the port, which Bind reads back into the caller's `port`. The other helpers
 * connect, accept within a time limit, reset, read and write, and watch /proc/net/tcp until a
 * reset connection is gone.
 */
#include "tests/device/streamio_transports/PeerSockets.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace PeerSockets {

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Whether the kernel's table of TCP sockets holds an established connection to
// 127.0.0.1:port. Its lines read "slot: local remote state ...", addresses as hexadecimal
// "0100007F:PORT" and the state 01 for an established connection.
bool HasConnectionTo(int port) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  // The first line holds column titles, not a socket.
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    const size_t colon = remote.find(':');
    if (colon == std::string::npos || state != "01") continue;
    // The port field is hexadecimal: port 8080 shows as 1F90.
    if (remote.substr(0, colon) == "0100007F" && std::stoi(remote.substr(colon + 1), nullptr, 16) == port)
      return true;
  }
  return false;
}

int BoundPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  // After a bind to port 0 only the kernel knows the port it chose, and getsockname reports it in
  // network order.
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

int Bind(int type, int& port) {
  int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address = Loopback(port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    port = 0;
    return -1;
  }
  port = BoundPort(fd);
  return fd;
}

}  // namespace

int Listen(int& port) {
  port = 0;
  int fd = Bind(SOCK_STREAM, port);
  // A backlog of four lets a few connections wait until Accept takes them.
  if (fd >= 0) listen(fd, 4);
  return fd;
}

int BindUdp(int& port) {
  port = 0;
  return Bind(SOCK_DGRAM, port);
}

int Connect(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(port);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int Accept(int listener, int ms) {
  pollfd fd{listener, POLLIN, 0};
  // Returns -1 both when the time ran out and when poll failed; accept4 runs only once a
  // connection waits.
  if (poll(&fd, 1, ms) <= 0) return -1;
  return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

void Reset(int fd) {
  // Lingering on with zero seconds makes close drop unsent data and send a reset instead of an
  // orderly end.
  linger hard{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  close(fd);
}

bool AwaitNoConnectionTo(int port) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (HasConnectionTo(port)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::vector<unsigned char> ReadExactly(int fd, size_t count, int ms) {
  std::vector<unsigned char> data;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (data.size() < count) {
    // The time left is worked out again each round, so that all partial reads share one deadline
    // instead of each getting `ms`.
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) break;
    unsigned char chunk[4096];
    // Never asks for more than is still missing, so bytes past `count` stay unread: for 10000
    // bytes the reads ask for 4096, 4096 and 1808.
    ssize_t n = read(fd, chunk, std::min(sizeof chunk, count - data.size()));
    if (n <= 0) break;
    data.insert(data.end(), chunk, chunk + n);
  }
  return data;
}

bool WriteAll(int fd, const void* data, size_t count) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (count > 0) {
    // MSG_NOSIGNAL turns a send to a closed peer into an error instead of a SIGPIPE that would end
    // the test process.
    ssize_t n = send(fd, bytes, count, MSG_NOSIGNAL);
    if (n < 0) {
      // A pseudo-terminal is no socket: write to it plainly.
      n = write(fd, bytes, count);
      if (n < 0) return false;
    }
    bytes += n;
    count -= size_t(n);
  }
  return true;
}

int UnusedPort() {
  int port = 0;
  int fd = Listen(port);
  close(fd);
  return port;
}

std::vector<unsigned char> Pattern(size_t count, unsigned seed) {
  std::vector<unsigned char> data(count);
  // With seed 7, byte 0 is 7 and byte 244 is 0 again.
  for (size_t i = 0; i < count; ++i) data[i] = (unsigned char)((i + seed) % 251);
  return data;
}

std::string LoopbackName(int port) { return "IP:127.0.0.1:" + std::to_string(port); }

}  // namespace PeerSockets
