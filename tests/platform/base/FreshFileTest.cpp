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
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/FreshFile.h"
#include "tests/support/TestEnvironment.h"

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
