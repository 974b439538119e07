// Where the settings store looks for its folder: under XDG_CONFIG_HOME, else under the home
// folder's .config, each only where it is an absolute path. A relative one would put the settings
// wherever the program was started; the account's home folder stands in for HOME.

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

#include "platform/registry/RegistryStore.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/TestEnvironment.h"

namespace {

std::string AccountsHome() {
  const passwd* account = ::getpwuid(::geteuid());
  return account && account->pw_dir ? account->pw_dir : "";
}

TEST(RegistryStoreFolderPath, OnlyAbsolutePathsNameTheSettingsFolder) {
  const std::string config = TestPath("config");
  const std::string home = TestPath("home");
  struct SCase {
    const char* what;
    const char* xdgConfigHome;  // null: not set
    const char* home;           // null: not set
    std::string folder;
  };
  const SCase cases[] = {
      {"an absolute XDG_CONFIG_HOME", config.c_str(), home.c_str(), config},
      {"a relative XDG_CONFIG_HOME", "config", home.c_str(), home + "/.config"},
      {"an empty XDG_CONFIG_HOME", "", home.c_str(), home + "/.config"},
      {"no XDG_CONFIG_HOME", nullptr, home.c_str(), home + "/.config"},
      {"a relative XDG_CONFIG_HOME and no HOME", "config", nullptr, AccountsHome() + "/.config"},
      {"no XDG_CONFIG_HOME and a relative HOME", nullptr, "home", AccountsHome() + "/.config"},
  };
  for (const SCase& c : cases) {
    const CEnvironmentOverride xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
    const CEnvironmentOverride homeVariable("HOME", c.home);
    EXPECT_EQ(RegStoreFilePath(), c.folder + "/ZD-Zedo/registry.txt") << c.what;
  }
}

}  // namespace
