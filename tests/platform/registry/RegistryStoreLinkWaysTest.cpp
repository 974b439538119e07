// The settings file as the user's link to a file kept elsewhere, through chains of links and
// folders: read and written through where every link on the way is the user's and nobody else may
// write in any folder on the way; otherwise not read, named once with what is wrong on the way,
// and replaced by the user's own file at the next write, the file the way led to untouched. Root
// stands for the user and uid 4242 for another account, or nobody for the user, whose way goes
// through folders of root's; the tests are skipped without root.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "tests/platform/registry/AclBytes.h"
#include "tests/platform/registry/ToldRefusals.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/HandedCalls.h"
#include "tests/support/RefusedCalls.h"
#include "tests/support/SecondUser.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

const CString kWaysTestKey = u"Software\\Jovant\\ZD-Zedo\\Settings";
const char kKeptSettings[] = "[Software\\Jovant\\ZD-Zedo\\Settings]\n\"A\"=dword:00000007\n";
const char kPreciousBytes[] = "the user's precious file\n";
constexpr uid_t kOtherAccount = 4242;
// A group that the account files do not list, which the other account may be given.
constexpr gid_t kTeamGroup = 4343;

// A folder of the test's of the owner, group and mode given.
std::string WayFolder(const std::string& path, mode_t mode, uid_t owner = 0, gid_t group = 0) {
  ::mkdir(path.c_str(), 0700);
  EXPECT_EQ(::chown(path.c_str(), owner, group), 0) << path;
  EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
  return path;
}

std::string WayFile(const std::string& path, const char* text, mode_t mode) {
  std::ofstream(path) << text;
  EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
  return path;
}

// A link at `path` to `to`, of the owner given.
void WayLink(const std::string& to, const std::string& path, uid_t owner = 0) {
  EXPECT_EQ(::symlink(to.c_str(), path.c_str()), 0) << path;
  EXPECT_EQ(::lchown(path.c_str(), owner, owner), 0) << path;
}

// Lays out the way in the folder given, with its file of the user's at the end, and gives what
// the settings file is to link to, and the refusal the way earns (empty: it passes); false where
// this machine cannot lay it out, the reason in `skip`.
struct SLaidWay {
  std::string linkText;
  std::string file;
  std::string refusal;
  std::string skip;
};
using WayLayout = std::function<SLaidWay(const std::string& folder)>;

struct SLinkWayCase {
  const char* what;
  WayLayout lay;
};

// The user's precious file at the end of a refused way, in a folder of the user's own.
std::string Precious(const std::string& folder) {
  return WayFile(WayFolder(folder + "/private", 0700) + "/precious.txt", kPreciousBytes, 0640);
}

const std::string kThroughFolder = "it is a link through the folder ";

const SLinkWayCase kWayCases[] = {
    {"a chain of the user's links through folders of the user's own",
     [](const std::string& folder) {
       const std::string file = WayFile(WayFolder(folder + "/dots", 0700) + "/settings", kKeptSettings, 0600);
       WayLink("../dots/settings", WayFolder(folder + "/links", 0700) + "/first");
       return SLaidWay{folder + "/links/first", file, "", ""};
     }},
    {"a relative link into a sticky folder every user may write",
     [](const std::string& folder) {
       const std::string mine = WayFolder(WayFolder(folder + "/sticky", 01777) + "/mine", 0700);
       const std::string file = WayFile(mine + "/settings", kKeptSettings, 0600);
       return SLaidWay{"../../" + folder.substr(folder.rfind('/') + 1) + "/sticky/mine/settings", file, "",
                       ""};
     }},
    {"another account's own folder",
     [](const std::string& folder) {
       const std::string theirs = WayFolder(folder + "/theirs", 0755, kOtherAccount, kOtherAccount);
       const std::string precious = Precious(folder);
       WayLink(precious, theirs + "/reg.txt", kOtherAccount);
       return SLaidWay{"../../" + folder.substr(folder.rfind('/') + 1) + "/theirs/reg.txt", precious,
                       kThroughFolder + theirs + ", which belongs to 4242", ""};
     }},
    {"a team folder of a group of the user's and another account's",
     [](const std::string& folder) {
       if (::getgrgid(kTeamGroup)) return SLaidWay{"", "", "", "the machine lists group 4343"};
       const std::string team = WayFolder(folder + "/team", 02770, 0, kTeamGroup);
       const std::string precious = Precious(folder);
       WayLink(precious, team + "/reg.txt", kOtherAccount);
       return SLaidWay{team + "/reg.txt", precious,
                       kThroughFolder + team + ", which other users may write: group 4343 is not yours alone",
                       ""};
     }},
    {"a folder every user may write, above a folder of the user's own",
     [](const std::string& folder) {
       const std::string open = WayFolder(folder + "/open", 0777);
       const std::string precious = Precious(folder);
       WayLink(precious, WayFolder(open + "/mine", 0700) + "/reg.txt");
       return SLaidWay{open + "/mine/reg.txt", precious,
                       kThroughFolder + open + ", which other users may write: every user may write in it",
                       ""};
     }},
    {"another account's link in a folder of the user's own",
     [](const std::string& folder) {
       const std::string links = WayFolder(folder + "/links", 0700);
       const std::string precious = Precious(folder);
       WayLink(precious, links + "/first", kOtherAccount);
       return SLaidWay{links + "/first", precious,
                       "it is a link through " + links + "/first, a link of 4242's", ""};
     }},
    {"another account's link in a sticky folder every user may write",
     [](const std::string& folder) {
       const std::string sticky = WayFolder(folder + "/sticky", 01777);
       const std::string precious = Precious(folder);
       WayLink(precious, sticky + "/reg.txt", kOtherAccount);
       return SLaidWay{sticky + "/reg.txt", precious,
                       kThroughFolder + sticky + ", which other users may write: every user may write in it",
                       ""};
     }},
    {"a folder whose access list lets another account write",
     [](const std::string& folder) {
       const std::string shared = WayFolder(folder + "/acl", 0700);
       const std::vector<BYTE> acl =
           OwnersAclWith({{ACL_USER, kRwx, kOtherAccount}, {ACL_GROUP_OBJ, 0}, {ACL_MASK, kRwx}});
       if (::setxattr(shared.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
         return SLaidWay{"", "", "", "the file system keeps no ACLs"};
       const std::string precious = Precious(folder);
       WayLink(precious, shared + "/reg.txt");
       return SLaidWay{shared + "/reg.txt", precious,
                       kThroughFolder + shared +
                           ", which other users may write: its access list lets user 4242 write in it",
                       ""};
     }},
};

CString WayRefusal(const std::string& reason) {
  return u"The settings file " + CString::FromUtf8(RegStoreFilePath()) + u" cannot be used (" +
         CString::FromUtf8(reason) +
         u"), so no settings are read from it; the next setting saved replaces it.";
}

TEST(RegistryStoreLinkWays, AreFollowedOnlyWhereNobodyElseCanTurnThem) {
  if (::geteuid() != 0) GTEST_SKIP() << "the ways of another account's are laid out by root";
  const std::string store = RegStoreFilePath();
  int index = 0;
  for (const SLinkWayCase& c : kWayCases) {
    ASSERT_TRUE(RegSetDword(kWaysTestKey, u"A", 1)) << c.what;
    const SLaidWay way = c.lay(WayFolder(TestPath("way" + std::to_string(++index)), 0700));
    if (!way.skip.empty()) {
      std::printf("%s: skipped, %s\n", c.what, way.skip.c_str());
      continue;
    }
    ASSERT_EQ(::unlink(store.c_str()), 0) << c.what;
    ASSERT_EQ(::symlink(way.linkText.c_str(), store.c_str()), 0) << c.what;
    struct stat before {};
    ASSERT_EQ(::stat(way.file.c_str(), &before), 0) << c.what;
    const std::string bytes = ReadFileText(way.file);
    CToldRefusals told;
    DWORD number = 0;
    const bool read(RegGetDword(kWaysTestKey, u"A", number));
    EXPECT_TRUE(RegSetDword(kWaysTestKey, u"A", 8)) << c.what;
    struct stat name {};
    struct stat after {};
    ASSERT_EQ(::lstat(store.c_str(), &name), 0) << c.what;
    ASSERT_EQ(::stat(way.file.c_str(), &after), 0) << c.what;
    if (way.refusal.empty()) {
      EXPECT_TRUE(read && number == 7) << c.what << ": the file the way leads to was not read";
      EXPECT_TRUE(S_ISLNK(name.st_mode)) << c.what << ": the link was replaced";
      EXPECT_NE(ReadFileText(way.file).find("\"A\"=dword:00000008"), std::string::npos) << c.what;
      EXPECT_TRUE(told.texts.empty()) << c.what;
    } else {
      EXPECT_FALSE(read) << c.what << ": read through the way";
      EXPECT_TRUE(S_ISREG(name.st_mode) && (name.st_mode & 0777) == 0600)
          << c.what << ": not the user's own file";
      EXPECT_EQ(ReadFileText(way.file), bytes) << c.what << ": the file the way leads to was written";
      EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
      EXPECT_EQ(told.texts, std::vector<CString>{WayRefusal(way.refusal)}) << c.what;
    }
    EXPECT_TRUE(RegGetDword(kWaysTestKey, u"A", number) && number == 8) << c.what;
  }
}

// A use of the store whose link another process turns meanwhile: what it returns, the value read
// (or 0 where the get found none) or whether the set was saved (1) or not (0).
struct SSwappedWayCase {
  const char* what;
  bool readBefore;  // the store was read before, so that the use judges the way only once
  std::function<DWORD()> use;
  DWORD wanted;
  const char* judgedFileHolds;  // what the file judged holds after the use
};

// The settings file is the user's link to a file of the user's own, and another process of the
// user's turns it to another such file just after the store read the link to judge the way there:
// the store reads and writes the file whose way it judged, never one that a second resolution of
// the path would find.
TEST(RegistryStoreLinkWays, AWayTurnedOnceJudgedLeadsNoReadOrSaveElsewhere) {
  const char kTurnedSettings[] = "[Software\\Jovant\\ZD-Zedo\\Settings]\n\"A\"=dword:00000009\n";
  const SSwappedWayCase cases[] = {
      {"a get", false,
       [] {
         DWORD number = 0;
         return RegGetDword(kWaysTestKey, u"A", number) ? number : 0;
       },
       7, "\"A\"=dword:00000007"},
      {"a set", true, [] { return DWORD(RegSetDword(kWaysTestKey, u"A", 8)); }, 1, "\"A\"=dword:00000008"},
  };
  const std::string store = RegStoreFilePath();
  int index = 0;
  for (const SSwappedWayCase& c : cases) {
    ASSERT_TRUE(RegSetDword(kWaysTestKey, u"A", 1)) << c.what;
    const std::string folder = WayFolder(TestPath("turned" + std::to_string(++index)), 0700);
    const std::string judged = WayFile(WayFolder(folder + "/judged", 0700) + "/settings", kKeptSettings, 0600);
    const std::string other = WayFile(WayFolder(folder + "/other", 0700) + "/settings", kTurnedSettings, 0600);
    ASSERT_EQ(::unlink(store.c_str()), 0) << c.what;
    ASSERT_EQ(::symlink(judged.c_str(), store.c_str()), 0) << c.what;
    ASSERT_EQ(::symlink(other.c_str(), (folder + "/turned").c_str()), 0) << c.what;
    if (c.readBefore) {
      DWORD number = 0;
      ASSERT_TRUE(RegGetDword(kWaysTestKey, u"A", number) && number == 7) << c.what;
    }
    std::atomic<bool> linkRead{false};
    std::atomic<bool> turned{false};
    const int outcome = RunHandingCalls(
        {__NR_readlinkat, __NR_openat},
        [&](const seccomp_data& call) {
          // The first call after the link was read goes on along the way judged.
          if (call.nr == __NR_readlinkat)
            linkRead = true;
          else if (linkRead && !turned)
            turned = ::rename((folder + "/turned").c_str(), store.c_str()) == 0;
          return 0;
        },
        [&] {
          const DWORD got = c.use();
          if (!turned) return 1;
          return got == c.wanted ? 0 : 2;
        },
        std::chrono::seconds(20));
    if (outcome == kCallsNotRefused) GTEST_SKIP() << "this machine does not let a process hand over its calls";
    EXPECT_EQ(outcome, 0) << c.what
                          << (outcome == 1   ? ": the link was not turned"
                              : outcome == 2 ? ": the use went another way than the one judged"
                                             : ": the use did not end");
    EXPECT_EQ(ReadFileText(other), kTurnedSettings) << c.what << ": the file the link was turned to was written";
    EXPECT_NE(ReadFileText(judged).find(c.judgedFileHolds), std::string::npos) << c.what;
  }
}

// Nobody's settings file, a link to a file of nobody's own kept in a folder of nobody's, by a way
// through folders of root's, one of them sticky and open to every user (/tmp): read and written
// through.
class LinkWayOfAnOrdinaryUser : public SecondUserTest {};

TEST_F(LinkWayOfAnOrdinaryUser, ThroughFoldersOfRootsIsFollowed) {
  const std::string config = Folder("config", 0700, nobody.pw_uid);
  const std::string dots = Folder("dots", 0700, nobody.pw_uid);
  const CEnvironmentOverride home("XDG_CONFIG_HOME", config);
  const int outcome = RunAs(nobody, [&] {
    if (!RegSetDword(kWaysTestKey, u"A", 1)) return 1;
    const std::string kept = WayFile(dots + "/settings", kKeptSettings, 0600);
    if (::unlink(RegStoreFilePath().c_str()) != 0 || ::symlink(kept.c_str(), RegStoreFilePath().c_str()) != 0)
      return 1;
    CToldRefusals told;
    DWORD number = 0;
    if (!RegGetDword(kWaysTestKey, u"A", number) || number != 7) return 2;
    if (!RegSetDword(kWaysTestKey, u"A", 8) ||
        ReadFileText(kept).find("\"A\"=dword:00000008") == std::string::npos)
      return 3;
    return told.texts.empty() ? 0 : 4;
  });
  EXPECT_EQ(outcome, 0) << (outcome == 1   ? "the way could not be laid out"
                            : outcome == 2 ? "the file the way leads to was not read"
                            : outcome == 3 ? "the file the way leads to was not written"
                                           : "the way was refused");
}

}  // namespace
