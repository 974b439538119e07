#include <cstddef>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "appbase/DiagnosticMode.h"
#include "appbase/Registry.h"
#include "device/DeviceFactory.h"
#include "device/JvDevice.h"
#include "platform/registry/RegistryStore.h"
#include "platform/res/StringTable.h"
#include "platform/ui/ResourceIcons.h"
#include "resources/ResourceIds.h"
#include "tests/app/LanguageModuleFixture.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/views/FileSizeLimit.h"

namespace {

bool IsFolder(const CString& path) { return std::filesystem::is_directory(path.ToUtf8()); }

TEST_F(ShellTest, FirstStartWritesTheDefaultsAndMakesTheTempLogFolder) {
  Start();
  CString text = u"unset";
  ASSERT_TRUE(RegGetString(kSettingsKey, u"LanguageFile", text));
  EXPECT_EQ(text, ProgramPath());
  ASSERT_TRUE(RegGetString(kSettingsKey, u"DataFolder", text));
  EXPECT_EQ(text, u"");
  DWORD format = 7;
  ASSERT_TRUE(RegGetDword(kSettingsKey, u"DTFormat", format));
  EXPECT_EQ(format, 0u);
  EXPECT_EQ(app->GetTempLogFolder(), CString::FromUtf8(ProgramFolder()) + u"/TempLog/");
  EXPECT_TRUE(IsFolder(app->GetTempLogFolder()));
  EXPECT_EQ(app->GetProgramFolder(), CString::FromUtf8(ProgramFolder()));
  EXPECT_FALSE(app->IsDiagnosticMode());
  EXPECT_FALSE(IsDiagnosticMode());
  EXPECT_EQ(Frame().GetWindowTextString(), u"Jovant ZD-Zedo");
  EXPECT_TRUE(Frame().IsWindowVisible());
  EXPECT_TRUE(answers.GetMessageBoxes().empty());
}

TEST_F(ShellTest, FirstStartKeepsTheOrderOfTheDefaultValues) {
  Start();
  const std::vector<CString> names = RegEnumValueNames(kSettingsKey);
  EXPECT_EQ(names, (std::vector<CString>{u"LanguageFile", u"DataFolder", u"DTFormat"}));
}

TEST_F(ShellTest, TheFrameCarriesIcon517AsItsBigIcon) {
  Start();
  HICON icon = LoadAppIcon(IDR_MAINFRAME);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(Frame().GetIcon(TRUE), icon);
  EXPECT_EQ(Frame().GetIcon(FALSE), nullptr);
}

TEST_F(ShellTest, StartUpGivesTheDeviceFactoryEveryInstrumentClass) {
  Start();
  // The connection wizard searches for any type of the table, not only the ZD-2.
  for (int type : {Device::eTypeDurimo3Se, Device::eTypeHallek, Device::eTypeVexalon, Device::eTypeHumilo})
    EXPECT_NE(Device::CreateDevice(type), nullptr) << "type " << type;
}

TEST_F(ShellTest, StoredSettingsAreReadAndTheMarkerFileSetsTheDiagnosticFlag) {
  RegSetString(kSettingsKey, u"DataFolder", u"/data/tests");
  RegSetDword(kSettingsKey, u"DTFormat", 0x0203);
  WriteText(ProgramFolder() + "/debug_info.txt", "");
  Start();
  EXPECT_EQ(app->GetDataFolder(), u"/data/tests");
  EXPECT_EQ(app->GetDateTimeFormat(), 0x0203u);
  EXPECT_TRUE(app->IsDiagnosticMode());
  EXPECT_TRUE(IsDiagnosticMode()) << "the views below the frame read the same flag";
  CString text;
  ASSERT_TRUE(RegGetString(kSettingsKey, u"LanguageFile", text)) << "a missing value alone is written";
  EXPECT_EQ(text, ProgramPath());
}

// Where the program folder is not writable, the TempLog goes under the user's data folder:
// XDG_DATA_HOME where it is an absolute path, else .local/share in the home folder. A relative
// XDG_DATA_HOME would put it wherever the program was started.
struct SUserDataCase {
  const char* what;
  const char* dataHome;  // XDG_DATA_HOME, relative to nothing; null: not set
  bool absolute;         // XDG_DATA_HOME is the test's folder "data"
  const char* expected;  // below the test's folder
};

// Test names and failures show the case by what it is.
void PrintTo(const SUserDataCase& c, std::ostream* out) { *out << c.what; }

class UserDataFolderTest : public ShellTest, public ::testing::WithParamInterface<SUserDataCase> {};

TEST_P(UserDataFolderTest, AnUnwritableProgramFolderPutsTheTempLogUnderIt) {
  const SUserDataCase& c = GetParam();
  // A file where the program folder's TempLog would go keeps it from being made.
  WriteText(ProgramFolder() + "/TempLog", "not a folder");
  const std::string data = TestPath("data");
  CEnvironmentOverride dataHome("XDG_DATA_HOME", c.absolute ? data.c_str() : c.dataHome);
  CEnvironmentOverride home("HOME", TestPath("home"));
  Start();
  EXPECT_EQ(app->GetTempLogFolder().ToUtf8(), TestPath(c.expected) + "/ZD-Zedo/TempLog/");
  EXPECT_TRUE(IsFolder(app->GetTempLogFolder()));
}

INSTANTIATE_TEST_SUITE_P(
    DataHomes, UserDataFolderTest,
    ::testing::Values(SUserDataCase{"an absolute XDG_DATA_HOME", nullptr, true, "data"},
                      SUserDataCase{"a relative XDG_DATA_HOME", "data", false, "home/.local/share"},
                      SUserDataCase{"an empty XDG_DATA_HOME", "", false, "home/.local/share"},
                      SUserDataCase{"no XDG_DATA_HOME", nullptr, false, "home/.local/share"}));

TEST_F(ShellTest, NoWritableTempLogLocationLeavesTheFolderEmpty) {
  WriteText(ProgramFolder() + "/TempLog", "not a folder");
  const std::string data = TestPath("data");
  WriteText(data, "not a folder either");
  CEnvironmentOverride dataHome("XDG_DATA_HOME", data);
  Start();
  EXPECT_TRUE(app->GetTempLogFolder().IsEmpty());
}

// A file where the settings folder's parent should be: start-up names the folder once, with what
// is wrong with it, instead of a box per value it could not write; a later save still fails and
// says so, naming the folder again.
TEST_F(ShellTest, SettingsThatCannotBeWrittenAreReportedAndFail) {
  const std::string blocker = TestPath("blocker");
  WriteText(blocker, "x");
  CEnvironmentOverride config("XDG_CONFIG_HOME", blocker);
  Start();
  const CString refusal = u"The settings folder " + CString::FromUtf8(blocker) +
                          u"/ZD-Zedo cannot be used (Not a directory), so no settings are read from it or "
                          u"saved in it.";
  const auto boxes = answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u) << "one report for all the values that could not be written";
  EXPECT_EQ(boxes[0].text, refusal);
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONERROR);
  EXPECT_EQ(app->GetLanguageFile(true), ProgramPath()) << "start-up goes on with the defaults";
  EXPECT_FALSE(app->SaveDateTimeFormat(0x0101));
  EXPECT_FALSE(app->SaveLanguageFile(ProgramPath()));
  const auto later = answers.GetMessageBoxes();
  ASSERT_EQ(later.size(), 3u);
  for (std::size_t i = 1; i < later.size(); ++i) {
    EXPECT_EQ(later[i].text, u"The registry entry could not be written.\n\n" + refusal);
    EXPECT_EQ(later[i].type & MB_ICONMASK, MB_ICONERROR);
  }
}

// A settings folder that every user may write, as one restored from a copy may be: start-up
// names it once, with what is wrong with it, instead of a box per value it could not write.
TEST_F(ShellTest, ASettingsFolderOthersMayWriteIsNamedOnceAtStartUp) {
  const std::string config = TestPath("shared");
  const std::string folder = config + "/ZD-Zedo";
  std::filesystem::create_directories(folder);
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  CEnvironmentOverride home("XDG_CONFIG_HOME", config);
  Start();
  const auto boxes = answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            u"The settings folder " + CString::FromUtf8(folder) +
                u" can be written by other users (every user may write in it), so no settings are "
                u"read from it or saved in it.");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONERROR);
  EXPECT_FALSE(std::filesystem::exists(folder + "/registry.txt"));
  EXPECT_EQ(app->GetLanguageFile(true), ProgramPath()) << "start-up goes on with the defaults";
}

// A settings folder of the user's own where no change can be saved (a limit on the size of the
// process's files stands in for a full disk): start-up names the folder once, with the reason,
// instead of a box per value it could not write; a save the user asks for later still says that
// it failed, with the reason again.
TEST_F(ShellTest, SettingsThatCannotBeSavedInTheUsersOwnFolderAreNamedOnceAtStartUp) {
  const std::string file = RegStoreFilePath();
  const CString told = u"The settings cannot be saved in the folder " +
                       CString::FromUtf8(file.substr(0, file.rfind('/'))) +
                       u" (registry.txt cannot be replaced: File too large).";
  const CFileSizeLimit full(16);
  Start();
  const auto boxes = answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u) << "one report for all the values that could not be written";
  EXPECT_EQ(boxes[0].text, told);
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONERROR);
  EXPECT_FALSE(app->SaveDateTimeFormat(0x0101));
  const auto later = answers.GetMessageBoxes();
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[1].text, u"The registry entry could not be written.\n\n" + told);
}

TEST_F(ShellTest, SavedSettingsAreWrittenUnderTheExistingKey) {
  Start();
  EXPECT_TRUE(app->SaveDateTimeFormat(0x0302));
  DWORD format = 0;
  ASSERT_TRUE(RegGetDword(kSettingsKey, u"DTFormat", format));
  EXPECT_EQ(format, 0x0302u);
  EXPECT_EQ(app->GetLanguageFile(false), CString::FromUtf8(ProgramFolder()) + u"/");
}

struct SModuleCase {
  const char* name;
  std::string file;  // the module's file name in the program folder
  int majorDelta;
  int minorDelta;
  bool loaded;
};

void PrintTo(const SModuleCase& c, std::ostream* out) { *out << c.name; }

class LanguageModuleTest : public ShellTest, public ::testing::WithParamInterface<SModuleCase> {};

TEST_P(LanguageModuleTest, OnlyAModuleOfTheProgramsMajorAndMinorVersionIsLoaded) {
  const SModuleCase& param = GetParam();
  const std::string path = ProgramFolder() + "/" + param.file;
  WriteText(path, LanguageModuleText("Deutsch", ProgramVersionText(param.majorDelta, param.minorDelta)));
  RegSetString(kSettingsKey, u"LanguageFile", CString::FromUtf8(path));
  Start();
  const CString title = param.loaded ? u"Jovant ZD-Zedo (Deutsch)" : u"Jovant ZD-Zedo";
  EXPECT_EQ(Frame().GetWindowTextString(), title);
  EXPECT_EQ(app->GetLanguageModule() != nullptr, param.loaded);
  EXPECT_EQ(ResString(IDS_NEW_VERSION_MENU), u"New version available!")
      << "untranslated texts stay the program's";
  EXPECT_EQ(app->GetLanguageVersion().GetInternalName(), param.loaded ? u"Deutsch" : u"English");
}

INSTANTIATE_TEST_SUITE_P(Versions, LanguageModuleTest,
                         ::testing::Values(SModuleCase{"Matching", "ZD-Zedo_Deutsch.zdl", 0, 0, true},
                                           SModuleCase{"OtherMinor", "ZD-Zedo_Deutsch.zdl", 0, -1, false},
                                           SModuleCase{"OtherMajor", "ZD-Zedo_Deutsch.zdl", 1, 0, false},
                                           SModuleCase{"NotAModuleName", "ZD-Zedo_Deutsch.txt", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, ALanguageFileThatBeginsWithTheExtensionIsNoModule) {
  std::filesystem::current_path(TestTempDir());
  WriteText(TestPath(".zdl"), LanguageModuleText("Deutsch", ProgramVersionText()));
  RegSetString(kSettingsKey, u"LanguageFile", u".zdl");
  Start();
  EXPECT_EQ(app->GetLanguageModule(), nullptr);
  EXPECT_EQ(Frame().GetWindowTextString(), u"Jovant ZD-Zedo");
}

TEST_F(ShellTest, AMissingModuleFileLeavesTheBuiltInTexts) {
  RegSetString(kSettingsKey, u"LanguageFile", CString::FromUtf8(ProgramFolder() + "/ZD-Zedo_Gone.zdl"));
  Start();
  EXPECT_EQ(Frame().GetWindowTextString(), u"Jovant ZD-Zedo");
  EXPECT_TRUE(answers.GetMessageBoxes().empty()) << "a module that cannot be used is ignored silently";
}

}  // namespace
