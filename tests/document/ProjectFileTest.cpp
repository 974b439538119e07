/*
 * Tests the document's reading and writing of project files against byte images built in the test.
 * A project is a header (magic string, product version words, format version), a count, the stored
 * measurements and, from format version 2 on, a summary section. The golden project and LoadOne's
 * one-measurement projects are written to test files and opened through OnFileOpen. The tests then
 * check the derived values, byte-identical saves, refusal of newer or damaged files, and that a
 * failed open, save or merge leaves the document as it was. The dialogs, message boxes and
 * registry folder the document uses are checked as well.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "appbase/Registry.h"
#include "device/FileVersionInfo.h"
#include "device/streamio/JVArchive.h"
#include "document/Units.h"
#include "document/ZedoDoc.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScriptedAnswers.h"
#include "tests/document/MeasFixtures.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"
#include "tests/views/FileSizeLimit.h"

namespace {

const char16_t kNotAProject[] = u"This is not a ZD-Zedo project file or there was an error while reading.";

// Magic, the program's four product version words (major first) and the format version.
CBytes Header(unsigned formatVersion) {
  // The header carries the running program's version, so the expected images are built at run time
  // rather than stored.
  CFileVersionInfo version;
  version.CreateFromModule(nullptr);
  CBytes b;
  b.Str(u"JovanT ZD-Zedo project file");
  for (int part = 3; part >= 0; --part) b.U16(version.GetProductVersionPart(part));
  return std::move(b.U16(formatVersion));
}

// One stored measurement of the list section; formatVersion 1 has no selected byte.
void AppendMeasurement(CBytes& b, const CRawRecord& raw, const SMeasDeviceInfo& d, const char16_t* comment,
                       bool expanded, bool selected, unsigned formatVersion = 2) {
  // Each measurement opens with a length word of 238 and the raw record bytes.
  b.U32(238).Raw(raw.Bytes());
  b.Str(d.strDeviceName).Str(d.strSerialNumber).Str(d.strHwSerialNumber).Str(d.strHwRevision);
  b.Str(d.strAppVersion).Str(d.strModel).Str(d.strCalDate);
  // Then the model's load limit as a 32-bit word, the comment and a byte for the expanded flag.
  b.U32(std::uint32_t(d.nLoadLimit)).Str(comment).U8(expanded);
  // Format version 1 stops here; reading such a file marks every measurement selected.
  if (formatVersion > 1) b.U8(selected);
}

// Slot 4, area 1963 and peak 9817 give the golden test's derived values: 9817 / 1963 is 5.001,
// shown as "5.00" N/mm2, and load rate 120 / 1963 is 0.061 N/mm2s.
CRawRecord GoldenRecord() {
  return CRawRecord()
      .Slot(4)
      .Date(2022, 6, 30, 9, 15, 45)
      .Id(0x01020304)
      .Area(1963)
      .Word(MeasRaw::kLoadRate, 120)
      .Unit(UNIT_N_MM2)
      .Word(MeasRaw::kLoadLimit, 16000)
      .Byte(23, 1)
      .Byte(24, 4)
      .Byte(26, 60)
      .Byte(27, 40)
      .Word(MeasRaw::kSamplingPeriod, 10)
      .Peak(9817)
      .Word(MeasRaw::kTearOffTime, 123)
      .Sample(30, 9817)
      .Sample(31, 9817)
      .Word(MeasRaw::kEffectiveLoadRate, 118);
}

// One measurement, then the summary section whose sort key 2, unit byte and comment "site A" the
// summary getters report after opening.
std::vector<BYTE> GoldenProject() {
  CBytes b = Header(2);
  b.U32(1);
  AppendMeasurement(b, GoldenRecord(), DeviceBlock(16000), u"first \"pull\"", true, false);
  b.U8(2).U8(4).Str(u"site A");
  return b.Get();
}

class ProjectFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pinned zone and date format fix the timestamp and the "30.06.2022 09:15" text the golden
    // test expects.
    PinTimeZone("Europe/Berlin");
    SetDateTimeFormatSetting(0x0303);
  }
  std::string Write(const std::string& name, const std::vector<BYTE>& bytes) {
    WriteFileBytes(TestPath(name), bytes);
    return TestPath(name);
  }
  // A document holding one measurement of the given model load limit, saved at a path.
  void LoadOne(CZedoDoc& doc, std::int32_t limit, const std::string& name) {
    // One measurement with an empty comment, collapsed and selected, and a summary of sort key 1,
    // unit 1 and an empty comment; the opened path becomes the document's path, so Save writes
    // back there.
    CBytes b = Header(2);
    b.U32(1);
    AppendMeasurement(b, CRawRecord().Slot(9), DeviceBlock(limit), u"", false, true);
    b.U8(1).U8(1).Str(u"");
    ASSERT_TRUE(doc.OnFileOpen(CString::FromUtf8(Write(name, b.Get()))));
  }
  CScriptedAnswers answers;
  CZedoDoc doc;
};

TEST_F(ProjectFileTest, GoldenProjectOpensWithEveryDerivedValue) {
  // Opening leaves the document unmodified, and its title is the file name without ".jvd".
  ASSERT_TRUE(doc.OnFileOpen(CString::FromUtf8(Write("golden.jvd", GoldenProject()))));
  EXPECT_TRUE(answers.GetMessageBoxTexts().empty());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetFormatVersion(), 2);
  EXPECT_EQ(doc.GetTitle(true), u"golden");
  ASSERT_EQ(doc.GetCount(), 1);
  CString text, value, unit;
  EXPECT_EQ(doc.GetDateTimeText(0, text), 1656573345);  // 07:15:45 UTC, summer time
  EXPECT_EQ(text, u"30.06.2022 09:15");
  EXPECT_EQ(doc.GetSlotId(0), 4);
  EXPECT_EQ(doc.GetId(0), 0x01020304u);
  BYTE asked = 1;
  EXPECT_DOUBLE_EQ(doc.GetPeakLoad(0, asked, value, unit), 9817.0 / 1963.0);
  EXPECT_EQ(value, u"5.00");
  EXPECT_EQ(unit, u"N/mm2");
  doc.GetLoadRateText(0, value, unit);
  EXPECT_EQ(value, u"0.061");
  EXPECT_EQ(unit, u"N/mm2s");
  doc.GetDiameterText(0, value, unit);
  EXPECT_EQ(value, u"50.0");
  EXPECT_DOUBLE_EQ(doc.GetPeakLoadTimeText(0, value, unit), 3.0);
  doc.GetTearOffTimeText(0, value, unit);
  EXPECT_EQ(value, u"12.3");
  int percent = 0;
  BYTE code = 0;
  ASSERT_TRUE(doc.GetFailureMode(0, 2, text, percent, code));
  EXPECT_EQ(text, u"C");
  EXPECT_EQ(percent, 40);
  EXPECT_EQ(doc.GetComment(0), u"first \"pull\"");
  EXPECT_TRUE(doc.IsExpanded(0));
  EXPECT_FALSE(doc.IsSelected(0));
  EXPECT_EQ(doc.GetDeviceText(0), u"SN123");
  EXPECT_EQ(doc.GetLoadLimit(0, false), 16000.0);
  CString name;
  EXPECT_EQ(doc.GetSummary().GetSortKey(name), 2);
  EXPECT_EQ(doc.GetSummary().GetUnit(), UNIT_MPA);
  EXPECT_EQ(doc.GetSummary().GetCommentRef(), u"site A");
}

TEST_F(ProjectFileTest, SavedProjectIsByteIdenticalToItsGoldenFile) {
  const std::vector<BYTE> golden = GoldenProject();
  ASSERT_TRUE(doc.OnFileOpen(CString::FromUtf8(Write("golden.jvd", golden))));
  // The save writes through a temporary file beside the target, named with ".saving"; it must be
  // gone afterwards and the result must equal the golden bytes.
  ASSERT_TRUE(doc.SaveToPath(CString::FromUtf8(TestPath("resaved.jvd"))));
  EXPECT_EQ(ReadFileBytes(TestPath("resaved.jvd")), golden);
  EXPECT_FALSE(std::filesystem::exists(TestPath("resaved.jvd.saving")));
}

// A file of the user's that is called as temporary files once were is the user's: a save
// neither removes nor writes it.
TEST_F(ProjectFileTest, SaveLeavesAFileNamedLikeATemporaryOneAlone) {
  const std::vector<BYTE> golden = GoldenProject();
  ASSERT_TRUE(doc.OnFileOpen(CString::FromUtf8(Write("golden.jvd", golden))));
  // A file three times the golden size, filled with 0xAB, detects any write or removal by the
  // save.
  const std::vector<BYTE> own(golden.size() * 3, 0xAB);
  Write("resaved.jvd.saving", own);
  ASSERT_TRUE(doc.SaveToPath(CString::FromUtf8(TestPath("resaved.jvd"))));
  EXPECT_EQ(ReadFileBytes(TestPath("resaved.jvd")), golden);
  EXPECT_EQ(ReadFileBytes(TestPath("resaved.jvd.saving")), own);
}

TEST_F(ProjectFileTest, FormatVersionOneOpensEverythingSelectedAndKeepsSummarySettings) {
  // Version 1 has no summary section, so the unit set before opening stays PSI.
  doc.GetSummary().SetUnit(UNIT_PSI);
  CBytes b = Header(1);
  b.U32(2);
  AppendMeasurement(b, CRawRecord().Slot(1), DeviceBlock(6000), u"a", false, false, 1);
  AppendMeasurement(b, CRawRecord().Slot(2), DeviceBlock(6000), u"b", true, false, 1);
  ASSERT_TRUE(doc.OnFileOpen(CString::FromUtf8(Write("v1.jvd", b.Get()))));
  ASSERT_EQ(doc.GetCount(), 2);
  EXPECT_TRUE(doc.IsSelected(0));
  EXPECT_TRUE(doc.IsSelected(1));
  EXPECT_TRUE(doc.IsExpanded(1));
  EXPECT_EQ(doc.GetComment(1), u"b");
  EXPECT_EQ(doc.GetSummary().GetUnit(), UNIT_PSI);
  EXPECT_EQ(doc.GetFormatVersion(), 1);
}

TEST_F(ProjectFileTest, NewerFormatIsRefusedAndTheProjectStays) {
  LoadOne(doc, 6000, "current.jvd");
  doc.SetComment(0, u"unsaved");
  // Format version 3 is newer than this program reads.
  CBytes b = Header(3);
  b.U32(0);
  EXPECT_FALSE(doc.OnFileOpen(CString::FromUtf8(Write("v3.jvd", b.Get()))));
  EXPECT_EQ(answers.GetMessageBoxTexts(),
            (std::vector<CString>{u"The project file is not supported by the current ZD-Zedo.\n"
                                  u"Please update the ZD-Zedo software."}));
  // The refusal shows an error icon, and the project, its modified flag and title are kept.
  EXPECT_EQ(answers.GetMessageBoxes()[0].type & MB_ICONMASK, MB_ICONERROR);
  EXPECT_EQ(doc.GetCount(), 1);
  EXPECT_EQ(doc.GetComment(0), u"unsaved");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetTitle(true), u"current");
}

TEST_F(ProjectFileTest, DamagedFilesFailCleanlyAndLeaveTheProjectAsItWas) {
  const std::vector<BYTE> golden = GoldenProject();
  // Cutting 5 bytes ends the file inside the summary's comment string.
  std::vector<BYTE> truncated(golden.begin(), golden.end() - 5);
  std::vector<BYTE> wrongMagic = golden;
  wrongMagic[3] = 'j';  // "jovanT": case counts
  CBytes shortRecord = Header(2);
  shortRecord.U32(2);
  AppendMeasurement(shortRecord, CRawRecord(), DeviceBlock(6000), u"", false, true);
  // The count says 2, but the second measurement's length word says 237.
  shortRecord.U32(237).Raw(std::vector<BYTE>(237, 0));
  CBytes hugeCount = Header(2);
  // The count claims 0x7FFFFFFF measurements where only one follows.
  hugeCount.U32(0x7FFFFFFF);
  AppendMeasurement(hugeCount, CRawRecord(), DeviceBlock(6000), u"", false, true);
  CBytes noMarker = Header(2);
  // A record carrying 237 in its marker word.
  noMarker.U32(1).U32(238).Raw(CRawRecord().Word(MeasRaw::kMarker, 237).Bytes());

  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
  } cases[] = {{"truncated", truncated},
               {"wrong magic", wrongMagic},
               {"record length 237", shortRecord.Get()},
               {"huge count", hugeCount.Get()},
               {"record marker", noMarker.Get()},
               {"empty", {}}};
  LoadOne(doc, 6000, "current.jvd");
  doc.SetComment(0, u"unsaved");
  for (const Case& c : cases) {
    // Each case counts its own message boxes through a local scripted-answers object.
    CScriptedAnswers local;
    EXPECT_FALSE(doc.OnFileOpen(CString::FromUtf8(Write("bad.jvd", c.bytes)))) << c.name;
    ASSERT_EQ(local.GetMessageBoxes().size(), 1u) << c.name;
    EXPECT_EQ(local.GetMessageBoxes()[0].text, kNotAProject) << c.name;
    EXPECT_EQ(doc.GetCount(), 1) << c.name;
    EXPECT_EQ(doc.GetComment(0), u"unsaved") << c.name;
    EXPECT_TRUE(doc.IsModified()) << c.name;
    EXPECT_EQ(doc.GetTitle(true), u"current") << c.name;
  }
  // A path that does not exist also fails; the only check here is the return value.
  EXPECT_FALSE(doc.OnFileOpen(CString::FromUtf8(TestPath("missing.jvd"))));
}

TEST_F(ProjectFileTest, FailedSaveKeepsTheOldFileAndTheModifiedFlag) {
  LoadOne(doc, 6000, "current.jvd");
  const std::vector<BYTE> before = ReadFileBytes(TestPath("current.jvd"));
  doc.SetComment(0, u"changed");
  {
    // A limit on the size of files makes the write fail part way, as a full disk does.
    CFileSizeLimit limit(64);
    EXPECT_FALSE(doc.Save());
  }
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(ReadFileBytes(TestPath("current.jvd")), before);
  ASSERT_EQ(answers.GetMessageBoxTexts().size(), 1u);
  // The box names the file the user chose, not the temporary one beside it.
  EXPECT_NE(answers.GetMessageBoxTexts()[0].Find(CString::FromUtf8(TestPath("current.jvd")) + u" (error "),
            -1)
      << answers.GetMessageBoxTexts()[0].ToUtf8();

  // A folder that does not exist also fails the save and keeps the modified flag.
  EXPECT_FALSE(doc.SaveToPath(CString::FromUtf8(TestPath("no/such/folder/x.jvd"))));
  EXPECT_TRUE(doc.IsModified());

  // Once the limit's scope has ended, the same save succeeds and replaces the old bytes.
  EXPECT_TRUE(doc.Save());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_NE(ReadFileBytes(TestPath("current.jvd")), before);
}

// A project saved through a symbolic link lands in the file the link points to, which keeps its
// permissions; the link stays a link.
TEST_F(ProjectFileTest, SavingThroughALinkWritesTheLinkedProjectAndKeepsItsMode) {
  namespace fs = std::filesystem;
  LoadOne(doc, 6000, "linked.jvd");
  // Owner-only permissions, which the save must not widen or reset.
  const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions(TestPath("linked.jvd"), ownerOnly);
  fs::create_symlink("linked.jvd", TestPath("link.jvd"));
  doc.SetComment(0, u"through the link");
  ASSERT_TRUE(doc.SaveToPath(CString::FromUtf8(TestPath("link.jvd"))));
  EXPECT_TRUE(fs::is_symlink(TestPath("link.jvd")));
  EXPECT_EQ(fs::status(TestPath("linked.jvd")).permissions(), ownerOnly);
  CZedoDoc reread;
  ASSERT_TRUE(reread.OnFileOpen(CString::FromUtf8(TestPath("linked.jvd"))));
  EXPECT_EQ(reread.GetComment(0), u"through the link");
  // No temporary file is left beside either the link or its target.
  EXPECT_FALSE(fs::exists(TestPath("link.jvd.saving")));
  EXPECT_FALSE(fs::exists(TestPath("linked.jvd.saving")));
}

TEST_F(ProjectFileTest, MergeOfAnotherLoadLimitIsRefusedAndChangesNothing) {
  LoadOne(doc, 6000, "a.jvd");
  CZedoDoc other;
  LoadOne(other, 16000, "b.jvd");
  {
    StreamIO::CJVArchive archive(CString::FromUtf8(TestPath("b.jvd")), StreamIO::CJVArchive::MODE_LOAD);
    // Merging a project whose load limit is 16000 into one of 6000 is refused with the paste
    // message, and the document stays unmodified with one measurement.
    EXPECT_FALSE(doc.ReadProject(archive, true));
  }
  EXPECT_EQ(answers.GetMessageBoxTexts(),
            (std::vector<CString>{u"All data to be pasted must have the same load limit as that in the "
                                  u"current project."}));
  EXPECT_EQ(doc.GetCount(), 1);
  EXPECT_FALSE(doc.IsModified());

  CZedoDoc same;
  LoadOne(same, 6000, "c.jvd");
  StreamIO::CJVArchive archive(CString::FromUtf8(TestPath("c.jvd")), StreamIO::CJVArchive::MODE_LOAD);
  // The same load limit merges, appending the other project's measurement.
  EXPECT_TRUE(doc.ReadProject(archive, true));
  EXPECT_EQ(doc.GetCount(), 2);
}

TEST_F(ProjectFileTest, QuerySaveAsksOnlyForModifiedProjectsWithMeasurements) {
  // Modified but empty: QuerySave asks nothing, succeeds and clears the flag.
  doc.SetModified();
  EXPECT_TRUE(doc.QuerySave());
  EXPECT_TRUE(answers.GetMessageBoxTexts().empty());
  EXPECT_FALSE(doc.IsModified());

  LoadOne(doc, 6000, "current.jvd");
  doc.SetComment(0, u"x");
  answers.AddMessageBoxAnswer(IDCANCEL);
  // Cancel keeps the project open and reports false.
  EXPECT_FALSE(doc.QuerySave());
  EXPECT_EQ(doc.GetCount(), 1);
  answers.AddMessageBoxAnswer(IDYES);
  // Yes saves to the current path, then empties the document and clears its path.
  EXPECT_TRUE(doc.QuerySave());
  EXPECT_EQ(doc.GetCount(), 0);
  EXPECT_EQ(doc.GetTitle(false), u"");
  EXPECT_EQ(answers.GetMessageBoxTexts().back(), u"Would you like to save changes in your Project?");
  CZedoDoc reread;
  ASSERT_TRUE(reread.OnFileOpen(CString::FromUtf8(TestPath("current.jvd"))));
  EXPECT_EQ(reread.GetComment(0), u"x");
}

TEST_F(ProjectFileTest, TitlesStripOnlyTheFileNamesExtension) {
  EXPECT_EQ(doc.GetTitle(true), u"");
  const std::vector<BYTE> golden = GoldenProject();
  struct Case {
    std::string file;
    const char16_t* title;
  } cases[] = {
      {"Site A/test.jvd", u"test"}, {"proj.old/testfile", u"testfile"}, {"my.project.jvd", u"my.project"}};
  for (const Case& c : cases) {
    std::filesystem::create_directories(std::filesystem::path(TestPath(c.file)).parent_path());
    const CString path = CString::FromUtf8(Write(c.file, golden));
    ASSERT_TRUE(doc.OnFileOpen(path));
    EXPECT_EQ(doc.GetTitle(true), c.title);
    EXPECT_EQ(doc.GetTitle(false), path);
  }
  // The opened project is unmodified, so this closes it without asking; downloaded data then makes
  // an unnamed project.
  doc.QuerySave();
  ASSERT_TRUE(doc.AddDownloadedData(CRawRecord().Bytes().data(), 238, nullptr));
  EXPECT_EQ(doc.GetTitle(true), u"Unnamed");
}

TEST_F(ProjectFileTest, DialogsStartInTheLastProjectFolder) {
  // Writing a value makes sure the settings key exists before the folder is stored in it.
  ASSERT_TRUE(CRegistry(kSettingsKey).WriteDWORD(u"DTFormat", 0x0303));  // the key exists
  const std::string folder = TestPath("projects");
  std::filesystem::create_directories(folder);
  const CString golden = CString::FromUtf8(Write("projects/golden.jvd", GoldenProject()));
  ASSERT_TRUE(doc.OnFileOpen(golden));
  EXPECT_TRUE(answers.GetFileDialogs().empty()) << "a given path needs no dialog";
  CString stored;
  ASSERT_TRUE(CRegistry(kSettingsKey).ReadString(u"ProjectsPath", stored));
  EXPECT_EQ(stored, CString::FromUtf8(folder));

  doc.QuerySave();
  answers.AddFileDialogAnswer(golden);
  // An empty path shows the open dialog, starting in the folder stored by the previous open.
  ASSERT_TRUE(doc.OnFileOpen(u""));
  EXPECT_EQ(doc.GetCount(), 1);
  auto shown = answers.GetFileDialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].open);
  EXPECT_EQ(shown[0].initialDir, CString::FromUtf8(folder));
  EXPECT_EQ(shown[0].fileName, u"*.jvd");
  EXPECT_EQ(shown[0].defaultExt, u"jvd");
  EXPECT_EQ(shown[0].filter, u"ZD-Zedo Project (*.jvd)|*.jvd|All Files (*.*)|*.*||");

  // No answer is queued, so the dialog is cancelled and the open project stays.
  EXPECT_FALSE(doc.OnFileOpen(u"")) << "cancelled";
  EXPECT_EQ(doc.GetTitle(true), u"golden");
}

TEST_F(ProjectFileTest, SaveWithoutPathAsksForOne) {
  ASSERT_TRUE(doc.AddDownloadedData(CRawRecord().Bytes().data(), 238, nullptr));
  // No path, so Save shows the save-as dialog; no answer is queued, so it is cancelled.
  EXPECT_FALSE(doc.Save()) << "save-as cancelled";
  EXPECT_TRUE(doc.IsModified());
  answers.AddMessageBoxAnswer(IDYES);
  // Yes leads to the same cancelled dialog, so the save does not happen and the project stays
  // open: this is the second of the three dialogs.
  EXPECT_FALSE(doc.QuerySave()) << "closing waits for a save that did not happen";
  EXPECT_EQ(doc.GetCount(), 1);

  answers.AddFileDialogAnswer(CString::FromUtf8(TestPath("fresh")));
  // The chosen name "fresh" gets ".jvd" appended, and it becomes the document's path.
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(doc.GetTitle(false), CString::FromUtf8(TestPath("fresh.jvd")));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(std::filesystem::exists(TestPath("fresh.jvd")));
  const auto shown = answers.GetFileDialogs();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_FALSE(shown[2].open);
  EXPECT_EQ(shown[2].fileName, u"Unnamed");
}

TEST_F(ProjectFileTest, SelectionChangesMarkTheProjectModified) {
  LoadOne(doc, 6000, "current.jvd");
  // LoadOne stored the measurement selected, so clearing it is a change.
  EXPECT_TRUE(doc.SetSelected(0, false));
  EXPECT_TRUE(doc.IsModified());
  ASSERT_TRUE(doc.Save());
  // Selecting all after the save changes the measurement back and marks the project modified
  // again.
  doc.SelectAll(true);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(doc.IsSelected(0));

  CZedoDoc empty;
  // Index 0 does not exist in an empty document, and selecting all there changes nothing.
  EXPECT_FALSE(empty.SetSelected(0, true));
  empty.SelectAll(true);
  EXPECT_FALSE(empty.IsModified());
}

}  // namespace
