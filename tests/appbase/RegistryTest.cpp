#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "appbase/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScriptedAnswers.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/TestEnvironment.h"
#include "tests/views/FileSizeLimit.h"

namespace {

const CString kKey = u"Software\\Jovant\\DiVudodav\\Settings\\ConnWizard";

TEST(Registry, DwordAndBoolValuesCreateTheirKey) {
  CRegistry registry(kKey);
  DWORD value = 77;
  bool flag = true;
  EXPECT_FALSE(registry.ReadDWORD(u"Port", value));
  EXPECT_EQ(value, 77u);
  EXPECT_FALSE(registry.ReadBool(u"Auto", flag));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(registry.WriteDWORD(u"Port", 5));
  EXPECT_TRUE(registry.WriteBool(u"Auto", false));
  EXPECT_TRUE(registry.ReadDWORD(u"Port", value));
  EXPECT_EQ(value, 5u);
  EXPECT_TRUE(registry.ReadBool(u"Auto", flag));
  EXPECT_FALSE(flag);
  registry.WriteDWORD(u"Auto", 2);
  EXPECT_TRUE(registry.ReadBool(u"Auto", flag));
  EXPECT_FALSE(flag) << "only 1 is true";
}

TEST(Registry, StringsAreWrittenOnlyUnderAnExistingKey) {
  CScriptedAnswers answers;
  CRegistry registry(kKey);
  EXPECT_TRUE(registry.WriteString(u"Host", u"10.0.0.7"));
  CString text = u"unchanged";
  EXPECT_FALSE(registry.ReadString(u"Host", text)) << "the key did not exist";
  EXPECT_EQ(text, u"unchanged");
  EXPECT_TRUE(answers.GetMessageBoxes().empty());

  registry.WriteDWORD(u"Port", 1);
  EXPECT_TRUE(registry.WriteString(u"Host", u"10.0.0.7"));
  EXPECT_TRUE(registry.ReadString(u"Host", text));
  EXPECT_EQ(text, u"10.0.0.7");
  EXPECT_TRUE(registry.WriteString(u"Host", u""));
  EXPECT_TRUE(registry.ReadString(u"Host", text)) << "an empty value counts as read";
  EXPECT_EQ(text, u"10.0.0.7") << "and leaves the text";

  const CString longest(u'x', CRegistry::kMaxString);
  EXPECT_TRUE(registry.WriteString(u"Path", longest));
  EXPECT_TRUE(registry.ReadString(u"Path", text));
  EXPECT_EQ(text, longest);
  EXPECT_FALSE(registry.WriteString(u"Path", longest + u"y"));
  EXPECT_EQ(answers.GetMessageBoxes().size(), 1u);
  RegSetString(kKey, u"Path", longest + u"y");  // written by someone else
  EXPECT_FALSE(registry.ReadString(u"Path", text));
}

TEST(Registry, RefusedWriteIsReportedAndFails) {
  CScriptedAnswers answers;
  const std::string blocker = TestPath("blocker");
  std::ofstream(blocker) << "x";
  CEnvironmentOverride config("XDG_CONFIG_HOME", blocker);
  EXPECT_FALSE(CRegistry(kKey).WriteDWORD(u"Port", 1));
  EXPECT_FALSE(CRegistry(kKey).WriteValues({SRegValue::Dword(u"Port", 1)}));
  ASSERT_EQ(answers.GetMessageBoxes().size(), 2u);
  EXPECT_EQ(answers.GetMessageBoxes()[1].text, u"Failed to write a value to the registry.");
  EXPECT_EQ(answers.GetMessageBoxes()[0].text, u"Failed to write a value to the registry.");
  EXPECT_EQ(answers.GetMessageBoxes()[0].type & MB_ICONMASK, MB_ICONERROR);
}

// A settings folder that every user may write refuses every value. Once the user was told why,
// naming the folder, the values that fail there are not reported one by one; untold, they are.
TEST(Registry, WritesToARefusedFolderAreReportedOnce) {
  CScriptedAnswers answers;
  const std::string config = TestPath("config");
  CEnvironmentOverride home("XDG_CONFIG_HOME", config);
  ASSERT_TRUE(CRegistry(kKey).WriteDWORD(u"Port", 1));
  ASSERT_EQ(::chmod((config + "/ZD-Zedo").c_str(), 0777), 0);
  EXPECT_FALSE(CRegistry(kKey).WriteDWORD(u"Port", 2));
  EXPECT_EQ(answers.GetMessageBoxes().size(), 1u) << "nobody was told why";

  std::vector<CString> told;
  SetRegStoreRefusalNotice([&](const CString& text) { told.push_back(text); });
  CRegistry registry(kKey);
  EXPECT_FALSE(registry.WriteDWORD(u"Left", 1));
  EXPECT_FALSE(registry.WriteBool(u"Auto", true));
  EXPECT_FALSE(registry.WriteValues({SRegValue::Dword(u"Top", 2), SRegValue::Dword(u"Right", 3)}));
  SetRegStoreRefusalNotice({});
  EXPECT_EQ(told.size(), 1u);
  EXPECT_EQ(answers.GetMessageBoxes().size(), 1u) << "the values were reported one by one";
}

// Writes that cannot be saved in the user's own folder (a limit on the size of the process's
// files stands in for a full disk): once the user was told why, the values that fail so are not
// reported one by one; the text-only write that is too long is still reported, for nothing told
// that.
TEST(Registry, WritesThatCannotBeSavedAreReportedOnce) {
  CScriptedAnswers answers;
  const CEnvironmentOverride home("XDG_CONFIG_HOME", TestPath("config"));
  CRegistry registry(kKey);
  ASSERT_TRUE(registry.WriteDWORD(u"Port", 1));
  std::vector<CString> told;
  SetRegStoreRefusalNotice([&](const CString& text) { told.push_back(text); });
  {
    const CFileSizeLimit full(16);
    EXPECT_FALSE(registry.WriteDWORD(u"Left", 1));
    EXPECT_FALSE(registry.WriteString(u"Path", u"/srv"));
    EXPECT_FALSE(registry.WriteValues({SRegValue::Dword(u"Top", 2), SRegValue::Dword(u"Right", 3)}));
  }
  EXPECT_TRUE(registry.WriteDWORD(u"Left", 2));
  EXPECT_FALSE(registry.WriteString(u"Path", CString(u'x', CRegistry::kMaxString + 1)));
  SetRegStoreRefusalNotice({});
  EXPECT_EQ(told.size(), 1u);
  ASSERT_EQ(answers.GetMessageBoxes().size(), 1u) << "the values were reported one by one";
  EXPECT_EQ(answers.GetMessageBoxes()[0].text, u"Failed to write a value to the registry.");
}

}  // namespace
