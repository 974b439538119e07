#include "platform/base/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The user's home folder: HOME where it is an absolute path, else the account's own; empty where
// neither is known.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  passwd account{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(::geteuid(), &account, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

}  // namespace

std::string UserBaseFolder(const char* variable, const char* belowHome) {
  const char* named = std::getenv(variable);
  if (named && named[0] == '/') return named;
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/" + belowHome;
}
