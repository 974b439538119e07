#pragma once
// Tests that act as a second user of the machine, who shares folders with the saver. They run
// as root and take `nobody` as the other user; without root or without that user they are
// skipped. A test acts as a user in a child process (RunAs) or, where the process must stay one
// because it runs the toolkit, through its effective ids for a while (CActingAs).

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
#include <vector>

#include "tests/support/TestEnvironment.h"

// A user that has no account on the machine, to own shared folders that neither the saver nor
// the other user owns.
constexpr uid_t kThirdUser = 4242;

// Runs `work` in a child process as the user; the child's exit code, or -1 when it did not end
// by itself.
inline int RunAs(const passwd& user, const std::function<int()>& work) {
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

// Makes the process act as the user (its effective ids, which decide what it may do with files)
// until destroyed, and root again after.
class CActingAs {
 public:
  explicit CActingAs(const passwd& user) {
    m_groups.resize(std::size_t(::getgroups(0, nullptr)));
    m_groups.resize(std::size_t(::getgroups(int(m_groups.size()), m_groups.data())));
    EXPECT_EQ(::setgroups(0, nullptr), 0);
    EXPECT_EQ(::setegid(user.pw_gid), 0);
    EXPECT_EQ(::seteuid(user.pw_uid), 0);
  }
  ~CActingAs() {
    EXPECT_EQ(::seteuid(0), 0);
    EXPECT_EQ(::setegid(0), 0);
    EXPECT_EQ(::setgroups(m_groups.size(), m_groups.data()), 0);
  }
  CActingAs(const CActingAs&) = delete;
  CActingAs& operator=(const CActingAs&) = delete;

 private:
  std::vector<gid_t> m_groups;
};

// Plants links to `victim` under the names in the folder, over and over, as the user, until
// stopped.
class CLinkPlanter {
 public:
  CLinkPlanter(const passwd& user, const std::string& folder, const std::vector<std::string>& names,
               const std::string& victim) {
    m_pid = ::fork();
    if (m_pid != 0) return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(user.pw_gid) != 0 || ::setuid(user.pw_uid) != 0)
      ::_exit(120);
    // Never runs longer than a stuck test would.
    ::alarm(120);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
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

// Root as the saver or the other user, and nobody as the other.
class SecondUserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "these tests act as a second user, which only root can do";
    const passwd* user = ::getpwnam("nobody");
    if (!user) GTEST_SKIP() << "the machine has no user nobody to act as a second user";
    root = *::getpwuid(0);
    nobody = *user;
    // The other user passes through the test's folders to the shared ones.
    const std::filesystem::path own = TestTempDir();
    ASSERT_EQ(::chmod(own.c_str(), 0711), 0);
    ASSERT_EQ(::chmod(own.parent_path().c_str(), 0711), 0);
  }

  // A folder of the user's own that nobody else may enter, with a file only the user may read.
  std::string PrivateFile(const passwd& user, const std::string& folder) {
    std::filesystem::create_directory(TestPath(folder));
    const std::string file = TestPath(folder + "/secret");
    std::ofstream(file, std::ios::binary) << "secret of " << user.pw_name;
    EXPECT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(::chown(file.c_str(), user.pw_uid, user.pw_gid), 0);
    EXPECT_EQ(::chmod(TestPath(folder).c_str(), 0700), 0);
    EXPECT_EQ(::chown(TestPath(folder).c_str(), user.pw_uid, user.pw_gid), 0);
    return file;
  }

  std::string Folder(const std::string& name, mode_t mode, uid_t owner = 0) {
    const std::string folder = TestPath(name);
    std::filesystem::create_directory(folder);
    EXPECT_EQ(::chown(folder.c_str(), owner, 0), 0);
    EXPECT_EQ(::chmod(folder.c_str(), mode), 0);
    return folder;
  }

  passwd root{};
  passwd nobody{};
};
