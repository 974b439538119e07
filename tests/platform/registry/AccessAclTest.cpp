// A folder's access ACL read from its extended attribute and made out, and the verdict on a
// folder with one.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/AccessAcl.h"
#include "platform/registry/FolderVerdict.h"
#include "tests/platform/registry/AclBytes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RefusedCalls.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The attribute as the kernel gave it back for a folder of mode 0700 given the ACL
// "user::rwx user:65534:rwx group::--- mask::rwx other::---".
const std::vector<BYTE> kKernelsAcl = {
    0x02, 0x00, 0x00, 0x00,                          // version 2
    0x01, 0x00, 0x07, 0x00, 0xff, 0xff, 0xff, 0xff,  // owner rwx
    0x02, 0x00, 0x07, 0x00, 0xfe, 0xff, 0x00, 0x00,  // user 65534 rwx
    0x04, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff,  // owning group ---
    0x10, 0x00, 0x07, 0x00, 0xff, 0xff, 0xff, 0xff,  // mask rwx
    0x20, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff,  // others ---
};

TEST(AccessAcl, ReadsTheKernelsLayout) {
  SAccessAcl acl;
  ASSERT_TRUE(ParseAccessAcl(kKernelsAcl, acl));
  ASSERT_EQ(acl.entries.size(), 5u);
  EXPECT_EQ(acl.entries[1].tag, ACL_USER);
  EXPECT_EQ(acl.entries[1].perm, kRwx);
  EXPECT_EQ(acl.entries[1].id, 65534u);
  EXPECT_EQ(acl.entries[3].tag, ACL_MASK);
  EXPECT_TRUE(acl.IsExtended());

  ASSERT_TRUE(ParseAccessAcl({}, acl)) << "no bytes are no ACL";
  EXPECT_TRUE(acl.entries.empty());
  EXPECT_FALSE(acl.IsExtended());
  ASSERT_TRUE(ParseAccessAcl(OwnersAclWith({{ACL_GROUP_OBJ, kRx}}), acl));
  EXPECT_FALSE(acl.IsExtended()) << "the owner, the owning group and the others are what the mode shows";
}

// Bytes that the kernel would not keep as an ACL could let anybody write: the folder is refused
// as one that cannot be used, saying so.
TEST(AccessAcl, MalformedBytesRefuseTheFolder) {
  struct SCase {
    const char* what;
    std::vector<BYTE> bytes;
  };
  std::vector<BYTE> cut = OwnersAclWith({{ACL_GROUP_OBJ, kRx}});
  cut.pop_back();
  const SCase cases[] = {
      {"header alone", AclBytes({})},
      {"version 1", AclBytes({{ACL_USER_OBJ, kRwx}, {ACL_GROUP_OBJ, 0}, {ACL_OTHER, 0}}, 1)},
      {"a cut entry", cut},
      {"three bytes", {0x02, 0x00, 0x00}},
      {"an unknown tag", OwnersAclWith({{ACL_GROUP_OBJ, 0}, {0x40, kRwx, 1}})},
      {"an unknown permission", OwnersAclWith({{ACL_GROUP_OBJ, 0x08}})},
      {"no owning group", OwnersAclWith({})},
      {"two owning groups", OwnersAclWith({{ACL_GROUP_OBJ, 0}, {ACL_GROUP_OBJ, kRwx}})},
      {"no owner", AclBytes({{ACL_GROUP_OBJ, 0}, {ACL_OTHER, 0}})},
      {"no others", AclBytes({{ACL_USER_OBJ, kRwx}, {ACL_GROUP_OBJ, 0}})},
      {"a named user without a mask", OwnersAclWith({{ACL_GROUP_OBJ, 0}, {ACL_USER, kRx, 1001}})},
      {"two masks", OwnersAclWith({{ACL_GROUP_OBJ, 0}, {ACL_MASK, kRx}, {ACL_MASK, kRx}})},
  };
  struct stat folder {};
  folder.st_uid = ::geteuid();
  folder.st_mode = S_IFDIR | 0700;
  for (const SCase& c : cases) {
    SAccessAcl acl;
    EXPECT_FALSE(ParseAccessAcl(c.bytes, acl)) << c.what;
    EXPECT_TRUE(acl.entries.empty()) << c.what;
    const SFolderVerdict verdict = JudgeFolder(folder, c.bytes, ::geteuid(), SAccountFiles::System());
    EXPECT_FALSE(verdict.IsTrusted()) << c.what;
    EXPECT_EQ(verdict.unusable, "its access list is malformed") << c.what;
  }
}

// The exit code of a child whose read of the ACL failed but left bytes.
constexpr int kBytesLeft = 200;

// The file system of the folder, as the kernel names its magic number, for the skip reason.
std::string FileSystemOf(const std::string& path) {
  struct statfs info {};
  if (::statfs(path.c_str(), &info) != 0) return "unknown";
  char text[32];
  std::snprintf(text, sizeof text, "magic 0x%lx", static_cast<unsigned long>(info.f_type));
  return text;
}

// Gives the folder the ACL; 0, or the errno value of the refusal (EOPNOTSUPP where its file
// system keeps no ACLs).
int GiveAccessAcl(const std::string& folder, const std::vector<BYTE>& acl) {
  return ::setxattr(folder.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0 ? 0 : errno;
}

// A folder of the user's, 0700 by its mode, to which an ACL entry lets another user write: read
// through its descriptor, the entry refuses it. Without the ACL it is the user's alone.
TEST(AccessAcl, AnEntryOfARealFolderIsJudged) {
  const std::string folder = TestPath("acl");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const SAccountFiles files{TestPath("passwd"), TestPath("group")};
  std::ofstream(files.users) << "me:x:" << ::geteuid() << ":" << ::getegid() << "::/:/bin/sh\n"
                             << "other:x:4243:4243::/:/bin/sh\n";
  std::ofstream(files.groups) << "";
  const std::vector<BYTE> written =
      OwnersAclWith({{ACL_USER, kRwx, 4243}, {ACL_GROUP_OBJ, 0}, {ACL_MASK, kRwx}});
  const int given = GiveAccessAcl(folder, written);
  if (given == EOPNOTSUPP)
    GTEST_SKIP() << "the file system of " << folder << " (" << FileSystemOf(folder) << ") keeps no ACLs";
  ASSERT_EQ(given, 0) << "the ACL was refused";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct stat info {};
  ASSERT_EQ(::fstat(fd, &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0770u) << "the mode's group bits show the mask";
  std::vector<BYTE> bytes;
  ASSERT_EQ(ReadAccessAclBytes(fd, bytes), 0);
  EXPECT_EQ(bytes, written);
  EXPECT_EQ(JudgeFolder(info, bytes, ::geteuid(), files).otherWriters,
            "its access list lets user other write in it");

  ASSERT_EQ(::fremovexattr(fd, "system.posix_acl_access"), 0);
  ASSERT_EQ(::fchmod(fd, 0700), 0);
  ASSERT_EQ(::fstat(fd, &info), 0);
  ASSERT_EQ(ReadAccessAclBytes(fd, bytes), 0);
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(JudgeFolder(info, bytes, ::geteuid(), files).IsTrusted());
  ::close(fd);
}

// A file system that misreports the ACL's size answers every read of the value ERANGE, as if
// the ACL had grown since its size was asked. The read asks again a few times, then gives up
// with that error, which refuses the folder as one whose ACL cannot be read; it never hangs.
TEST(AccessAcl, AReadThatTheSizeNeverFitsGivesUp) {
  const std::string folder = TestPath("misreported");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const int given = GiveAccessAcl(folder, OwnersAclWith({{ACL_GROUP_OBJ, 0}, {ACL_MASK, 0}}));
  if (given == EOPNOTSUPP)
    GTEST_SKIP() << "the file system of " << folder << " (" << FileSystemOf(folder) << ") keeps no ACLs";
  ASSERT_EQ(given, 0) << "the ACL was refused";
  const pid_t child = StartChild([&] {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || !RefuseCalls({.attributeReads = ERANGE})) return kCallsNotRefused;
    std::vector<BYTE> bytes{1, 2, 3};
    const int error = ReadAccessAclBytes(fd, bytes);
    return bytes.empty() ? error : kBytesLeft;
  });
  const int read = WaitForChild(child, std::chrono::seconds(10));
  if (read == kCallsNotRefused) GTEST_SKIP() << "this machine does not let a process refuse its own calls";
  EXPECT_NE(read, -1) << "the read went on asking for the ACL";
  EXPECT_NE(read, kBytesLeft) << "the failed read left bytes";
  EXPECT_EQ(read, ERANGE);
}

}  // namespace
