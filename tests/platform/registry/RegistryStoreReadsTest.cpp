// What the settings store makes of the text of its file and of a read that fails: a file edited
// by hand (blanks around its lines, empty lines, comments, CR LF, a UTF-8 byte-order mark) is
// read whole; any other line, or another encoding, makes it a file that cannot be read, named
// once with its first such line and never replaced; every file the store writes is read again. A
// get tells a value missing from the settings read whole from one that could not be read, also
// where a read fails only for a moment; and each different refusal is told, once.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "tests/platform/registry/ToldRefusals.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/HandedCalls.h"
#include "tests/support/RefusedCalls.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

const CString kReadsKey = u"Software\\Jovant\\ZD-Zedo\\Settings";

// Puts the bytes in the place of the settings file, as an editor that saves a new file does.
void PutSettingsFile(const std::string& bytes) {
  const std::string file = RegStoreFilePath();
  const std::string folder = file.substr(0, file.rfind('/'));
  std::filesystem::create_directories(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  std::ofstream(file + ".edited", std::ios::binary) << bytes;
  ASSERT_EQ(::chmod((file + ".edited").c_str(), 0600), 0);
  ASSERT_EQ(std::rename((file + ".edited").c_str(), file.c_str()), 0);
}

CString UnreadableText(const std::string& line) {
  return CString::FromUtf8("The settings file " + RegStoreFilePath() + " cannot be read (" + line +
                           "), so no settings are read from it, and none are saved until it can be read.");
}

std::string Utf16LeWithByteOrderMark(const std::string& ascii) {
  std::string bytes = "\xFF\xFE";
  for (const char c : ascii) bytes += std::string{c, '\0'};
  return bytes;
}

// A file as a person edits it: every line the store wrote is read, whatever blanks, empty lines
// and comments lie around it, and a key line with a blank after it keeps its own values.
TEST(RegistryStoreReads, LinesWithBlanksAroundThemAreRead) {
  struct SCase {
    const char* what;
    std::string text;
    std::vector<CString> other = {};  // the names of the values of the key "Software\Other"
  };
  const SCase cases[] = {
      {"value lines indented by two spaces",
       "; ZD-Zedo per-user settings\n[Software\\Jovant\\ZD-Zedo\\Settings]\n  \"A\"=dword:00000001\n  "
       "\"B\"=sz:\"b\"\n"},
      {"tabs and blanks around each line, and empty lines",
       "\t[Software\\Jovant\\ZD-Zedo\\Settings]  \n\n \t \n\"A\"=dword:1\t\n \"B\"=sz:\"b\" \n\n"},
      {"a key line followed by a blank, under another key",
       "[Software\\Other]\n\"A\"=dword:00000007\n[Software\\Jovant\\ZD-Zedo\\Settings] "
       "\n\"A\"=dword:00000001\n"
       "\"B\"=sz:\"b\"\n",
       {u"A"}},
      {"CR LF line ends and a UTF-8 byte-order mark before the key",
       "\xEF\xBB\xBF[Software\\Jovant\\ZD-Zedo\\Settings]\r\n\"A\"=dword:00000001\r\n\"B\"=sz:\"b\"\r\n"},
      {"comments of the user's, and no line end at the end",
       "; mine\n[Software\\Jovant\\ZD-Zedo\\Settings]\n  ; the ports\n\"A\"=dword:00000001\n\"B\"=sz:\"b\""},
  };
  for (const SCase& c : cases) {
    PutSettingsFile(c.text);
    CToldRefusals told;
    DWORD number = 0;
    CString text;
    EXPECT_TRUE(RegGetDword(kReadsKey, u"A", number)) << c.what;
    EXPECT_EQ(number, 1u) << c.what;
    EXPECT_TRUE(RegGetString(kReadsKey, u"B", text)) << c.what;
    EXPECT_EQ(text, u"b") << c.what;
    EXPECT_EQ(RegEnumValueNames(kReadsKey), (std::vector<CString>{u"A", u"B"})) << c.what;
    EXPECT_EQ(RegEnumValueNames(u"Software\\Other"), c.other) << c.what;
    EXPECT_TRUE(told.texts.empty()) << c.what << ": " << told.texts.front().ToUtf8();
  }
}

// A line that is neither a key, a value nor a comment makes the whole file one that cannot be
// read: no value of it is read, no change replaces it, and the user is told once, with the file,
// the line's number and its text (control characters written out, cut after 60 characters).
TEST(RegistryStoreReads, AFileWithALineTheStoreCannotReadIsNeitherReadNorReplaced) {
  struct SCase {
    const char* what;
    std::string text;
    std::string told;  // what the notice says of the line
  };
  const SCase cases[] = {
      {"UTF-16 with a byte-order mark",
       Utf16LeWithByteOrderMark("; ZD-Zedo per-user settings\r\n[Software\\Jovant\\ZD-Zedo\\Settings]\r\n"
                                "\"A\"=dword:00000001\r\n"),
       "line 1 is neither a key, a value nor a comment: \xEF\xBF\xBD\xEF\xBF\xBD;\\x00 "
       "\\x00Z\\x00D\\x00-\\x00Z\\x00"
       "e\\x00d\\x00o\\x00 \\x00p\\x00e\\x..."},
      {"a value whose closing quote is missing",
       "[Software\\Jovant\\ZD-Zedo\\Settings]\n\"A\"=dword:00000001\n\"B\"=sz:\"b\n",
       "line 3 is neither a key, a value nor a comment: \"B\"=sz:\"b"},
      {"a value before any key", "\"A\"=dword:00000001\n[Software\\Jovant\\ZD-Zedo\\Settings]\n",
       "line 1 is neither a key, a value nor a comment: \"A\"=dword:00000001"},
      {"a line of a port map in another format",
       "[Software\\Jovant\\ZD-Zedo\\Settings]\n\"A\"=dword:00000001\n\n\tCOM5=/dev/pts/3\r\n",
       "line 4 is neither a key, a value nor a comment: \\x09COM5=/dev/pts/3"},
      {"a number that is not hexadecimal", "[Software\\Jovant\\ZD-Zedo\\Settings]\n\"A\"=dword:0000000g\n",
       "line 2 is neither a key, a value nor a comment: \"A\"=dword:0000000g"},
      {"a number of nine digits", "[Software\\Jovant\\ZD-Zedo\\Settings]\n\"A\"=dword:000000001\n",
       "line 2 is neither a key, a value nor a comment: \"A\"=dword:000000001"},
      {"text after a value",
       "[Software\\Jovant\\ZD-Zedo\\Settings]\n\"A\"=dword:00000001\n\"B\"=sz:\"b\" c\n",
       "line 3 is neither a key, a value nor a comment: \"B\"=sz:\"b\" c"},
      {"an escape without its two hex digits", "[Software\\Jovant\\ZD-Zedo\\Settings]\n\"B\"=sz:\"\\xg1\"\n",
       "line 2 is neither a key, a value nor a comment: \"B\"=sz:\"\\xg1\""},
  };
  for (const SCase& c : cases) {
    PutSettingsFile(c.text);
    CToldRefusals told;
    DWORD number = 0;
    EXPECT_EQ(RegGetDword(kReadsKey, u"A", number).outcome, SRegGet::kNotRead) << c.what;
    EXPECT_FALSE(RegKeyExists(kReadsKey)) << c.what;
    EXPECT_FALSE(RegSetDword(kReadsKey, u"New", 1)) << c.what;
    EXPECT_FALSE(RegDeleteValue(kReadsKey, u"A")) << c.what;
    EXPECT_EQ(RegGetDword(kReadsKey, u"A", number).outcome, SRegGet::kNotRead) << c.what;
    EXPECT_EQ(told.texts, std::vector<CString>{UnreadableText(c.told)}) << c.what;
    EXPECT_EQ(RegStoreRefusalText(), UnreadableText(c.told)) << c.what;
    EXPECT_EQ(ReadFileText(RegStoreFilePath()), c.text) << c.what << ": the file was replaced";
  }
}

// The store reads every file it writes: names and texts with blanks around them, quotes, line
// ends, control characters, brackets and semicolons, keys with blanks and brackets. A key whose
// path holds a line end, which its line could not hold, is not made.
TEST(RegistryStoreReads, EveryFileTheStoreWritesIsReadAgain) {
  struct SValue {
    CString key;
    CString name;
    CString text;
  };
  const SValue values[] = {
      {u"  Blanks around  ", u"  name  ", u"  text  "},
      {u"[Brackets]", u"\"quoted\"=sz:\"x\"", u"line\r\nend\tand \x01 control \\x41"},
      {u";Semicolon", u";", u"; not a comment"},
      {u"Empty", u"", u""},
      {u"Unicode \u00e4\u20ac", u"\u00f6", u"\U0001F600"},
  };
  for (const SValue& v : values) ASSERT_TRUE(RegSetString(v.key, v.name, v.text)) << v.key.ToUtf8();
  ASSERT_TRUE(RegSetDword(u"Numbers", u"Zero", 0));
  ASSERT_TRUE(RegSetDword(u"Numbers", u"Largest", 0xFFFFFFFF));
  EXPECT_FALSE(RegSetDword(u"Line\nend", u"A", 1));
  EXPECT_FALSE(RegCreateKey(u"Line\nend"));

  // A copy under the file's name is read anew, not taken from what this process wrote.
  PutSettingsFile(ReadFileText(RegStoreFilePath()));
  CToldRefusals told;
  for (const SValue& v : values) {
    CString text;
    EXPECT_TRUE(RegGetString(v.key, v.name, text)) << v.key.ToUtf8();
    EXPECT_EQ(text, v.text) << v.key.ToUtf8();
  }
  DWORD number = 1;
  EXPECT_TRUE(RegGetDword(u"Numbers", u"Zero", number));
  EXPECT_EQ(number, 0u);
  EXPECT_TRUE(RegGetDword(u"Numbers", u"Largest", number));
  EXPECT_EQ(number, 0xFFFFFFFFu);
  EXPECT_TRUE(told.texts.empty());
}

// A get tells the value missing from the settings read whole from one it could not read, where
// the value may be there.
TEST(RegistryStoreReads, AGetTellsAMissingValueFromOneNotRead) {
  const std::string folder = TestPath("config") + "/ZD-Zedo";
  const CEnvironmentOverride config("XDG_CONFIG_HOME", TestPath("config"));
  CString text;
  DWORD number = 0;
  EXPECT_EQ(RegGetDword(kReadsKey, u"A", number).outcome, SRegGet::kMissing) << "no folder yet";
  ASSERT_TRUE(RegSetDword(kReadsKey, u"A", 1));
  EXPECT_EQ(RegGetDword(kReadsKey, u"A", number).outcome, SRegGet::kFound);
  EXPECT_EQ(RegGetDword(kReadsKey, u"B", number).outcome, SRegGet::kMissing);
  EXPECT_EQ(RegGetString(kReadsKey, u"A", text).outcome, SRegGet::kMissing) << "a value of the other type";
  EXPECT_EQ(RegGetString(u"Software\\None", u"A", text).outcome, SRegGet::kMissing) << "no such key";

  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  EXPECT_EQ(RegGetDword(kReadsKey, u"A", number).outcome, SRegGet::kNotRead) << "a folder others may write";
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  // A file others may write is no settings of the user's: it is kept aside, and the next change
  // puts the user's own file in its place, so what it held is missing where the program looks.
  ASSERT_EQ(::chmod(RegStoreFilePath().c_str(), 0666), 0);
  EXPECT_EQ(RegGetDword(kReadsKey, u"A", number).outcome, SRegGet::kMissing) << "a file others may write";
  ASSERT_TRUE(RegSetDword(kReadsKey, u"A", 1));
  PutSettingsFile("[Software\\Jovant\\ZD-Zedo\\Settings]\n\"A\"=dword:00000001\nA line of nothing the store knows\n");
  EXPECT_EQ(RegGetDword(kReadsKey, u"A", number).outcome, SRegGet::kNotRead) << "a file not read whole";
}

// Whether the open file is the settings file.
bool IsSettingsFile(int fd, const std::string& file) {
  char path[PATH_MAX];
  const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  return length > 0 && std::string(path, std::size_t(length)) == file;
}

// The first one to three reads of the settings file fail (EIO), then reads work, as on a disk or
// a server that fails for a moment: each get that met a failing read tells the value as not
// read, never as missing, and the next one finds it.
TEST(RegistryStoreReads, AReadThatFailsForAMomentIsNoMissingValue) {
  ASSERT_TRUE(RegSetDword(kReadsKey, u"A", 1));
  const std::string file = RegStoreFilePath();
  for (int failing = 1; failing <= 3; ++failing) {
    // Another version of the file, which this process has not read yet.
    PutSettingsFile(ReadFileText(file));
    std::atomic<int> reads{0};
    const int outcome = RunHandingCalls(
        {__NR_read},
        [&](const seccomp_data& call) {
          return IsSettingsFile(int(call.args[0]), file) && reads++ < failing ? EIO : 0;
        },
        [&] {
          for (int get = 0; get < failing; ++get) {
            DWORD number = 0;
            if (RegGetDword(kReadsKey, u"A", number).outcome != SRegGet::kNotRead) return 1;
          }
          DWORD number = 0;
          return RegGetDword(kReadsKey, u"A", number) && number == 1 ? 0 : 2;
        },
        std::chrono::seconds(20));
    if (outcome == kCallsNotRefused)
      GTEST_SKIP() << "this machine does not let a process hand over its calls";
    EXPECT_EQ(outcome, 0) << failing << " failing reads: "
                          << (outcome == 1 ? "a get that met a failing read told the value missing"
                                           : "the value was not read once the reads worked");
  }
}

// The file cannot be read, and the user, told so, makes it writable by every user: the store
// keeps it beside and tells that too, naming the copy. The same refusal is not told again, and
// another folder refused is told as well.
TEST(RegistryStoreReads, EachDifferentRefusalIsToldOnce) {
  const CEnvironmentOverride config("XDG_CONFIG_HOME", TestPath("config"));
  std::string text = "[Software\\Jovant\\ZD-Zedo\\Settings]\n";
  for (int i = 0; i < 20; ++i)
    text += "\"Value" + std::to_string(i) + "\"=dword:0000000" + std::to_string(i % 10) + "\n";
  text += "\"Broken\"=sz:\"no end\n";
  PutSettingsFile(text);
  CToldRefusals told;
  DWORD number = 0;
  EXPECT_FALSE(RegGetDword(kReadsKey, u"Value1", number));
  const CString unreadable =
      UnreadableText("line 22 is neither a key, a value nor a comment: \"Broken\"=sz:\"no end");
  EXPECT_EQ(told.texts, std::vector<CString>{unreadable});

  const std::string file = RegStoreFilePath();
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  EXPECT_EQ(RegGetDword(kReadsKey, u"Value1", number).outcome, SRegGet::kMissing);
  ASSERT_EQ(told.texts.size(), 2u) << "the file kept beside was not told";
  const std::string kept = told.texts[1].ToUtf8();
  const std::string before = "The settings file " + file +
                             " cannot be used (every user may write in it), so no "
                             "settings are read from it; it is kept as ";
  const std::string after = ", and the next setting saved starts a new settings file.";
  ASSERT_TRUE(kept.starts_with(before) && kept.ends_with(after)) << kept;
  const std::string keptAs = kept.substr(before.size(), kept.size() - before.size() - after.size());
  EXPECT_EQ(ReadFileText(keptAs), text) << "the copy named is not the user's file";
  EXPECT_FALSE(RegGetDword(kReadsKey, u"Value1", number));
  EXPECT_EQ(told.texts.size(), 2u) << "the same refusal was told again";

  // Another folder, refused for another reason, is told too.
  const std::string blocker = TestPath("blocker");
  std::ofstream(blocker) << "x";
  const CEnvironmentOverride blocked("XDG_CONFIG_HOME", blocker);
  EXPECT_FALSE(RegSetDword(kReadsKey, u"A", 1));
  ASSERT_EQ(told.texts.size(), 3u) << "the other folder was not told";
  EXPECT_EQ(told.texts[2],
            CString::FromUtf8("The settings folder " + blocker +
                              "/ZD-Zedo cannot be used (Not a directory), so no settings are read "
                              "from it or saved in it."));
  EXPECT_FALSE(RegSetDword(kReadsKey, u"A", 1));
  EXPECT_EQ(told.texts.size(), 3u);
}

}  // namespace
