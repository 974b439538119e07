// File replacements in folders that another user of the machine may write. The tests run as
// root and take `nobody` as the other user; without root or without that user they are skipped.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/base/ErrorCodes.h"
#include "platform/base/FileReplacement.h"
#include "tests/platform/base/ReplacementWrite.h"
#include "tests/support/PlantingCases.h"
#include "tests/support/SecondUser.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

using SharedFolder = SecondUserTest;

// In a folder everybody may write (owned by a third user here), sticky or not, a link that
// neither the saver nor the folder's owner made is not followed, by root nor by an ordinary
// user: the save fails with the file error and the file the link points to keeps its bytes. The
// saver's own links are followed.
TEST_F(SharedFolder, ALinkOfAnotherUserInAFolderEverybodyMayWriteIsNotFollowed) {
  const std::string rootsSecret = PrivateFile(root, "root-only");
  const std::string nobodysSecret = PrivateFile(nobody, "nobody-only");
  auto save = [](const std::string& path) {
    CFileReplacement replacement(Wide(path));
    const int opened = WriteTemp(replacement, "saved");
    const int committed = replacement.Commit();
    return opened == ERROR_ACCESS_DENIED && committed == ERROR_ACCESS_DENIED ? 0 : 1;
  };
  for (const mode_t mode : {01777, 0777}) {
    const std::string shared = Folder("shared-" + std::to_string(mode), mode, kThirdUser);
    ASSERT_EQ(::symlink(rootsSecret.c_str(), (shared + "/planted.jvd").c_str()), 0);
    ASSERT_EQ(::lchown((shared + "/planted.jvd").c_str(), nobody.pw_uid, nobody.pw_gid), 0);
    ASSERT_EQ(::symlink(nobodysSecret.c_str(), (shared + "/report.jvd").c_str()), 0);

    EXPECT_EQ(save(shared + "/planted.jvd"), 0) << "root followed the link of nobody in " << std::oct << mode;
    EXPECT_EQ(RunAs(nobody, [&] { return save(shared + "/report.jvd"); }), 0)
        << "nobody followed the link of root in " << std::oct << mode;
    EXPECT_EQ(ReadFileText(rootsSecret), "secret of root");
    EXPECT_EQ(ReadFileText(nobodysSecret), "secret of nobody");
    EXPECT_TRUE(fs::is_symlink(shared + "/planted.jvd"));
    EXPECT_TRUE(fs::is_symlink(shared + "/report.jvd"));

    ASSERT_EQ(::symlink(rootsSecret.c_str(), (shared + "/mine.jvd").c_str()), 0);
    CFileReplacement replacement(Wide(shared + "/mine.jvd"));
    ASSERT_EQ(WriteTemp(replacement, "saved"), ERROR_SUCCESS);
    EXPECT_EQ(replacement.Commit(), ERROR_SUCCESS);
    EXPECT_EQ(ReadFileText(rootsSecret), "saved") << std::oct << mode;
    ASSERT_EQ(::chmod(rootsSecret.c_str(), 0600), 0);
    Put(rootsSecret, "secret of root");
  }
}

// A file that another user made first in a sticky folder everybody may write is one the system
// would not let the saver write in place, unless the saver or the folder's owner owns it: it is
// not replaced, by root nor by an ordinary user. The replacement is refused before anything is
// written, and the file keeps its owner, mode and bytes, so that nobody is handed a file with
// the saver's data. Where the system would let the saver write the file, it keeps its owner and
// mode.
struct SOwnerCase {
  const char* name;
  mode_t folderMode;
  bool folderOfFileOwner;
  bool saverIsRoot;
  bool replaced;
};

// Test names and failures show the case by its name.
void PrintTo(const SOwnerCase& c, std::ostream* out) { *out << c.name; }

class FileMadeFirst : public SharedFolder, public ::testing::WithParamInterface<SOwnerCase> {};

TEST_P(FileMadeFirst, IsReplacedOnlyWhereTheSaverMayWriteItInPlace) {
  const SOwnerCase& c = GetParam();
  const passwd& saver = c.saverIsRoot ? root : nobody;
  const passwd& maker = c.saverIsRoot ? nobody : root;
  const std::string folder = Folder("shared", c.folderMode, c.folderOfFileOwner ? maker.pw_uid : kThirdUser);
  const std::string report = folder + "/report.csv";
  Put(report, "made first");
  ASSERT_EQ(::chown(report.c_str(), maker.pw_uid, maker.pw_gid), 0);
  ASSERT_EQ(::chmod(report.c_str(), 0666), 0);

  // 0 when replaced, 1 when refused from the start with the file error, otherwise 2.
  const int outcome = RunAs(saver, [&] {
    CFileReplacement replacement(Wide(report));
    const int refused = replacement.GetTargetError();
    const int opened = WriteTemp(replacement, "data of the saver");
    const int committed = replacement.Commit();
    if (refused == 0 && opened == 0 && committed == 0) return 0;
    return refused == ERROR_ACCESS_DENIED && opened == ERROR_ACCESS_DENIED && committed == ERROR_ACCESS_DENIED
               ? 1
               : 2;
  });
  EXPECT_EQ(outcome, c.replaced ? 0 : 1);
  struct stat after {};
  ASSERT_EQ(::stat(report.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, maker.pw_uid);
  EXPECT_EQ(after.st_mode & 07777, 0666u);
  EXPECT_EQ(ReadFileText(report), c.replaced ? "data of the saver" : "made first");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "a temporary file stayed behind";
}

INSTANTIATE_TEST_SUITE_P(Folders, FileMadeFirst,
                         ::testing::Values(SOwnerCase{"StickyByRoot", 01777, false, true, false},
                                           SOwnerCase{"StickyByUser", 01777, false, false, false},
                                           SOwnerCase{"StickyOfTheFilesOwnerByRoot", 01777, true, true, true},
                                           SOwnerCase{"OpenByRoot", 0777, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The name may be taken while the file is written: a file another user makes under it then in
// a sticky folder everybody may write is refused at the commit, and stays that user's.
TEST_F(SharedFolder, AFileAnotherUserMakesWhileRootWritesIsNotReplaced) {
  const std::string folder = Folder("shared", 01777, kThirdUser);
  const std::string report = folder + "/report.csv";
  CFileReplacement replacement(Wide(report));
  ASSERT_EQ(WriteTemp(replacement, "data of root"), ERROR_SUCCESS);
  ASSERT_EQ(RunAs(nobody,
                  [&] {
                    Put(report, "made meanwhile");
                    return ::chmod(report.c_str(), 0666);
                  }),
            0);
  EXPECT_EQ(replacement.Commit(), ERROR_ACCESS_DENIED);
  struct stat after {};
  ASSERT_EQ(::stat(report.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, nobody.pw_uid);
  EXPECT_EQ(ReadFileText(report), "made meanwhile");
}

// Root saving a file of another user leaves it that user's, with its group and mode.
TEST_F(SharedFolder, RootKeepsTheOwnerAndGroupOfAnotherUsersFile) {
  const std::string project = TestPath("theirs.jvd");
  Put(project, "old");
  ASSERT_EQ(::chown(project.c_str(), nobody.pw_uid, nobody.pw_gid), 0);
  ASSERT_EQ(::chmod(project.c_str(), 0640), 0);
  CFileReplacement replacement(Wide(project));
  ASSERT_EQ(WriteTemp(replacement, "new"), ERROR_SUCCESS);
  ASSERT_EQ(replacement.Commit(), ERROR_SUCCESS);
  struct stat after {};
  ASSERT_EQ(::stat(project.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, nobody.pw_uid);
  EXPECT_EQ(after.st_gid, nobody.pw_gid);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFileText(project), "new");
}

// While another user keeps planting links to a file of the saver's under the names a save could
// use for its temporary file, fifty saves by root and by an ordinary user, in a sticky folder
// and in a plain one that everybody may write, each land in the project or fail with the file
// error, and the saver's other file keeps its bytes.
class PlantedLinks : public SharedFolder, public ::testing::WithParamInterface<SPlantingCase> {};

TEST_P(PlantedLinks, OverwriteNoOtherFile) {
  const SPlantingCase& c = GetParam();
  const passwd& saver = c.rootWrites ? root : nobody;
  const passwd& planter = c.rootWrites ? nobody : root;
  const std::string folder = Folder("shared", c.folderMode);
  const std::string victim = PrivateFile(saver, "private");
  const std::string project = folder + "/p.jvd";
  Put(project, "old");
  ASSERT_EQ(::chown(project.c_str(), saver.pw_uid, saver.pw_gid), 0);
  int outcome = 0;
  {
    CLinkPlanter planting(planter, folder, {"p.jvd.saving", "p.jvd.tmp", ".p.jvd.saving", "p.jvd~"}, victim);
    outcome = RunAs(saver, [&] {
      for (int i = 0; i < 50; ++i) {
        const std::string bytes = "save " + std::to_string(i);
        CFileReplacement replacement(Wide(project));
        int error = WriteTemp(replacement, bytes);
        if (!error) error = replacement.Commit();
        if (!error && ReadFileText(project) != bytes) return 1;
        if (error && error != ERROR_ACCESS_DENIED) return 2;
      }
      return 0;
    });
  }
  EXPECT_EQ(outcome, 0) << "a save reported success without the project holding it, or another error";
  EXPECT_EQ(ReadFileText(victim), "secret of " + std::string(saver.pw_name));
  EXPECT_FALSE(fs::is_symlink(project));
  EXPECT_EQ(ReadFileText(project), "save 49");
}

INSTANTIATE_TEST_SUITE_P(Folders, PlantedLinks,
                         PlantingFolders(), PlantingCaseName);

}  // namespace
