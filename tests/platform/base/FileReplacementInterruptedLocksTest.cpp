// Saves on file systems whose lock requests a signal may interrupt (NFS and CIFS ask a server):
// the saves run in a child process whose lock requests the test answers.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/base/ErrorCodes.h"
#include "platform/base/FileReplacement.h"
#include "tests/platform/base/HandedLocks.h"
#include "tests/platform/base/ReplacementWrite.h"
#include "tests/support/RefusedCalls.h"
#include "tests/support/TestFiles.h"

namespace {

// Lock requests that a signal interrupts are asked again, and the save goes through.
TEST(FileReplacementInterruptedLocks, ALockRequestThatASignalInterruptedIsAskedAgain) {
  for (const int interrupted : {1, 3}) {
    const std::string folder = Folder("interrupted" + std::to_string(interrupted));
    const std::string target = folder + "/project.jvd";
    Put(target, "old");
    const int saved = RunHandingCalls(
        kLockCalls, InterruptingLocks(interrupted),
        [&] {
          CFileReplacement replacement(Wide(target));
          if (const int error = WriteTemp(replacement, "new")) return error;
          return replacement.Commit();
        },
        std::chrono::seconds(10));
    if (saved == kCallsNotRefused) GTEST_SKIP() << "this machine does not let a process hand over its calls";
    EXPECT_EQ(saved, ERROR_SUCCESS) << "the first " << interrupted << " lock requests interrupted";
    EXPECT_EQ(ReadFileText(target), "new");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"project.jvd"});
  }
}

}  // namespace
