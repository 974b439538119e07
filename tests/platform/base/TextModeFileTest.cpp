#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/TextModeFile.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

std::string WriteWithMode(const char* mode, const std::string& name) {
  const std::string path = TestPath(name);
  std::FILE* file = OpenTextModeFile(path.c_str(), mode);
  EXPECT_NE(file, nullptr) << mode;
  if (!file) return {};
  std::fputs("a;1;\n", file);
  std::fflush(file);
  std::fprintf(file, "b;%d;\n\n", 2);
  std::fclose(file);
  return ReadFileText(path);
}

TEST(TextModeFile, WritesEachLineEndAsCrLfUnlessOpenedBinary) {
  EXPECT_EQ(WriteWithMode("w", "text.csv"), "a;1;\r\nb;2;\r\n\r\n");
  EXPECT_EQ(WriteWithMode("wb", "binary.csv"), "a;1;\nb;2;\n\n");
}

TEST(TextModeFile, AFileThatCannotBeCreatedGivesNull) {
  EXPECT_EQ(OpenTextModeFile(TestPath("missing/folder/log.csv").c_str(), "w"), nullptr);
}

TEST(TextModeFile, Utf8ModeWritesAByteOrderMarkAndCrLf) {
  // "\xC3\xA4" is the UTF-8 form of a-umlaut; the mark EF BB BF comes first.
  const std::string path = TestPath("utf8.csv");
  std::FILE* file = OpenTextModeFile(path.c_str(), "w+,ccs=UTF-8");
  ASSERT_NE(file, nullptr);
  std::fputs("Load Unit;kN;\n\xC3\xA4;\n", file);
  std::fclose(file);
  EXPECT_EQ(ReadFileText(path), "\xEF\xBB\xBFLoad Unit;kN;\r\n\xC3\xA4;\r\n");
}

TEST(TextModeFile, AFileWrittenRefusesASecondWriterButNotAReader) {
  const std::string path = TestPath("log.txt");
  std::FILE* first = OpenTextModeFile(path.c_str(), "w");
  ASSERT_NE(first, nullptr);
  std::fputs("1) kept\n", first);
  std::fflush(first);
  errno = 0;
  EXPECT_EQ(OpenTextModeFile(path.c_str(), "w"), nullptr);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(ReadFileText(path), "1) kept\r\n") << "the refused open must not empty the file";
  std::FILE* reader = std::fopen(path.c_str(), "r");
  EXPECT_NE(reader, nullptr);
  if (reader) std::fclose(reader);
  std::fclose(first);
  std::FILE* again = OpenTextModeFile(path.c_str(), "w");
  ASSERT_NE(again, nullptr) << "the lock ends with the file";
  std::fclose(again);
  EXPECT_EQ(ReadFileText(path), "");
}

// The modes in which the program opens its logs and results for writing.
constexpr const char* kWritingModes[] = {"w", "w+,ccs=UTF-8"};

// What may stand under a log's name when it is opened: something the open must neither follow
// nor reuse nor replace. The victim is a file of the user's own elsewhere.
struct SPlantedName {
  const char* what;
  std::function<void(const std::string& name, const std::string& victim)> plant;
};

TEST(TextModeFile, WritingNeverGoesThroughWhatStandsUnderTheName) {
  namespace fs = std::filesystem;
  const std::string victim = TestPath("victim.txt");
  const std::string missing = TestPath("created-through-a-link.txt");
  const SPlantedName planted[] = {
      {"a link to a file",
       [](const std::string& name, const std::string& to) { fs::create_symlink(to, name); }},
      {"a link to no file yet",
       [&missing](const std::string& name, const std::string&) { fs::create_symlink(missing, name); }},
      {"a folder", [](const std::string& name, const std::string&) { fs::create_directory(name); }},
      {"a pipe", [](const std::string& name, const std::string&) { ::mkfifo(name.c_str(), 0666); }},
  };
  int index = 0;
  for (const SPlantedName& thing : planted) {
    for (const char* mode : kWritingModes) {
      std::ofstream(victim, std::ios::binary) << "secret";
      const std::string name = TestPath("planted" + std::to_string(index++) + ".csv");
      thing.plant(name, victim);
      const fs::file_status before = fs::symlink_status(name);
      errno = 0;
      std::FILE* file = OpenTextModeFile(name.c_str(), mode);
      EXPECT_EQ(file, nullptr) << thing.what << " opened with " << mode;
      if (file) std::fclose(file);
      EXPECT_EQ(errno, EACCES) << thing.what << " opened with " << mode;
      EXPECT_EQ(ReadFileText(victim), "secret") << thing.what << " opened with " << mode;
      EXPECT_FALSE(fs::exists(missing)) << thing.what << " opened with " << mode;
      EXPECT_EQ(fs::symlink_status(name).type(), before.type()) << thing.what << " opened with " << mode;
    }
  }
}

// An earlier file of the user's own under the name (the last run's log) gives way to a new file
// with its permissions: it is not emptied in place, so what another name of it holds stays.
TEST(TextModeFile, AnEarlierFileOfTheUserIsReplacedNotEmptied) {
  int index = 0;
  for (const char* mode : kWritingModes) {
    const std::string name = TestPath("earlier" + std::to_string(index) + ".txt");
    const std::string other = TestPath("other-name" + std::to_string(index++) + ".txt");
    std::ofstream(name, std::ios::binary) << "earlier run\r\n";
    ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
    ASSERT_EQ(::link(name.c_str(), other.c_str()), 0);
    std::FILE* file = OpenTextModeFile(name.c_str(), mode);
    ASSERT_NE(file, nullptr) << mode;
    std::fputs("new run\n", file);
    std::fclose(file);
    EXPECT_EQ(ReadFileText(other), "earlier run\r\n") << mode;
    const std::string bom = std::string(mode).find("ccs=UTF-8") != std::string::npos ? "\xEF\xBB\xBF" : "";
    EXPECT_EQ(ReadFileText(name), bom + "new run\r\n") << mode;
    struct stat info {};
    ASSERT_EQ(::lstat(name.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0640u) << mode;
  }
}

// A log held open by a writer is not taken from it by another: the first writes on into its
// file.
TEST(TextModeFile, ALogHeldByAWriterIsNotReplacedByAnother) {
  const std::string path = TestPath("held.txt");
  std::FILE* held = OpenTextModeFile(path.c_str(), "w");
  ASSERT_NE(held, nullptr);
  std::fputs("1) kept\n", held);
  std::fflush(held);
  errno = 0;
  EXPECT_EQ(OpenTextModeFile(path.c_str(), "w"), nullptr);
  EXPECT_EQ(errno, EACCES);
  std::fputs("2) still written\n", held);
  std::fclose(held);
  EXPECT_EQ(ReadFileText(path), "1) kept\r\n2) still written\r\n");
}

// A log or results file still being written is never given to a second writer of its name,
// whatever the modes of the two: the second open fails and the first keeps the name and all its
// lines.
TEST(TextModeFile, AFileStillWrittenIsNeverGivenToASecondWriter) {
  int index = 0;
  for (const char* first : kWritingModes) {
    for (const char* second : kWritingModes) {
      const std::string path = TestPath("VexalonLog_20260701_1220" + std::to_string(index++) + ".csv");
      const std::string modes = std::string(first) + " then " + second;
      std::FILE* held = OpenTextModeFile(path.c_str(), first);
      ASSERT_NE(held, nullptr) << modes;
      std::fputs("1) first\n", held);
      std::fflush(held);
      errno = 0;
      std::FILE* taker = OpenTextModeFile(path.c_str(), second);
      EXPECT_EQ(taker, nullptr) << modes;
      if (taker) std::fclose(taker);
      EXPECT_EQ(errno, EACCES) << modes;
      std::fputs("2) first\n", held);
      std::fclose(held);
      const std::string bom = std::string(first).find("ccs=UTF-8") != std::string::npos ? "\xEF\xBB\xBF" : "";
      EXPECT_EQ(ReadFileText(path), bom + "1) first\r\n2) first\r\n") << modes;
    }
  }
}

// A file whose writes failed is cut back or removed when it is closed; a newer file that has
// taken its name meanwhile is not the file written, and stays as it is.
TEST(TextModeFile, ClosingAFailedFileLeavesANewerFileUnderItsNameAlone) {
  struct SCloser {
    const char* what;
    std::function<void(std::FILE*, const std::string&)> close;
  };
  const SCloser closers[] = {
      {"a log",
       [](std::FILE* file, const std::string& path) {
         EXPECT_EQ(CloseLogFile(file, path.c_str(), false), NLogClosed::CutShort);
       }},
      {"a results file",
       [](std::FILE* file, const std::string& path) {
         EXPECT_FALSE(CloseWrittenFile(file, path.c_str(), false));
       }},
  };
  // A newer file that the log's cut would shorten, and one that it would remove.
  const char* newerFiles[] = {"newer\r\nhalf a line", "no whole line"};
  int index = 0;
  for (const SCloser& closer : closers) {
    for (const char* newer : newerFiles) {
      const std::string path = TestPath("taken" + std::to_string(index++) + ".csv");
      std::FILE* file = OpenTextModeFile(path.c_str(), "w");
      ASSERT_NE(file, nullptr);
      std::fputs("header\n1;2;\n3;", file);
      std::fflush(file);
      const std::string newerPath = TestPath("newer.csv");
      std::ofstream(newerPath, std::ios::binary) << newer;
      ASSERT_EQ(std::rename(newerPath.c_str(), path.c_str()), 0);
      closer.close(file, path);
      EXPECT_EQ(ReadFileText(path), newer) << closer.what;
    }
  }
}

// Logs written in text mode and in binary mode, many open at once on several threads and closed
// in the order they were opened: each failed close cuts the lines of its own file, which it has
// to tell from all the others still open.
TEST(TextModeFile, LogsOpenAtOnceOnSeveralThreadsEachCutTheirOwnFile) {
  constexpr int kThreads = 4;
  constexpr int kFilesPerThread = 8;
  struct SLog {
    std::string path;
    const char* mode;
    std::string kept;
  };
  std::vector<std::vector<SLog>> logs(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kFilesPerThread; ++i) {
      const bool text = (t + i) % 2 == 0;
      logs[t].push_back({TestPath("log" + std::to_string(t) + "-" + std::to_string(i) + ".csv"),
                         text ? "w" : "wb", text ? "header\r\n1;2;\r\n" : "header\n1;2;\n"});
    }
  }
  std::vector<std::thread> threads;
  for (std::vector<SLog>& own : logs) {
    threads.emplace_back([&own] {
      std::vector<std::FILE*> files;
      for (const SLog& log : own) {
        std::FILE* file = OpenTextModeFile(log.path.c_str(), log.mode);
        if (file) std::fputs("header\n1;2;\n3;", file);
        files.push_back(file);
      }
      for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i]) continue;
        EXPECT_EQ(CloseLogFile(files[i], own[i].path.c_str(), false), NLogClosed::CutShort);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::vector<SLog>& own : logs) {
    for (const SLog& log : own)
      EXPECT_EQ(ReadFileText(log.path), log.kept) << log.path << " opened with " << log.mode;
  }
}

// A log whose writes failed and that cannot be reopened when it is closed, since the user may no
// longer write it: its lines may be whole, so it stays as it is.
TEST(TextModeFile, ALogThatCannotBeReopenedIsKept) {
  const std::string folder = TestPath("reopen");
  std::filesystem::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  const std::string path = folder + "/VexalonLog_20260701_122030.csv";
  auto closeUnreopenable = [&path] {
    std::FILE* file = OpenTextModeFile(path.c_str(), "w");
    if (!file) return 10;
    std::fputs("header\n1;2;\n3;", file);
    std::fflush(file);
    if (::chmod(path.c_str(), 0444) != 0) return 11;
    return CloseLogFile(file, path.c_str(), false) == NLogClosed::CutShort ? 0 : 12;
  };
  // Root may reopen any file: an ordinary user closes the log then.
  int closed = -1;
  if (::geteuid() == 0) {
    STwoUsers users;
    if (const std::string why = FindTwoUsers(users); !why.empty()) GTEST_SKIP() << why;
    closed = RunAs(users.nobody, closeUnreopenable);
  } else {
    closed = closeUnreopenable();
  }
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(ReadFileText(path), "header\r\n1;2;\r\n3;");
}

}  // namespace
