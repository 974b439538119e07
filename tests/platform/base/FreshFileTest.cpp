// New files of one name made at the same moment, as two Live View runs started in the same
// second make their logs: whichever creations succeed, each keeps the name for as long as it
// is written, so that no run writes into a file that lost its name.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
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

}  // namespace
