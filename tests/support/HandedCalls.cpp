#include "tests/support/HandedCalls.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <future>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/RefusedCalls.h"

namespace {

// Hands the calling thread's calls of the numbers given to the returned listener; -1 where the
// machine does not let it.
int HandOver(const std::vector<int>& numbers) {
  std::vector<sock_filter> program = {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  // Each number jumps over the numbers after it and the allowing return, to the hand-over.
  for (std::size_t i = 0; i < numbers.size(); ++i)
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(numbers[i]),
                               static_cast<unsigned char>(numbers.size() - i), 0));
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
  return int(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
}

// Answers the calls handed to the listener until `stop` turns readable.
void Answer(int listener, int stop, const CallAnswer& answer) {
  for (;;) {
    pollfd waits[2] = {{listener, POLLIN, 0}, {stop, POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0 && errno != EINTR) return;
    if (waits[1].revents != 0) return;
    if ((waits[0].revents & POLLIN) == 0) continue;
    seccomp_notif call{};
    // Fails when the call was withdrawn meanwhile (a signal ended it).
    if (::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0) continue;
    seccomp_notif_resp response{};
    response.id = call.id;
    if (const int error = answer(call.data))
      response.error = -error;
    else
      response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    ::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
  }
}

int HandCallsAndWork(const std::vector<int>& numbers, const CallAnswer& answer,
                     const std::function<int()>& work) {
  int stop[2] = {-1, -1};
  if (::pipe2(stop, O_CLOEXEC) != 0) return kCallsNotRefused;
  std::promise<int> listening;
  std::future<int> listener = listening.get_future();
  std::thread answering([&] {
    const int fd = listener.get();
    if (fd >= 0) Answer(fd, stop[0], answer);
  });
  const int fd = HandOver(numbers);
  listening.set_value(fd);
  const int result = fd >= 0 ? work() : kCallsNotRefused;
  const char done = 0;
  [[maybe_unused]] const ssize_t written = ::write(stop[1], &done, 1);
  answering.join();
  for (const int open : {fd, stop[0], stop[1]})
    if (open >= 0) ::close(open);
  return result;
}

}  // namespace

int RunHandingCalls(const std::vector<int>& numbers, const CallAnswer& answer,
                    const std::function<int()>& work, std::chrono::milliseconds limit) {
  return WaitForChild(StartChild([&] { return HandCallsAndWork(numbers, answer, work); }), limit);
}
