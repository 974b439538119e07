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
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "tests/platform/registry/ToldRefusals.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HandedCalls.h"
#include "tests/support/HandedEntryChanges.h"
#include "tests/support/RefusedCalls.h"
#include "tests/support/TestFiles.h"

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

// Another process of the user's, as it holds the store's lock: it made the lock file under the
// lock's name and locked it, and read the settings, to save them with a value of its own before it
// lets go, as a change does.
struct SOthersChange {
  std::atomic<int> lockFd{-1};
  std::atomic<ino_t> lockFile{0};
  std::string read;

  bool Holds() const { return lockFd >= 0; }
  void Take(const std::string& lock) {
    const int fd = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    struct stat made {};
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &made) != 0) return;
    read = ReadFileText(RegStoreFilePath());
    lockFile = made.st_ino;
    lockFd = fd;
  }
  // Whether the call asks for the lock of this process's lock file.
  bool IsWaitedFor(const seccomp_data& call) const {
    struct stat locked {};
    return call.nr == __NR_flock && ::fstat(int(call.args[0]), &locked) == 0 && locked.st_ino == lockFile;
  }
  // Saves the settings it read with B = 5 added (the settings hold one key) and lets go.
  void SaveAndLetGo() {
    const std::string file = RegStoreFilePath();
    std::ofstream(file + ".other") << read << "\"B\"=dword:00000005\n";
    ::rename((file + ".other").c_str(), file.c_str());
    ::close(lockFd.exchange(-1));
  }
};

// A link planted under the lock's name is not the lock file, and each process that finds it there
// clears it away. Another process found it too and is the first: as the store turns to change the
// name, the other has removed the link, made its lock file, holds its lock and has read the
// settings. However the store then changes the name, a third process that comes meanwhile must not
// get a lock while the other holds its own, and the store waits for the other to let go of the
// file it took off the name before it reads the settings: the other lets go only once the store
// waits for it (or, where the store does not wait, as the store saves), and neither the other's
// value nor the store's is lost.
TEST(RegistryStoreLock, AnEntryClearedAwayByAnotherProcessFirstLeavesItsLockAlone) {
  ASSERT_TRUE(RegSetDword(kLockTestKey, u"A", 1));
  const std::string lock = LockFilePath();
  ASSERT_EQ(::unlink(lock.c_str()), 0);
  ASSERT_EQ(::symlink("elsewhere", lock.c_str()), 0);
  std::vector<int> numbers = kEntryChanges;
  numbers.push_back(__NR_flock);
  std::atomic<bool> othersTurn{true};
  SOthersChange other;
  std::atomic<bool> heldTwice{false};
  std::atomic<bool> savedWhileHeld{false};
  const int outcome = RunHandingCalls(
      numbers,
      [&](const seccomp_data& call) {
        // The other process's and the third process's calls, made on this thread, are not handed.
        if (other.Holds()) {
          if (AThirdProcessWouldHoldTheLock(lock)) heldTwice = true;
          // A save's replacement of the settings file.
          if (call.nr == __NR_renameat) savedWhileHeld = true;
          if (savedWhileHeld || other.IsWaitedFor(call)) other.SaveAndLetGo();
        } else if (call.nr != __NR_flock && othersTurn.exchange(false) && ::unlink(lock.c_str()) == 0) {
          other.Take(lock);
        }
        return 0;
      },
      [&] {
        if (!RegSetDword(kLockTestKey, u"A", 2)) return 1;
        if (othersTurn || other.Holds()) return 2;
        if (heldTwice) return 3;
        DWORD a = 0, b = 0;
        if (!RegGetDword(kLockTestKey, u"A", a) || a != 2 || !RegGetDword(kLockTestKey, u"B", b) || b != 5) return 4;
        return savedWhileHeld ? 5 : 0;
      },
      std::chrono::seconds(20));
  if (outcome == kCallsNotRefused) GTEST_SKIP() << "this machine does not let a process hand over its calls";
  EXPECT_EQ(outcome, 0) << (outcome == 1   ? "the change was not saved"
                            : outcome == 2 ? "the other process did not take its lock, or kept it"
                            : outcome == 3 ? "a third process took the lock while the other held its own"
                            : outcome == 4 ? "the other process's value or the store's was lost"
                                           : "the change was saved while the other process held the lock");
}

// Other processes of the user's replace the lock file under the lock's name each time the store
// waits for its lock, so that the lock the store gets is never of the file under the name: the
// store gives up after its bound of turns, and the change fails with the reason. Should the store
// not give up, the others stop after many more turns, and the change is saved.
TEST(RegistryStoreLock, ALockFileReplacedAtEveryLockFailsTheChangeAfterItsTurns) {
  ASSERT_TRUE(RegSetDword(kLockTestKey, u"A", 1));
  const std::string lock = LockFilePath();
  constexpr int kTurns = 32;
  std::atomic<int> replaced{0};
  const int outcome = RunHandingCalls(
      {__NR_flock},
      [&](const seccomp_data& call) {
        if (call.args[1] != LOCK_EX || replaced == 10 * kTurns) return 0;
        const std::string next = lock + ".next";
        const int fd = ::open(next.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 && ::rename(next.c_str(), lock.c_str()) == 0) ++replaced;
        if (fd >= 0) ::close(fd);
        return 0;
      },
      [&] {
        CToldRefusals told;
        if (RegSetDword(kLockTestKey, u"A", 2)) return 1;
        const std::string folder = lock.substr(0, lock.rfind('/'));
        const CString reason = CString::FromUtf8(
            "The settings cannot be saved in the folder " + folder +
            " (registry.lock cannot be locked: other processes replaced it each time it was locked).");
        if (told.texts != std::vector<CString>{reason}) return 2;
        return replaced == kTurns ? 0 : 3;
      },
      std::chrono::seconds(20));
  if (outcome == kCallsNotRefused) GTEST_SKIP() << "this machine does not let a process hand over its calls";
  EXPECT_EQ(outcome, 0) << (outcome == 1   ? "the change was saved without the lock"
                            : outcome == 2 ? "the reason was not told, or not as it is"
                            : outcome == 3 ? "the store did not ask for the lock as many times as its bound"
                                           : "the store did not end");
  DWORD number = 0;
  EXPECT_TRUE(RegGetDword(kLockTestKey, u"A", number));
  EXPECT_EQ(number, 1u);
}

// The settings file is the user's own link to the lock file, and two processes set a value each at
// once: the store looks at the lock file under its name, and the other process's whole change
// runs before it looks at what it holds open. Had the other process saved through the link, the
// lock file the store holds open would have left the name, and the store would clear away the
// saved settings under the name as a stale lock file. Both changes are saved, and both values
// are there after them.
TEST(RegistryStoreLock, ASettingsLinkToTheLockFileLosesNoValueOfChangesAtOnce) {
  ASSERT_TRUE(RegSetDword(kLockTestKey, u"A", 1));
  const std::string lock = LockFilePath();
  const std::string file = RegStoreFilePath();
  ASSERT_EQ(::rename(file.c_str(), lock.c_str()), 0);
  ASSERT_EQ(::symlink("registry.lock", file.c_str()), 0);
  int go[2], done[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t other = StartChild([&] {
    ::close(go[1]);
    ::close(done[0]);
    char byte = 0;
    if (::read(go[0], &byte, 1) != 1) return 1;
    byte = RegSetDword(kLockTestKey, u"B", 2) ? 0 : 1;
    return ::write(done[1], &byte, 1) == 1 ? int(byte) : 2;
  });
  std::atomic<bool> looked{false};
  std::atomic<bool> changedMeanwhile{false};
  const int outcome = RunHandingCalls(
      {__NR_openat, __NR_newfstatat},
      [&](const seccomp_data& call) {
        // The call is the store's, made in this process: its path is readable here.
        if (call.nr == __NR_openat) {
          if ((call.args[2] & O_PATH) != 0 &&
              std::strcmp(reinterpret_cast<const char*>(call.args[1]), "registry.lock") == 0)
            looked = true;
        } else if (looked && !changedMeanwhile.exchange(true)) {
          char byte = 0;
          if (::write(go[1], &byte, 1) != 1 || ::read(done[0], &byte, 1) != 1 || byte != 0) return 0;
        }
        return 0;
      },
      [&] {
        if (!RegSetDword(kLockTestKey, u"C", 3)) return 1;
        return changedMeanwhile ? 0 : 2;
      },
      std::chrono::seconds(20));
  if (outcome == kCallsNotRefused) {
    ::close(go[1]);
    WaitForChild(other);
    GTEST_SKIP() << "this machine does not let a process hand over its calls";
  }
  EXPECT_EQ(outcome, 0) << (outcome == 1 ? "the change was not saved"
                                         : "the other process made no change meanwhile");
  EXPECT_EQ(WaitForChild(other, std::chrono::seconds(20)), 0) << "the other process's change was not saved";
  for (int fd : {go[0], go[1], done[0], done[1]}) ::close(fd);
  DWORD b = 0, c = 0;
  EXPECT_TRUE(RegGetDword(kLockTestKey, u"B", b) && b == 2) << "the other process's value was lost";
  EXPECT_TRUE(RegGetDword(kLockTestKey, u"C", c) && c == 3) << "the store's value was lost";
  struct stat entry {};
  EXPECT_EQ(::lstat(lock.c_str(), &entry), 0) << "the lock file is gone";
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
