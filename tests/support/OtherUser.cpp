/*
 * Lets tests running as root act as the user nobody. FindTwoUsers checks for root and that user,
 * and opens the test folder and its parent for traversal. RunAs and CLinkPlanter fork children
 * that switch to a given user, and a child that cannot switch exits with 120. SharedFolder and
 * PrivateFile prepare folders with the owners and modes given.
 */
#include "tests/support/OtherUser.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Supplementary groups and the gid are dropped before setuid, because a process that is no longer
// root may not change them.
bool BecomeUser(const passwd& user) {
  return ::setgroups(0, nullptr) == 0 && ::setgid(user.pw_gid) == 0 && ::setuid(user.pw_uid) == 0;
}

}  // namespace

std::string FindTwoUsers(STwoUsers& users) {
  if (::geteuid() != 0) return "these tests act as a second user, which only root can do";
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody) return "the machine has no user nobody to act as a second user";
  users.root = *::getpwuid(0);
  users.nobody = *nobody;
  // The other user passes through the test's folders to the shared ones.
  const std::filesystem::path own = TestTempDir();
  ::chmod(own.c_str(), 0711);
  ::chmod(own.parent_path().c_str(), 0711);
  return {};
}

int RunAs(const passwd& user, const std::function<int()>& work) {
  return WaitForChild(StartChild([&] { return BecomeUser(user) ? work() : 120; }));
}

std::string SharedFolder(const std::string& name, mode_t mode, uid_t owner) {
  const std::string folder = TestPath(name);
  std::filesystem::create_directory(folder);
  ::chown(folder.c_str(), owner, 0);
  ::chmod(folder.c_str(), mode);
  return folder;
}

std::string PrivateFile(const passwd& user, const std::string& folder) {
  const std::string path = TestPath(folder);
  std::filesystem::create_directory(path);
  const std::string file = path + "/secret";
  std::ofstream(file, std::ios::binary) << "secret of " << user.pw_name;
  ::chmod(file.c_str(), 0600);
  ::chown(file.c_str(), user.pw_uid, user.pw_gid);
  ::chmod(path.c_str(), 0700);
  ::chown(path.c_str(), user.pw_uid, user.pw_gid);
  return file;
}

CLinkPlanter::CLinkPlanter(const passwd& user, const std::string& folder, const std::vector<std::string>& names,
                           const std::string& victim) {
  // The parent returns at once. The child never leaves the constructor: it loops until the
  // destructor's SIGKILL or the alarm ends it.
  m_pid = ::fork();
  if (m_pid != 0) return;
  if (!BecomeUser(user)) ::_exit(120);
  // Never runs longer than a stuck test would.
  ::alarm(120);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  for (;;) {
    // Each pass removes each name and links it again, so at any moment a name is either absent or
    // a link to the victim.
    for (const std::string& name : names) {
      ::unlinkat(dir, name.c_str(), 0);
      ::symlinkat(victim.c_str(), dir, name.c_str());
    }
  }
}

CLinkPlanter::~CLinkPlanter() {
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGKILL);
  ::waitpid(m_pid, nullptr, 0);
}
