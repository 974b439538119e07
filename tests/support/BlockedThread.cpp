#include "tests/support/BlockedThread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// The state letter of /proc/self/task/<id>/stat ('S' for a sleep that a signal or wake ends),
// or 0 when the thread is gone. It follows the command name, which ends at the last ')'.
char ThreadState(int threadId) {
  std::ifstream file("/proc/self/task/" + std::to_string(threadId) + "/stat");
  std::stringstream text;
  text << file.rdbuf();
  const std::string stat = text.str();
  const size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size()) return 0;
  return stat[nameEnd + 2];
}

}  // namespace

int CurrentThreadId() { return int(syscall(SYS_gettid)); }

bool AwaitThreadBlocked(int threadId) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (ThreadState(threadId) != 'S') {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
