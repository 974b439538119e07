// New logs and results files on file systems without record locks (NFS without its lock manager
// answers ENOLCK) or that cannot set modes (FAT answers ENOSYS through FUSE and EPERM through
// the kernel's driver). The files are made in child processes whose locks or changes of mode the
// kernel refuses so.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/base/FreshFileWrite.h"
#include "tests/platform/base/ReplacementWrite.h"
#include "tests/support/RefusedCalls.h"
#include "tests/support/TestFiles.h"

namespace {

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

}  // namespace
