// The stamp that tells one version of a file from another.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/registry/FileStamp.h"
#include "tests/platform/registry/StampedWrite.h"
#include "tests/support/TestEnvironment.h"

namespace {

SFileStamp StampOfPath(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? StampOfStatus(info) : SFileStamp{};
}

// An account file edited in place to a text of the same size, its modification time then set
// back to what it was: inode, size and modification time are as before, the stamp is not.
TEST(FileStamp, AnEditInPlaceThatKeepsSizeAndTimeChangesTheStamp) {
  const std::string path = TestPath("group");
  WriteStamped(path, "solo:x:2000:ann\n", 1000000);
  const SFileStamp before = StampOfPath(path);
  WriteStamped(path, "solo:x:2000:bob\n", 1000000);
  const SFileStamp after = StampOfPath(path);
  ASSERT_TRUE(before.exists && after.exists);
  ASSERT_EQ(after.inode, before.inode);
  ASSERT_EQ(after.size, before.size);
  ASSERT_EQ(after.modifiedSeconds, before.modifiedSeconds);
  ASSERT_EQ(after.modifiedNanoseconds, before.modifiedNanoseconds);
  EXPECT_NE(after, before) << "the edit left the stamp as it was";
  EXPECT_EQ(StampOfPath(path), after) << "a file left alone keeps its stamp";
}

}  // namespace
