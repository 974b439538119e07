// The PDF printout replaces its file as a save does: only a regular file (or a new name) takes
// it, links are followed only where they may be, and what it does not replace stays as it was
// while the printout fails with its notice. The tests with a second user run as root and act as
// `nobody` too; without root or without that user they are skipped.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <string>

#include "platform/gdi/Dc.h"
#include "platform/gdi/GuiApplication.h"
#include "platform/gdi/PrintTarget.h"
#include "tests/support/PlantingCases.h"
#include "tests/support/SecondUser.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct SPrintout {
  bool printed = false;
  // What the document's failure notice was told, empty when it was not called.
  std::string failure;
};

// Prints a page into the PDF file as the print dialog's context does.
SPrintout PrintPageTo(const std::string& path) {
  SPrintout printout;
  CDC pdf;
  pdf.Attach(CreatePdfDC(CString::FromUtf8(path), 800, 600, 96));
  SetPrintFailureNotice(pdf, [&](const CString& text) { printout.failure = text.ToUtf8(); });
  const bool started = pdf.StartDoc(u"Printout") > 0 && pdf.StartPage() > 0;
  if (started) pdf.TextOut(10, 10, u"Page", 4);
  printout.printed = pdf.EndDoc() > 0 && started;
  return printout;
}

// A printout that failed with the notice naming its file.
::testing::AssertionResult FailedWithNotice(const SPrintout& printout, const std::string& path) {
  if (printout.printed) return ::testing::AssertionFailure() << "the printout succeeded";
  const std::string start = "The document could not be printed to the file " + path;
  if (printout.failure.rfind(start, 0) != 0)
    return ::testing::AssertionFailure() << "the notice said: " << printout.failure;
  return ::testing::AssertionSuccess();
}

struct SNode {
  mode_t mode;
  ino_t inode;
  std::string bytes;
};

SNode NodeAt(const std::string& path) {
  struct stat node {};
  EXPECT_EQ(::lstat(path.c_str(), &node), 0) << path;
  return {node.st_mode, node.st_ino, S_ISREG(node.st_mode) ? ReadFileText(path) : std::string()};
}

void ExpectUnchanged(const std::string& path, const SNode& before) {
  const SNode after = NodeAt(path);
  EXPECT_EQ(after.mode, before.mode) << path;
  EXPECT_EQ(after.inode, before.inode) << path;
  EXPECT_TRUE(after.bytes == before.bytes) << path << " holds other bytes";
}

// A pipe, a device, a file nobody may write and a loop of links are not replaced by the
// printout: it fails with its notice and each stays as it was.
TEST(PdfFileReplacement, OnlyARegularFileOrANewNameTakesThePrintout) {
  const std::string pipe = TestPath("pipe.pdf"), device = TestPath("device.pdf"),
                    locked = TestPath("locked.pdf"), loop = TestPath("loop.pdf");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (!haveDevice)
    std::cout << "no device made here (" << std::strerror(errno) << "): the device is not tried\n";
  Put(locked, "read-only");
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  fs::create_symlink("loop-back.pdf", loop);
  fs::create_symlink("loop.pdf", TestPath("loop-back.pdf"));
  for (const std::string& path : {pipe, device, locked, loop}) {
    if (path == device && !haveDevice) continue;
    const SNode before = NodeAt(path);
    EXPECT_TRUE(FailedWithNotice(PrintPageTo(path), path)) << path;
    ExpectUnchanged(path, before);
  }

  const std::string fresh = TestPath("fresh.pdf");
  EXPECT_TRUE(PrintPageTo(fresh).printed);
  EXPECT_EQ(ReadFileText(fresh).rfind("%PDF-", 0), 0u);
}

// The toolkit refuses to start in a process acting as another user, as it takes it for a
// program running set-user-id: it is started before.
class SharedPrintFolder : public SecondUserTest {
 protected:
  void SetUp() override {
    SecondUserTest::SetUp();
    if (!IsSkipped()) EnsureGuiApplication();
  }
};

// A file another user made in a sticky folder everybody may write is not replaced by the
// printout of root or of an ordinary user: it keeps its owner, mode and bytes.
TEST_F(SharedPrintFolder, AnotherUsersFileInAStickyFolderIsNotReplaced) {
  const std::string folder = Folder("shared", 01777, kThirdUser);
  for (const passwd* saver : {&root, &nobody}) {
    const passwd& maker = saver == &root ? nobody : root;
    const std::string path = folder + "/of-" + maker.pw_name + ".pdf";
    Put(path, "made by " + std::string(maker.pw_name));
    ASSERT_EQ(::chown(path.c_str(), maker.pw_uid, maker.pw_gid), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    const SNode before = NodeAt(path);
    {
      CActingAs acting(*saver);
      EXPECT_TRUE(FailedWithNotice(PrintPageTo(path), path)) << saver->pw_name;
    }
    ExpectUnchanged(path, before);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, maker.pw_uid) << path;
  }
}

// While another user keeps planting links to a file of the saver's under the printout's name and
// under the names a temporary file could have, twenty printouts by root and by an ordinary user,
// in a sticky folder and in a plain one that everybody may write, each write their own file or
// fail with the notice, and the saver's other file keeps its bytes.
class PlantedPrintoutLinks : public SharedPrintFolder, public ::testing::WithParamInterface<SPlantingCase> {};

TEST_P(PlantedPrintoutLinks, OverwriteNoOtherFile) {
  const SPlantingCase& c = GetParam();
  const passwd& saver = c.rootWrites ? root : nobody;
  const passwd& planter = c.rootWrites ? nobody : root;
  const std::string folder = Folder("shared", c.folderMode, kThirdUser);
  const std::string victim = PrivateFile(saver, "private");
  const std::string path = folder + "/report.pdf";
  // The first printout meets a link whoever wins the race.
  ASSERT_EQ(RunAs(planter, [&] { return ::symlink(victim.c_str(), path.c_str()); }), 0);
  {
    CLinkPlanter planting(
        planter, folder,
        {"report.pdf", "report.pdf.saving", "report.pdf.tmp", ".report.pdf.saving", "report.pdf~"}, victim);
    CActingAs acting(saver);
    for (int i = 0; i < 20; ++i) {
      const SPrintout printout = PrintPageTo(path);
      if (!printout.printed) {
        EXPECT_TRUE(FailedWithNotice(printout, path));
      }
    }
  }
  EXPECT_EQ(ReadFileText(victim), "secret of " + std::string(saver.pw_name));
}

INSTANTIATE_TEST_SUITE_P(Folders, PlantedPrintoutLinks,
                         PlantingFolders(), PlantingCaseName);

}  // namespace
