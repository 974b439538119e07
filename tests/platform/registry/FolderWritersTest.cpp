// Who besides the user may write in a folder, by its owner, mode and group as account files of
// the test's own list them. Ann (1000, primary group 1000) is the user; bob (1001, primary group
// 1001) and root are other users.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/registry/FolderWriters.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr uid_t kAnn = 1000;
const std::string kUsers =
    "root:x:0:0:root:/root:/bin/sh\n"
    "ann:x:1000:1000:Ann:/home/ann:/bin/sh\n"
    "bob:x:1001:1001:Bob:/home/bob:/bin/sh\n";

struct SFolderCase {
  const char* name;
  uid_t owner;
  gid_t group;
  mode_t mode;
  std::string moreUsers;  // lines after kUsers
  std::string groups;
  std::string otherWriters;
};

void PrintTo(const SFolderCase& c, std::ostream* out) { *out << c.name; }

class FolderWriters : public ::testing::TestWithParam<SFolderCase> {};

TEST_P(FolderWriters, AreNamedByWhatLetsThemWrite) {
  const SFolderCase& c = GetParam();
  const SAccountFiles files{TestPath("passwd"), TestPath("group")};
  std::ofstream(files.users) << kUsers << c.moreUsers;
  std::ofstream(files.groups) << c.groups;
  struct stat folder {};
  folder.st_uid = c.owner;
  folder.st_gid = c.group;
  folder.st_mode = S_IFDIR | c.mode;
  EXPECT_EQ(OtherWritersOf(folder, kAnn, files), c.otherWriters);
}

// A group line longer than any first guess at its size, before the group that lists the user.
std::string CrowdedGroup() {
  std::string line = "crowd:x:3000:";
  for (int i = 0; i < 3000; ++i) line += (i ? ",member" : "member") + std::to_string(i);
  return line + "\n";
}

const std::string kOwnGroup = "root:x:0:\nann:x:1000:\nbob:x:1001:\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderWriters,
    ::testing::Values(
        SFolderCase{"UsersAlone", kAnn, 1000, 0700, "", kOwnGroup, ""},
        SFolderCase{"ReadableByAll", kAnn, 1001, 0755, "", kOwnGroup, ""},
        SFolderCase{"OwnGroupWithNoOtherMember", kAnn, 1000, 0775, "", kOwnGroup, ""},
        SFolderCase{"OwnGroupListingTheUser", kAnn, 1000, 0770, "", "ann:x:1000:ann\n", ""},
        SFolderCase{"GroupListingTheUserAlone", kAnn, 2000, 0775, "", "solo:x:2000:ann\n", ""},
        SFolderCase{"GroupListingTheUserAfterALongLine", kAnn, 2000, 0775, "",
                    CrowdedGroup() + "solo:x:2000:ann\n", ""},
        SFolderCase{"OwnGroupListingTheUsersOtherName", kAnn, 1000, 0775, "ann2:x:1000:1000::/:/bin/sh\n",
                    "ann:x:1000:ann2\n", ""},
        SFolderCase{"OwnGroupAlsoAnothersPrimary", kAnn, 1000, 0775, "cat:x:1002:1000::/:/bin/sh\n",
                    kOwnGroup, "group ann has other members"},
        SFolderCase{"OwnGroupListingAnother", kAnn, 1000, 0775, "", "ann:x:1000:ann,bob\n",
                    "group ann has other members"},
        SFolderCase{"OwnGroupListingANameOfNoUser", kAnn, 1000, 0720, "", "ann:x:1000:ghost\n",
                    "group ann has other members"},
        SFolderCase{"GroupListingTheUserAndAnother", kAnn, 2000, 0775, "", "team:x:2000:bob,ann\n",
                    "group team has other members"},
        SFolderCase{"AnothersPrimaryGroupListingTheUser", kAnn, 1001, 0775, "", "bob:x:1001:ann\n",
                    "group bob has other members"},
        SFolderCase{"GroupWithoutMembers", kAnn, 2000, 0775, "", "spare:x:2000:\n",
                    "group spare is not yours alone"},
        SFolderCase{"GroupTheFilesDoNotList", kAnn, 4242, 0775, "", kOwnGroup,
                    "group 4242 is not yours alone"},
        SFolderCase{"EveryUser", kAnn, 1000, 0777, "", kOwnGroup, "every user may write in it"},
        SFolderCase{"EveryUserButTheGroup", kAnn, 1000, 0757, "", kOwnGroup, "every user may write in it"},
        SFolderCase{"AnotherUsers", 1001, 1001, 0700, "", kOwnGroup, "it belongs to bob"},
        SFolderCase{"RootsInTheUsersHome", 0, 0, 0755, "", kOwnGroup, "it belongs to root"},
        SFolderCase{"AUserTheFilesDoNotList", 4242, 1000, 0700, "", kOwnGroup, "it belongs to 4242"}),
    [](const auto& info) { return std::string(info.param.name); });

// A user the account files do not list (one known only to a directory service) cannot be seen
// to be a group's one member, and neither can anybody when the files cannot be read.
TEST(FolderWritersUnknown, GroupWriteIsRefusedWhereTheFilesCannotTell) {
  struct stat folder {};
  folder.st_uid = 5000;
  folder.st_gid = 5000;
  folder.st_mode = S_IFDIR | 0775;
  const SAccountFiles files{TestPath("passwd"), TestPath("group")};
  std::ofstream(files.users) << kUsers;
  std::ofstream(files.groups) << "ldap:x:5000:\n";
  EXPECT_EQ(OtherWritersOf(folder, 5000, files), "group ldap is not yours alone");
  EXPECT_EQ(OtherWritersOf(folder, 5000, SAccountFiles{TestPath("none"), TestPath("none")}),
            "group 5000 is not yours alone");
}

}  // namespace
