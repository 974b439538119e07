#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "platform/registry/RegistryStore.h"
#include "tests/platform/registry/ToldRefusals.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/RefusedCalls.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"
#include "tests/views/FileSizeLimit.h"

namespace {

const CString kSettings = u"Software\\Jovant\\ZD-Zedo\\Settings";

// Writes 40 distinct values whose names start with the prefix.
bool WriteMany(const char16_t* prefix) {
  bool ok = true;
  for (int i = 0; i < 40; ++i) {
    CString name;
    name.Format(u"%s%d", prefix, i);
    ok = RegSetDword(u"Proc", name, DWORD(i)) && ok;
  }
  return ok;
}

TEST(RegistryStore, StringAndDwordValuesKeepTheirTypes) {
  ASSERT_TRUE(RegSetString(kSettings, u"ProjectsPath", u"/home/user/Projekte \"ö\"\n\\x"));
  ASSERT_TRUE(RegSetDword(kSettings, u"DTFormat", 0x0203));

  CString text;
  DWORD number = 7;
  ASSERT_TRUE(RegGetString(kSettings, u"ProjectsPath", text));
  EXPECT_EQ(text, u"/home/user/Projekte \"ö\"\n\\x");
  EXPECT_FALSE(RegGetDword(kSettings, u"ProjectsPath", number)) << "a string is not a DWORD";
  EXPECT_EQ(number, 7u);
  ASSERT_TRUE(RegGetDword(u"software\\JOVANT\\zd-zedo\\settings\\", u"dtformat", number));
  EXPECT_EQ(number, 0x0203u);
  EXPECT_FALSE(RegGetString(kSettings, u"DTFormat", text));

  // Replacing a value with the other type leaves one value of the new type.
  ASSERT_TRUE(RegSetDword(kSettings, u"projectspath", 5));
  EXPECT_FALSE(RegGetString(kSettings, u"ProjectsPath", text));
  EXPECT_EQ(RegEnumValueNames(kSettings), (std::vector<CString>{u"ProjectsPath", u"DTFormat"}));
}

TEST(RegistryStore, MissingKeysAndValues) {
  DWORD number = 42;
  CString text = u"keep";
  EXPECT_FALSE(RegKeyExists(kSettings));
  EXPECT_FALSE(RegGetDword(kSettings, u"X", number));
  EXPECT_FALSE(RegGetString(kSettings, u"X", text));
  EXPECT_EQ(number, 42u);
  EXPECT_EQ(text, u"keep");
  EXPECT_FALSE(RegDeleteValue(kSettings, u"X"));

  ASSERT_TRUE(RegCreateKey(kSettings + u"\\Config"));
  EXPECT_TRUE(RegKeyExists(kSettings)) << "a parent of a created key exists";
  EXPECT_TRUE(RegKeyExists(kSettings + u"\\Config"));
  EXPECT_FALSE(RegKeyExists(u"Software\\Jovant\\ZD"));

  ASSERT_TRUE(RegSetDword(kSettings, u"X", 1));
  EXPECT_TRUE(RegDeleteValue(kSettings, u"X"));
  EXPECT_FALSE(RegGetDword(kSettings, u"X", number));
}

// Values written together land as the single writes would, one after the other.
TEST(RegistryStore, SeveralValuesWrittenTogetherReplaceAndAddInOrder) {
  ASSERT_TRUE(RegSetString(kSettings, u"Target", u"7"));
  ASSERT_TRUE(RegSetValues(kSettings, {SRegValue::Dword(u"Curve", 1), SRegValue::Dword(u"target", 6),
                                       SRegValue::String(u"Path", u"/srv"), SRegValue::Dword(u"Curve", 0)}));
  EXPECT_EQ(RegEnumValueNames(kSettings), (std::vector<CString>{u"Target", u"Curve", u"Path"}));
  DWORD number = 9;
  CString text;
  EXPECT_TRUE(RegGetDword(kSettings, u"Target", number));
  EXPECT_EQ(number, 6u);
  EXPECT_TRUE(RegGetDword(kSettings, u"Curve", number));
  EXPECT_EQ(number, 0u);
  EXPECT_TRUE(RegGetString(kSettings, u"Path", text));
  EXPECT_EQ(text, u"/srv");
  EXPECT_TRUE(RegSetValues(kSettings + u"\\Empty", {}));
  EXPECT_TRUE(RegKeyExists(kSettings + u"\\Empty"));
}

TEST(RegistryStore, WritesThatCannotReachTheFileFail) {
  // A plain file where the settings folder should be makes every write fail.
  const std::string blocker = TestPath("not-a-folder");
  std::ofstream(blocker) << "x";
  CEnvironmentOverride config("XDG_CONFIG_HOME", blocker);
  EXPECT_FALSE(RegSetDword(kSettings, u"A", 1));
  EXPECT_FALSE(RegSetString(kSettings, u"B", u"b"));
  EXPECT_FALSE(RegCreateKey(kSettings));
  EXPECT_FALSE(RegSetValues(kSettings, {SRegValue::Dword(u"A", 1), SRegValue::String(u"B", u"b")}));
  DWORD number = 0;
  EXPECT_FALSE(RegGetDword(kSettings, u"A", number));
}

TEST(RegistryStore, CreatingAnExistingKeyLeavesTheFileAlone) {
  ASSERT_TRUE(RegSetDword(kSettings, u"A", 1));
  struct stat before {};
  ASSERT_EQ(stat(RegStoreFilePath().c_str(), &before), 0);
  EXPECT_TRUE(RegCreateKey(kSettings));
  struct stat after {};
  ASSERT_EQ(stat(RegStoreFilePath().c_str(), &after), 0);
  // Every write replaces the file, so an untouched file keeps its inode.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_TRUE(RegCreateKey(kSettings + u"\\New"));
  EXPECT_TRUE(RegKeyExists(kSettings + u"\\New"));
}

TEST(RegistryStore, FileLivesUnderXdgConfigHome) {
  CEnvironmentOverride config("XDG_CONFIG_HOME", TestPath("cfg"));
  ASSERT_TRUE(RegSetDword(kSettings, u"A", 0xFFFFFFFF));
  EXPECT_EQ(RegStoreFilePath(), TestPath("cfg") + "/ZD-Zedo/registry.txt");
  std::ifstream in(RegStoreFilePath());
  ASSERT_TRUE(in.good());
  DWORD number = 0;
  ASSERT_TRUE(RegGetDword(kSettings, u"A", number));
  EXPECT_EQ(number, 0xFFFFFFFFu);
}

// Another program's change shows in the next read, whether it replaced the file or rewrote it.
TEST(RegistryStore, ReadsSeeTheFileAsChangedByAnotherProgram) {
  struct SCase {
    const char* how;
    bool replace;
    const char* lines;
    DWORD expected;
  };
  const SCase cases[] = {
      {"replaced, same size", true, "\"A\"=dword:00000002\n", 2},
      {"rewritten in place, longer", false, "\"A\"=dword:00000003\n\"B\"=dword:00000004\n", 3},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(RegSetDword(kSettings, u"A", 1)) << c.how;
    DWORD number = 0;
    ASSERT_TRUE(RegGetDword(kSettings, u"A", number));
    ASSERT_EQ(number, 1u) << c.how;
    const std::string file = RegStoreFilePath();
    const std::string target = c.replace ? file + ".other" : file;
    {
      std::ofstream out(target, std::ios::binary | std::ios::trunc);
      out << "; ZD-Zedo per-user settings\n[Software\\Jovant\\ZD-Zedo\\Settings]\n" << c.lines;
    }
    if (c.replace) {
      ASSERT_EQ(std::rename(target.c_str(), file.c_str()), 0);
    }
    ASSERT_TRUE(RegGetDword(kSettings, u"A", number)) << c.how;
    EXPECT_EQ(number, c.expected) << c.how;
  }
}

// A write that fails part way, as on a full disk (a limit on the size of the process's files
// stands in for it), leaves the reads with the values before it.
TEST(RegistryStore, AFailedWriteLeavesTheStoredValues) {
  ASSERT_TRUE(RegSetDword(kSettings, u"A", 1));
  DWORD number = 0;
  ASSERT_TRUE(RegGetDword(kSettings, u"A", number));
  {
    CFileSizeLimit full(16);
    EXPECT_FALSE(RegSetDword(kSettings, u"A", 2));
    EXPECT_FALSE(RegSetValues(kSettings, {SRegValue::Dword(u"A", 3), SRegValue::Dword(u"B", 4)}));
  }
  ASSERT_TRUE(RegGetDword(kSettings, u"A", number));
  EXPECT_EQ(number, 1u);
  EXPECT_FALSE(RegGetDword(kSettings, u"B", number));
}

// Links under names that the store's temporary file once had (the process's number after
// "registry.txt.tmp."), left by a write that was killed or planted there, to a file of the
// user's: a write neither follows them nor moves one onto the store's name. The store stays a
// regular file of the user's alone.
TEST(RegistryStore, LinksUnderTemporaryNamesAreNeitherFollowedNorTakenForTheStore) {
  ASSERT_TRUE(RegSetDword(kSettings, u"A", 1));
  const std::string victim = TestPath("victim.txt");
  std::ofstream(victim) << "kept";
  const std::string file = RegStoreFilePath();
  for (int next = 0; next < 8; ++next) {
    const std::string name = file + ".tmp." + std::to_string(getpid() + next);
    ASSERT_EQ(::symlink(victim.c_str(), name.c_str()), 0);
  }
  EXPECT_TRUE(RegSetDword(kSettings, u"A", 2));
  EXPECT_EQ(ReadFileText(victim), "kept");
  struct stat info {};
  ASSERT_EQ(::lstat(file.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_uid, ::geteuid());
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  DWORD number = 0;
  ASSERT_TRUE(RegGetDword(kSettings, u"A", number));
  EXPECT_EQ(number, 2u);
}

// The first version of the store is the user's alone.
TEST(RegistryStore, TheFirstVersionIsReadableByTheUserAlone) {
  ASSERT_TRUE(RegSetDword(kSettings, u"A", 1));
  struct stat info {};
  ASSERT_EQ(::lstat(RegStoreFilePath().c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A settings folder that others may write is no place for the user's settings: whoever may put
// names there could point the store at files of the user's, or hand the program settings. Reads
// find no values there and writes fail, leaving the folder as it was. (Group write depends on
// the group's members: see RegistryStoreUsersTest.cpp.)
TEST(RegistryStore, AFolderOthersMayWriteHoldsNoSettings) {
  const std::string folder = TestPath("config") + "/ZD-Zedo";
  CEnvironmentOverride config("XDG_CONFIG_HOME", TestPath("config"));
  ASSERT_TRUE(RegSetDword(kSettings, u"A", 1));
  const std::string stored = ReadFileText(RegStoreFilePath());
  for (const mode_t mode : {mode_t(0777), mode_t(01777), mode_t(0757), mode_t(0702)}) {
    ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
    DWORD number = 0;
    EXPECT_FALSE(RegGetDword(kSettings, u"A", number)) << std::oct << mode;
    EXPECT_FALSE(RegKeyExists(kSettings)) << std::oct << mode;
    EXPECT_FALSE(RegSetDword(kSettings, u"A", 2)) << std::oct << mode;
    EXPECT_EQ(ReadFileText(RegStoreFilePath()), stored) << std::oct << mode;
  }
  for (const mode_t mode : {mode_t(0700), mode_t(0755)}) {
    ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
    DWORD number = 0;
    EXPECT_TRUE(RegGetDword(kSettings, u"A", number)) << std::oct << mode;
    EXPECT_TRUE(RegSetDword(kSettings, u"A", 3)) << std::oct << mode;
  }
}

// However many values are read and written there, the user is told once why the folder is
// refused, naming it and what is wrong with it; later failures there need no report of their own.
TEST(RegistryStore, ARefusedFolderIsNamedOnce) {
  const std::string folder = TestPath("config") + "/ZD-Zedo";
  CEnvironmentOverride config("XDG_CONFIG_HOME", TestPath("config"));
  ASSERT_TRUE(RegSetDword(kSettings, u"A", 1));
  CToldRefusals told;
  DWORD number = 0;
  EXPECT_TRUE(RegGetDword(kSettings, u"A", number));
  EXPECT_TRUE(told.texts.empty()) << "the user's own folder is no news";
  EXPECT_FALSE(RegStoreRefusalWasTold());

  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  EXPECT_FALSE(RegGetDword(kSettings, u"A", number));
  EXPECT_FALSE(RegSetDword(kSettings, u"A", 2));
  EXPECT_FALSE(RegSetValues(kSettings, {SRegValue::Dword(u"B", 1), SRegValue::String(u"C", u"c")}));
  EXPECT_TRUE(RegEnumValueNames(kSettings).empty());
  ASSERT_EQ(told.texts.size(), 1u);
  EXPECT_EQ(told.texts[0],
            u"The settings folder " + CString::FromUtf8(folder) +
                u" can be written by other users (every user may write in it), so no settings are "
                u"read from it or saved in it.");
  EXPECT_TRUE(told.storeReadable);
  EXPECT_TRUE(RegStoreRefusalWasTold());

  // Mended, the folder holds the settings again; refused again, it is not named again.
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  EXPECT_TRUE(RegGetDword(kSettings, u"A", number));
  EXPECT_EQ(number, 1u);
  EXPECT_FALSE(RegStoreRefusalWasTold());
  ASSERT_EQ(::chmod(folder.c_str(), 0757), 0);
  EXPECT_FALSE(RegSetDword(kSettings, u"A", 3));
  EXPECT_EQ(told.texts.size(), 1u);
  EXPECT_TRUE(RegStoreRefusalWasTold());

  // Another folder, refused for another reason, is named too, once.
  const std::string blocker = TestPath("blocker");
  std::ofstream(blocker) << "x";
  CEnvironmentOverride blocked("XDG_CONFIG_HOME", blocker);
  EXPECT_FALSE(RegSetDword(kSettings, u"A", 4));
  EXPECT_FALSE(RegSetDword(kSettings, u"A", 5));
  EXPECT_EQ(told.texts.size(), 2u);
  EXPECT_TRUE(RegStoreRefusalWasTold());
}

// A settings folder that is there but cannot be opened, or that a write cannot make, holds no
// settings either: it is named once, with what is wrong with it, and a failed write can repeat
// that. A folder that is simply not there yet is no fault.
TEST(RegistryStore, AFolderThatCannotBeOpenedIsNamedWithWhatIsWrong) {
  struct SCase {
    const char* what;
    std::string config;  // XDG_CONFIG_HOME
    const char* reason;
    bool refusedByReads;  // else only by the write, which cannot make the folder
  };
  const std::string plain = TestPath("plain");
  ASSERT_EQ(::mkdir(plain.c_str(), 0700), 0);
  std::ofstream(plain + "/ZD-Zedo") << "x";
  const std::string linked = TestPath("linked");
  ASSERT_EQ(::mkdir(linked.c_str(), 0700), 0);
  ASSERT_EQ(::symlink(TestPath("gone").c_str(), (linked + "/ZD-Zedo").c_str()), 0);
  const std::string blocker = TestPath("blocker");
  std::ofstream(blocker) << "x";
  const std::string underLink = TestPath("under-link");
  ASSERT_EQ(::symlink(TestPath("gone").c_str(), underLink.c_str()), 0);
  const SCase cases[] = {
      {"a file of its name", plain, "it is not a folder", true},
      {"a link to nothing", linked, "it is a link to nothing", true},
      {"a file above it", blocker, "Not a directory", true},
      {"a link to nothing above it", underLink, "No such file or directory", false},
  };
  for (const SCase& c : cases) {
    const CEnvironmentOverride config("XDG_CONFIG_HOME", c.config);
    const CString text = u"The settings folder " + CString::FromUtf8(c.config) +
                         u"/ZD-Zedo cannot be used (" + CString::FromUtf8(c.reason) +
                         u"), so no settings are read from it or saved in it.";
    CToldRefusals told;
    DWORD number = 0;
    EXPECT_FALSE(RegGetDword(kSettings, u"A", number)) << c.what;
    EXPECT_EQ(told.texts.size(), c.refusedByReads ? 1u : 0u) << c.what;
    EXPECT_EQ(RegStoreRefusalText(), c.refusedByReads ? text : CString()) << c.what;
    EXPECT_FALSE(RegSetDword(kSettings, u"A", 1)) << c.what;
    EXPECT_FALSE(RegSetValues(kSettings, {SRegValue::Dword(u"B", 1)})) << c.what;
    ASSERT_EQ(told.texts.size(), 1u) << c.what;
    EXPECT_EQ(told.texts[0], text) << c.what;
    EXPECT_TRUE(RegStoreRefusalWasTold()) << c.what;
    EXPECT_EQ(RegStoreRefusalText(), text) << c.what;
  }

  // Not there yet, the folder holds no values and tells nothing; a write makes it.
  const CEnvironmentOverride config("XDG_CONFIG_HOME", TestPath("new/config"));
  CToldRefusals told;
  DWORD number = 0;
  EXPECT_FALSE(RegGetDword(kSettings, u"A", number));
  EXPECT_TRUE(RegStoreRefusalText().IsEmpty());
  EXPECT_TRUE(RegSetDword(kSettings, u"A", 1));
  EXPECT_TRUE(RegGetDword(kSettings, u"A", number));
  EXPECT_TRUE(told.texts.empty());
  EXPECT_FALSE(RegStoreRefusalWasTold());
}

// The text that tells why a change could not be saved in the settings folder of the test.
CString NotSavedText(const char* what) {
  return u"The settings cannot be saved in the folder " + CString::FromUtf8(TestPath("config")) +
         u"/ZD-Zedo (" + CString::FromUtf8(what) + u").";
}

// The text that tells that changes are saved without a lock in the settings folder of the test.
CString SavedWithoutLockText() {
  return u"The settings are saved in the folder " + CString::FromUtf8(TestPath("config")) +
         u"/ZD-Zedo without a lock, since its file system grants none (registry.lock cannot be locked: No "
         u"locks available): a setting that another running copy of the program changes at the same time "
         u"may be lost.";
}

// Where the system refuses the store's lock (the kernel refuses the locks of a child process
// here), changes fail and the user is told once, naming the folder, the lock file and the
// system's reason; the values stored stay readable. A file system that answers every request as
// interrupted by a signal refuses it so too, once the store has asked often enough. Where the file system
// grants no locks at all, changes go on without the lock, and the user is told so once.
TEST(RegistryStore, ALockTheSystemRefusesIsToldOnceAndFailsTheChanges) {
  struct SCase {
    int refusedWith;
    const char* told;  // nullptr: the changes are saved
  };
  const SCase cases[] = {{ENOMEM, "registry.lock cannot be locked: Cannot allocate memory"},
                         {EIO, "registry.lock cannot be locked: Input/output error"},
                         {EINTR, "registry.lock cannot be locked: Interrupted system call"},
                         {ENOLCK, nullptr}};
  const CEnvironmentOverride config("XDG_CONFIG_HOME", TestPath("config"));
  for (const SCase& c : cases) {
    const std::string what = std::string("locks refused with ") + std::strerror(c.refusedWith);
    ASSERT_TRUE(RegSetDword(kSettings, u"A", 1));
    const std::string stored = ReadFileText(RegStoreFilePath());
    const int outcome = RunRefusing({.locks = c.refusedWith}, [&] {
      ::alarm(30);  // a lock asked for again without a bound never ends
      CToldRefusals told;
      const bool saved[] = {
          RegSetDword(kSettings, u"A", 2),
          RegSetValues(kSettings, {SRegValue::Dword(u"B", 1), SRegValue::String(u"C", u"c")}),
          RegDeleteValue(kSettings, u"A"), RegCreateKey(kSettings + u"\\New")};
      const bool anySaved = std::find(std::begin(saved), std::end(saved), true) != std::end(saved);
      const bool allSaved = std::find(std::begin(saved), std::end(saved), false) == std::end(saved);
      DWORD number = 0;
      if (bool(RegGetDword(kSettings, u"A", number)) != bool(c.told) || (c.told && number != 1)) return 1;
      if (!c.told) {
        const std::vector<CString> unlocked = {SavedWithoutLockText()};
        return allSaved && told.texts == unlocked && !RegStoreRefusalWasTold() ? 0 : 2;
      }
      const CString text = NotSavedText(c.told);
      if (anySaved || told.texts != std::vector<CString>{text}) return 3;
      return RegStoreRefusalWasTold() && RegStoreRefusalText() == text ? 0 : 4;
    });
    if (outcome == kCallsNotRefused)
      GTEST_SKIP() << "this machine does not let a process refuse its own locks";
    EXPECT_EQ(outcome, 0) << what << ": "
                          << (outcome < 0    ? "the store did not end"
                              : outcome == 1 ? "the stored value was not read as it should be"
                              : outcome == 2 ? "a change failed or the missing lock was not told"
                              : outcome == 3 ? "a change was saved, or the failure was not told once"
                                             : "the failure is not the last one told");
    if (c.told) {
      EXPECT_EQ(ReadFileText(RegStoreFilePath()), stored) << what;
    }
  }
}

// A change that cannot be written whole (a limit on the size of the process's files stands in
// for a full disk) is told with the system's reason, once however often it fails so, also after
// a change that was saved; a failure of another reason is told again.
TEST(RegistryStore, AChangeThatCannotBeSavedIsToldOnceForEachReason) {
  const CEnvironmentOverride config("XDG_CONFIG_HOME", TestPath("config"));
  ASSERT_TRUE(RegSetDword(kSettings, u"A", 1));
  CToldRefusals told;
  const CString tooLarge = NotSavedText("registry.txt cannot be replaced: File too large");
  {
    CFileSizeLimit full(16);
    EXPECT_FALSE(RegSetDword(kSettings, u"A", 2));
    EXPECT_FALSE(RegSetString(kSettings, u"B", u"b"));
  }
  EXPECT_EQ(told.texts, std::vector<CString>{tooLarge});
  EXPECT_TRUE(RegStoreRefusalWasTold());
  EXPECT_EQ(RegStoreRefusalText(), tooLarge);

  EXPECT_TRUE(RegSetDword(kSettings, u"A", 3));
  EXPECT_FALSE(RegStoreRefusalWasTold());
  EXPECT_TRUE(RegStoreRefusalText().IsEmpty());
  {
    CFileSizeLimit full(16);
    EXPECT_FALSE(RegSetDword(kSettings, u"A", 4));
    EXPECT_TRUE(RegStoreRefusalWasTold());
  }
  EXPECT_EQ(told.texts.size(), 1u) << "the same reason was told again";

  const int outcome = RunRefusing({.locks = ENOMEM}, [&] {
    if (RegSetDword(kSettings, u"A", 5)) return 1;
    return told.texts == std::vector<CString>{tooLarge, NotSavedText("registry.lock cannot be locked: Cannot "
                                                                     "allocate memory")}
               ? 0
               : 2;
  });
  if (outcome == kCallsNotRefused) GTEST_SKIP() << "this machine does not let a process refuse its own locks";
  EXPECT_EQ(outcome, 0) << (outcome == 1 ? "the change was saved" : "the other reason was not told");
}

TEST(RegistryStore, ConcurrentWritersFromThreadsAndProcessesLoseNothing) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(WriteMany(u"C") ? 0 : 1);
  std::thread other([] { EXPECT_TRUE(WriteMany(u"T")); });
  EXPECT_TRUE(WriteMany(u"P"));
  other.join();
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(RegEnumValueNames(u"Proc").size(), 120u);
}

}  // namespace
