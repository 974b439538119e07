// Who besides the user may write in a folder, by its owner, mode, group and access ACL as account
// files of the test's own list them. Ann (1000, primary group 1000) is the user; bob (1001, primary group
// 1001) and root are other users.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/FolderWriters.h"
#include "tests/platform/registry/AclBytes.h"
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
  EXPECT_EQ(OtherWritersOf(folder, SAccessAcl{}, kAnn, files), c.otherWriters);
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
  EXPECT_EQ(OtherWritersOf(folder, SAccessAcl{}, 5000, files), "group ldap is not yours alone");
  EXPECT_EQ(OtherWritersOf(folder, SAccessAcl{}, 5000, SAccountFiles{TestPath("none"), TestPath("none")}),
            "group 5000 is not yours alone");
}

// A folder of ann's whose access ACL holds the entries given between the owner's and the
// others'; its mode's group bits show the mask, as the kernel keeps them.
struct SAclCase {
  const char* name;
  gid_t group;
  mode_t mode;
  std::vector<BYTE> acl;
  std::string otherWriters;
};

void PrintTo(const SAclCase& c, std::ostream* out) { *out << c.name; }

class FolderWritersByAcl : public ::testing::TestWithParam<SAclCase> {};

// solo lists ann alone; team lists ann and bob; spare lists nobody.
const std::string kAclGroups = kOwnGroup + "solo:x:2000:ann\nteam:x:2001:ann,bob\nspare:x:2002:\n";

TEST_P(FolderWritersByAcl, AreNamedByTheEntryThatLetsThemWrite) {
  const SAclCase& c = GetParam();
  const SAccountFiles files{TestPath("passwd"), TestPath("group")};
  std::ofstream(files.users) << kUsers;
  std::ofstream(files.groups) << kAclGroups;
  SAccessAcl acl;
  ASSERT_TRUE(ParseAccessAcl(c.acl, acl));
  struct stat folder {};
  folder.st_uid = kAnn;
  folder.st_gid = c.group;
  folder.st_mode = S_IFDIR | c.mode;
  EXPECT_EQ(OtherWritersOf(folder, acl, kAnn, files), c.otherWriters);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderWritersByAcl,
    ::testing::Values(
        SAclCase{"NamedUserThatIsTheOwner", 1000, 0770,
                 OwnersAclWith({{ACL_USER, kRwx, kAnn}, {ACL_GROUP_OBJ, kRx}, {ACL_MASK, kRwx}}), ""},
        SAclCase{"NamedOtherUser", 1000, 0770,
                 OwnersAclWith({{ACL_USER, kRwx, 1001}, {ACL_GROUP_OBJ, 0}, {ACL_MASK, kRwx}}),
                 "its access list lets user bob write in it"},
        SAclCase{"NamedUserTheFilesDoNotList", 1000, 0770,
                 OwnersAclWith({{ACL_USER, ACL_WRITE, 4242}, {ACL_GROUP_OBJ, 0}, {ACL_MASK, kRwx}}),
                 "its access list lets user 4242 write in it"},
        SAclCase{"NamedOtherUserWhoMayOnlyRead", 1000, 0750,
                 OwnersAclWith({{ACL_USER, kRx, 1001}, {ACL_GROUP_OBJ, kRx}, {ACL_MASK, kRx}}), ""},
        SAclCase{"NamedOtherUserWhoseWriteTheMaskTakes", 1000, 0750,
                 OwnersAclWith({{ACL_USER, kRwx, 1001}, {ACL_GROUP_OBJ, kRwx}, {ACL_MASK, kRx}}), ""},
        SAclCase{"NamedGroupOfTheOwnerAlone", 1000, 0770,
                 OwnersAclWith({{ACL_GROUP_OBJ, 0}, {ACL_GROUP, kRwx, 2000}, {ACL_MASK, kRwx}}), ""},
        SAclCase{"NamedSharedGroup", 1000, 0770,
                 OwnersAclWith({{ACL_GROUP_OBJ, 0}, {ACL_GROUP, kRwx, 2001}, {ACL_MASK, kRwx}}),
                 "its access list lets group team write in it, and team has other members"},
        SAclCase{"NamedGroupWithoutMembers", 1000, 0770,
                 OwnersAclWith({{ACL_GROUP_OBJ, 0}, {ACL_GROUP, kRwx, 2002}, {ACL_MASK, kRwx}}),
                 "its access list lets group spare write in it, and spare is not yours alone"},
        SAclCase{"OwningGroupOfTheOwnerAlone", 2000, 0770,
                 OwnersAclWith({{ACL_USER, kRx, 1001}, {ACL_GROUP_OBJ, kRwx}, {ACL_MASK, kRwx}}), ""},
        SAclCase{"OwningGroupShared", 2001, 0770,
                 OwnersAclWith({{ACL_USER, kRx, 1001}, {ACL_GROUP_OBJ, kRwx}, {ACL_MASK, kRwx}}),
                 "its access list lets group team write in it, and team has other members"},
        // The mode's group bits show write, but only the owner may: the mask is not the group's.
        SAclCase{"SharedGroupWhoseWriteOnlyTheMaskShows", 2001, 0770,
                 OwnersAclWith({{ACL_USER, kRwx, kAnn}, {ACL_GROUP_OBJ, kRx}, {ACL_MASK, kRwx}}), ""},
        SAclCase{"MaskAloneThatTakesTheGroupsWrite", 2001, 0750,
                 OwnersAclWith({{ACL_GROUP_OBJ, kRwx}, {ACL_MASK, kRx}}), ""},
        // The three entries the mode shows in full: the mode judges, as without an ACL.
        SAclCase{"BaseEntriesOfASharedGroup", 2001, 0770, OwnersAclWith({{ACL_GROUP_OBJ, kRwx}}),
                 "group team has other members"},
        SAclCase{"BaseEntriesOfTheOwnerAlone", 2001, 0750, OwnersAclWith({{ACL_GROUP_OBJ, kRx}}), ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
