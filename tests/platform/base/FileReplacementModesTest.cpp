// Saves over a file on file systems that cannot set modes: a FAT file system mounted through
// FUSE answers ENOSYS to every change of mode, others answer EPERM or EOPNOTSUPP. The saves run
// in a child process whose changes of mode the kernel answers so. And the mode a replacement
// gives a file of its owner's alone.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/base/ErrorCodes.h"
#include "platform/base/FileReplacement.h"
#include "tests/platform/base/ReplacementWrite.h"
#include "tests/support/RefusedCalls.h"
#include "tests/support/TestFiles.h"

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Where the mode cannot be set, a save over a file goes on when its new file (made readable by
// its owner alone) gives others nothing the old file did not, and keeps that file's own
// permissions. It fails, and leaves the old file as it was, where the new file would open it up:
// a file that took the target's name while the save wrote, readable by its owner alone, is not
// replaced by the save's file that others may read.
TEST(FileReplacementWithoutModes, ASaveGoesOnUnlessItWouldOpenTheFileUp) {
  struct SCase {
    const char* what;
    mode_t before;     // of the file under the target's name when the save starts, 0 for none
    mode_t meanwhile;  // of a file put under the name while the save writes, 0 for none
    bool saved;
    mode_t after;
  };
  const SCase cases[] = {
      {"a file others may read", 0644, 0, true, 0600},
      {"a file of its owner alone", 0600, 0, true, 0600},
      {"a file of its owner alone made while the save wrote", 0, 0600, false, 0600},
  };
  int index = 0;
  for (const int error : {ENOSYS, EPERM, EOPNOTSUPP}) {
    for (const SCase& c : cases) {
      const std::string folder = Folder("modes" + std::to_string(index++));
      const std::string target = folder + "/project.jvd";
      const std::string what = std::string(c.what) + " answered with errno " + std::to_string(error);
      if (c.before) {
        Put(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), c.before), 0);
      }
      const int saved = RunRefusing({.modes = error}, [&] {
        ::umask(022);
        CFileReplacement replacement(Wide(target));
        if (const int failed = WriteTemp(replacement, "new")) return failed;
        // Made with its mode, since no mode can be changed here.
        if (c.meanwhile) {
          const int made = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, c.meanwhile);
          if (made < 0 || ::write(made, "old", 3) != 3) return -1;
          ::close(made);
        }
        return replacement.Commit();
      });
      if (saved == kCallsNotRefused)
        GTEST_SKIP() << "this machine does not let a process refuse its own changes of mode";
      EXPECT_EQ(saved == ERROR_SUCCESS, c.saved) << what << ": the save gave " << saved;
      EXPECT_EQ(ReadFileText(target), c.saved ? "new" : "old") << what;
      EXPECT_EQ(ModeOf(target), c.after) << what;
      EXPECT_EQ(Names(folder), std::vector<std::string>{"project.jvd"}) << what;
    }
  }
}

// A replacement given a mode of its own (the settings store's file, its user's alone) gives the
// new file that mode, whatever mode the file it replaces has or shows and whatever the umask;
// where the file system cannot set modes, the new file keeps the mode it was made with. The saves
// run in a child process, with its own umask.
TEST(FileReplacementOwnMode, IsGivenWhateverTheOldFilesModeAndTheUmask) {
  struct SCase {
    const char* what;
    mode_t before;  // of the file under the target's name when the save starts, 0 for none
    mode_t umask;
    int refused;  // the errno value that changes of mode are answered with, 0 for none
  };
  const SCase cases[] = {
      {"a file every user may write", 0666, 022, 0},
      {"a file others may read", 0644, 022, 0},
      {"no file, under the umask 000", 0, 0, 0},
      {"no file, under a umask that takes the owner's write", 0, 0277, 0},
      {"a file others may read where no mode can be set", 0644, 022, EPERM},
  };
  int index = 0;
  for (const SCase& c : cases) {
    const std::string folder = Folder("own-mode" + std::to_string(index++));
    const std::string target = folder + "/registry.txt";
    if (c.before) {
      Put(target, "old");
      ASSERT_EQ(::chmod(target.c_str(), c.before), 0) << c.what;
    }
    const int saved = RunRefusing({.modes = c.refused}, [&] {
      ::umask(c.umask);
      const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      CFileReplacement replacement(folderFd, "registry.txt", Wide(target), 0600);
      if (const int failed = WriteTemp(replacement, "new")) return failed;
      return replacement.Commit();
    });
    if (saved == kCallsNotRefused)
      GTEST_SKIP() << "this machine does not let a process refuse its own changes of mode";
    EXPECT_EQ(saved, ERROR_SUCCESS) << c.what;
    EXPECT_EQ(ReadFileText(target), "new") << c.what;
    EXPECT_EQ(ModeOf(target), 0600u) << c.what;
  }
}

}  // namespace
