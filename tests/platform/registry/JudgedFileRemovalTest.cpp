// The removal of a refused entry of the settings folder, where another process of the user's
// found the same entry at the same moment: that process may remove it first and make its own
// file under the name, which it then holds as the store's lock. The removal leaves that file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/JudgedFile.h"
#include "tests/support/HandedCalls.h"
#include "tests/support/HandedEntryChanges.h"
#include "tests/support/RefusedCalls.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr char kLockName[] = "registry.lock";
constexpr std::string_view kOtherProcessesLock = "the other process's lock";
// A user the machine need not know, to own the planted lock file.
constexpr uid_t kLockPlanterId = 4242;
// The exit code of a child in which the other process did not make its lock file.
constexpr int kOtherLockNotMade = 202;

// What the other process does with the planted lock file it found: removes it, and makes its own
// in its place, exclusively as the store does.
bool MakeOwnLockInPlace(const std::string& lock) {
  if (::unlink(lock.c_str()) != 0) return false;
  const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = ::write(fd, kOtherProcessesLock.data(), kOtherProcessesLock.size()) ==
                       ssize_t(kOtherProcessesLock.size());
  ::close(fd);
  return written;
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  return names;
}

// The other process acts at the worst moment: after the removal looked at the name, as it turns to
// change the folder's entry. Its file keeps the name, also where the file system cannot refuse a
// rename that would replace (renameat2 answered EINVAL, as NFS answers it).
TEST(JudgedFileRemoval, LeavesTheFileAnotherProcessMadeUnderTheNameSinceItsLook) {
  for (const bool refusesToReplace : {true, false}) {
    const std::string what = refusesToReplace ? "renames that refuse to replace" : "renameat2 unknown";
    const std::string folder = TestPath(refusesToReplace ? "settings" : "settings-without-renameat2");
    ASSERT_TRUE(std::filesystem::create_directory(folder)) << what;
    const std::string lock = folder + "/" + kLockName;
    std::ofstream(lock) << "planted";
    ASSERT_EQ(::chown(lock.c_str(), kLockPlanterId, kLockPlanterId), 0) << what;
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folderFd, 0) << what;
    const CJudgedFile judged(folderFd, kLockName, O_RDWR, SAccountFiles::System());
    ASSERT_TRUE(judged.IsRefused()) << what << ": the planted lock file passed";
    std::atomic<bool> made{false};
    const int removal = RunHandingCalls(
        kEntryChanges,
        [&](const seccomp_data& call) {
          // The other process's calls, made on this thread, are not handed.
          if (!made) made = MakeOwnLockInPlace(lock);
          return call.nr == __NR_renameat2 && !refusesToReplace ? EINVAL : 0;
        },
        [&] {
          const int error = SetAsideJudged(folderFd, kLockName, judged).error;
          return made ? error : kOtherLockNotMade;
        },
        std::chrono::seconds(10));
    ::close(folderFd);
    if (removal == kCallsNotRefused)
      GTEST_SKIP() << "this machine does not let a process hand over its calls";
    ASSERT_NE(removal, kOtherLockNotMade)
        << what << ": the other process made no lock file, or the removal changed no entry";
    EXPECT_EQ(removal, EAGAIN) << what << ": the removal did not answer that the name changed meanwhile";
    EXPECT_EQ(ReadFileText(lock), kOtherProcessesLock)
        << what << ": the other process's lock file was removed";
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{kLockName}) << what;
  }
}

}  // namespace
