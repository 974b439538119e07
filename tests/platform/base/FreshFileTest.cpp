// New files of one name made at the same moment, as two Live View runs started in the same
// second make their logs: whichever creations succeed, each keeps the name for as long as it
// is written, so that no run writes into a file that lost its name. Others may read a file
// while it is written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/FreshFile.h"
#include "tests/platform/base/FreshFileWrite.h"
#include "tests/platform/base/HandedLocks.h"
#include "tests/platform/base/HeldOpens.h"
#include "tests/platform/base/ReplacementWrite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HandedEntryChanges.h"
#include "tests/support/RefusedCalls.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr int kWriters = 4;
constexpr int kRounds = 200;

TEST(FreshFile, OfCreationsOfOneNameAtOnceEachThatSucceedsKeepsTheName) {
  std::barrier together(kWriters);
  std::atomic<int> created{0};
  std::atomic<int> lost{0};
  std::vector<std::thread> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    writers.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        const std::string path = TestPath("VexalonLog_" + std::to_string(round) + ".csv");
        together.arrive_and_wait();
        const int fd = CreateFreshFile(path.c_str(), NFreshAccess::Write);
        // Every creation of the round has ended before any of them is looked at.
        together.arrive_and_wait();
        if (fd < 0) continue;
        ++created;
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) != 0 || ::lstat(path.c_str(), &named) != 0 ||
            opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
          ++lost;
        ::close(fd);
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(lost, 0) << "of " << created << " files created, " << lost << " lost their name while written";
  EXPECT_GE(created, kRounds / 2)
      << "the creations of a name at once should mostly leave one of them the name";
}

// A creation whose new file another creation takes for an earlier one, in the moment between
// its exclusive creation and its lock, and replaces: the first finds the name another file's
// once it has its lock, and fails; the second keeps the name.
TEST(FreshFileTakenOver, ACreationWhoseFileLostItsNameBeforeItsLockFails) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can hold the openings of other processes";
  const std::string folder = Folder("d");
  const std::string path = folder + "/VexalonLog.csv";
  CHeldOpens opens(folder);
  if (!opens.IsHolding()) GTEST_SKIP() << "this machine lets no process hold the openings of others";
  const pid_t first = StartChild([&] {
    opens.Close();
    return WriteFreshFile(path, "first");
  });
  CHeldOpens::SOpen created;
  ASSERT_TRUE(opens.HoldOpenOf(first, "/VexalonLog.csv", created)) << "the first creation made no file";
  const pid_t second = StartChild([&] {
    opens.Close();
    return WriteFreshFile(path, "second");
  });
  EXPECT_TRUE(opens.AllowUntilEnded(second));
  EXPECT_EQ(WaitForChild(second), kWrittenUnderTheName);
  opens.Allow(created);
  EXPECT_TRUE(opens.AllowUntilEnded(first));
  opens.Close();
  EXPECT_EQ(WaitForChild(first), EACCES) << "the first creation did not fail as the name is another's now";
  EXPECT_EQ(ReadFileText(path), "second");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"VexalonLog.csv"});
}

// The exit code of a child in which the other writer did not write its file.
constexpr int kOtherNotWritten = 202;

// A creation whose lock fails (ENOMEM) removes the file it made; another writer, taking that
// file for an earlier log, renames its own file under the name at the worst moment: as the
// creation turns to remove its file from the name. The failed creation leaves the other
// writer's file there, also where the file system cannot refuse a rename that would replace
// (renameat2 answered EINVAL, as NFS answers it).
TEST(FreshFileTakenOver, AFailedCreationRemovesItsOwnFileButNotOneRenamedUnderTheNameMeanwhile) {
  for (const bool refusesToReplace : {true, false}) {
    const std::string what = refusesToReplace ? "renames that refuse to replace" : "renameat2 unknown";
    const std::string folder = Folder(refusesToReplace ? "removal" : "removal-without-renameat2");
    const std::string path = folder + "/VexalonLog.csv";
    std::atomic<int> other{-1};
    std::vector<int> handed = kLockCalls;
    handed.insert(handed.end(), kEntryChanges.begin(), kEntryChanges.end());
    const int created = RunHandingCalls(
        handed,
        [&](const seccomp_data& call) {
          if (IsLockRequest(call)) return ENOMEM;
          if (call.nr == __NR_fcntl || call.nr == __NR_flock) return 0;
          // The other writer's calls, made on this thread, are not handed.
          if (other == -1) other = WriteFreshFile(path, "other");
          return call.nr == __NR_renameat2 && !refusesToReplace ? EINVAL : 0;
        },
        [&] {
          const int written = WriteFreshFile(path, "first");
          return other == kWrittenUnderTheName ? written : kOtherNotWritten;
        },
        std::chrono::seconds(10));
    if (created == kCallsNotRefused)
      GTEST_SKIP() << "this machine does not let a process hand over its calls";
    ASSERT_NE(created, kOtherNotWritten)
        << what << ": the other writer did not write its file, or the creation removed nothing";
    EXPECT_EQ(created, ENOMEM) << what << ": the creation did not fail with its lock";
    EXPECT_EQ(ReadFileText(path), "other") << what << ": the failed creation removed the other writer's file";
    EXPECT_EQ(Names(folder), std::vector<std::string>{"VexalonLog.csv"}) << what;
  }
}

// A file being written is locked on no byte of its data, so that a share whose locks are
// mandatory lets others read it meanwhile, yet a second writer of its name is still refused.
TEST(FreshFileLock, AFileWrittenLeavesItsDataToReadersButNotToAnotherWriter) {
  const std::string path = TestPath("VexalonLog.csv");
  const int fd = CreateFreshFile(path.c_str(), NFreshAccess::Write);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1 << 20;
  EXPECT_EQ(::fcntl(reader, F_OFD_SETLK, &lock), 0) << "the data is locked: " << std::strerror(errno);
  errno = 0;
  EXPECT_EQ(CreateFreshFile(path.c_str(), NFreshAccess::Write), -1);
  EXPECT_EQ(errno, EACCES);
  struct stat opened {};
  struct stat named {};
  ASSERT_EQ(::fstat(fd, &opened), 0);
  ASSERT_EQ(::lstat(path.c_str(), &named), 0);
  EXPECT_EQ(opened.st_ino, named.st_ino) << "the second writer took the name";
  ::close(reader);
  ::close(fd);
}

}  // namespace
