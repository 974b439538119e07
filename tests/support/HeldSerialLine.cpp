#include "tests/support/HeldSerialLine.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace {

// How long the line waits between two looks at what it holds while a request waits for its
// output to leave.
constexpr int kLookIntervalMs = 10;

// The filter reads the low half of each 64-bit argument, which comes first on this machine.
static_assert(std::endian::native == std::endian::little);
constexpr unsigned ArgumentOffset(int index) { return unsigned(offsetof(seccomp_data, args) + 8 * index); }

// Hands the calling thread's closes of `fd` and its requests TCFLSH and TCSBRK (tcflush, tcdrain)
// on it to the returned listener; -1 where the machine does not let it.
int HandOverTtyRequests(int fd) {
  // Each jump counts the instructions it skips; the last two are the answers.
  sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_close, 0, 2),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, ArgumentOffset(0)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(fd), 7, 6),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_ioctl, 0, 5),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, ArgumentOffset(0)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(fd), 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, ArgumentOffset(1)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, TCFLSH, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, TCSBRK, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
  };
  const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
  return int(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
}

}  // namespace

CHeldSerialLine::CHeldSerialLine() {
  int ends[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0) {
    m_line = ends[0];
    m_far = ends[1];
    // A port's descriptor never blocks: it waits for room in poll, where a cancel reaches it.
    ::fcntl(m_line, F_SETFL, ::fcntl(m_line, F_GETFL) | O_NONBLOCK);
  }
  if (::pipe2(m_stop, O_CLOEXEC) != 0) m_stop[0] = m_stop[1] = -1;
}

CHeldSerialLine::~CHeldSerialLine() {
  if (m_work.joinable()) AwaitWork(std::chrono::steady_clock::duration::zero());
  if (m_server.joinable()) {
    const char stop = 0;
    [[maybe_unused]] const ssize_t written = ::write(m_stop[1], &stop, 1);
    m_server.join();
  }
  for (int fd : {m_listener, m_stop[0], m_stop[1], m_line, m_far})
    if (fd >= 0) ::close(fd);
}

bool CHeldSerialLine::TakeOver(const std::string& devicePath) {
  if (m_line < 0 || m_port >= 0) return false;
  int found = -1;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    std::error_code unreadable;
    if (std::filesystem::read_symlink(entry.path(), unreadable) != devicePath) continue;
    if (found >= 0) return false;
    found = std::stoi(entry.path().filename().string());
  }
  if (found < 0 || ::dup3(m_line, found, O_CLOEXEC) != found) return false;
  m_port = found;
  return true;
}

bool CHeldSerialLine::Start(std::function<void()> work) {
  if (m_port < 0 || m_stop[0] < 0 || m_work.joinable()) return false;
  std::promise<int> listening;
  std::future<int> listener = listening.get_future();
  m_work = std::thread([this, work = std::move(work), listening = std::move(listening)]() mutable {
    const int fd = HandOverTtyRequests(m_port);
    listening.set_value(fd);
    if (fd >= 0) work();
    m_workEnded.set_value();
  });
  m_listener = listener.get();
  if (m_listener < 0) {
    m_work.join();
    return false;
  }
  m_server = std::thread([this] { Serve(); });
  return true;
}

bool CHeldSerialLine::AwaitWork(std::chrono::steady_clock::duration limit) {
  std::future<void> ended = m_workEnded.get_future();
  const bool inTime = ended.wait_for(limit) == std::future_status::ready;
  if (!inTime) TakeAtFarEnd();
  m_work.join();
  return inTime;
}

int CHeldSerialLine::Queued() const {
  int bytes = 0;
  return ::ioctl(m_line, TIOCOUTQ, &bytes) == 0 ? bytes : -1;
}

void CHeldSerialLine::Serve() {
  for (;;) {
    pollfd waits[2] = {{m_listener, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0 && errno != EINTR) return;
    if (waits[1].revents != 0) return;
    // Without a request, the listener reports only that the work's thread has ended.
    if ((waits[0].revents & POLLIN) == 0) {
      if (waits[0].revents != 0) return;
      continue;
    }
    seccomp_notif request{};
    // Fails when the request was withdrawn meanwhile (a signal ended the call).
    if (::ioctl(m_listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) continue;
    seccomp_notif_resp response{};
    response.id = request.id;
    if (request.data.nr == __NR_close) {
      AwaitOutputGone();
      response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    } else if (request.data.args[1] == TCSBRK) {
      AwaitOutputGone();
    } else if (request.data.args[2] == TCOFLUSH || request.data.args[2] == TCIOFLUSH) {
      // Nothing comes in from the far end, so only the output has anything to drop.
      m_dropped += TakeAtFarEnd();
    }
    ::ioctl(m_listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
  }
}

void CHeldSerialLine::AwaitOutputGone() {
  while (Queued() > 0) {
    pollfd stop{m_stop[0], POLLIN, 0};
    if (::poll(&stop, 1, kLookIntervalMs) > 0) return;
  }
}

size_t CHeldSerialLine::TakeAtFarEnd() {
  size_t taken = 0;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::recv(m_far, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) return taken;
    taken += size_t(n);
  }
}
