// Saves on file systems without record locks (NFS without its lock manager answers ENOLCK): the
// saves run in a child process whose locks the kernel refuses so.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/ErrorCodes.h"
#include "platform/base/FileReplacement.h"
#include "tests/platform/base/ReplacementWrite.h"
#include "tests/support/RefusedCalls.h"
#include "tests/support/TestFiles.h"

namespace {

// Where no lock is to be had a save goes on without its temporary file's lock; a lock that
// fails for another reason fails the save with that error and leaves the target as it was.
TEST(FileReplacementWithoutLocks, ASaveGoesOnWhereNoLockIsToBeHadButNotPastAFailedLock) {
  struct SCase {
    int refusedWith;
    int saved;  // what the save gives
  };
  const SCase cases[] = {{ENOLCK, ERROR_SUCCESS},
                         {EOPNOTSUPP, ERROR_SUCCESS},
                         {ENOSYS, ERROR_SUCCESS},
                         {EINVAL, ERROR_SUCCESS},
                         {ENOMEM, ERROR_NOT_ENOUGH_MEMORY}};
  for (const SCase& c : cases) {
    const std::string what = std::string("locks refused with ") + std::strerror(c.refusedWith);
    const std::string folder = Folder("locks" + std::to_string(c.refusedWith));
    const std::string target = folder + "/project.jvd";
    Put(target, "old");
    const int saved = RunRefusing({.locks = c.refusedWith}, [&] {
      CFileReplacement replacement(Wide(target));
      if (const int error = WriteTemp(replacement, "new")) return error;
      return replacement.Commit();
    });
    if (saved == kCallsNotRefused) GTEST_SKIP() << "this machine does not let a process refuse its own locks";
    EXPECT_EQ(saved, c.saved) << what;
    EXPECT_EQ(ReadFileText(target), c.saved == ERROR_SUCCESS ? "new" : "old") << what;
    EXPECT_EQ(Names(folder), std::vector<std::string>{"project.jvd"}) << what;
  }
}

}  // namespace
