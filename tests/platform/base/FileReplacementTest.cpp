#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/ErrorCodes.h"
#include "platform/base/FileReplacement.h"
#include "tests/platform/base/ReplacementWrite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

TEST(FileReplacement, CommitPutsTheWrittenFileInTheTargetsPlace) {
  std::filesystem::create_directory(TestPath("d"));
  const std::string target = TestPath("d/data.csv");
  Put(target, "old");
  CFileReplacement replacement(Wide(target));
  ASSERT_EQ(WriteTemp(replacement, "new\r\ncontent"), ERROR_SUCCESS);
  EXPECT_EQ(ReadFileText(target), "old") << "the target stays until the commit";
  EXPECT_EQ(replacement.Commit(), ERROR_SUCCESS);
  EXPECT_EQ(ReadFileText(target), "new\r\ncontent");
  EXPECT_EQ(Names(TestPath("d")), std::vector<std::string>{"data.csv"});
}

// The lock that marks a temporary file as being written goes with the commit, so that a program
// that locks the file it reads or writes is not kept from it while the replacement lives on.
TEST(FileReplacement, ACommittedFileIsNotLocked) {
  const std::string target = Folder("d") + "/locked-by-others.csv";
  CFileReplacement replacement(Wide(target));
  ASSERT_EQ(WriteTemp(replacement, "new"), ERROR_SUCCESS);
  ASSERT_EQ(replacement.Commit(), ERROR_SUCCESS);
  const int other = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  EXPECT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0) << std::strerror(errno);
  ::close(other);
}

// Files of other names are the user's, whatever they are called: neither one called as the
// temporary files once were nor a second replacement's file of the same target is touched.
TEST(FileReplacement, FilesOfOtherNamesAndOtherReplacementsAreLeftAlone) {
  const std::string target = TestPath("project.jvd");
  Put(target + ".saving", "the user's own");
  CFileReplacement first(Wide(target)), second(Wide(target));
  ASSERT_EQ(WriteTemp(first, "first"), ERROR_SUCCESS);
  ASSERT_EQ(WriteTemp(second, "second"), ERROR_SUCCESS);
  EXPECT_EQ(first.Commit(), ERROR_SUCCESS);
  EXPECT_EQ(ReadFileText(target), "first");
  EXPECT_EQ(second.Commit(), ERROR_SUCCESS);
  EXPECT_EQ(ReadFileText(target), "second");
  EXPECT_EQ(ReadFileText(target + ".saving"), "the user's own");
}

TEST(FileReplacement, UncommittedWriteLeavesNoTemporaryFileAndTheTargetAsItWas) {
  const std::string folder = Folder("d");
  const std::string target = folder + "/kept.csv";
  Put(target, "old");
  {
    CFileReplacement replacement(Wide(target));
    ASSERT_EQ(WriteTemp(replacement, "half"), ERROR_SUCCESS);
  }
  EXPECT_EQ(Names(folder), std::vector<std::string>{"kept.csv"});
  EXPECT_EQ(ReadFileText(target), "old");
}

// A process killed while it writes leaves its target as it was and no file that a later save
// would take for its own.
TEST(FileReplacement, AKilledWriteLeavesNothingBehind) {
  const std::string folder = Folder("d");
  const std::string target = folder + "/killed.bmp";
  Put(target, "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CFileReplacement replacement(Wide(target));
    WriteTemp(replacement, std::string(100000, 'x'));
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(Names(folder), std::vector<std::string>{"killed.bmp"});
  EXPECT_EQ(ReadFileText(target), "old");
}

// A name as long as a folder entry may be still saves: the temporary file's own name never
// grows past it.
TEST(FileReplacement, TheLongestNamesAreReplaced) {
  for (std::size_t length : {249, 254, 255}) {
    const std::string target = TestPath(std::string(length - 4, 'n') + ".jvd");
    Put(target, "old");
    CFileReplacement replacement(Wide(target));
    ASSERT_EQ(replacement.GetTargetError(), ERROR_SUCCESS) << length;
    ASSERT_EQ(WriteTemp(replacement, "new"), ERROR_SUCCESS) << length;
    EXPECT_EQ(replacement.Commit(), ERROR_SUCCESS) << length;
    EXPECT_EQ(ReadFileText(target), "new") << length;
  }
  // Shortened, the temporary name keeps the characters of a name in UTF-8 whole.
  const std::string wide = TestPath("\u00e9" + std::string(249, 'n') + ".csv");
  CFileReplacement replacement(Wide(wide));
  ASSERT_EQ(WriteTemp(replacement, "new"), ERROR_SUCCESS);
  EXPECT_EQ(replacement.Commit(), ERROR_SUCCESS);
  EXPECT_EQ(ReadFileText(wide), "new");
}

// A file made read-only while it was being written is not replaced at the commit.
TEST(FileReplacement, AFileMadeReadOnlyWhileWrittenIsNotReplaced) {
  const std::string folder = Folder("d");
  const std::string target = folder + "/export.bmp";
  Put(target, "old");
  {
    CFileReplacement replacement(Wide(target));
    ASSERT_EQ(WriteTemp(replacement, "new"), ERROR_SUCCESS);
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    EXPECT_EQ(replacement.Commit(), ERROR_ACCESS_DENIED);
  }
  EXPECT_EQ(ReadFileText(target), "old");
  struct stat after {};
  ASSERT_EQ(::stat(target.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0444u);
  EXPECT_EQ(Names(folder), std::vector<std::string>{"export.bmp"});
}

// A pipe, a device or a folder under the target's name is not replaced by a file: the
// replacement fails with the file error from the start and the node stays as it was, also when
// it takes the name only while the file is written.
TEST(FileReplacement, OnlyARegularFileIsReplaced) {
  ASSERT_EQ(::mkfifo(TestPath("pipe").c_str(), 0666), 0);
  std::filesystem::create_directory(TestPath("folder"));
  const bool device = ::mknod(TestPath("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (!device) std::cout << "no device made here (" << std::strerror(errno) << "): the device is not tried\n";
  for (const char* name : {"pipe", "folder", "null"}) {
    if (std::string(name) == "null" && !device) continue;
    struct stat before {};
    ASSERT_EQ(::lstat(TestPath(name).c_str(), &before), 0);
    {
      CFileReplacement replacement(Wide(TestPath(name)));
      EXPECT_EQ(replacement.GetTargetError(), ERROR_ACCESS_DENIED) << name;
      EXPECT_NE(WriteTemp(replacement, "new"), ERROR_SUCCESS) << name;
      EXPECT_EQ(replacement.Commit(), ERROR_ACCESS_DENIED) << name;
    }
    struct stat after {};
    ASSERT_EQ(::lstat(TestPath(name).c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode) << name;
    EXPECT_EQ(after.st_ino, before.st_ino) << name;
  }
  const std::string late = TestPath("late");
  CFileReplacement replacement(Wide(late));
  ASSERT_EQ(WriteTemp(replacement, "new"), ERROR_SUCCESS);
  ASSERT_EQ(::mkfifo(late.c_str(), 0600), 0);
  EXPECT_EQ(replacement.Commit(), ERROR_ACCESS_DENIED);
  struct stat after {};
  ASSERT_EQ(::lstat(late.c_str(), &after), 0);
  EXPECT_TRUE(S_ISFIFO(after.st_mode));
}

// The replacement of a name in a folder held open, where a caller judged the way there: it follows
// no link, so a link under the name is no file to replace, no more than a pipe or a folder. Each
// is refused from the start and stays as it was, also when it takes the name only while the file
// is written.
TEST(FileReplacement, ANameInAFolderHeldOpenIsReplacedOnlyWhereItHoldsARegularFile) {
  struct SPlantedName {
    const char* what;
    std::function<int(const std::string& path)> plant;  // 0, or the errno value of the failure
  };
  const std::string linked = Folder("elsewhere") + "/linked.txt";
  const SPlantedName cases[] = {
      {"a pipe", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0 ? 0 : errno; }},
      {"a folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0 ? 0 : errno; }},
      {"a link to a regular file",
       [&](const std::string& path) { return ::symlink(linked.c_str(), path.c_str()) == 0 ? 0 : errno; }},
      {"a link to a name not there",
       [&](const std::string& path) {
         return ::symlink((linked + ".missing").c_str(), path.c_str()) == 0 ? 0 : errno;
       }},
  };
  const std::string folder = Folder("held");
  const int folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folderFd, 0);
  for (const bool late : {false, true}) {
    for (const SPlantedName& c : cases) {
      const std::string what = std::string(c.what) + (late ? ", planted while the file is written" : "");
      const std::string target = folder + "/settings.txt";
      Put(linked, "linked");
      struct stat before {};
      if (!late) {
        ASSERT_EQ(c.plant(target), 0) << what;
        ASSERT_EQ(::lstat(target.c_str(), &before), 0) << what;
        CFileReplacement replacement(folderFd, "settings.txt", Wide(target));
        EXPECT_EQ(replacement.GetTargetError(), ERROR_ACCESS_DENIED) << what;
        EXPECT_EQ(WriteTemp(replacement, "new"), ERROR_ACCESS_DENIED) << what;
        EXPECT_EQ(replacement.Commit(), ERROR_ACCESS_DENIED) << what;
      } else {
        CFileReplacement replacement(folderFd, "settings.txt", Wide(target));
        ASSERT_EQ(WriteTemp(replacement, "new"), ERROR_SUCCESS) << what;
        ASSERT_EQ(c.plant(target), 0) << what;
        ASSERT_EQ(::lstat(target.c_str(), &before), 0) << what;
        EXPECT_EQ(replacement.Commit(), ERROR_ACCESS_DENIED) << what;
      }
      struct stat after {};
      ASSERT_EQ(::lstat(target.c_str(), &after), 0) << what;
      EXPECT_EQ(after.st_mode, before.st_mode) << what;
      EXPECT_EQ(after.st_ino, before.st_ino) << what;
      EXPECT_EQ(ReadFileText(linked), "linked") << what;
      EXPECT_FALSE(std::filesystem::exists(linked + ".missing")) << what;
      EXPECT_EQ(Names(folder), std::vector<std::string>{"settings.txt"}) << what;
      std::filesystem::remove_all(target);
    }
  }
  ::close(folderFd);
}

TEST(FileReplacement, TargetWithoutAFolderIsReplacedInTheCurrentFolder) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(TestTempDir());
  {
    CFileReplacement replacement(u"plain.txt");
    ASSERT_EQ(WriteTemp(replacement, "here"), ERROR_SUCCESS);
    EXPECT_EQ(replacement.Commit(), ERROR_SUCCESS);
  }
  EXPECT_EQ(ReadFileText("plain.txt"), "here");
  std::filesystem::current_path(before);
}

namespace fs = std::filesystem;

// Saving through a symbolic link writes the file it points to, beside that file, and keeps the
// link: a link to a link, a relative and an absolute link, and one whose file is not there yet.
TEST(FileReplacement, ALinkStaysALinkAndItsFileTakesTheNewContent) {
  fs::create_directories(TestPath("real"));
  fs::create_directories(TestPath("links"));
  Put(TestPath("real/project.jvd"), "old");
  fs::create_symlink("../real/project.jvd", TestPath("links/relative.jvd"));
  fs::create_symlink(TestPath("links/relative.jvd"), TestPath("links/chain.jvd"));
  fs::create_symlink("../real/new.jvd", TestPath("links/dangling.jvd"));
  struct Case {
    const char* link;
    const char* file;
  } cases[] = {{"links/relative.jvd", "real/project.jvd"},
               {"links/chain.jvd", "real/project.jvd"},
               {"links/dangling.jvd", "real/new.jvd"}};
  for (const Case& c : cases) {
    const std::string link = TestPath(c.link), file = TestPath(c.file);
    const fs::path pointsTo = fs::read_symlink(link);
    CFileReplacement replacement(Wide(link));
    EXPECT_EQ(replacement.GetTarget(), Wide(link));
    ASSERT_EQ(WriteTemp(replacement, c.link), ERROR_SUCCESS) << c.link;
    EXPECT_EQ(replacement.Commit(), ERROR_SUCCESS) << c.link;
    EXPECT_TRUE(fs::is_symlink(link)) << c.link;
    EXPECT_EQ(fs::read_symlink(link), pointsTo) << c.link;
    EXPECT_EQ(ReadFileText(file), c.link);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(TestPath("links")), {}), 3);
  EXPECT_EQ(Names(TestPath("real")), (std::vector<std::string>{"new.jvd", "project.jvd"}));
}

// The new file has the old one's permissions, whatever the writer created it with.
TEST(FileReplacement, TheReplacedFileKeepsItsMode) {
  for (mode_t mode : {0600, 0640, 0644, 0700, 0200}) {
    const std::string target = TestPath("mode.jvd");
    Put(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    CFileReplacement replacement(Wide(target));
    ASSERT_EQ(WriteTemp(replacement, "new"), ERROR_SUCCESS);
    EXPECT_EQ(replacement.Commit(), ERROR_SUCCESS);
    struct stat written {};
    ASSERT_EQ(::stat(target.c_str(), &written), 0);
    EXPECT_EQ(written.st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(ReadFileText(target), "new");
  }
}

// A file that nobody may write is refused before anything is written, also to root, which the
// system itself lets write it; directly and through a link, it keeps its bytes and its mode.
TEST(FileReplacement, AFileNobodyMayWriteIsNotReplaced) {
  const std::string folder = Folder("d");
  fs::create_symlink("locked.jvd", folder + "/to-locked.jvd");
  for (mode_t mode : {0444, 0440, 0400, 0555, 0000}) {
    for (const char* name : {"locked.jvd", "to-locked.jvd"}) {
      const std::string target = folder + "/locked.jvd";
      Put(target, "old");
      ASSERT_EQ(::chmod(target.c_str(), mode), 0);
      {
        CFileReplacement replacement(Wide(folder + "/" + name));
        EXPECT_EQ(replacement.GetTargetError(), ERROR_ACCESS_DENIED) << name << " " << std::oct << mode;
        EXPECT_EQ(WriteTemp(replacement, "new"), ERROR_ACCESS_DENIED) << name << " " << std::oct << mode;
        EXPECT_EQ(replacement.Commit(), ERROR_ACCESS_DENIED) << name << " " << std::oct << mode;
      }
      ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
      EXPECT_EQ(ReadFileText(target), "old") << name << " " << std::oct << mode;
      EXPECT_TRUE(fs::is_symlink(folder + "/to-locked.jvd"));
    }
  }
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"locked.jvd", "to-locked.jvd"}));
}

// Links that lead round in a loop name no file: the save fails and the links stay as they were.
TEST(FileReplacement, ALinkLoopIsRefusedAndStaysALoop) {
  fs::create_symlink("f.jvd", TestPath("e.jvd"));
  fs::create_symlink("e.jvd", TestPath("f.jvd"));
  {
    CFileReplacement replacement(Wide(TestPath("e.jvd")));
    EXPECT_EQ(replacement.GetTargetError(), ERROR_CANT_RESOLVE_FILENAME);
    EXPECT_EQ(WriteTemp(replacement, "new"), ERROR_CANT_RESOLVE_FILENAME);
    EXPECT_EQ(replacement.Commit(), ERROR_CANT_RESOLVE_FILENAME);
  }
  EXPECT_EQ(fs::read_symlink(TestPath("e.jvd")), "f.jvd");
  EXPECT_EQ(fs::read_symlink(TestPath("f.jvd")), "e.jvd");
}

}  // namespace
