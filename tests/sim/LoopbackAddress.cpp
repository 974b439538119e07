/*
 * Holds a loopback address by binding a TCP socket, without listening, at the given port to one of
 * up to 100 random addresses 127.n.m.h, with n and h from 1 to 254 and m from 0 to 255. The
 * address is held only while that socket stays open. Moving the object moves the descriptor and
 * leaves the source unheld. TakeSocket hands the descriptor out, and otherwise Release closes it
 * when the object dies.
 */
#include "tests/sim/LoopbackAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <utility>

namespace Sim {
namespace {

// Addresses tried before giving up; each is taken with a chance of about one in millions.
constexpr int kAttempts = 100;

}  // namespace

CLoopbackAddress::CLoopbackAddress(int port) : m_port(port) {
  std::random_device entropy;
  std::mt19937 random(entropy());
  std::uniform_int_distribution<int> network(1, 254);
  std::uniform_int_distribution<int> middle(0, 255);
  std::uniform_int_distribution<int> host(1, 254);
  // The loop ends at the first bind that succeeds, because m_socket then becomes non-negative; if
  // no attempt binds, m_socket stays -1 and m_host stays empty.
  for (int attempt = 0; attempt < kAttempts && m_socket < 0; ++attempt) {
    const std::string text = "127." + std::to_string(network(random)) + "." + std::to_string(middle(random)) +
                             "." + std::to_string(host(random));
    // No SO_REUSEADDR: without it no other socket may bind here while this one is open.
    const int bound = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // When no socket can be made at all, the search ends at once and the object stays unheld.
    if (bound < 0) return;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(uint16_t(port));
    if (inet_pton(AF_INET, text.c_str(), &local.sin_addr) == 1 &&
        bind(bound, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0) {
      m_socket = bound;
      m_host = text;
    } else {
      // A failed bind, such as on an address another holder already has, closes this try's
      // descriptor so no attempt leaks one.
      close(bound);
    }
  }
}

CLoopbackAddress::~CLoopbackAddress() { Release(); }

CLoopbackAddress::CLoopbackAddress(CLoopbackAddress&& other) noexcept
    : m_host(std::move(other.m_host)), m_port(other.m_port), m_socket(std::exchange(other.m_socket, -1)) {}

CLoopbackAddress& CLoopbackAddress::operator=(CLoopbackAddress&& other) noexcept {
  if (this != &other) {
    // The socket held so far is closed before the other's is taken, so it is not lost.
    Release();
    m_host = std::move(other.m_host);
    m_port = other.m_port;
    m_socket = std::exchange(other.m_socket, -1);
  }
  return *this;
}

// After this call the destructor no longer closes the socket; the caller owns it.
int CLoopbackAddress::TakeSocket() { return std::exchange(m_socket, -1); }

void CLoopbackAddress::Release() {
  if (m_socket >= 0) close(m_socket);
  m_socket = -1;
}

}  // namespace Sim
