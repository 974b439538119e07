// The settings store's lock where the system answers at the worst moment (the store's calls are
// handed to the test, HandedCalls.h): a wait for the lock that a signal interrupts, a lock file
// that leaves its name while the store waits for it, another taking the name that another process
// holds locked, and an entry under the lock's name that another process clears away and replaces
// by its own lock file just as the store turns to clear it away too.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "tests/platform/registry/ToldRefusals.h"
#include "tests/support/HandedCalls.h"
#include "tests/support/HandedEntryChanges.h"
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

// Whether a process that takes the lock as the store does, without waiting, would hold it now: it
// opens the file under the name, making it where the name is free, and locks it. What it took it
// lets go at once.
bool AThirdProcessWouldHoldTheLock(const std::string& lock) {
  const int fd = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat opened {};
  struct stat entry {};
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
                    ::lstat(lock.c_str(), &entry) == 0 && opened.st_ino == entry.st_ino;
  ::close(fd);
  return held;
}

// A link planted under the lock's name is not the lock file, and each process that finds it there
// clears it away. Another process found it too and is the first: as the store turns to change the
// name, the other has removed the link, made its lock file and holds its lock. However the store
// then changes the name, a third process that comes meanwhile must not get a lock while the other
// holds its own: the store saves only after the other let go, and nobody else holds the lock
// at the same time.
TEST(RegistryStoreLock, AnEntryClearedAwayByAnotherProcessFirstLeavesItsLockAlone) {
  ASSERT_TRUE(RegSetDword(kLockTestKey, u"A", 1));
  const std::string lock = LockFilePath();
  ASSERT_EQ(::unlink(lock.c_str()), 0);
  ASSERT_EQ(::symlink("elsewhere", lock.c_str()), 0);
  std::vector<int> numbers = kEntryChanges;
  numbers.push_back(__NR_flock);
  std::atomic<bool> othersTurn{true};
  std::atomic<int> othersLock{-1};
  std::atomic<bool> heldTwice{false};
  std::atomic<bool> savedWhileHeld{false};
  const int outcome = RunHandingCalls(
      numbers,
      [&](const seccomp_data& call) {
        // The other process's and the third process's calls, made on this thread, are not handed.
        const bool lockCall = call.nr == __NR_flock;
        if (othersLock >= 0) {
          if (AThirdProcessWouldHoldTheLock(lock)) heldTwice = true;
          if (lockCall)
            ::close(othersLock.exchange(-1));  // the other process is done
          else if (call.nr == __NR_renameat)
            savedWhileHeld = true;  // a save's replacement of the settings file
        } else if (!lockCall && othersTurn.exchange(false) && ::unlink(lock.c_str()) == 0) {
          const int fd = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
          if (fd >= 0 && ::flock(fd, LOCK_EX) == 0) othersLock = fd;
        }
        return 0;
      },
      [&] {
        if (!RegSetDword(kLockTestKey, u"A", 2)) return 1;
        if (othersTurn || othersLock >= 0) return 2;
        if (heldTwice) return 3;
        return savedWhileHeld ? 4 : 0;
      },
      std::chrono::seconds(20));
  if (outcome == kCallsNotRefused) GTEST_SKIP() << "this machine does not let a process hand over its calls";
  EXPECT_EQ(outcome, 0) << (outcome == 1   ? "the change was not saved"
                            : outcome == 2 ? "the other process did not take its lock, or kept it"
                            : outcome == 3 ? "a third process took the lock while the other held its own"
                                           : "the change was saved while the other process held the lock");
  DWORD number = 0;
  EXPECT_TRUE(RegGetDword(kLockTestKey, u"A", number));
  EXPECT_EQ(number, 2u);
}

// A link under the lock's name gives way to the store's own lock file, also where the file system
// cannot exchange two entries (renameat2 answers EINVAL, as NFS does) or the kernel knows no
// renameat2: the change is saved, and nothing but the store's two files stays in the folder.
TEST(RegistryStoreLock, AnEntryUnderTheLocksNameGivesWayWhereNoExchangeIsHad) {
  const std::string lock = LockFilePath();
  const std::string folder = lock.substr(0, lock.rfind('/'));
  for (const int refusal : {EINVAL, ENOSYS}) {
    const std::string what = std::string("exchanges refused with ") + std::strerror(refusal);
    ASSERT_TRUE(RegSetDword(kLockTestKey, u"A", 1)) << what;
    ASSERT_EQ(::unlink(lock.c_str()), 0) << what;
    ASSERT_EQ(::symlink("elsewhere", lock.c_str()), 0) << what;
    std::atomic<int> refused{0};
    const int outcome = RunHandingCalls(
        {__NR_renameat2},
        [&](const seccomp_data& call) {
          if ((call.args[4] & RENAME_EXCHANGE) == 0) return 0;
          ++refused;
          return refusal;
        },
        [&] {
          if (!RegSetDword(kLockTestKey, u"A", 2)) return 1;
          return refused == 1 ? 0 : 2;
        },
        std::chrono::seconds(20));
    if (outcome == kCallsNotRefused) GTEST_SKIP() << "this machine does not let a process hand over its calls";
    EXPECT_EQ(outcome, 0) << what << (outcome == 1 ? ": the change was not saved"
                                                   : ": the store did not ask for one exchange");
    struct stat entry {};
    ASSERT_EQ(::lstat(lock.c_str(), &entry), 0) << what;
    EXPECT_TRUE(S_ISREG(entry.st_mode)) << what;
    std::vector<std::string> names;
    for (const auto& found : std::filesystem::directory_iterator(folder)) names.push_back(found.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"registry.lock", "registry.txt"})) << what;
    DWORD number = 0;
    EXPECT_TRUE(RegGetDword(kLockTestKey, u"A", number)) << what;
    EXPECT_EQ(number, 2u) << what;
  }
}

}  // namespace
