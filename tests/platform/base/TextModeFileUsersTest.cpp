// The program's logs and results in folders that another user of the machine may write, under
// names that user can foresee. The tests run as root and take `nobody` as the other user;
// without root or without that user they are skipped.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/TextModeFile.h"
#include "tests/support/OtherUser.h"
#include "tests/support/PlantingCases.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

class LogsInASharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = FindTwoUsers(users); !why.empty()) GTEST_SKIP() << why;
  }

  STwoUsers users;
};

// Another user's log under the name, in a sticky folder and in a plain one that everybody may
// write: neither root nor an ordinary user empties it or takes its name; the open fails.
TEST_F(LogsInASharedFolder, AnotherUsersFileUnderTheNameIsLeftAlone) {
  for (const mode_t folderMode : {mode_t(01777), mode_t(0777)}) {
    const std::string folder = SharedFolder(folderMode == 01777 ? "sticky" : "open", folderMode);
    for (const bool rootWrites : {true, false}) {
      const passwd& writer = rootWrites ? users.root : users.nobody;
      const passwd& other = rootWrites ? users.nobody : users.root;
      const std::string name = folder + (rootWrites ? "/TempLogCalibration.txt" : "/TempLogVerification.txt");
      std::ofstream(name, std::ios::binary) << "log of " << other.pw_name;
      ASSERT_EQ(::chown(name.c_str(), other.pw_uid, other.pw_gid), 0);
      ASSERT_EQ(::chmod(name.c_str(), 0666), 0);
      const int opened = RunAs(writer, [&] {
        std::FILE* file = OpenTextModeFile(name.c_str(), "w");
        if (file) std::fclose(file);
        return file ? 1 : errno == EACCES ? 0 : 2;
      });
      EXPECT_EQ(opened, 0) << writer.pw_name << " in a folder of mode " << std::oct << folderMode;
      EXPECT_EQ(ReadFileText(name), "log of " + std::string(other.pw_name));
      struct stat info {};
      ASSERT_EQ(::lstat(name.c_str(), &info), 0);
      EXPECT_EQ(info.st_uid, other.pw_uid);
    }
  }
}

// While another user keeps planting links to a file of the writer's under the names of the
// temporary logs and of the results of the next seconds, fifty logs and results by root and by
// an ordinary user, in a sticky folder and in a plain one that everybody may write, each go to a
// file of the writer's own or fail to open; the writer's other file keeps its bytes.
class LinksPlantedUnderLogNames : public LogsInASharedFolder,
                                  public ::testing::WithParamInterface<SPlantingCase> {};

TEST_P(LinksPlantedUnderLogNames, OverwriteNoOtherFile) {
  const SPlantingCase& c = GetParam();
  const passwd& writer = c.rootWrites ? users.root : users.nobody;
  const passwd& planter = c.rootWrites ? users.nobody : users.root;
  const std::string folder = SharedFolder("shared", c.folderMode);
  const std::string victim = PrivateFile(writer, "private");
  const std::vector<std::string> names = {"TempLogCalibration.txt", "TempLogVerification.txt",
                                          "Verify_VN02-123-4567_20260701_122030.csv",
                                          "VexalonLog_20260701_122030.csv"};
  int outcome = 0;
  {
    const CLinkPlanter planting(planter, folder, names, victim);
    outcome = RunAs(writer, [&] {
      for (int i = 0; i < 50; ++i) {
        const std::string path = folder + "/" + names[std::size_t(i) % names.size()];
        std::FILE* file = OpenTextModeFile(path.c_str(), i % 2 ? "w" : "w+,ccs=UTF-8");
        if (!file && errno != EACCES) return 2;
        if (!file) continue;
        std::fputs("1) written\n", file);
        if (CloseLogFile(file, path.c_str(), true) != NLogClosed::Whole) return 3;
      }
      return 0;
    });
  }
  EXPECT_EQ(outcome, 0) << "a log failed otherwise than for a name not the writer's";
  EXPECT_EQ(ReadFileText(victim), "secret of " + std::string(writer.pw_name));
}

INSTANTIATE_TEST_SUITE_P(Folders, LinksPlantedUnderLogNames, PlantingFolders(), PlantingCaseName);

}  // namespace
