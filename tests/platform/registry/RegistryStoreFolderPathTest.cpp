// Where the settings store looks for its folder: under XDG_CONFIG_HOME, else under the home
// folder's .config, each only where it is an absolute path. A relative one would put the settings
// wherever the program was started; the account's home folder stands in for HOME. Without any
// home folder the store is refused, and nothing is made in the working folder.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/registry/RegistryStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/OtherUser.h"
#include "tests/support/SecondUser.h"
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

// What the child that uses the store without a home folder found wrong, one bit each.
enum : int {
  kSetSaved = 1,        // a set reported its value saved
  kGetFound = 2,        // a get found a value
  kNotToldOnce = 4,     // the user was not told, once, that the folder cannot be used
  kNoAccount = 8,       // the child's user has an entry in the password database after all
  kNotBecomeUser = 16,  // the child could not change its user
};

// A set, a get and another set as an account without an entry in the password database (a uid
// that the machine does not know, as a user of a directory service that cannot be reached), with
// no HOME and XDG_CONFIG_HOME as given: what went wrong (the bits above).
int UseStoreWithoutHome(const std::string& working, const char* xdgConfigHome) {
  if (::setgroups(0, nullptr) != 0 || ::setgid(kThirdUser) != 0 || ::setuid(kThirdUser) != 0)
    return kNotBecomeUser;
  if (::getpwuid(kThirdUser) != nullptr) return kNoAccount;
  if (::chdir(working.c_str()) != 0) return kNotBecomeUser;
  ::unsetenv("HOME");
  if (xdgConfigHome)
    ::setenv("XDG_CONFIG_HOME", xdgConfigHome, 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  int told = 0;
  bool toldRight = true;
  SetRegStoreRefusalNotice([&](const CString& text) {
    ++told;
    toldRight =
        toldRight && text ==
                         u"The settings folder ZD-Zedo cannot be used (it is no absolute path, for no home "
                         u"folder is known for the account), so no settings are read from it or saved in it.";
  });
  int wrong = 0;
  if (RegSetDword(u"Software\\Test", u"A", 7)) wrong |= kSetSaved;
  DWORD value = 0;
  if (RegGetDword(u"Software\\Test", u"A", value)) wrong |= kGetFound;
  if (RegSetString(u"Software\\Test", u"B", u"text")) wrong |= kSetSaved;
  if (told != 1 || !toldRight) wrong |= kNotToldOnce;
  SetRegStoreRefusalNotice({});
  return wrong;
}

// The store as an account that no home folder is known for: whatever XDG_CONFIG_HOME names
// relative to the working folder, the store is refused, the user is told, and the working folder
// (which the account may write) is left as it was, without a settings folder made in it.
TEST(RegistryStoreFolderPath, WithoutAHomeFolderNothingIsMadeInTheWorkingFolder) {
  STwoUsers users;
  if (const std::string why = FindTwoUsers(users); !why.empty()) GTEST_SKIP() << why;
  struct SCase {
    const char* what;
    const char* xdgConfigHome;  // null: not set
  };
  const SCase cases[] = {
      {"no XDG_CONFIG_HOME", nullptr},
      {"a relative XDG_CONFIG_HOME", "config"},
      {"an empty XDG_CONFIG_HOME", ""},
  };
  int number = 0;
  for (const SCase& c : cases) {
    const std::string working = SharedFolder("working-" + std::to_string(number++), 0700, kThirdUser);
    const int wrong = WaitForChild(StartChild([&] { return UseStoreWithoutHome(working, c.xdgConfigHome); }));
    ASSERT_GE(wrong, 0) << c.what << ": the child did not end by itself";
    ASSERT_EQ(wrong & (kNoAccount | kNotBecomeUser), 0) << c.what << ": the case could not be set up";
    EXPECT_EQ(wrong & kSetSaved, 0) << c.what << ": a set reported its value saved";
    EXPECT_EQ(wrong & kGetFound, 0) << c.what << ": a get found a value";
    EXPECT_EQ(wrong & kNotToldOnce, 0) << c.what << ": the user was not told once why no setting is saved";
    for (const auto& entry : std::filesystem::directory_iterator(working))
      ADD_FAILURE() << c.what << ": " << entry.path().filename() << " was made in the working folder";
  }
}

}  // namespace
