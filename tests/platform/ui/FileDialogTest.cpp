#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/base/SystemPath.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScriptedAnswers.h"
#include "tests/support/TestEnvironment.h"

namespace {

TEST(FileDialog, FilterInTheToolkitsForm) {
  EXPECT_EQ(FileDialogFilterText(u"ZD-Zedo Project (*.jvd)|*.jvd|All Files (*.*)|*.*||"),
            u"ZD-Zedo Project (*.jvd);;All Files (*)");
  EXPECT_EQ(FileDialogFilterText(u"Pictures|*.png;*.jpg||"), u"Pictures (*.png *.jpg)");
  EXPECT_EQ(FileDialogFilterText(u""), u"");
}

void MakeFile(const std::string& path) { std::ofstream(path, std::ios::binary) << "x"; }

// The toolkit's dialog shows each byte of a name that is not UTF-8 as U+FFFD; the path chosen
// there is the name the user saw, with its own bytes.
TEST(FileDialog, AChosenNameShownWithReplacementCharactersIsTheEntryOfItsFolder) {
  const std::string folder = TestPath("d\xE9s");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  MakeFile(folder + "/bad\xFFname.jvd");
  const CString shownFolder = FromSystemPath(TestTempDir()) + u"/d\xFFFDs";
  EXPECT_EQ(FileDialogChosenPath(shownFolder + u"/bad\xFFFDname.jvd"),
            FromSystemPath(folder + "/bad\xFFname.jvd"));
  // A new name typed in keeps its own bytes, U+FFFD included.
  EXPECT_EQ(FileDialogChosenPath(shownFolder + u"/new\xFFFD.jvd"),
            FromSystemPath(folder + "/new\xEF\xBF\xBD.jvd"));
  EXPECT_EQ(FileDialogChosenPath(u"/tmp/plain \u00E9.jvd"), CString(u"/tmp/plain \u00E9.jvd"));

  // A name that is U+FFFD itself is the one shown so, whatever else is shown alike.
  MakeFile(folder + "/two\xFE.jvd");
  EXPECT_EQ(FileDialogChosenPath(shownFolder + u"/two\xFFFD.jvd"), FromSystemPath(folder + "/two\xFE.jvd"));
  MakeFile(folder + "/two\xEF\xBF\xBD.jvd");
  EXPECT_EQ(FileDialogChosenPath(shownFolder + u"/two\xFFFD.jvd"),
            FromSystemPath(folder + "/two\xEF\xBF\xBD.jvd"));
  // Two names shown alike, neither of them the shown one: which was chosen is not known.
  MakeFile(folder + "/three\xFE.jvd");
  MakeFile(folder + "/three\xFF.jvd");
  EXPECT_EQ(FileDialogChosenPath(shownFolder + u"/three\xFFFD.jvd"), CString());
}

TEST(FileDialog, ScriptedPathsGetTheDefaultExtension) {
  CScriptedAnswers answers;
  answers.AddFileDialogAnswer(u"/data/site.a/report");
  answers.AddFileDialogAnswer(u"/data/report.old.jvd");
  answers.AddFileDialogAnswer(u"");
  CFileDialog save(FALSE, u"jvd", u"Unnamed", OFN_OVERWRITEPROMPT, u"P|*.jvd||");
  save.m_ofn.lpstrInitialDir = u"/data";
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(save.GetPathName(), u"/data/site.a/report.jvd");
  EXPECT_EQ(save.GetFileName(), u"report.jvd");

  CFileDialog open(TRUE, u"jvd", u"*.jvd");
  ASSERT_EQ(open.DoModal(), IDOK);
  EXPECT_EQ(open.GetPathName(), u"/data/report.old.jvd");
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  CFileDialog unanswered(TRUE);
  EXPECT_EQ(unanswered.DoModal(), IDCANCEL);

  const auto shown = answers.GetFileDialogs();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_FALSE(shown[0].open);
  EXPECT_EQ(shown[0].initialDir, u"/data");
  EXPECT_EQ(shown[0].fileName, u"Unnamed");
  EXPECT_EQ(shown[0].defaultExt, u"jvd");
  EXPECT_EQ(shown[0].filter, u"P|*.jvd||");
  EXPECT_EQ(shown[0].flags, OFN_OVERWRITEPROMPT);
  EXPECT_TRUE(shown[1].open);
}

}  // namespace
