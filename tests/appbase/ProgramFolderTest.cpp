// Where the temporary logs go. The cases of a program folder or a "TempLog" that belongs to
// another user run as root with `nobody` as the user of the program; without root or without
// that user they are skipped.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "appbase/ProgramFolder.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

enum class NTempLogPlace { ProgramFolder, UserData, None };

struct STempLogCase {
  const char* name;
  mode_t programFolderMode;
  bool userOwnsProgramFolder;
  mode_t tempLogMode;  // 0: no "TempLog" there yet; it belongs to root
  bool userDataWritable;
  NTempLogPlace expected;
};

class TempLogFolderOfAnotherUser : public ::testing::TestWithParam<STempLogCase> {
 protected:
  void SetUp() override {
    if (const std::string why = FindTwoUsers(users); !why.empty()) GTEST_SKIP() << why;
  }

  STwoUsers users;
};

TEST_P(TempLogFolderOfAnotherUser, IsUsedOnlyWhereTheUserMayWriteThere) {
  const STempLogCase& c = GetParam();
  const uid_t user = users.nobody.pw_uid;
  const std::string program = SharedFolder("program", c.programFolderMode, c.userOwnsProgramFolder ? user : 0);
  if (c.tempLogMode != 0) SharedFolder("program/TempLog", c.tempLogMode);
  const std::string home = SharedFolder("home", 0755, c.userDataWritable ? user : 0);
  const std::string data = home + "/.local/share";
  const std::string expected = c.expected == NTempLogPlace::ProgramFolder ? program + "/TempLog/"
                               : c.expected == NTempLogPlace::UserData    ? data + "/ZD-Zedo/TempLog/"
                                                                          : std::string();
  const int chosen = RunAs(users.nobody, [&] {
    const CString folder = MakeTempLogFolder(CString::FromUtf8(program), CString::FromUtf8(data));
    return folder == CString::FromUtf8(expected) ? 0 : 1;
  });
  EXPECT_EQ(chosen, 0) << "the temporary logs do not go to " << (expected.empty() ? "no folder" : expected);
  if (c.expected == NTempLogPlace::None) return;
  struct stat info {};
  ASSERT_EQ(::stat(expected.c_str(), &info), 0) << expected;
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  if (c.expected == NTempLogPlace::UserData) {
    EXPECT_EQ(info.st_uid, user) << "the user's own folder";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, TempLogFolderOfAnotherUser,
    ::testing::Values(
        STempLogCase{"InstalledProgram", 0755, false, 0, true, NTempLogPlace::UserData},
        STempLogCase{"TempLogOfRoot", 0755, false, 0755, true, NTempLogPlace::UserData},
        STempLogCase{"TempLogOfRootInAFolderTheUserMayWrite", 0777, false, 0755, true, NTempLogPlace::UserData},
        STempLogCase{"ProgramOfTheUsersOwn", 0755, true, 0, true, NTempLogPlace::ProgramFolder},
        STempLogCase{"TempLogEverybodyMayWrite", 0755, false, 01777, true, NTempLogPlace::ProgramFolder},
        STempLogCase{"NoFolderTheUserMayWrite", 0755, false, 0755, false, NTempLogPlace::None}),
    [](const auto& info) { return std::string(info.param.name); });

// For the user who may write the program folder, the logs go there, and a file in the way of
// "TempLog" sends them to the user's data folder.
TEST(TempLogFolder, IsTheProgramFoldersWhereItCanBeMade) {
  const std::string program = TestPath("program");
  const std::string data = TestPath("data");
  fs::create_directory(program);
  EXPECT_EQ(MakeTempLogFolder(CString::FromUtf8(program), CString::FromUtf8(data)),
            CString::FromUtf8(program + "/TempLog/"));
  EXPECT_TRUE(fs::is_directory(program + "/TempLog"));
  const std::string other = TestPath("other");
  fs::create_directory(other);
  WriteFileBytes(other + "/TempLog", {'x'});
  EXPECT_EQ(MakeTempLogFolder(CString::FromUtf8(other), CString::FromUtf8(data)),
            CString::FromUtf8(data + "/ZD-Zedo/TempLog/"));
  EXPECT_TRUE(fs::is_directory(data + "/ZD-Zedo/TempLog"));
  EXPECT_EQ(MakeTempLogFolder(CString::FromUtf8(other), CString()), CString());
}

}  // namespace
