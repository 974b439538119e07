// The settings store where another user of the machine made the settings folder. The tests run
// as root and take `nobody` as the other user; without root or without that user they are
// skipped.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry/RegistryStore.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

const CString kSettingsKeyPath = u"Software\\Jovant\\ZD-Zedo\\Settings";

// A settings folder that the planter made, with settings of the planter's choosing, and links to
// a file of the user's under the names of the store's temporary files of the next processes.
struct SPlantedFolderCase {
  const char* name;
  mode_t folderMode;
  bool userIsRoot;
};

class SettingsFolderOfAnotherUser : public ::testing::TestWithParam<SPlantedFolderCase> {
 protected:
  void SetUp() override {
    if (const std::string why = FindTwoUsers(users); !why.empty()) GTEST_SKIP() << why;
  }

  STwoUsers users;
};

TEST_P(SettingsFolderOfAnotherUser, IsNeitherReadNorWritten) {
  const SPlantedFolderCase& c = GetParam();
  const passwd& user = c.userIsRoot ? users.root : users.nobody;
  const passwd& planter = c.userIsRoot ? users.nobody : users.root;
  const std::string victim = PrivateFile(user, "private");
  const std::string config = SharedFolder("config", 01777);
  const std::string folder = config + "/ZD-Zedo";
  const std::string store = folder + "/registry.txt";
  ASSERT_EQ(RunAs(planter,
                  [&] {
                    if (::mkdir(folder.c_str(), c.folderMode) != 0 || ::chmod(folder.c_str(), c.folderMode) != 0)
                      return 1;
                    std::ofstream(store) << "[Software\\Jovant\\ZD-Zedo\\Settings]\n\"A\"=dword:00000007\n";
                    for (int pid = ::getpid(); pid < ::getpid() + 400; ++pid)
                      ::symlink(victim.c_str(), (store + ".tmp." + std::to_string(pid)).c_str());
                    return 0;
                  }),
            0);
  const CEnvironmentOverride home("XDG_CONFIG_HOME", config);
  const int outcome = RunAs(user, [] {
    DWORD number = 0;
    if (RegGetDword(kSettingsKeyPath, u"A", number)) return 1;
    if (RegSetDword(kSettingsKeyPath, u"A", 2) || RegSetString(kSettingsKeyPath, u"B", u"b")) return 2;
    return 0;
  });
  EXPECT_EQ(outcome, 0) << (outcome == 1 ? "the planted settings were read" : "the settings were written");
  EXPECT_EQ(ReadFileText(victim), "secret of " + std::string(user.pw_name));
  struct stat info {};
  ASSERT_EQ(::lstat(store.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, planter.pw_uid) << "the planter's file was replaced";
}

INSTANTIATE_TEST_SUITE_P(Folders, SettingsFolderOfAnotherUser,
                         ::testing::Values(SPlantedFolderCase{"PlantersOwnByRoot", 0755, true},
                                           SPlantedFolderCase{"PlantersOwnByUser", 0755, false},
                                           SPlantedFolderCase{"OpenToAllByRoot", 0777, true},
                                           SPlantedFolderCase{"OpenToAllByUser", 0777, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
