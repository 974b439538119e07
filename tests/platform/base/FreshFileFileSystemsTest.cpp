// New logs and results files on file systems without record locks (NFS without its lock manager
// answers ENOLCK), that cannot set modes (FAT answers ENOSYS through FUSE and EPERM through the
// kernel's driver) or whose lock requests a signal may interrupt (NFS and CIFS ask a server).
// The files are made in child processes whose locks or changes of mode the kernel refuses so,
// or whose lock requests the test answers.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/base/FreshFileWrite.h"
#include "tests/platform/base/HandedLocks.h"
#include "tests/platform/base/ReplacementWrite.h"
#include "tests/support/RefusedCalls.h"
#include "tests/support/TestFiles.h"

namespace {

// The exit code of a child whose new file another writer could take over.
constexpr int kLeftUnlocked = 201;

mode_t PermissionsOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Without record locks a new name is still created exclusively, and an earlier file of the
// user's gives way to a new one as it did before files were locked. A lock that fails for
// another reason fails the creation with that error, and leaves neither an empty file under a
// new name nor the earlier file changed.
TEST(FreshFileWithoutLocks, ALogIsWrittenWhereNoLockIsToBeHadButNotPastAFailedLock) {
  struct SCase {
    int refusedWith;
    int written;  // the exit code of WriteFreshFile
  };
  const SCase cases[] = {{ENOLCK, kWrittenUnderTheName},
                         {EOPNOTSUPP, kWrittenUnderTheName},
                         {ENOSYS, kWrittenUnderTheName},
                         {EINVAL, kWrittenUnderTheName},
                         {ENOMEM, ENOMEM}};
  for (const SCase& c : cases) {
    const std::string what = std::string("locks refused with ") + std::strerror(c.refusedWith);
    const std::string folder = Folder("locks" + std::to_string(c.refusedWith));
    Put(folder + "/earlier.csv", "earlier");
    const SRefusedCalls refused{.locks = c.refusedWith};
    const int created = RunRefusing(refused, [&] { return WriteFreshFile(folder + "/new.csv", "new"); });
    if (created == kCallsNotRefused)
      GTEST_SKIP() << "this machine does not let a process refuse its own locks";
    const int replaced =
        RunRefusing(refused, [&] { return WriteFreshFile(folder + "/earlier.csv", "replaced"); });
    EXPECT_EQ(created, c.written) << what << ": a new name";
    EXPECT_EQ(replaced, c.written) << what << ": an earlier file's name";
    const bool written = c.written == kWrittenUnderTheName;
    EXPECT_EQ(ReadFileText(folder + "/new.csv"), written ? "new" : "") << what;
    EXPECT_EQ(ReadFileText(folder + "/earlier.csv"), written ? "replaced" : "earlier") << what;
    const std::vector<std::string> names = written ? std::vector<std::string>{"earlier.csv", "new.csv"}
                                                   : std::vector<std::string>{"earlier.csv"};
    EXPECT_EQ(Names(folder), names) << what;
  }
}

// Where modes cannot be set, an earlier file gives way to a new one made with the permissions
// the umask leaves (0644) as long as they give others no more than the earlier file's did;
// otherwise the creation fails with the file system's answer and the earlier file stays.
TEST(FreshFileWithoutModes, AnEarlierFileGivesWayUnlessItsNameWouldBeOpenedUp) {
  struct SCase {
    const char* what;
    mode_t earlier;
    bool replaced;
    mode_t after;
  };
  const SCase cases[] = {{"an earlier file others may read", 0644, true, 0644},
                         {"an earlier file others may write", 0666, true, 0644},
                         {"an earlier file of its owner alone", 0600, false, 0600}};
  int index = 0;
  for (const int error : {ENOSYS, EPERM, EOPNOTSUPP}) {
    for (const SCase& c : cases) {
      const std::string what = std::string(c.what) + ", changes of mode refused with " + std::strerror(error);
      const std::string folder = Folder("modes" + std::to_string(index++));
      const std::string path = folder + "/TempLogVerification.txt";
      Put(path, "earlier");
      ASSERT_EQ(::chmod(path.c_str(), c.earlier), 0);
      const int written = RunRefusing({.modes = error}, [&] {
        ::umask(022);
        return WriteFreshFile(path, "replaced");
      });
      if (written == kCallsNotRefused)
        GTEST_SKIP() << "this machine does not let a process refuse its own changes of mode";
      EXPECT_EQ(written, c.replaced ? kWrittenUnderTheName : error) << what;
      EXPECT_EQ(ReadFileText(path), c.replaced ? "replaced" : "earlier") << what;
      EXPECT_EQ(PermissionsOf(path), c.after) << what;
      EXPECT_EQ(Names(folder), std::vector<std::string>{"TempLogVerification.txt"}) << what;
    }
  }
}

// Lock requests that a signal interrupts are asked again: a new log is created, and an earlier
// file gives way to one, each locked against another writer as without the interruptions.
TEST(FreshFileInterruptedLocks, ALockRequestThatASignalInterruptedIsAskedAgain) {
  for (const int interrupted : {1, 3}) {
    const std::string folder = Folder("interrupted" + std::to_string(interrupted));
    Put(folder + "/earlier.csv", "earlier");
    for (const char* name : {"new.csv", "earlier.csv"}) {
      const std::string what =
          std::string(name) + ", the first " + std::to_string(interrupted) + " lock requests interrupted";
      const std::string path = folder + "/" + name;
      const int created = RunHandingCalls(
          kLockCalls, InterruptingLocks(interrupted),
          [&] {
            const int fd = CreateFreshFile(path.c_str(), NFreshAccess::Write);
            if (fd < 0) return errno;
            const bool locked = CreateFreshFile(path.c_str(), NFreshAccess::Write) < 0 && errno == EACCES;
            ::close(fd);
            return locked ? 0 : kLeftUnlocked;
          },
          std::chrono::seconds(10));
      if (created == kCallsNotRefused)
        GTEST_SKIP() << "this machine does not let a process hand over its calls";
      EXPECT_EQ(created, 0) << what << (created == kLeftUnlocked ? ": the file was not locked" : "");
    }
    EXPECT_EQ(ReadFileText(folder + "/earlier.csv"), "") << "the earlier file did not give way";
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"earlier.csv", "new.csv"}));
  }
}

}  // namespace
