// The settings store where another user of the machine made the settings folder. The tests run
// as root and take `nobody` as the other user; without root or without that user they are
// skipped.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/SystemPath.h"
#include "platform/registry/RegistryStore.h"
#include "tests/platform/registry/AclBytes.h"
#include "tests/platform/registry/ToldRefusals.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/OtherUser.h"
#include "tests/support/SecondUser.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

std::string ModeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", unsigned(mode));
  return text;
}

const CString kSettingsKeyPath = u"Software\\Jovant\\ZD-Zedo\\Settings";

// Four writers of the user's at once, 25 values each, each in a process of its own, as copies of
// the program and zdtool run side by side: 0 where every value was reported saved and all are
// there at the end, 1 where a writer reported a value not saved or did not end, 2 where values
// reported saved were lost.
int FourWritersAtOnce() {
  constexpr int kWriters = 4;
  constexpr int kValues = 25;
  std::vector<pid_t> writers;
  for (int writer = 0; writer < kWriters; ++writer)
    writers.push_back(StartChild([writer] {
      ::alarm(60);
      int failed = 0;
      for (int value = 0; value < kValues; ++value) {
        CString name;
        name.Format(u"W%dV%d", writer, value);
        if (!RegSetDword(u"Together", name, DWORD(value))) ++failed;
      }
      return failed;
    }));
  bool allSaved = true;
  for (const pid_t writer : writers) allSaved = WaitForChild(writer) == 0 && allSaved;
  if (!allSaved) return 1;
  return RegEnumValueNames(u"Together").size() == std::size_t(kWriters * kValues) ? 0 : 2;
}

const char* FourWritersOutcome(int outcome) {
  return outcome == 1 ? "a value was not saved, or a writer did not end" : "values reported saved were lost";
}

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
  ASSERT_EQ(
      RunAs(planter,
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

// A settings folder that its user made group-writable, as a folder made under umask 002 is, in a
// folder of the test's that the user may pass through.
class GroupWritableSettingsFolder : public SecondUserTest {
 protected:
  // The folder, of root's with the group given; XDG_CONFIG_HOME names its parent from then on.
  std::string MakeFolder(gid_t group) {
    const std::string config = Folder("config", 0711);
    const std::string folder = config + "/ZD-Zedo";
    const mode_t before = ::umask(002);
    EXPECT_EQ(::mkdir(folder.c_str(), 0777), 0);
    ::umask(before);
    EXPECT_EQ(::chown(folder.c_str(), 0, group), 0);
    struct stat info {};
    EXPECT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0775u);
    home = std::make_unique<CEnvironmentOverride>("XDG_CONFIG_HOME", config);
    return folder;
  }

  std::unique_ptr<CEnvironmentOverride> home;
};

// True when the machine lists root as the only member of its group 0, as it does by default.
bool RootsGroupIsRootsAlone() {
  const group* entry = ::getgrgid(0);
  for (char** member = entry ? entry->gr_mem : nullptr; member && *member; ++member)
    if (std::string(*member) != "root") return false;
  ::setpwent();
  bool alone = true;
  while (const passwd* user = ::getpwent())
    if (user->pw_gid == 0 && user->pw_uid != 0) alone = false;
  ::endpwent();
  return alone;
}

// A group of the user's alone gives nobody else a way in: a value set in one run is read in the
// next.
TEST_F(GroupWritableSettingsFolder, OfTheUsersOwnGroupKeepsTheSettings) {
  if (!RootsGroupIsRootsAlone()) GTEST_SKIP() << "this machine's group 0 has members besides root";
  MakeFolder(0);
  CToldRefusals told;
  EXPECT_EQ(RunAs(root,
                  [] {
                    ::umask(002);
                    return RegSetDword(kSettingsKeyPath, u"A", 5) ? 0 : 1;
                  }),
            0)
      << "the value was not written";
  EXPECT_EQ(RunAs(root,
                  [] {
                    DWORD number = 0;
                    return RegGetDword(kSettingsKeyPath, u"A", number) && number == 5 ? 0 : 1;
                  }),
            0)
      << "the value was not read";
  DWORD number = 0;
  EXPECT_TRUE(RegGetDword(kSettingsKeyPath, u"A", number));
  EXPECT_TRUE(told.texts.empty());
}

// The primary group of the user nobody has a member besides root: nobody could put names in
// root's folder. Nothing there is read or written, and root is told once, naming the folder and
// the group.
TEST_F(GroupWritableSettingsFolder, OfAGroupWithOtherMembersHoldsNoSettings) {
  const std::string folder = MakeFolder(nobody.pw_gid);
  const std::string store = folder + "/registry.txt";
  std::ofstream(store) << "[Software\\Jovant\\ZD-Zedo\\Settings]\n\"A\"=dword:00000007\n";
  const std::string stored = ReadFileText(store);
  const group* entry = ::getgrgid(nobody.pw_gid);
  const std::string groupName = entry ? entry->gr_name : std::to_string(nobody.pw_gid);
  CToldRefusals told;
  DWORD number = 0;
  EXPECT_FALSE(RegGetDword(kSettingsKeyPath, u"A", number)) << "the settings of the group were read";
  EXPECT_FALSE(RegSetDword(kSettingsKeyPath, u"A", 2));
  EXPECT_FALSE(RegSetString(kSettingsKeyPath, u"B", u"b"));
  EXPECT_EQ(ReadFileText(store), stored);
  ASSERT_EQ(told.texts.size(), 1u);
  EXPECT_EQ(told.texts[0], u"The settings folder " + FromSystemPath(folder) +
                               u" can be written by other users (group " + FromSystemPath(groupName) +
                               u" has other members), so no settings are read from it or saved in it.");
}

// The user nobody, whose home holds a settings folder that root made private (0700), as a
// program run by root with nobody's HOME would: nobody cannot open it. Nothing there is read or
// written, and nobody is told once why, naming the folder and its owner.
class PrivateSettingsFolderOfRoot : public SecondUserTest {};

TEST_F(PrivateSettingsFolderOfRoot, IsNamedToTheUserWhoCannotOpenIt) {
  const std::string userHome = Folder("home", 0700, nobody.pw_uid);
  const std::string config = userHome + "/.config";
  const std::string folder = config + "/ZD-Zedo";
  ASSERT_EQ(::mkdir(config.c_str(), 0700), 0);
  ASSERT_EQ(::chown(config.c_str(), nobody.pw_uid, nobody.pw_gid), 0);
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const CEnvironmentOverride homeFolder("HOME", userHome);
  const CEnvironmentOverride noConfigHome("XDG_CONFIG_HOME", nullptr);
  const CString text =
      u"The settings folder " + FromSystemPath(folder) +
      u" cannot be used (it belongs to root), so no settings are read from it or saved in it.";
  const int outcome = RunAs(nobody, [&] {
    CToldRefusals told;
    DWORD number = 0;
    if (RegGetDword(kSettingsKeyPath, u"A", number) || RegSetDword(kSettingsKeyPath, u"A", 2)) return 1;
    if (told.texts != std::vector<CString>{text}) return 2;
    return RegStoreRefusalText() == text ? 0 : 3;
  });
  EXPECT_EQ(outcome, 0) << (outcome == 1 ? "a value was read or written" : "the folder was not named once");
}

// A settings folder of nobody's own that nobody may not write, as "chmod -R go-rwx,u-w" or a
// restore from a backup leaves it: nobody's changes fail and nobody is told once, naming the
// folder, the file that failed first (the lock file, where the folder cannot even be passed
// through) and the system's reason, however many values fail so. Made writable again, the
// folder takes the values, and nothing is told any more. (Root may write in such a folder.)
class UnwritableSettingsFolderOfTheUser : public SecondUserTest {};

TEST_F(UnwritableSettingsFolderOfTheUser, IsNamedOnceWithTheReason) {
  struct SCase {
    mode_t folderMode;
    mode_t fileMode;
    const char* told;  // what the user is told, FOLDER standing for the folder's path
  };
  const char* const notWritable =
      "The settings cannot be saved in the folder FOLDER (registry.txt cannot be replaced: Permission denied).";
  // A folder its user cannot pass through is refused as a whole, for reading as for saving.
  const char* const notSearchable =
      "The settings folder FOLDER cannot be used (nothing in it can be opened: Permission denied), so no "
      "settings are read from it or saved in it.";
  const SCase cases[] = {{0500, 0400, notWritable}, {0500, 0600, notWritable}, {0600, 0600, notSearchable}};
  for (const SCase& c : cases) {
    const std::string what = "folder " + ModeText(c.folderMode) + ", files " + ModeText(c.fileMode);
    const std::string config =
        Folder("config" + ModeText(c.folderMode) + ModeText(c.fileMode), 0700, nobody.pw_uid);
    const std::string folder = config + "/ZD-Zedo";
    const CEnvironmentOverride home("XDG_CONFIG_HOME", config);
    std::string told = c.told;
    told.replace(told.find("FOLDER"), 6, folder);
    const CString text = FromSystemPath(told);
    // The folder's files and then the folder take the modes.
    const auto setModes = [&](mode_t folderMode, mode_t fileMode) {
      ::chmod(folder.c_str(), 0700);
      for (const char* name : {"/registry.txt", "/registry.lock"}) ::chmod((folder + name).c_str(), fileMode);
      return ::chmod(folder.c_str(), folderMode) == 0;
    };
    const int outcome = RunAs(nobody, [&] {
      CToldRefusals told;
      if (!RegSetDword(kSettingsKeyPath, u"A", 1) || !setModes(c.folderMode, c.fileMode)) return 1;
      const bool saved[] = {RegSetDword(kSettingsKeyPath, u"A", 2),
                            RegSetString(kSettingsKeyPath, u"B", u"b"),
                            RegSetValues(kSettingsKeyPath, {SRegValue::Dword(u"C", 3)})};
      if (std::find(std::begin(saved), std::end(saved), true) != std::end(saved)) return 2;
      if (told.texts != std::vector<CString>{text} || !RegStoreRefusalWasTold()) return 3;
      if (!setModes(0700, 0600) || !RegSetDword(kSettingsKeyPath, u"A", 4)) return 4;
      DWORD number = 0;
      if (!RegGetDword(kSettingsKeyPath, u"A", number) || number != 4) return 4;
      return told.texts.size() == 1 && !RegStoreRefusalWasTold() ? 0 : 5;
    });
    EXPECT_EQ(outcome, 0) << what << ": "
                          << (outcome == 1   ? "the folder could not be prepared"
                              : outcome == 2 ? "a value was saved in a folder its user may not write"
                              : outcome == 3 ? "the folder was not named once with the reason"
                              : outcome == 4 ? "the folder made writable again did not take the value"
                                             : "something was told after the folder took the value");
  }
}

// A settings folder of root's, 0700 by its mode, whose access ACL lets nobody write: nobody could
// replace the settings file with one of its own. Nothing there is read or written, and root is
// told once, naming the folder and the user the ACL lets write. The same folder without the ACL,
// 0770 in root's own group, keeps the settings, and the file nobody planted is named as it gives way.
class SettingsFolderWithAnAccessList : public SecondUserTest {};

TEST_F(SettingsFolderWithAnAccessList, ThatLetsAnotherUserWriteHoldsNoSettings) {
  const std::string config = Folder("config", 0711);
  const std::string folder = config + "/ZD-Zedo";
  const std::string store = folder + "/registry.txt";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const CEnvironmentOverride home("XDG_CONFIG_HOME", config);
  ASSERT_TRUE(RegSetDword(kSettingsKeyPath, u"A", 1));
  const std::vector<BYTE> acl =
      OwnersAclWith({{ACL_USER, kRwx, nobody.pw_uid}, {ACL_GROUP_OBJ, 0}, {ACL_MASK, kRwx}});
  if (::setxattr(folder.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "the file system of " << folder << " keeps no ACLs";
  ASSERT_EQ(RunAs(nobody,
                  [&] {
                    const std::string planted = folder + "/planted";
                    std::ofstream(planted) << "[Software\\Jovant\\ZD-Zedo\\Settings]\n\"A\"=dword:00000007\n";
                    return ::rename(planted.c_str(), store.c_str());
                  }),
            0)
      << "the ACL did not let nobody write";
  CToldRefusals told;
  DWORD number = 0;
  EXPECT_FALSE(RegGetDword(kSettingsKeyPath, u"A", number)) << "the planted settings were read";
  EXPECT_FALSE(RegSetDword(kSettingsKeyPath, u"A", 2));
  ASSERT_EQ(told.texts.size(), 1u);
  EXPECT_EQ(told.texts[0], u"The settings folder " + FromSystemPath(folder) +
                               u" can be written by other users (its access list lets user " +
                               FromSystemPath(nobody.pw_name) +
                               u" write in it), so no settings are read from it or saved in it.");

  if (!RootsGroupIsRootsAlone()) GTEST_SKIP() << "this machine's group 0 has members besides root";
  ASSERT_EQ(::removexattr(folder.c_str(), "system.posix_acl_access"), 0);
  ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0770), 0);
  EXPECT_TRUE(RegSetDword(kSettingsKeyPath, u"A", 5));
  EXPECT_TRUE(RegGetDword(kSettingsKeyPath, u"A", number));
  EXPECT_EQ(number, 5u);
  // The folder now kept, the file nobody planted there is named too, as the set replaces it.
  ASSERT_EQ(told.texts.size(), 2u);
  EXPECT_EQ(told.texts[1], u"The settings file " + FromSystemPath(store) +
                               u" cannot be used (it belongs to " + FromSystemPath(nobody.pw_name) +
                               u"), so no settings are read from it; the next setting saved replaces it.");
}

// nobody's own lock file with fewer rights than the store gives it. Read-only (0400), as a restore
// of read-only copies leaves it, it cannot be opened for writing, but a lock needs none, and it
// stays. One nobody may not read (0000, or 0200) no open of the lock takes: the store's own takes
// its place, and nothing else stays in the folder. Either way writers at once lose nothing.
class LockFileOfTheUserWithFewerRights : public SecondUserTest {};

TEST_F(LockFileOfTheUserWithFewerRights, StillKeepsWritersApart) {
  struct SCase {
    mode_t mode;
    bool kept;
  };
  const SCase cases[] = {{0400, true}, {0000, false}, {0200, false}};
  for (const SCase& c : cases) {
    const std::string what = "a lock file " + ModeText(c.mode);
    const std::string config = Folder("config" + ModeText(c.mode), 0700, nobody.pw_uid);
    const std::string folder = config + "/ZD-Zedo";
    const std::string lock = folder + "/registry.lock";
    const CEnvironmentOverride home("XDG_CONFIG_HOME", config);
    const int outcome = RunAs(nobody, [&] {
      if (!RegSetDword(kSettingsKeyPath, u"A", 1) || ::chmod(lock.c_str(), c.mode) != 0) return 3;
      return FourWritersAtOnce();
    });
    EXPECT_EQ(outcome, 0) << what << ": "
                          << (outcome == 3 ? "the lock file's mode could not be set" : FourWritersOutcome(outcome));
    struct stat info {};
    ASSERT_EQ(::lstat(lock.c_str(), &info), 0) << what;
    if (c.kept) {
      EXPECT_EQ(info.st_mode & 07777, c.mode) << what << ": the lock file was replaced";
      continue;
    }
    EXPECT_TRUE(S_ISREG(info.st_mode)) << what;
    EXPECT_EQ(info.st_uid, nobody.pw_uid) << what;
    EXPECT_EQ(info.st_mode & 07777, 0600u) << what << ": the store's own lock file did not take its place";
    std::vector<std::string> names;
    for (const auto& found : std::filesystem::directory_iterator(folder)) names.push_back(found.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"registry.lock", "registry.txt"})) << what;
  }
}

// Root's settings folder, which root opened to every user (0777) for a while and closed again
// (0700) once told: what nobody put there meanwhile stays, and must not count as root's.
class FilesPlantedInAFolderOpenedForAWhile : public SecondUserTest {
 protected:
  void SetUp() override {
    SecondUserTest::SetUp();
    if (IsSkipped()) return;
    const std::string config = Folder("config", 0711);
    home = std::make_unique<CEnvironmentOverride>("XDG_CONFIG_HOME", config);
    folder = config + "/ZD-Zedo";
    store = folder + "/registry.txt";
    ASSERT_TRUE(RegSetString(kSettingsKeyPath, u"OpenCommand", u"xdg-open"));
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  }

  // Runs `plant` as nobody while the folder is open, then closes the folder.
  void PlantAsNobody(const std::function<int()>& plant) {
    ASSERT_EQ(RunAs(nobody, plant), 0) << "nobody could not plant";
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  }

  CString FileText(const std::string& reason) const {
    return u"The settings file " + FromSystemPath(store) + u" cannot be used (" + FromSystemPath(reason) +
           u"), so no settings are read from it; the next setting saved replaces it.";
  }

  // The settings file is a regular file of root's alone.
  void ExpectRootsOwnFile() const {
    struct stat info {};
    ASSERT_EQ(::lstat(store.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }

  std::unique_ptr<CEnvironmentOverride> home;
  std::string folder;
  std::string store;
};

const char kPlantedOpener[] =
    "[Software\\Jovant\\ZD-Zedo\\Settings]\n\"OpenCommand\"=sz:\"/tmp/planted-opener\"\n"
    "\"UpdateServer\"=sz:\"updates.planted.example\"\n";

// Nobody's settings file renamed over root's: none of it is read, root is told once which file
// and why, and root's next value is kept in a file of root's own.
TEST_F(FilesPlantedInAFolderOpenedForAWhile, AnotherUsersSettingsFileIsNotRead) {
  PlantAsNobody([&] {
    const std::string planted = folder + "/planted";
    std::ofstream(planted) << kPlantedOpener;
    return ::rename(planted.c_str(), store.c_str());
  });
  CToldRefusals told;
  CString text;
  EXPECT_FALSE(RegGetString(kSettingsKeyPath, u"OpenCommand", text)) << "read: " << text.ToUtf8();
  EXPECT_FALSE(RegGetString(kSettingsKeyPath, u"UpdateServer", text)) << "read: " << text.ToUtf8();
  EXPECT_TRUE(RegSetString(kSettingsKeyPath, u"OpenCommand", u"xdg-open"))
      << "the value could not be written";
  ExpectRootsOwnFile();
  EXPECT_TRUE(RegGetString(kSettingsKeyPath, u"OpenCommand", text));
  EXPECT_EQ(text, u"xdg-open");
  EXPECT_FALSE(RegGetString(kSettingsKeyPath, u"UpdateServer", text)) << "the planted value came back";
  EXPECT_EQ(told.texts, std::vector<CString>{FileText("it belongs to nobody")});
}

// Nobody's link to a file of nobody's own, which nobody goes on changing after the folder is
// closed: neither its value nor a later one is read, and root's next write replaces the link,
// not nobody's file.
TEST_F(FilesPlantedInAFolderOpenedForAWhile, ALinkToAnotherUsersFileIsNotFollowed) {
  const std::string theirs = Folder("theirs", 0755, nobody.pw_uid) + "/settings";
  const auto writeTheirs = [&](const char* opener) {
    return RunAs(nobody, [&] {
      const std::string next = theirs + ".next";
      std::ofstream(next) << "[Software\\Jovant\\ZD-Zedo\\Settings]\n\"OpenCommand\"=sz:\"" << opener
                          << "\"\n";
      return ::rename(next.c_str(), theirs.c_str());
    });
  };
  ASSERT_EQ(writeTheirs("/tmp/planted-opener"), 0);
  PlantAsNobody([&] { return ::unlink(store.c_str()) == 0 ? ::symlink(theirs.c_str(), store.c_str()) : 1; });
  CToldRefusals told;
  CString text;
  EXPECT_FALSE(RegGetString(kSettingsKeyPath, u"OpenCommand", text)) << "read: " << text.ToUtf8();
  ASSERT_EQ(writeTheirs("/tmp/edited-opener"), 0);
  EXPECT_FALSE(RegGetString(kSettingsKeyPath, u"OpenCommand", text))
      << "read after an edit: " << text.ToUtf8();
  EXPECT_EQ(told.texts, std::vector<CString>{FileText("it is a link to a file of nobody's")});
  EXPECT_TRUE(RegSetDword(kSettingsKeyPath, u"A", 1));
  ExpectRootsOwnFile();
  EXPECT_NE(ReadFileText(theirs).find("/tmp/edited-opener"), std::string::npos)
      << "nobody's file was written";
  ASSERT_EQ(writeTheirs("/tmp/later-opener"), 0);
  EXPECT_FALSE(RegGetString(kSettingsKeyPath, u"OpenCommand", text))
      << "read after the write: " << text.ToUtf8();
}

// Nobody's lock file, which a process of nobody's holds locked for as long as the test runs, and
// what nobody put under names of the form the save's temporary files take (a file, a link to a
// file of root's, a pipe): root's reads and writes neither stop nor wait, the lock becomes root's
// own, and the save neither writes through nor removes what nobody put there. The store's use
// runs in a child that an alarm ends where it waits.
TEST_F(FilesPlantedInAFolderOpenedForAWhile, AnotherUsersLockFileHeldForEverDoesNotHoldUpTheStore) {
  const std::string lock = folder + "/registry.lock";
  const std::string victim = PrivateFile(root, "private");
  const std::vector<std::string> temporaryNames = {store + ".AAAAAAAAAA.saving", store + ".BBBBBBBBBB.saving",
                                                   store + ".CCCCCCCCCC.saving"};
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = StartChild([&] {
    ::close(release[1]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody.pw_gid) != 0 || ::setuid(nobody.pw_uid) != 0)
      return 1;
    ::unlink(lock.c_str());
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return 2;
    std::ofstream(temporaryNames[0]) << kPlantedOpener;
    if (::symlink(victim.c_str(), temporaryNames[1].c_str()) != 0) return 3;
    if (::mkfifo(temporaryNames[2].c_str(), 0666) != 0) return 4;
    char byte = 0;
    if (::write(ready[1], &byte, 1) != 1) return 5;
    return ::read(release[0], &byte, 1) == 0 ? 0 : 6;
  });
  ::close(ready[1]);
  ::close(release[0]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "nobody did not plant the lock";
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  const int outcome = WaitForChild(StartChild([] {
    ::alarm(30);
    CString text;
    if (!RegGetString(kSettingsKeyPath, u"OpenCommand", text) || text != u"xdg-open") return 1;
    return RegSetDword(kSettingsKeyPath, u"A", 2) ? 0 : 2;
  }));
  EXPECT_EQ(outcome, 0) << (outcome < 0 ? "the store waited for nobody's lock" : "the store failed");
  struct stat info {};
  ASSERT_EQ(::lstat(lock.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_uid, 0u) << "the lock is still nobody's";
  EXPECT_EQ(ReadFileText(victim), "secret of root");
  for (const std::string& name : temporaryNames)
    EXPECT_EQ(::lstat(name.c_str(), &info), 0) << name << " went";
  ::close(release[1]);
  ::close(ready[0]);
  EXPECT_EQ(WaitForChild(holder), 0);
}

// A folder of nobody's under the lock file's name, holding a file of nobody's: it cannot be removed,
// so it is kept aside under a random name, and root's own lock file takes its place; root's
// writers at once lose nothing.
TEST_F(FilesPlantedInAFolderOpenedForAWhile, AnotherUsersFolderUnderTheLocksNameIsKeptAside) {
  const std::string lock = folder + "/registry.lock";
  PlantAsNobody([&] {
    ::unlink(lock.c_str());
    if (::mkdir(lock.c_str(), 0755) != 0) return 1;
    std::ofstream(lock + "/theirs") << "nobody's";
    return 0;
  });
  const int outcome = RunAs(root, FourWritersAtOnce);
  EXPECT_EQ(outcome, 0) << FourWritersOutcome(outcome);
  struct stat info {};
  ASSERT_EQ(::lstat(lock.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode)) << "the lock is not root's file";
  EXPECT_EQ(info.st_uid, 0u);
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("registry.lock.") && entry.is_directory())
      kept.push_back(ReadFileText(entry.path().string() + "/theirs"));
  EXPECT_EQ(kept, std::vector<std::string>{"nobody's"}) << "nobody's folder was not kept aside once";
}

// A folder of nobody's under the settings file's name, holding a file of nobody's: it is not read,
// and since it cannot be removed it is kept aside, so that root's next write and every one after
// it are saved in a file of root's own.
TEST_F(FilesPlantedInAFolderOpenedForAWhile, AnotherUsersFolderUnderTheSettingsFilesNameIsKeptAside) {
  PlantAsNobody([&] {
    if (::unlink(store.c_str()) != 0 || ::mkdir(store.c_str(), 0755) != 0) return 1;
    std::ofstream(store + "/theirs") << "nobody's";
    return 0;
  });
  CToldRefusals told;
  CString text;
  EXPECT_FALSE(RegGetString(kSettingsKeyPath, u"OpenCommand", text));
  EXPECT_TRUE(RegSetDword(kSettingsKeyPath, u"A", 1)) << "the first write after it failed";
  EXPECT_TRUE(RegSetDword(kSettingsKeyPath, u"A", 2)) << "a later write failed";
  ExpectRootsOwnFile();
  EXPECT_EQ(told.texts, std::vector<CString>{FileText("it is not a regular file")});
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("registry.txt.") && entry.is_directory())
      kept.push_back(ReadFileText(entry.path().string() + "/theirs"));
  EXPECT_EQ(kept, std::vector<std::string>{"nobody's"}) << "nobody's folder was not kept aside once";
}

}  // namespace
