#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/FullPath.h"
#include "platform/base/SystemPath.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The current folder moved to `folder` for the life of the object.
class CCurrentFolder {
 public:
  explicit CCurrentFolder(const std::filesystem::path& folder) : m_before(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CCurrentFolder() { std::filesystem::current_path(m_before); }

 private:
  std::filesystem::path m_before;
};

struct SFullPathCase {
  const char* given;
  const char* behindFolder;  // what follows the current folder; null: the path stays as given
};

const SFullPathCase kFullPathCases[] = {
    {"six.jvd", "/six.jvd"},
    {"./six.jvd", "/six.jvd"},
    {"site//a/./six.jvd", "/site/a/six.jvd"},
    {"../six.jvd", "/../six.jvd"},
    {"site/", "/site"},
    {"/data/six.jvd", nullptr},
    {"", nullptr},
};

// A relative name is read from the current folder, whose name, like the file's, is the
// system's bytes (here one that is not UTF-8).
TEST(FullPath, ARelativeNameGoesBehindTheCurrentFolder) {
  const std::string folder = TestPath("proj\xFF");
  std::filesystem::create_directories(folder);
  CCurrentFolder current(folder);
  const std::string real = std::filesystem::current_path().string();
  for (const SFullPathCase& c : kFullPathCases) {
    const CString given = FromSystemPath(c.given);
    const CString expected = c.behindFolder ? FromSystemPath(real + c.behindFolder) : given;
    EXPECT_EQ(ToSystemPath(FullPathOf(given)), ToSystemPath(expected)) << c.given;
  }
}

}  // namespace
