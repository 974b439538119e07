// The verdict on the settings folder, kept while the folder and the account files stay as they
// were, against account files of the test's own. Ann (1000) is the user; group solo (2000)
// lists ann alone at first.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/FolderVerdictCache.h"
#include "tests/platform/registry/AclBytes.h"
#include "tests/platform/registry/StampedWrite.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr uid_t kUserAnn = 1000;

class FolderVerdictCache : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteStamped(files.users, "ann:x:1000:1000::/:/bin/sh\nbob:x:1001:1001::/:/bin/sh\n", 1000000);
    WriteStamped(files.groups, "solo:x:2000:ann\n", 1000000);
    folder.st_dev = 1;
    folder.st_ino = 2;
    folder.st_uid = kUserAnn;
    folder.st_gid = 2000;
    folder.st_mode = S_IFDIR | 0770;
  }

  std::string Judged() { return cache.Judge(folder, acl, kUserAnn).otherWriters; }

  const SAccountFiles files{TestPath("passwd"), TestPath("group")};
  CFolderVerdictCache cache{files};
  struct stat folder {};
  std::vector<BYTE> acl;
};

TEST_F(FolderVerdictCache, FollowsAChangeOfTheGroupFile) {
  EXPECT_EQ(Judged(), "");
  // The same size, and the modification time set back: the change of status shows the edit.
  WriteStamped(files.groups, "solo:x:2000:bob\n", 1000000);
  EXPECT_EQ(Judged(), "group solo has other members") << "an edit that kept size and time was not seen";
  WriteStamped(files.groups, "solo:x:2000:ann\n", 1000001);
  EXPECT_EQ(Judged(), "");
}

TEST_F(FolderVerdictCache, FollowsAChangeOfTheUserFile) {
  EXPECT_EQ(Judged(), "");
  WriteStamped(files.users, "ann:x:1000:1000::/:/bin/sh\ncat:x:1002:2000::/:/bin/sh\n", 1000001);
  EXPECT_EQ(Judged(), "group solo has other members") << "cat's primary group is solo";
}

TEST_F(FolderVerdictCache, FollowsTheFolderAndTheUser) {
  EXPECT_EQ(Judged(), "");
  folder.st_mode = S_IFDIR | 0777;
  EXPECT_EQ(Judged(), "every user may write in it");
  folder.st_mode = S_IFDIR | 0770;
  folder.st_gid = 2001;
  EXPECT_EQ(Judged(), "group 2001 is not yours alone");
  folder.st_gid = 2000;
  folder.st_uid = 1001;
  EXPECT_EQ(Judged(), "it belongs to bob");
  folder.st_uid = kUserAnn;
  EXPECT_EQ(Judged(), "");
  EXPECT_EQ(cache.Judge(folder, acl, 1001).otherWriters, "it belongs to ann") << "another user";
  folder.st_ino = 3;
  EXPECT_EQ(Judged(), "");
}

// An entry added to the ACL leaves the mode as it was where the mask already let the group write.
TEST_F(FolderVerdictCache, FollowsAChangeOfTheAccessListThatLeavesTheMode) {
  EXPECT_EQ(Judged(), "");
  acl = OwnersAclWith({{ACL_USER, kRwx, 1001}, {ACL_GROUP_OBJ, kRwx}, {ACL_MASK, kRwx}});
  EXPECT_EQ(Judged(), "its access list lets user bob write in it");
  acl = OwnersAclWith({{ACL_USER, kRx, 1001}, {ACL_GROUP_OBJ, kRwx}, {ACL_MASK, kRwx}});
  EXPECT_EQ(Judged(), "");
}

}  // namespace
