// What each open of a file that a user names does with a FIFO that nobody writes or reads, a
// device, a folder and a regular file: only the regular file is opened, the others are refused
// as no file, and none is waited on. Each open runs in a child process, so that an open that
// waits (for ever, on the FIFO) is ended at the bound and fails the test instead of hanging it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/ErrorCodes.h"
#include "platform/base/FileException.h"
#include "platform/base/FileHandle.h"
#include "platform/base/FileReplacement.h"
#include "platform/base/NamedFile.h"
#include "platform/base/SystemPath.h"
#include "platform/base/TextModeFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace std::chrono_literals;

// How a child tells what its open did.
enum : int { kOpened = 0, kRefusedAsNoFile = 1, kFailedOtherwise = 2 };

int OfWindowsError(int error) {
  return error == 0 ? kOpened : error == ERROR_ACCESS_DENIED ? kRefusedAsNoFile : kFailedOtherwise;
}

int OfErrno(bool opened) {
  return opened ? kOpened : errno == EACCES ? kRefusedAsNoFile : kFailedOtherwise;
}

int HandleOpen(const std::string& path, DWORD access, CFileHandle::NCreation creation) {
  CFileHandle file;
  return OfWindowsError(file.Open(FromSystemPath(path), access, CFileHandle::SHARE_READ, creation));
}

struct SOpenCase {
  const char* name;
  std::function<int(const std::string&)> open;
};

const std::vector<SOpenCase> kOpens{
    {"handle, reading",
     [](const std::string& path) {
       return HandleOpen(path, CFileHandle::ACCESS_READ, CFileHandle::NCreation::OpenExisting);
     }},
    {"handle, reading and writing",
     [](const std::string& path) {
       return HandleOpen(path, CFileHandle::ACCESS_READ | CFileHandle::ACCESS_WRITE,
                         CFileHandle::NCreation::OpenAlways);
     }},
    {"handle, created anew",
     [](const std::string& path) {
       return HandleOpen(path, CFileHandle::ACCESS_WRITE, CFileHandle::NCreation::CreateAlways);
     }},
    {"text file, read", [](const std::string& path) { return OfErrno(OpenTextModeFile(path.c_str(), "r")); }},
    {"text file, appended", [](const std::string& path) { return OfErrno(OpenTextModeFile(path.c_str(), "a")); }},
    {"text file, written anew",
     [](const std::string& path) { return OfErrno(OpenTextModeFile(path.c_str(), "w")); }},
    {"whole file read",
     [](const std::string& path) {
       std::string contents;
       return OfErrno(ReadNamedFile(path.c_str(), contents));
     }},
    {"replacement's target",
     [](const std::string& path) { return OfWindowsError(CFileReplacement(FromSystemPath(path)).GetTargetError()); }},
};

struct SNodeCase {
  const char* name;
  // Makes the node for one open; its path.
  std::function<std::string(const std::string& tag)> make;
  int expected;
};

const std::vector<SNodeCase> kNodes{
    {"FIFO without a writer",
     [](const std::string& tag) {
       const std::string path = TestPath("fifo " + tag);
       EXPECT_EQ(::mkfifo(path.c_str(), 0666), 0);
       return path;
     },
     kRefusedAsNoFile},
    {"character device", [](const std::string&) { return std::string("/dev/null"); }, kRefusedAsNoFile},
    {"folder",
     [](const std::string& tag) {
       const std::string path = TestPath("folder " + tag);
       std::filesystem::create_directory(path);
       return path;
     },
     kRefusedAsNoFile},
    {"regular file",
     [](const std::string& tag) {
       const std::string path = TestPath("file " + tag);
       EXPECT_TRUE(WriteFileBytes(path, {'d', 'a', 't', 'a'}));
       return path;
     },
     kOpened},
};

TEST(NamedFileOpens, OnlyARegularFileOpensAndNothingIsWaitedOn) {
  struct SRun {
    std::string what;
    pid_t child;
    int expected;
  };
  std::vector<SRun> runs;
  for (const SNodeCase& node : kNodes) {
    for (std::size_t i = 0; i < kOpens.size(); ++i) {
      const std::string path = node.make(std::to_string(i));
      const SOpenCase& open = kOpens[i];
      runs.push_back({std::string(open.name) + " of a " + node.name, StartChild([&] { return open.open(path); }),
                      node.expected});
    }
  }
  // Every open is over at once where nothing waits; the bound only ends those that wait.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  for (const SRun& run : runs) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const int result = WaitForChild(run.child, std::max(left, 0ms));
    if (result == -1)
      ADD_FAILURE() << run.what << ": the open waited";
    else
      EXPECT_EQ(result, run.expected) << run.what;
  }
}

// A pseudo-terminal whose slave stands for a serial port: it is closed at the end.
class CPseudoTerminal {
 public:
  CPseudoTerminal() : m_master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0) m_slave = ::ptsname(m_master);
  }
  ~CPseudoTerminal() {
    if (m_master >= 0) ::close(m_master);
  }
  CPseudoTerminal(const CPseudoTerminal&) = delete;
  CPseudoTerminal& operator=(const CPseudoTerminal&) = delete;
  const std::string& Slave() const { return m_slave; }

 private:
  int m_master;
  std::string m_slave;
};

// Counts the opens of a node, by anyone, from its making on.
class COpenWatch {
 public:
  explicit COpenWatch(const std::string& path) : m_events(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    m_watching = m_events >= 0 && ::inotify_add_watch(m_events, path.c_str(), IN_OPEN) >= 0;
  }
  ~COpenWatch() {
    if (m_events >= 0) ::close(m_events);
  }
  COpenWatch(const COpenWatch&) = delete;
  COpenWatch& operator=(const COpenWatch&) = delete;
  bool Watching() const { return m_watching; }
  int Opens() {
    alignas(inotify_event) char events[4096];
    int opens = 0;
    for (ssize_t got; (got = ::read(m_events, events, sizeof events)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->mask & IN_OPEN) ++opens;
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
    }
    return opens;
  }

 private:
  int m_events;
  bool m_watching = false;
};

// Opening a terminal acts on it: a serial port raises its control lines, which may reset the
// modem or instrument behind it. Named as a file, directly or through a link, it is refused
// without ever being opened.
TEST(NamedFileOpens, ATerminalNamedAsAFileIsNeverOpened) {
  for (const SOpenCase& open : kOpens) {
    for (const bool throughLink : {false, true}) {
      CPseudoTerminal terminal;
      ASSERT_FALSE(terminal.Slave().empty());
      COpenWatch watch(terminal.Slave());
      ASSERT_TRUE(watch.Watching());
      std::string path = terminal.Slave();
      if (throughLink) {
        path = TestPath(std::string("port link ") + open.name);
        ASSERT_EQ(::symlink(terminal.Slave().c_str(), path.c_str()), 0);
      }
      const std::string what = std::string(open.name) + (throughLink ? " through a link" : "");
      EXPECT_EQ(open.open(path), kRefusedAsNoFile) << what;
      EXPECT_EQ(watch.Opens(), 0) << what << ": the terminal was opened";
    }
  }
}

// The file error names what is not a file as such; a file refused for another reason keeps the
// plain text.
TEST(NamedFileOpens, TheFileErrorSaysThatANameHoldsNoFile) {
  const std::string fifo = TestPath("pipe.jvd");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  const std::string folder = TestPath("folder.jvd");
  std::filesystem::create_directory(folder);
  const std::string file = TestPath("locked.jvd");
  ASSERT_TRUE(WriteFileBytes(file, {'x'}));
  const struct {
    std::string path;
    const char16_t* format;
  } cases[]{
      {fifo, u"A file error occurred while accessing %s: it is not a file (error 5)."},
      {"/dev/null", u"A file error occurred while accessing %s: it is not a file (error 5)."},
      {folder, u"A file error occurred while accessing %s: it is not a file (error 5)."},
      {file, u"A file error occurred while accessing %s (error 5)."},
      {TestPath("missing.jvd"), u"A file error occurred while accessing %s (error 5)."},
  };
  for (const auto& each : cases) {
    CString expected;
    expected.Format(each.format, FromSystemPath(each.path));
    EXPECT_EQ(CFileException(ERROR_ACCESS_DENIED, FromSystemPath(each.path)).GetErrorMessage(), expected)
        << each.path;
  }
}

}  // namespace
