#include "tests/support/ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

pid_t StartChild(const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(work());
  return child;
}

int WaitForChild(pid_t child) {
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int WaitForChild(pid_t child, std::chrono::milliseconds limit) {
  if (child < 0) return -1;
  // The child's descriptor turns readable when it ends. A kernel without such descriptors
  // (before Linux 5.3) leaves the wait without its limit.
  const int ended = int(::syscall(SYS_pidfd_open, child, 0));
  if (ended >= 0) {
    pollfd wait{ended, POLLIN, 0};
    int polled = 0;
    do polled = ::poll(&wait, 1, int(limit.count()));
    while (polled < 0 && errno == EINTR);
    if (polled != 1) ::kill(child, SIGKILL);
    ::close(ended);
  }
  return WaitForChild(child);
}
