// The files that the settings store opens in its folder, judged before they are used: a settings
// file that is not a regular file of the user's (or root's) with one name that nobody else may
// write, or a link that is not the user's to such a file, is not read, is named once, and gives
// way to the user's own file at the next write; a refused file of the user's own is kept beside.
// The user's own link to a file of the user's own is read and written through. The lock file is
// the store's own. (With a real second account: RegistryStoreUsersTest.cpp.)

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "platform/registry/RegistryStore.h"
#include "tests/platform/registry/AclBytes.h"
#include "tests/platform/registry/ToldRefusals.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestFiles.h"

namespace {

const CString kFilesTestKey = u"Software\\Jovant\\ZD-Zedo\\Settings";
const char kPlantedSettings[] = "[Software\\Jovant\\ZD-Zedo\\Settings]\n\"A\"=dword:00000007\n";
// A user the machine need not know, to own what the test plants.
constexpr uid_t kPlanterId = 4242;

CString FileRefusal(const std::string& reason) {
  return u"The settings file " + CString::FromUtf8(RegStoreFilePath()) + u" cannot be used (" +
         CString::FromUtf8(reason) +
         u"), so no settings are read from it; the next setting saved replaces it.";
}

// The settings file is a regular file of this user's alone, with one name.
void ExpectUsersOwnFile(const std::string& what) {
  struct stat info {};
  ASSERT_EQ(::lstat(RegStoreFilePath().c_str(), &info), 0) << what;
  EXPECT_TRUE(S_ISREG(info.st_mode)) << what;
  EXPECT_EQ(info.st_uid, ::geteuid()) << what;
  EXPECT_EQ(info.st_nlink, 1u) << what;
  EXPECT_EQ(info.st_mode & 0777, 0600u) << what;
}

// Puts something under the settings file's name (which the test has made go); false where this
// machine cannot, the reason in `skip`.
using Planting = std::function<bool(const std::string& file, std::string& skip)>;

struct SPlantedFileCase {
  const char* what;
  Planting plant;
  const char* reason;
  std::string untouched;  // a file the planted name leads to, whose text no write may change
};

// Planted settings of the planter's under a name of the test's folder.
std::string PlantedElsewhere(const std::string& name, mode_t mode) {
  const std::string path = TestPath(name);
  std::ofstream(path) << kPlantedSettings;
  ::chmod(path.c_str(), mode);
  return path;
}

// Puts the case's entry in the place of a settings file that holds A = 1; false where it could
// not be planted (a failure) or the case is skipped on this file system.
bool PlantInPlaceOfSettings(const SPlantedFileCase& c) {
  if (!RegSetDword(kFilesTestKey, u"A", 1)) {
    ADD_FAILURE() << c.what << ": the settings could not be written before the planting";
    return false;
  }
  const std::string file = RegStoreFilePath();
  if (::unlink(file.c_str()) != 0) {
    ADD_FAILURE() << c.what << ": the settings file could not be removed for the planting";
    return false;
  }
  std::string skip;
  if (c.plant(file, skip)) return true;
  if (skip.empty())
    ADD_FAILURE() << c.what << " could not be planted";
  else
    std::printf("%s: skipped, %s\n", c.what, skip.c_str());
  ::unlink(file.c_str());
  return false;
}

// However each is planted, the file is not read, it is named once, and the next write puts a
// file of the user's own in its place without touching what the planted name led to.
TEST(RegistryStoreFiles, ARefusedFileIsNotReadIsNamedOnceAndGivesWayToTheUsersOwn) {
  const SPlantedFileCase cases[] = {
      {"a link to /dev/zero",
       [](const std::string& file, std::string&) { return ::symlink("/dev/zero", file.c_str()) == 0; },
       "it is a link to something that is not a regular file", ""},
      {"a pipe", [](const std::string& file, std::string&) { return ::mkfifo(file.c_str(), 0600) == 0; },
       "it is not a regular file", ""},
      {"a file with a second name",
       [](const std::string& file, std::string&) {
         return ::link(PlantedElsewhere("second-name", 0600).c_str(), file.c_str()) == 0;
       },
       "it has more than one name", TestPath("second-name")},
      {"a file of another user's",
       [](const std::string& file, std::string&) {
         std::ofstream(file) << kPlantedSettings;
         return ::chown(file.c_str(), kPlanterId, kPlanterId) == 0;
       },
       "it belongs to 4242", ""},
      {"another user's link to the user's own file",
       [](const std::string& file, std::string&) {
         return ::symlink(PlantedElsewhere("users-own", 0600).c_str(), file.c_str()) == 0 &&
                ::lchown(file.c_str(), kPlanterId, kPlanterId) == 0;
       },
       "it is a link of 4242's", TestPath("users-own")},
      {"a link to a file every user may write",
       [](const std::string& file, std::string&) {
         return ::symlink(PlantedElsewhere("open-to-all", 0666).c_str(), file.c_str()) == 0;
       },
       "it is a link to a file that other users may write: every user may write in it",
       TestPath("open-to-all")},
      // Judged as a file the store may use, it is found too large only once open: the write
      // must not go through the link either.
      {"the user's own link to a file of the user's own of 9 MiB",
       [](const std::string& file, std::string&) {
         const std::string large = PlantedElsewhere("large", 0600);
         return ::truncate(large.c_str(), off_t(9) << 20) == 0 && ::symlink(large.c_str(), file.c_str()) == 0;
       },
       "it is larger than 8 MiB, the most a settings file may hold", TestPath("large")},
  };
  for (const SPlantedFileCase& c : cases) {
    if (!PlantInPlaceOfSettings(c)) continue;
    const std::string untouchedText = c.untouched.empty() ? "" : ReadFileText(c.untouched);
    CToldRefusals told;
    DWORD number = 0;
    EXPECT_FALSE(RegGetDword(kFilesTestKey, u"A", number)) << c.what << ": the file was read";
    EXPECT_FALSE(RegKeyExists(kFilesTestKey)) << c.what;
    EXPECT_EQ(RegStoreRefusalText(), FileRefusal(c.reason)) << c.what;
    EXPECT_FALSE(RegStoreRefusalWasTold()) << c.what << ": a refused file fails no write";
    EXPECT_TRUE(RegSetDword(kFilesTestKey, u"B", 2)) << c.what << ": the write failed";
    ExpectUsersOwnFile(c.what);
    EXPECT_FALSE(RegGetDword(kFilesTestKey, u"A", number)) << c.what << ": the planted value came back";
    EXPECT_TRUE(RegGetDword(kFilesTestKey, u"B", number)) << c.what;
    EXPECT_EQ(number, 2u) << c.what;
    EXPECT_TRUE(RegStoreRefusalText().IsEmpty()) << c.what;
    EXPECT_EQ(told.texts, std::vector<CString>{FileRefusal(c.reason)}) << c.what;
    if (!c.untouched.empty()) {
      EXPECT_TRUE(ReadFileText(c.untouched) == untouchedText) << c.what << ": the file the name led to was written";
    }
  }
}

// The user's own settings file with one name, refused all the same (a stray write bit, an
// access list that lets another user write, a size beyond any the store writes): the values it
// holds are the user's, so it is neither read nor destroyed. The first use that finds it keeps it
// beside, under a name the notice gives, and the next write starts a new file. The large file is
// sparse: its size costs nothing, but reading it would.
TEST(RegistryStoreFiles, ARefusedFileOfTheUsersOwnIsKeptBesideUnderTheNameTold) {
  const SPlantedFileCase cases[] = {
      {"a file every user may write",
       [](const std::string& file, std::string&) {
         std::ofstream(file) << kPlantedSettings;
         return ::chmod(file.c_str(), 0666) == 0;
       },
       "every user may write in it", ""},
      {"a file whose access list lets another user write",
       [](const std::string& file, std::string& skip) {
         std::ofstream(file) << kPlantedSettings;
         const std::vector<BYTE> acl = OwnersAclWith(
             {{ACL_USER, ACL_READ | ACL_WRITE, kPlanterId}, {ACL_GROUP_OBJ, 0}, {ACL_MASK, kRwx}});
         if (::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0) return true;
         skip = "the file system keeps no ACLs";
         return false;
       },
       "its access list lets user 4242 write in it", ""},
      {"a file of 1 GiB",
       [](const std::string& file, std::string&) {
         std::ofstream(file) << kPlantedSettings;
         return ::truncate(file.c_str(), off_t(1) << 30) == 0;
       },
       "it is larger than 8 MiB, the most a settings file may hold", ""},
  };
  const std::string folder = RegStoreFilePath().substr(0, RegStoreFilePath().rfind('/'));
  const std::string before = "The settings file " + RegStoreFilePath() + " cannot be used (";
  for (const SPlantedFileCase& c : cases) {
    if (!PlantInPlaceOfSettings(c)) continue;
    CToldRefusals told;
    DWORD number = 0;
    EXPECT_FALSE(RegGetDword(kFilesTestKey, u"A", number)) << c.what << ": the file was read";
    ASSERT_EQ(told.texts.size(), 1u) << c.what;
    const std::string text = told.texts[0].ToUtf8();
    // The text names the kept file between these, beside the settings file.
    const std::string keptAs = ", so no settings are read from it; it is kept as ";
    const std::string after = ", and the next setting saved starts a new settings file.";
    const std::size_t start = text.find(keptAs);
    ASSERT_NE(start, std::string::npos) << c.what << ": " << text;
    EXPECT_EQ(text.substr(0, start), before + c.reason + ")") << c.what;
    ASSERT_TRUE(text.ends_with(after)) << c.what << ": " << text;
    const std::string keptFile =
        text.substr(start + keptAs.size(), text.size() - after.size() - start - keptAs.size());
    EXPECT_TRUE(keptFile.starts_with(folder + "/registry.txt.")) << c.what << ": " << keptFile;
    EXPECT_EQ(RegStoreRefusalText(), told.texts[0]) << c.what;
    EXPECT_TRUE(RegSetDword(kFilesTestKey, u"B", 2)) << c.what << ": the write failed";
    ExpectUsersOwnFile(c.what);
    EXPECT_EQ(RegEnumValueNames(kFilesTestKey), std::vector<CString>{u"B"}) << c.what;
    std::ifstream keptText(keptFile);
    std::string firstLines(sizeof kPlantedSettings - 1, '\0');
    keptText.read(firstLines.data(), std::streamsize(firstLines.size()));
    EXPECT_EQ(firstLines, kPlantedSettings)
        << c.what << ": " << keptFile << " does not hold the user's values";
    EXPECT_EQ(told.texts.size(), 1u) << c.what;
    ::unlink(keptFile.c_str());
  }
}

// A change that would make the settings file larger than the store reads is not saved, and the
// user is told why; what was stored stays.
TEST(RegistryStoreFiles, AChangeBeyondTheLargestFileIsNotSaved) {
  ASSERT_TRUE(RegSetDword(kFilesTestKey, u"A", 1));
  const std::string stored = ReadFileText(RegStoreFilePath());
  CToldRefusals told;
  EXPECT_FALSE(RegSetString(kFilesTestKey, u"Large", CString::FromUtf8(std::string((8 << 20) + 1, 'x'))));
  const std::string folder = RegStoreFilePath().substr(0, RegStoreFilePath().rfind('/'));
  EXPECT_EQ(told.texts,
            std::vector<CString>{CString::FromUtf8(
                "The settings cannot be saved in the folder " + folder +
                " (registry.txt cannot be replaced: the settings would be larger than 8 MiB, the most "
                "a settings file may hold).")});
  EXPECT_EQ(ReadFileText(RegStoreFilePath()), stored);
}

// A write that meets a refused file it has not read before names it as well, and keeps only its
// own value.
TEST(RegistryStoreFiles, AWriteNamesTheRefusedFileItReplaces) {
  ASSERT_TRUE(RegSetDword(kFilesTestKey, u"A", 1));
  const std::string file = RegStoreFilePath();
  const std::string planted = PlantedElsewhere("planted", 0644);
  ASSERT_EQ(::chown(planted.c_str(), kPlanterId, kPlanterId), 0);
  ASSERT_EQ(::rename(planted.c_str(), file.c_str()), 0);
  CToldRefusals told;
  EXPECT_TRUE(RegSetDword(kFilesTestKey, u"B", 2));
  EXPECT_EQ(told.texts, std::vector<CString>{FileRefusal("it belongs to 4242")});
  ExpectUsersOwnFile("after the write");
  EXPECT_EQ(RegEnumValueNames(kFilesTestKey), std::vector<CString>{u"B"});
}

// The user's own link to a file of the user's own that nobody else may write, as a dotfile kept
// elsewhere: read, and written through, the link staying a link.
TEST(RegistryStoreFiles, TheUsersOwnLinkToTheUsersOwnFileIsReadAndWritten) {
  ASSERT_TRUE(RegSetDword(kFilesTestKey, u"A", 1));
  const std::string file = RegStoreFilePath();
  const std::string dotfile = PlantedElsewhere("dotfiles-settings", 0600);
  ASSERT_EQ(::unlink(file.c_str()), 0);
  ASSERT_EQ(::symlink(dotfile.c_str(), file.c_str()), 0);
  CToldRefusals told;
  DWORD number = 0;
  EXPECT_TRUE(RegGetDword(kFilesTestKey, u"A", number));
  EXPECT_EQ(number, 7u);
  EXPECT_TRUE(RegSetDword(kFilesTestKey, u"A", 8));
  struct stat info {};
  ASSERT_EQ(::lstat(file.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced";
  EXPECT_NE(ReadFileText(dotfile).find("\"A\"=dword:00000008"), std::string::npos) << ReadFileText(dotfile);
  EXPECT_TRUE(RegGetDword(kFilesTestKey, u"A", number));
  EXPECT_EQ(number, 8u);
  EXPECT_TRUE(told.texts.empty());
}

// A settings file made the first time through the user's own link, where the link names a file
// not there yet, is the user's alone whatever the umask, as every settings file the store makes:
// readable by nobody else, and one the store itself takes at its next write.
TEST(RegistryStoreFiles, AFileMadeThroughTheUsersOwnLinkIsTheUsersAloneWhateverTheUmask) {
  for (const mode_t mask : {mode_t(022), mode_t(0)}) {
    const std::string what = "under the umask " + std::to_string(mask);
    ASSERT_TRUE(RegSetDword(kFilesTestKey, u"A", 1)) << what;
    const std::string file = RegStoreFilePath();
    const std::string dotfile = TestPath("dotfiles-made-" + std::to_string(mask));
    ASSERT_EQ(::unlink(file.c_str()), 0) << what;
    ASSERT_EQ(::symlink(dotfile.c_str(), file.c_str()), 0) << what;
    const mode_t before = ::umask(mask);
    CToldRefusals told;
    const bool made = RegSetDword(kFilesTestKey, u"B", 2);
    struct stat info {};
    const bool there = ::stat(dotfile.c_str(), &info) == 0;
    const bool changed = RegSetDword(kFilesTestKey, u"B", 3);
    ::umask(before);
    EXPECT_TRUE(made) << what;
    ASSERT_TRUE(there) << what << ": no file was made through the link";
    EXPECT_EQ(info.st_mode & 07777, 0600u) << what;
    EXPECT_TRUE(changed) << what << ": the store refused the file it made";
    EXPECT_TRUE(told.texts.empty()) << what;
    DWORD number = 0;
    EXPECT_TRUE(RegGetDword(kFilesTestKey, u"B", number)) << what;
    EXPECT_EQ(number, 3u) << what;
  }
}

// The user's own link from the settings file to the store's lock file makes no one file of the
// two: a save would replace the lock's file, and the lock would clear away the settings as a
// lock file that left its name. The link is refused as any unfit file is, named once, and the
// next write puts the user's own file in its place; the lock file, and what it held, stay.
TEST(RegistryStoreFiles, TheUsersOwnLinkToTheLockFileIsRefused) {
  ASSERT_TRUE(RegSetDword(kFilesTestKey, u"A", 1));
  const std::string file = RegStoreFilePath();
  const std::string lock = file.substr(0, file.rfind('/')) + "/registry.lock";
  ASSERT_EQ(::rename(file.c_str(), lock.c_str()), 0);
  ASSERT_EQ(::symlink("registry.lock", file.c_str()), 0);
  const std::string held = ReadFileText(lock);
  CToldRefusals told;
  DWORD number = 0;
  EXPECT_FALSE(RegGetDword(kFilesTestKey, u"A", number)) << "the lock file was read as the settings";
  EXPECT_TRUE(RegSetDword(kFilesTestKey, u"B", 2));
  EXPECT_TRUE(RegSetDword(kFilesTestKey, u"B", 3));
  EXPECT_EQ(told.texts, std::vector<CString>{
                            FileRefusal("it is a link to registry.lock, the settings store's lock file")});
  ExpectUsersOwnFile("after the writes");
  EXPECT_EQ(RegEnumValueNames(kFilesTestKey), std::vector<CString>{u"B"});
  EXPECT_EQ(ReadFileText(lock), held) << "the lock file was replaced";
}

// A name that comes to be a refused link to the very file that was read last, whose stamp is
// the same, is judged as what it is now: the store read before is not served for it.
TEST(RegistryStoreFiles, TheStoreReadBeforeIsNotServedForARefusedLinkToTheSameFile) {
  ASSERT_TRUE(RegSetDword(kFilesTestKey, u"A", 1));
  const std::string file = RegStoreFilePath();
  const std::string kept = TestPath("kept-settings");
  ASSERT_EQ(::rename(file.c_str(), kept.c_str()), 0);
  ASSERT_EQ(::symlink(kept.c_str(), file.c_str()), 0);
  DWORD number = 0;
  ASSERT_TRUE(RegGetDword(kFilesTestKey, u"A", number)) << "the user's own link was not read";
  ASSERT_EQ(::unlink(file.c_str()), 0);
  ASSERT_EQ(::symlink(kept.c_str(), file.c_str()), 0);
  ASSERT_EQ(::lchown(file.c_str(), kPlanterId, kPlanterId), 0);
  CToldRefusals told;
  EXPECT_FALSE(RegGetDword(kFilesTestKey, u"A", number))
      << "the store read through the user's link was served";
  EXPECT_EQ(told.texts, std::vector<CString>{FileRefusal("it is a link of 4242's")});
}

// A lock file that is no file of the store's own (here a pipe, the user's own link to a file of
// the user's own, as a dotfile manager makes one for every file of the folder, and a file of
// another user's that a process of theirs holds locked) neither stops nor holds up the store: the
// store's own takes its place, and the file the link named stays as it was. The store's use runs
// in a child that an alarm ends where it waits or spins.
TEST(RegistryStoreFiles, ALockFileThatIsNotTheUsersOwnGivesWayToIt) {
  ASSERT_TRUE(RegSetDword(kFilesTestKey, u"A", 1));
  const std::string lock = RegStoreFilePath().substr(0, RegStoreFilePath().rfind('/')) + "/registry.lock";
  const auto useStore = [] {
    return WaitForChild(StartChild([] {
      ::alarm(30);
      DWORD number = 0;
      if (!RegSetDword(kFilesTestKey, u"A", 2)) return 1;
      return RegGetDword(kFilesTestKey, u"A", number) && number == 2 ? 0 : 2;
    }));
  };
  const auto expectUsersOwnLock = [&](const char* what) {
    struct stat info {};
    ASSERT_EQ(::lstat(lock.c_str(), &info), 0) << what;
    EXPECT_TRUE(S_ISREG(info.st_mode)) << what;
    EXPECT_EQ(info.st_uid, ::geteuid()) << what;
  };

  ASSERT_EQ(::unlink(lock.c_str()), 0);
  ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
  EXPECT_EQ(useStore(), 0) << "with a pipe for the lock";
  expectUsersOwnLock("a pipe");

  const std::string dotfile = PlantedElsewhere("dotfiles-lock", 0600);
  ASSERT_EQ(::unlink(lock.c_str()), 0);
  ASSERT_EQ(::symlink(dotfile.c_str(), lock.c_str()), 0);
  EXPECT_EQ(useStore(), 0) << "with the user's own link to the user's own file for the lock";
  expectUsersOwnLock("a link");
  EXPECT_EQ(ReadFileText(dotfile), kPlantedSettings);

  ASSERT_EQ(::unlink(lock.c_str()), 0);
  std::ofstream(lock) << "";
  ASSERT_EQ(::chown(lock.c_str(), kPlanterId, kPlanterId), 0);
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = StartChild([&] {
    ::close(release[1]);
    const int fd = ::open(lock.c_str(), O_RDONLY);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return 1;
    char byte = 0;
    if (::write(ready[1], &byte, 1) != 1) return 2;
    return ::read(release[0], &byte, 1) == 0 ? 0 : 3;
  });
  ::close(ready[1]);
  ::close(release[0]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other user's lock was not taken";
  EXPECT_EQ(useStore(), 0) << "with another user's lock file held locked";
  expectUsersOwnLock("another user's file");
  ::close(release[1]);
  ::close(ready[0]);
  EXPECT_EQ(WaitForChild(holder), 0);
}

}  // namespace
