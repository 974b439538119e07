// What the settings store makes of a name in its folder, by the status of the name and of the file
// a link there names, and by that file's access ACL, as account files of the test's own list the
// users. Ann (1000) is the user; bob (1001) another user; group staff (50) lists both.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/FileVerdict.h"
#include "tests/platform/registry/AclBytes.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr uid_t kAnnUid = 1000;
constexpr uid_t kBobUid = 1001;

// The status of a name or a file: its type and permissions, owner, group and count of names.
struct SStatusLine {
  mode_t mode;
  uid_t owner;
  nlink_t names = 1;
  gid_t group = 1000;
};

struct SFileCase {
  const char* name;
  SStatusLine entry;
  std::optional<SStatusLine> named;  // the file a link names, where it names one
  std::vector<BYTE> acl;             // the named file's (or the entry's) access ACL
  std::string refusal;
};

void PrintTo(const SFileCase& c, std::ostream* out) { *out << c.name; }

struct stat StatusOf(const SStatusLine& line) {
  struct stat status {};
  status.st_mode = line.mode;
  status.st_uid = line.owner;
  status.st_gid = line.group;
  status.st_nlink = line.names;
  return status;
}

class FileVerdicts : public ::testing::TestWithParam<SFileCase> {};

TEST_P(FileVerdicts, NameWhatKeepsAFileFromBeingRead) {
  const SFileCase& c = GetParam();
  const SAccountFiles files{TestPath("passwd"), TestPath("group")};
  std::ofstream(files.users) << "root:x:0:0:root:/root:/bin/sh\n"
                                "ann:x:1000:1000:Ann:/home/ann:/bin/sh\n"
                                "bob:x:1001:1001:Bob:/home/bob:/bin/sh\n";
  std::ofstream(files.groups) << "root:x:0:\nann:x:1000:\nbob:x:1001:\nstaff:x:50:ann,bob\n";
  const struct stat entry = StatusOf(c.entry);
  const std::optional<struct stat> named = c.named ? std::optional(StatusOf(*c.named)) : std::nullopt;
  EXPECT_EQ(JudgeFile(entry, named ? &*named : nullptr, c.acl, kAnnUid, files), c.refusal);
}

constexpr mode_t kFile = S_IFREG;
constexpr mode_t kLink = S_IFLNK | 0777;
const std::vector<BYTE> kNoAcl;
// Ann's file 0660 whose ACL lets bob read and write.
const std::vector<BYTE> kAclForBob =
    OwnersAclWith({{ACL_USER, ACL_READ | ACL_WRITE, kBobUid}, {ACL_GROUP_OBJ, 0}, {ACL_MASK, kRwx}});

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

}  // namespace
