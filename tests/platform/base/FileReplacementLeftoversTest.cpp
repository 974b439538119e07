// Replacements on file systems without unnamed files, where the temporary file is created under
// a random name: a save killed while it writes leaves that file, which a later save of the same
// name removes, and nothing else. The tests make such a replacement in a child process that
// sees no /proc, through which an unnamed file would be linked in; only root can hide it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/ErrorCodes.h"
#include "platform/base/FileReplacement.h"
#include "tests/platform/base/HeldOpens.h"
#include "tests/platform/base/ReplacementWrite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RefusedCalls.h"
#include "tests/support/SecondUser.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// The exit code of a child that could not hide /proc from itself.
constexpr int kProcNotHidden = 121;

// Starts `work` in a child process whose replacements create named temporary files.
pid_t StartWithNamedTempFiles(const std::function<int()>& work) {
  return StartChild([&] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
      return kProcNotHidden;
    return work();
  });
}

int RunWithNamedTempFiles(const std::function<int()>& work) {
  return WaitForChild(StartWithNamedTempFiles(work));
}

// 0 when the bytes were saved under the name, otherwise the Windows error number.
int Save(const std::string& target, const std::string& bytes) {
  CFileReplacement replacement(Wide(target));
  if (const int error = WriteTemp(replacement, bytes)) return error;
  return replacement.Commit();
}

class NamedTempFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can hide /proc to make the replacement name its files";
    if (RunWithNamedTempFiles([] { return 0; }) == kProcNotHidden)
      GTEST_SKIP() << "this machine lets no process hide /proc from itself";
  }
};

// A save killed while it writes leaves its temporary file, which the next save of the name
// removes, also when that one is killed in its turn: the leftovers never pile up.
TEST_F(NamedTempFiles, ASaveRemovesTheLeftoversOfKilledSavesOfItsName) {
  const std::string folder = Folder("d");
  const std::string target = folder + "/killed.bmp";
  Put(target, "old");
  std::vector<std::string> left;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(RunWithNamedTempFiles([&] {
                CFileReplacement replacement(Wide(target));
                WriteTemp(replacement, std::string(100000, 'x'));
                ::raise(SIGKILL);
                return 0;
              }),
              -1);
    const std::vector<std::string> names = Names(folder);
    ASSERT_EQ(names.size(), 2u) << "a killed save left no temporary file, or the one before stayed";
    EXPECT_NE(names, left);
    left = names;
  }
  EXPECT_EQ(ReadFileText(target), "old");
  EXPECT_EQ(RunWithNamedTempFiles([&] { return Save(target, "new"); }), 0);
  EXPECT_EQ(Names(folder), std::vector<std::string>{"killed.bmp"});
  EXPECT_EQ(ReadFileText(target), "new");
}

// While one process writes its file, saves of the same name by another process and by this one
// leave its temporary file alone, and it then puts its file in place.
TEST_F(NamedTempFiles, TheTemporaryFileOfASaveStillWritingIsLeftAlone) {
  const std::string folder = Folder("d");
  const std::string target = folder + "/shared.jvd";
  Put(target, "old");
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t writer = StartWithNamedTempFiles([&] {
    CFileReplacement replacement(Wide(target));
    if (WriteTemp(replacement, "still writing") != 0) return 1;
    char signal = 'w';
    if (::write(ready[1], &signal, 1) != 1 || ::read(go[0], &signal, 1) != 1) return 2;
    return replacement.Commit() == 0 && ReadFileText(target) == "still writing" ? 0 : 3;
  });
  ::close(ready[1]);
  ::close(go[0]);
  char signal = 0;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the writer ended before it had written";
  ASSERT_EQ(Names(folder).size(), 2u) << "the writer's temporary file has no name";
  EXPECT_EQ(RunWithNamedTempFiles([&] { return Save(target, "other process"); }), 0);
  EXPECT_EQ(Save(target, "this process"), 0);
  EXPECT_EQ(Names(folder).size(), 2u) << "the writer's temporary file was removed";
  EXPECT_EQ(::write(go[1], &signal, 1), 1);
  EXPECT_EQ(WaitForChild(writer), 0) << "the writer could not put its file in place";
  EXPECT_EQ(Names(folder), std::vector<std::string>{"shared.jvd"});
  ::close(ready[0]);
  ::close(go[1]);
}

// Two replacements of one name in one process: the second leaves the first's file alone.
TEST_F(NamedTempFiles, TwoSavesOfOneProcessLeaveEachOthersFilesAlone) {
  const std::string target = Folder("d") + "/twice.jvd";
  EXPECT_EQ(RunWithNamedTempFiles([&] {
              CFileReplacement first(Wide(target));
              if (WriteTemp(first, "first") != 0) return 1;
              CFileReplacement second(Wide(target));
              if (WriteTemp(second, "second") != 0) return 2;
              if (first.Commit() != 0 || ReadFileText(target) != "first") return 3;
              return second.Commit() == 0 && ReadFileText(target) == "second" ? 0 : 4;
            }),
            0);
}

// A save whose new temporary file another save of the name takes for a dead leftover and removes,
// in the moment before the first save locks it, makes another and saves: its file is not lost
// with the name it no longer has.
TEST_F(NamedTempFiles, ASaveWhoseNewTemporaryFileIsSweptAwayMakesAnother) {
  const std::string folder = Folder("d");
  const std::string target = folder + "/swept.jvd";
  Put(target, "old");
  CHeldOpens opens(folder);
  if (!opens.IsHolding()) GTEST_SKIP() << "this machine lets no process hold the openings of others";
  const pid_t first = StartWithNamedTempFiles([&] {
    opens.Close();
    return Save(target, "first");
  });
  CHeldOpens::SOpen created;
  ASSERT_TRUE(opens.HoldOpenOf(first, ".saving", created)) << "the first save made no temporary file";
  // While the first save's temporary file is being opened, not yet locked, a second save runs.
  const pid_t second = StartWithNamedTempFiles([&] {
    opens.Close();
    return Save(target, "second");
  });
  EXPECT_TRUE(opens.AllowUntilEnded(second));
  EXPECT_EQ(WaitForChild(second), 0);
  opens.Allow(created);
  EXPECT_TRUE(opens.AllowUntilEnded(first));
  opens.Close();
  EXPECT_EQ(WaitForChild(first), 0) << "the first save lost its temporary file";
  EXPECT_EQ(ReadFileText(target), "first");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"swept.jvd"});
}

// A save whose named temporary file can have no lock goes on without it; one whose lock fails
// for another reason fails with that error, and its temporary file goes.
TEST_F(NamedTempFiles, ASaveGoesOnWhereNoLockIsToBeHadButNotPastAFailedLock) {
  struct SCase {
    int refusedWith;
    int saved;  // what the save gives
  };
  const SCase cases[] = {{ENOLCK, ERROR_SUCCESS}, {ENOMEM, ERROR_NOT_ENOUGH_MEMORY}};
  for (const SCase& c : cases) {
    const std::string folder = Folder("locks" + std::to_string(c.refusedWith));
    const std::string target = folder + "/p.jvd";
    Put(target, "old");
    const int saved = RunWithNamedTempFiles(
        [&] { return RefuseCalls({.locks = c.refusedWith}) ? Save(target, "new") : kCallsNotRefused; });
    if (saved == kCallsNotRefused) GTEST_SKIP() << "this machine does not let a process refuse its own locks";
    EXPECT_EQ(saved, c.saved) << "locks refused with errno " << c.refusedWith;
    EXPECT_EQ(ReadFileText(target), c.saved == ERROR_SUCCESS ? "new" : "old");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"p.jvd"});
  }
}

// Only a regular file of this user, unlocked, with no other name, named exactly as a temporary
// file of this name is, is taken for a dead leftover; nothing else in the folder is touched.
TEST_F(NamedTempFiles, NothingButADeadLeftoverOfTheNameIsRemoved) {
  const std::string folder = Folder("d");
  auto at = [&](const std::string& name) { return folder + "/" + name; };
  Put(at("p.jvd"), "old");
  Put(at("p.jvd.saving"), "the user's own");
  Put(at("p.jvd.abcdefghi.saving"), "one letter short");
  Put(at("p.jvd.abcdefgh-j.saving"), "a character no temporary name has");
  Put(at("q.jvd.abcdefghij.saving"), "another name's");
  Put(at("elsewhere"), "pointed to");
  fs::create_symlink("elsewhere", at("p.jvd.ABCDEFGHIJ.saving"));
  fs::create_directory(at("p.jvd.0123456789.saving"));
  Put(at("keep.bin"), "two names");
  fs::create_hard_link(at("keep.bin"), at("p.jvd.zzzzzzzzzz.saving"));
  Put(at("p.jvd.nnnnnnnnnn.saving"), "another user's");
  ASSERT_EQ(::chown(at("p.jvd.nnnnnnnnnn.saving").c_str(), kThirdUser, kThirdUser), 0);
  Put(at("p.jvd.lockedlock.saving"), "locked");
  const int locked = ::open(at("p.jvd.lockedlock.saving").c_str(), O_RDWR | O_CLOEXEC);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(locked, F_OFD_SETLK, &lock), 0);
  Put(at("p.jvd.deaddeadde.saving"), "dead");
  std::vector<std::string> kept = Names(folder);
  std::erase(kept, "p.jvd.deaddeadde.saving");

  EXPECT_EQ(RunWithNamedTempFiles([&] { return Save(at("p.jvd"), "new"); }), 0);
  EXPECT_EQ(Names(folder), kept);
  EXPECT_EQ(ReadFileText(at("p.jvd")), "new");
  EXPECT_EQ(ReadFileText(at("elsewhere")), "pointed to");
  EXPECT_EQ(ReadFileText(at("keep.bin")), "two names");
  ::close(locked);
}

}  // namespace
