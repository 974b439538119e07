// What the settings store makes of a name in its folder, by the status of the name and of the file
// a link there names, and by that file's access ACL, and of the folders and links on the way a
// link leads, as account files of the test's own list the users. Ann (1000) is the user; bob
// (1001) another user; group staff (50) lists both.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/FileVerdict.h"
#include "tests/platform/registry/AclBytes.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The user every judgment here is made for; JudgeFile, JudgeFolderOnTheWay and JudgeLinkOnTheWay
// all get it as the user's id.
constexpr uid_t kAnnUid = 1000;
// Bob's id, which the ACL entries below name and which, through AnnAndBob's passwd, becomes "bob"
// in the refusal texts.
constexpr uid_t kBobUid = 1001;

// The status of a name or a file: its type and permissions, owner, group and count of names.
struct SStatusLine {
  // The whole st_mode: type bits and permission bits together, as in kFile | 0600 or kLink.
  mode_t mode;
  uid_t owner;
  // Copied to st_nlink; the cases that give 2 expect a refusal for "more than one name".
  nlink_t names = 1;
  // Ann's own group by default, which AnnAndBob's files give no other member, so 0660 and 0664
  // files still pass; 50 is staff, whose other member makes group write a refusal.
  gid_t group = 1000;
};

struct SFileCase {
  const char* name;
  SStatusLine entry;
  // Left empty for an entry that is not a link; for a link, empty means it leads nowhere, which
  // UsersLinkToNothing accepts.
  std::optional<SStatusLine> named;  // the file a link names, where it names one
  // Empty means no ACL; {1, 2, 3} is too short to hold even the four-byte version, so it is judged
  // malformed.
  std::vector<BYTE> acl;             // the named file's (or the entry's) access ACL
  // The exact text JudgeFile must return; an empty string means the file is accepted.
  std::string refusal;
};

// Lets gtest print a case in failure messages by its name alone, rather than by the bytes of the
// struct.
void PrintTo(const SFileCase& c, std::ostream* out) { *out << c.name; }

// Every field but these four stays zero, so the verdict can rest only on type, permissions, owner,
// group and name count.
struct stat StatusOf(const SStatusLine& line) {
  struct stat status {};
  status.st_mode = line.mode;
  status.st_uid = line.owner;
  status.st_gid = line.group;
  status.st_nlink = line.names;
  return status;
}

// Writes both files afresh on each call and hands their paths on, so the verdicts read these lists
// and not the machine's own.
SAccountFiles AnnAndBob() {
  const SAccountFiles files{TestPath("passwd"), TestPath("group")};
  std::ofstream(files.users) << "root:x:0:0:root:/root:/bin/sh\n"
                                "ann:x:1000:1000:Ann:/home/ann:/bin/sh\n"
                                "bob:x:1001:1001:Bob:/home/bob:/bin/sh\n";
  // Ann's and bob's own groups list no members, so each has only its primary user; staff lists
  // both.
  std::ofstream(files.groups) << "root:x:0:\nann:x:1000:\nbob:x:1001:\nstaff:x:50:ann,bob\n";
  return files;
}

class FileVerdicts : public ::testing::TestWithParam<SFileCase> {};

TEST_P(FileVerdicts, NameWhatKeepsAFileFromBeingRead) {
  const SFileCase& c = GetParam();
  const SAccountFiles files = AnnAndBob();
  const struct stat entry = StatusOf(c.entry);
  // The optional keeps the named status alive through the call below, whose pointer is null where
  // the link names no file.
  const std::optional<struct stat> named = c.named ? std::optional(StatusOf(*c.named)) : std::nullopt;
  // The returned string is compared whole, so any change to a refusal's wording must be made in
  // the cases too.
  EXPECT_EQ(JudgeFile(entry, named ? &*named : nullptr, c.acl, kAnnUid, files), c.refusal);
}

// No permission bits; each case ORs in its own.
constexpr mode_t kFile = S_IFREG;
// A link's own permissions are always 0777 on Linux, so a link is refused only for its owner, its
// count of names or what it names.
constexpr mode_t kLink = S_IFLNK | 0777;
// The empty ACL, standing for a file that has only its mode.
const std::vector<BYTE> kNoAcl;
// Ann's file 0660 whose ACL lets bob read and write.
const std::vector<BYTE> kAclForBob =
    OwnersAclWith({{ACL_USER, ACL_READ | ACL_WRITE, kBobUid}, {ACL_GROUP_OBJ, 0}, {ACL_MASK, kRwx}});

// The last argument turns each case's name into the test's name, so names must be unique and be
// valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileVerdicts,
    ::testing::Values(
        SFileCase{"UsersOwn", {kFile | 0600, kAnnUid}, {}, kNoAcl, ""},
        SFileCase{"UsersOwnReadableByAll", {kFile | 0644, kAnnUid}, {}, kNoAcl, ""},
        SFileCase{"UsersOwnInTheUsersOwnGroup", {kFile | 0660, kAnnUid}, {}, kNoAcl, ""},
        SFileCase{"Roots", {kFile | 0644, 0, 1, 0}, {}, kNoAcl, ""},
        SFileCase{"RootsWritableByTheUsersOwnGroup", {kFile | 0664, 0}, {}, kNoAcl, ""},
        SFileCase{"AnotherUsers", {kFile | 0600, kBobUid}, {}, kNoAcl, "it belongs to bob"},
        SFileCase{"OfAUserTheFilesDoNotList", {kFile | 0600, 4242}, {}, kNoAcl, "it belongs to 4242"},
        SFileCase{"Pipe", {S_IFIFO | 0600, kAnnUid}, {}, kNoAcl, "it is not a regular file"},
        SFileCase{"Device", {S_IFCHR | 0666, 0}, {}, kNoAcl, "it is not a regular file"},
        SFileCase{"Folder", {S_IFDIR | 0700, kAnnUid}, {}, kNoAcl, "it is not a regular file"},
        SFileCase{"WithASecondName", {kFile | 0600, kAnnUid, 2}, {}, kNoAcl, "it has more than one name"},
        SFileCase{"WritableByAll", {kFile | 0666, kAnnUid}, {}, kNoAcl, "every user may write in it"},
        SFileCase{"RootsWritableByAll", {kFile | 0646, 0}, {}, kNoAcl, "every user may write in it"},
        SFileCase{"WritableBySharedGroup",
                  {kFile | 0660, kAnnUid, 1, 50},
                  {},
                  kNoAcl,
                  "group staff has other members"},
        SFileCase{"WritableByAnotherThroughItsAcl",
                  {kFile | 0660, kAnnUid},
                  {},
                  kAclForBob,
                  "its access list lets user bob write in it"},
        SFileCase{
            "WithAMalformedAcl", {kFile | 0600, kAnnUid}, {}, {1, 2, 3}, "its access list is malformed"},
        SFileCase{"UsersLinkToUsersOwn", {kLink, kAnnUid}, SStatusLine{kFile | 0600, kAnnUid}, kNoAcl, ""},
        SFileCase{"RootsLinkToRoots", {kLink, 0}, SStatusLine{kFile | 0644, 0}, kNoAcl, ""},
        SFileCase{"UsersLinkToNothing", {kLink, kAnnUid}, {}, kNoAcl, ""},
        SFileCase{"AnotherUsersLinkToTheirFile",
                  {kLink, kBobUid},
                  SStatusLine{kFile | 0644, kBobUid},
                  kNoAcl,
                  "it is a link to a file of bob's"},
        SFileCase{"UsersLinkToAnotherUsersFile",
                  {kLink, kAnnUid},
                  SStatusLine{kFile | 0600, kBobUid},
                  kNoAcl,
                  "it is a link to a file of bob's"},
        SFileCase{"AnotherUsersLinkToUsersOwn",
                  {kLink, kBobUid},
                  SStatusLine{kFile | 0600, kAnnUid},
                  kNoAcl,
                  "it is a link of bob's"},
        SFileCase{"AnotherUsersLinkToNothing", {kLink, kBobUid}, {}, kNoAcl, "it is a link of bob's"},
        SFileCase{"LinkToADevice",
                  {kLink, kAnnUid},
                  SStatusLine{S_IFCHR | 0666, 0},
                  kNoAcl,
                  "it is a link to something that is not a regular file"},
        SFileCase{"LinkToAFileWithASecondName",
                  {kLink, kAnnUid},
                  SStatusLine{kFile | 0600, kAnnUid, 2},
                  kNoAcl,
                  "it is a link to a file with more than one name"},
        SFileCase{"LinkToAFileWritableByAll",
                  {kLink, kAnnUid},
                  SStatusLine{kFile | 0666, kAnnUid},
                  kNoAcl,
                  "it is a link to a file that other users may write: every user may write in it"},
        SFileCase{
            "LinkToAFileWhoseAclLetsAnotherWrite",
            {kLink, kAnnUid},
            SStatusLine{kFile | 0660, kAnnUid},
            kAclForBob,
            "it is a link to a file that other users may write: its access list lets user bob write in it"},
        SFileCase{"LinkWithASecondName",
                  {kLink, kAnnUid, 2},
                  SStatusLine{kFile | 0600, kAnnUid},
                  kNoAcl,
                  "it is a link with more than one name"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder on the way a link leads, with the entry the way takes in it (none where it is not
// there), or a link on the way beyond the name itself.
struct SWayCase {
  const char* name;
  // Its type picks the check: a link goes to JudgeLinkOnTheWay, and anything else is judged as a
  // folder.
  SStatusLine status;                // the folder's or the link's
  // Empty where the folder has no entry on the way; in a root-owned sticky folder that passes,
  // while bob's link there is refused.
  std::optional<SStatusLine> entry;  // the folder's entry on the way
  // Read only for folders; links are judged without it.
  std::vector<BYTE> acl;             // the folder's access ACL
  std::string refusal;
};

// As for SFileCase, failures show only the case's name.
void PrintTo(const SWayCase& c, std::ostream* out) { *out << c.name; }

class WayVerdicts : public ::testing::TestWithParam<SWayCase> {};

TEST_P(WayVerdicts, NameWhatKeepsAWayFromBeingTaken) {
  const SWayCase& c = GetParam();
  const SAccountFiles files = AnnAndBob();
  const struct stat status = StatusOf(c.status);
  // Link cases use only the status; the path /srv/team/reg.txt is what their refusal texts quote.
  if (S_ISLNK(c.status.mode)) {
    EXPECT_EQ(JudgeLinkOnTheWay("/srv/team/reg.txt", status, kAnnUid, files), c.refusal);
    return;
  }
  // As above, the entry's status has to outlive the call that gets its address, or null where it
  // is absent.
  const std::optional<struct stat> entry = c.entry ? std::optional(StatusOf(*c.entry)) : std::nullopt;
  // /srv/team is the folder kThrough names, so the folder cases' texts depend on it.
  EXPECT_EQ(JudgeFolderOnTheWay("/srv/team", status, c.acl, entry ? &*entry : nullptr, kAnnUid, files),
            c.refusal);
}

// The cases add the sticky bit (01777, like a shared temporary folder) or the set-group-id bit
// (02770, a team folder) to the permissions.
constexpr mode_t kFolder = S_IFDIR;
// Bob's named entry is rwx and the mask is rwx, so a 0770 mode still shows the mask and the
// verdict names bob's entry, not the group.
const std::vector<BYTE> kFolderAclForBob =
    OwnersAclWith({{ACL_USER, kRwx, kBobUid}, {ACL_GROUP_OBJ, kRx}, {ACL_MASK, kRwx}});
// Every refused folder verdict starts with this text; the cases add what keeps the way from being
// taken, as in "which belongs to bob".
const std::string kThrough = "it is a link through the folder /srv/team, ";

// Named as for FileVerdicts, from each case's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, WayVerdicts,
    ::testing::Values(
        SWayCase{"UsersOwnFolder", {kFolder | 0700, kAnnUid}, SStatusLine{kFile | 0600, kAnnUid}, kNoAcl, ""},
        SWayCase{"UsersFolderOfTheUsersOwnGroup", {kFolder | 0770, kAnnUid}, {}, kNoAcl, ""},
        SWayCase{"RootsFolder", {kFolder | 0755, 0, 1, 0}, SStatusLine{kFolder | 0755, kAnnUid}, kNoAcl, ""},
        SWayCase{"RootsStickyFolderWithTheUsersEntry",
                 {kFolder | 01777, 0, 1, 0},
                 SStatusLine{kFolder | 0700, kAnnUid},
                 kNoAcl,
                 ""},
        SWayCase{"RootsStickyFolderWithRootsEntry",
                 {kFolder | 01777, 0, 1, 0},
                 SStatusLine{kFolder | 0711, 0},
                 kNoAcl,
                 ""},
        SWayCase{"RootsStickyFolderWithoutTheEntry", {kFolder | 01777, 0, 1, 0}, {}, kNoAcl, ""},
        SWayCase{"RootsStickyFolderWithAnotherUsersEntry",
                 {kFolder | 01777, 0, 1, 0},
                 SStatusLine{kLink, kBobUid},
                 kNoAcl,
                 kThrough + "which other users may write: every user may write in it"},
        SWayCase{"AnotherUsersFolder",
                 {kFolder | 0755, kBobUid},
                 SStatusLine{kLink, kBobUid},
                 kNoAcl,
                 kThrough + "which belongs to bob"},
        SWayCase{"AnotherUsersStickyFolder",
                 {kFolder | 01777, kBobUid},
                 SStatusLine{kFile | 0600, kAnnUid},
                 kNoAcl,
                 kThrough + "which belongs to bob"},
        SWayCase{"TeamFolderOfASharedGroup",
                 {kFolder | 02770, kAnnUid, 1, 50},
                 SStatusLine{kFile | 0600, kAnnUid},
                 kNoAcl,
                 kThrough + "which other users may write: group staff has other members"},
        SWayCase{"RootsTeamFolder",
                 {kFolder | 02770, 0, 1, 50},
                 SStatusLine{kFile | 0600, kAnnUid},
                 kNoAcl,
                 kThrough + "which other users may write: group staff has other members"},
        SWayCase{"FolderEveryUserMayWrite",
                 {kFolder | 0777, kAnnUid},
                 {},
                 kNoAcl,
                 kThrough + "which other users may write: every user may write in it"},
        SWayCase{"FolderWhoseAclLetsAnotherWrite",
                 {kFolder | 0770, kAnnUid},
                 SStatusLine{kFile | 0600, kAnnUid},
                 kFolderAclForBob,
                 kThrough + "which other users may write: its access list lets user bob write in it"},
        SWayCase{"FolderWithAMalformedAcl",
                 {kFolder | 0700, kAnnUid},
                 SStatusLine{kFile | 0600, kAnnUid},
                 {1, 2, 3},
                 kThrough + "whose access list is malformed"},
        SWayCase{"UsersLink", {kLink, kAnnUid}, {}, kNoAcl, ""},
        SWayCase{"RootsLink", {kLink, 0}, {}, kNoAcl, ""},
        SWayCase{"AnotherUsersLink",
                 {kLink, kBobUid},
                 {},
                 kNoAcl,
                 "it is a link through /srv/team/reg.txt, a link of bob's"},
        SWayCase{"LinkWithASecondName",
                 {kLink, kAnnUid, 2},
                 {},
                 kNoAcl,
                 "it is a link through /srv/team/reg.txt, a link with more than one name"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
