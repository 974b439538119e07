// File replacements in folders that another user of the machine may write. The tests run as
// root and take `nobody` as the other user; without root or without that user they are skipped.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/base/ErrorCodes.h"
#include "platform/base/FileReplacement.h"
#include "tests/platform/base/ReplacementWrite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Runs `work` in a child process as the user; the child's exit code, or -1 when it did not end
// by itself.
int RunAs(const passwd& user, const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(user.pw_gid) != 0 || ::setuid(user.pw_uid) != 0)
      ::_exit(120);
    ::_exit(work());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Plants links to `victim` under every fixed name a save of `project` could ever have used for
// its temporary file, over and over, as the user, until stopped.
class CLinkPlanter {
 public:
  CLinkPlanter(const passwd& user, const std::string& folder, const std::string& project,
               const std::string& victim) {
    m_pid = ::fork();
    if (m_pid != 0) return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(user.pw_gid) != 0 || ::setuid(user.pw_uid) != 0)
      ::_exit(120);
    // Never runs longer than a stuck test would.
    ::alarm(60);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const std::string names[] = {project + ".saving", project + ".tmp", "." + project + ".saving",
                                 project + "~"};
    for (;;) {
      for (const std::string& name : names) {
        ::unlinkat(dir, name.c_str(), 0);
        ::symlinkat(victim.c_str(), dir, name.c_str());
      }
    }
  }
  ~CLinkPlanter() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
  }
  CLinkPlanter(const CLinkPlanter&) = delete;
  CLinkPlanter& operator=(const CLinkPlanter&) = delete;

 private:
  pid_t m_pid = -1;
};

class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "these tests act as a second user, which only root can do";
    const passwd* user = ::getpwnam("nobody");
    if (!user) GTEST_SKIP() << "the machine has no user nobody to act as a second user";
    root = *::getpwuid(0);
    nobody = *user;
    // The other user passes through the test's folders to the shared ones.
    const fs::path own = TestTempDir();
    ASSERT_EQ(::chmod(own.c_str(), 0711), 0);
    ASSERT_EQ(::chmod(own.parent_path().c_str(), 0711), 0);
  }

  // A folder of the user's own that nobody else may enter, with a file only the user may read.
  std::string PrivateFile(const passwd& user, const std::string& folder) {
    fs::create_directory(TestPath(folder));
    const std::string file = TestPath(folder + "/secret");
    Put(file, "secret of " + std::string(user.pw_name));
    EXPECT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(::chown(file.c_str(), user.pw_uid, user.pw_gid), 0);
    EXPECT_EQ(::chmod(TestPath(folder).c_str(), 0700), 0);
    EXPECT_EQ(::chown(TestPath(folder).c_str(), user.pw_uid, user.pw_gid), 0);
    return file;
  }

  std::string Folder(const std::string& name, mode_t mode, uid_t owner = 0) {
    const std::string folder = TestPath(name);
    fs::create_directory(folder);
    EXPECT_EQ(::chown(folder.c_str(), owner, 0), 0);
    EXPECT_EQ(::chmod(folder.c_str(), mode), 0);
    return folder;
  }

  passwd root{};
  passwd nobody{};
};

// In a sticky folder everybody may write (owned by a third user here), a link that neither the
// saver nor the folder's owner made is not followed, by root nor by an ordinary user: the save
// fails with the file error and the file the link points to keeps its bytes. The saver's own
// links are followed.
TEST_F(SharedFolder, ALinkOfAnotherUserInAStickyFolderIsNotFollowed) {
  const std::string shared = Folder("shared", 01777, 4242);
  const std::string rootsSecret = PrivateFile(root, "root-only");
  const std::string nobodysSecret = PrivateFile(nobody, "nobody-only");
  ASSERT_EQ(::symlink(rootsSecret.c_str(), (shared + "/planted.jvd").c_str()), 0);
  ASSERT_EQ(::lchown((shared + "/planted.jvd").c_str(), nobody.pw_uid, nobody.pw_gid), 0);
  ASSERT_EQ(::symlink(nobodysSecret.c_str(), (shared + "/report.jvd").c_str()), 0);

  auto save = [](const std::string& path) {
    CFileReplacement replacement(Wide(path));
    const int opened = WriteTemp(replacement, "saved");
    const int committed = replacement.Commit();
    return opened == ERROR_ACCESS_DENIED && committed == ERROR_ACCESS_DENIED ? 0 : 1;
  };
  EXPECT_EQ(save(shared + "/planted.jvd"), 0) << "root followed the link of nobody";
  EXPECT_EQ(RunAs(nobody, [&] { return save(shared + "/report.jvd"); }), 0)
      << "nobody followed the link of root";
  EXPECT_EQ(ReadFileText(rootsSecret), "secret of root");
  EXPECT_EQ(ReadFileText(nobodysSecret), "secret of nobody");
  EXPECT_TRUE(fs::is_symlink(shared + "/planted.jvd"));
  EXPECT_TRUE(fs::is_symlink(shared + "/report.jvd"));

  ASSERT_EQ(::symlink(rootsSecret.c_str(), (shared + "/mine.jvd").c_str()), 0);
  CFileReplacement replacement(Wide(shared + "/mine.jvd"));
  ASSERT_EQ(WriteTemp(replacement, "saved"), ERROR_SUCCESS);
  EXPECT_EQ(replacement.Commit(), ERROR_SUCCESS);
  EXPECT_EQ(ReadFileText(rootsSecret), "saved");
}

// Root saving a file of another user leaves it that user's, with its group and mode.
TEST_F(SharedFolder, RootKeepsTheOwnerAndGroupOfAnotherUsersFile) {
  const std::string project = TestPath("theirs.jvd");
  Put(project, "old");
  ASSERT_EQ(::chown(project.c_str(), nobody.pw_uid, nobody.pw_gid), 0);
  ASSERT_EQ(::chmod(project.c_str(), 0640), 0);
  CFileReplacement replacement(Wide(project));
  ASSERT_EQ(WriteTemp(replacement, "new"), ERROR_SUCCESS);
  ASSERT_EQ(replacement.Commit(), ERROR_SUCCESS);
  struct stat after {};
  ASSERT_EQ(::stat(project.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, nobody.pw_uid);
  EXPECT_EQ(after.st_gid, nobody.pw_gid);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFileText(project), "new");
}

// While another user keeps planting links to a file of the saver's under the names a save could
// use for its temporary file, fifty saves by root and by an ordinary user, in a sticky folder
// and in a plain one that everybody may write, each land in the project or fail with the file
// error, and the saver's other file keeps its bytes.
struct SPlantingCase {
  const char* name;
  mode_t folderMode;
  bool saverIsRoot;
};

class PlantedLinks : public SharedFolder, public ::testing::WithParamInterface<SPlantingCase> {};

TEST_P(PlantedLinks, OverwriteNoOtherFile) {
  const SPlantingCase& c = GetParam();
  const passwd& saver = c.saverIsRoot ? root : nobody;
  const passwd& planter = c.saverIsRoot ? nobody : root;
  const std::string folder = Folder("shared", c.folderMode);
  const std::string victim = PrivateFile(saver, "private");
  const std::string project = folder + "/p.jvd";
  Put(project, "old");
  ASSERT_EQ(::chown(project.c_str(), saver.pw_uid, saver.pw_gid), 0);
  int outcome = 0;
  {
    CLinkPlanter planting(planter, folder, "p.jvd", victim);
    outcome = RunAs(saver, [&] {
      for (int i = 0; i < 50; ++i) {
        const std::string bytes = "save " + std::to_string(i);
        CFileReplacement replacement(Wide(project));
        int error = WriteTemp(replacement, bytes);
        if (!error) error = replacement.Commit();
        if (!error && ReadFileText(project) != bytes) return 1;
        if (error && error != ERROR_ACCESS_DENIED) return 2;
      }
      return 0;
    });
  }
  EXPECT_EQ(outcome, 0) << "a save reported success without the project holding it, or another error";
  EXPECT_EQ(ReadFileText(victim), "secret of " + std::string(saver.pw_name));
  EXPECT_FALSE(fs::is_symlink(project));
  EXPECT_EQ(ReadFileText(project), "save 49");
}

INSTANTIATE_TEST_SUITE_P(Folders, PlantedLinks,
                         ::testing::Values(SPlantingCase{"StickyByRoot", 01777, true},
                                           SPlantingCase{"StickyByUser", 01777, false},
                                           SPlantingCase{"OpenByRoot", 0777, true},
                                           SPlantingCase{"OpenByUser", 0777, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
