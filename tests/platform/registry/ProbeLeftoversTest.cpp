// The files that the settings store makes to learn whether its folder's file system keeps modes,
// where the file system makes no file without a name (here its unnamed files are refused, as
// FAT, CIFS and NFS refuse them): a process killed while it probes leaves its file, which the
// next probe removes, while the file of a process still probing stays, and so does every other
// entry of the folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/registry/ShownModes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HandedCalls.h"
#include "tests/support/RefusedCalls.h"
#include "tests/support/TestFiles.h"

namespace {

// A user the machine need not know, to own an entry of the folder.
constexpr uid_t kOtherUserId = 4242;
constexpr int kKilled = 9;

// The entries of the folder whose names end as the probes' files do.
std::vector<std::string> ProbeNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().ends_with(".probe")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Whether the call removes a probe's file; the call is made in this process, so its path is
// readable here.
bool RemovesAProbe(const seccomp_data& call) {
  return call.nr == __NR_unlinkat &&
         std::string(reinterpret_cast<const char*>(call.args[1])).ends_with(".probe");
}

// Runs a probe of the folder in a child process whose unnamed files are refused, and whose
// removal of its probe's file is answered by `atRemoval` first; the child's exit code: 0 where
// the probe found a file system that keeps modes.
int Probe(const std::string& folder, const std::function<void()>& atRemoval) {
  return RunHandingCalls(
      {__NR_openat, __NR_unlinkat},
      [&](const seccomp_data& call) {
        if (call.nr == __NR_openat && (call.args[2] & O_TMPFILE) == O_TMPFILE) return EOPNOTSUPP;
        if (RemovesAProbe(call)) atRemoval();
        return 0;
      },
      [&] {
        const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int unmadeError = -1;
        const bool keepsNoModes = FileSystemKeepsNoModes(folderFd, unmadeError);
        return !keepsNoModes && unmadeError == 0 ? 0 : 1;
      },
      std::chrono::seconds(20));
}

TEST(ProbeLeftovers, AreRemovedAtTheNextProbeWhileNoOtherProbeIsUnderWay) {
  const std::string folder = TestPath("probed");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);

  // Entries the removal must leave: a pipe and a file with two names under probes' names, a file
  // of another user's under one, names near a probe's, and the settings file.
  const std::string probeLike = "registry.abcdefghij.probe";
  ASSERT_EQ(::mkfifo((folder + "/registry.pipe000000.probe").c_str(), 0600), 0);
  std::ofstream(folder + "/" + probeLike) << "";
  ASSERT_EQ(::link((folder + "/" + probeLike).c_str(), (folder + "/second-name").c_str()), 0);
  // Only root can give a file to another user; without, there is none.
  const std::string othersFile = folder + "/registry.other00000.probe";
  std::ofstream(othersFile) << "";
  if (::chown(othersFile.c_str(), kOtherUserId, kOtherUserId) != 0) ::unlink(othersFile.c_str());
  std::ofstream(folder + "/registry.short.probe") << "";
  std::ofstream(folder + "/registry.txt") << "";
  const std::vector<std::string> staying = ProbeNames(folder);

  // A process that probes meanwhile, held just before it removes its probe's file.
  int held[2], release[2];
  ASSERT_EQ(::pipe(held), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t probing = StartChild([&] {
    ::close(held[0]);
    ::close(release[1]);
    return Probe(folder, [&] {
      char byte = 0;
      // Held until the test lets go of the pipe.
      if (::write(held[1], &byte, 1) == 1 && ::read(release[0], &byte, 1) != 0) ::_exit(1);
    });
  });
  ::close(held[1]);
  ::close(release[0]);
  char byte = 0;
  const bool handed = ::read(held[0], &byte, 1) == 1;
  if (!handed) {
    ::close(release[1]);
    if (WaitForChild(probing) == kCallsNotRefused)
      GTEST_SKIP() << "this machine does not let a process hand over its calls";
    FAIL() << "the other probe did not make its file";
  }

  // A process killed while its probe's file has a name, and one that probes after it: the other
  // process is still probing, and every file stays.
  ASSERT_EQ(Probe(folder, [] { ::_exit(kKilled); }), kKilled);
  const std::vector<std::string> whileProbing = ProbeNames(folder);
  ASSERT_EQ(whileProbing.size(), staying.size() + 2) << "the killed process left no probe's file";
  EXPECT_EQ(Probe(folder, [] {}), 0) << "a probe while another is under way";
  EXPECT_EQ(ProbeNames(folder), whileProbing) << "a file was removed while another probe was under way";
  ::close(release[1]);
  ::close(held[0]);
  EXPECT_EQ(WaitForChild(probing, std::chrono::seconds(20)), 0);

  EXPECT_EQ(Probe(folder, [] {}), 0) << "a probe with nobody else probing";
  EXPECT_EQ(ProbeNames(folder), staying)
      << "the killed process's probe file was not removed, or more with it";
  EXPECT_TRUE(std::filesystem::exists(folder + "/registry.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/second-name"));
}

}  // namespace
