// The settings store's lock where the system answers at the worst moment (the store's calls are
// handed to the test, HandedCalls.h): a wait for the lock that a signal interrupts, and a lock file
// that leaves its name while the store waits for it, another taking the name that another process
// holds locked.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>

#include "platform/registry/RegistryStore.h"
#include "tests/platform/registry/ToldRefusals.h"
#include "tests/support/HandedCalls.h"
#include "tests/support/RefusedCalls.h"

namespace {

const CString kLockTestKey = u"Software\\Jovant\\ZD-Zedo\\Settings";

std::string LockFilePath() {
  const std::string store = RegStoreFilePath();
  return store.substr(0, store.rfind('/')) + "/registry.lock";
}

// A wait for the lock that a signal interrupts is taken up again: the change is saved, and nothing
// is told.
TEST(RegistryStoreLock, AWaitInterruptedByASignalIsTakenUpAgain) {
  ASSERT_TRUE(RegSetDword(kLockTestKey, u"A", 1));
  std::atomic<int> lockCalls{0};
  const int outcome = RunHandingCalls(
      {__NR_flock}, [&](const seccomp_data&) { return lockCalls++ == 0 ? EINTR : 0; },
      [&] {
        CToldRefusals told;
        if (!RegSetDword(kLockTestKey, u"A", 2)) return 1;
        return told.texts.empty() && lockCalls == 2 ? 0 : 2;
      },
      std::chrono::seconds(20));
  if (outcome == kCallsNotRefused) GTEST_SKIP() << "this machine does not let a process hand over its calls";
  EXPECT_EQ(outcome, 0) << (outcome == 1 ? "the interrupted change was not saved"
                                         : "something was told, or the lock was not asked for again once");
  DWORD number = 0;
  EXPECT_TRUE(RegGetDword(kLockTestKey, u"A", number));
  EXPECT_EQ(number, 2u);
}

// While the store waits for the lock, another process of the user's moves the lock file away and
// holds the lock of the file it made under the name. The lock the store then gets is of a file that
// left the name and keeps nobody out: the store saves only once it holds the lock of the file under
// the name, after the other process let it go.
TEST(RegistryStoreLock, ALockOfAFileThatLeftTheNameHoldsNothing) {
  ASSERT_TRUE(RegSetDword(kLockTestKey, u"A", 1));
  const std::string lock = LockFilePath();
  std::atomic<bool> replaced{false};
  std::atomic<int> othersLock{-1};
  std::atomic<bool> savedWhileHeld{false};
  const int outcome = RunHandingCalls(
      {__NR_flock, __NR_renameat, __NR_renameat2},
      [&](const seccomp_data& call) {
        // The other process's calls, made on this thread, are not handed.
        if (call.nr != __NR_flock) {
          if (othersLock >= 0) savedWhileHeld = true;
        } else if (!replaced) {
          replaced = true;
          if (::rename(lock.c_str(), (lock + ".left").c_str()) != 0) return 0;
          const int fd = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
          if (fd >= 0 && ::flock(fd, LOCK_EX) == 0) othersLock = fd;
        } else if (othersLock >= 0) {
          ::close(othersLock.exchange(-1));  // the other process is done
        }
        return 0;
      },
      [&] {
        if (!RegSetDword(kLockTestKey, u"A", 2)) return 1;
        if (savedWhileHeld) return 2;
        return replaced && othersLock < 0 ? 0 : 3;
      },
      std::chrono::seconds(20));
  if (outcome == kCallsNotRefused) GTEST_SKIP() << "this machine does not let a process hand over its calls";
  EXPECT_EQ(outcome, 0) << (outcome == 1 ? "the change was not saved"
                            : outcome == 2
                                ? "the change was saved while the other process held the lock"
                                : "the other process did not replace the lock file, or kept its lock");
}

}  // namespace
