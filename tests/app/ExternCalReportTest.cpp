/*
 * Tests the external calibration report: its text, its file name and its UTF-16 file with CR LF
 * endings, and how a failure to write is reported. Each failure shows exactly one error box,
 * returns an empty path and leaves no report file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "app/ExternCalReport.h"
#include "device/FileVersionInfo.h"
#include "device/Version.h"
#include "platform/res/ResourceLookup.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/UiApplication.h"
#include "resources/ProgramResources.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"
#include "tests/views/FileSizeLimit.h"
#include "update/AppHelper.h"

namespace {

// Reference device R1 and instrument S1 at 14:05:09 on 3 May 2018, tester Ann at 21 degrees.
class ExternalCalibrationOfOneInstrument : public ::testing::Test {
 protected:
  // The time zone and time stamp are pinned so that the Date and Time lines and the file name's
  // 2018_05_03_14_05_09 stay fixed.
  void SetUp() override {
    RegisterProgramResources(nullptr);
    PinTimeZone("Europe/Berlin");
    PinCurrentTimeStamp(LocalTimeToStamp(SLocalTime{2018, 5, 3, 14, 5, 9}));
    CAppHelper::SetTesterAndTemperature(u"Ann", u"21");
    // In order: device name, serial number, software version, HW revision, signature, two body
    // lines, and the reference that joins the serial in the file name. Body lines lose their tags,
    // their " \v" becomes a tab and CR LF becomes "\n", so "Ref <grn>R1</grn> \v20 N\r\n" reads
    // "Ref R1\t20 N\n".
    m_texts = {u"ZD-2",
               u"S1",
               u"1.7.0",
               u"B",
               u"0C0001A2",
               u"Ref <grn>R1</grn> \v20 N\r\n",
               u"<big>Step</big> \v<red>Fail</red>\r\n",
               u"R1"};
  }
  void TearDown() override {
    // Undoes the pinned time and the resource handle so that later tests do not inherit them.
    PinCurrentTimeStamp(-1);
    AfxSetResourceHandle(nullptr);
  }

  // The version of the running module in three parts, so the expected header follows whatever
  // version the build carries.
  static CString ProgramVersion() {
    CFileVersionInfo info;
    info.CreateFromModule(nullptr);
    return CVersion(info.GetProductVersion()).Format(3);
  }

  CUiApplication m_ui;
  CScriptedAnswers m_answers;
  SExternCalTexts m_texts;
};

TEST_F(ExternalCalibrationOfOneInstrument, TheFileIsUtf16WithCrLfAndWithoutTags) {
  const CString text = CExternCalReport::BuildText(m_texts);
  const std::string folder = TestPath("TempLog") + "/";
  std::filesystem::create_directories(folder);
  const CString path = CExternCalReport::Write(text, m_texts, CString::FromUtf8(folder));
  EXPECT_EQ(path.ToUtf8(), folder + "ExternCal_R1_S1_2018_05_03_14_05_09.csv");

  // The header's lines end in "\n" in the text and in CR LF in the file.
  const CString expectedText =
      u"Format Version: 1000\n\nZD-Zedo Calibration Test\n------------------------\n"
      u"Date:                    03-May-2018\nTime:                    14:05\n"
      u"ZD-Zedo Version:         " +
      ProgramVersion() +
      u"\nTester:                  Ann\nTemperature:             21 \u00B0C\n\n\n"
      u"Device Info\n-----------\nDevice Name:      ZD-2\nSerial Number:    S1\n"
      u"Software Version: 1.7.0\nHW Revision:      B\nSignature:        0C0001A2\n\n"
      u"Ref R1\t20 N\nStep\tFail\n";
  EXPECT_EQ(text.ToUtf8(), expectedText.ToUtf8());
  std::vector<std::uint8_t> expectedBytes = {0xFF, 0xFE};
  for (int i = 0; i < expectedText.GetLength(); ++i) {
    if (expectedText[i] == u'\n') expectedBytes.insert(expectedBytes.end(), {0x0D, 0x00});
    expectedBytes.push_back(std::uint8_t(expectedText[i] & 0xFF));
    expectedBytes.push_back(std::uint8_t(expectedText[i] >> 8));
  }
  EXPECT_EQ(ReadFileBytes(path.ToUtf8()), expectedBytes);
  // A successful write shows no box.
  EXPECT_TRUE(m_answers.GetMessageBoxes().empty());
}

TEST_F(ExternalCalibrationOfOneInstrument, TypedSerialNumbersStayInsideTheFolder) {
  // The tab and the '/' both become '_', and the dots stay as plain text, so "../R\t1" gives
  // ".._R_1" and the name holds no path separator.
  EXPECT_EQ(CExternCalReport::FileName(u"../R\t1", u"S/1", SLocalTime{2018, 5, 3, 14, 5, 9}),
            CString(u"ExternCal_.._R_1_S_1_2018_05_03_14_05_09.csv"));
}

TEST_F(ExternalCalibrationOfOneInstrument, AFileThatCannotBeOpenedIsReported) {
  const CString folder = CString::FromUtf8(TestPath("missing") + "/");
  // The folder does not exist, so opening fails: the path comes back empty and one error box names
  // the full file path.
  EXPECT_TRUE(CExternCalReport::Write(u"x", m_texts, folder).IsEmpty());
  const auto boxes = m_answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            u"Failed to open file " + folder +
                u"ExternCal_R1_S1_2018_05_03_14_05_09.csv.\nMeasurement data will not be saved.");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONERROR);
}

// No folder could be had for the temporary logs: the report is written nowhere, least of all
// into the working folder, where a file of its name that the program did not make keeps its
// bytes, and the user is told why.
TEST_F(ExternalCalibrationOfOneInstrument, WithoutATemporaryLogFolderNothingIsWrittenIntoTheWorkingFolder) {
  const std::string working = TestPath("working");
  const std::string name = "ExternCal_R1_S1_2018_05_03_14_05_09.csv";
  std::filesystem::create_directory(working);
  WriteFileBytes(working + "/" + name, {'k', 'e', 'p', 't'});
  const std::filesystem::path before = std::filesystem::current_path();
  // The working folder is made current only around the call and restored before any assertion, so
  // a failing ASSERT cannot leave the process in it.
  std::filesystem::current_path(working);
  // An empty folder stands for having no temporary log folder.
  const CString written = CExternCalReport::Write(CExternCalReport::BuildText(m_texts), m_texts, CString());
  std::filesystem::current_path(before);
  EXPECT_TRUE(written.IsEmpty()) << written.ToUtf8();
  const auto boxes = m_answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Failed to open file " + CString::FromUtf8(name) +
                               u" (no folder for the temporary logs could be made, in the program folder or "
                               u"in the user's data folder).\nMeasurement data will not be saved.");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONERROR);
  // The existing file keeps its bytes and no other file appears beside it.
  EXPECT_EQ(ReadFileText(working + "/" + name), "kept");
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(working), std::filesystem::directory_iterator()), 1);
}

// A disk that fills while the report is written, which a limit on the size of the process's
// files stands in for: the user is told, and no cut report stays under its name.
TEST_F(ExternalCalibrationOfOneInstrument, AReportCutByAFullDiskLeavesNoFile) {
  const std::string folder = TestPath("TempLog") + "/";
  std::filesystem::create_directories(folder);
  const CString text = CExternCalReport::BuildText(m_texts);
  {
    // A 64-byte limit on file size cuts the report, whose header alone is longer. The scope ends
    // before the assertions so that later writes are not limited.
    CFileSizeLimit limit(64);
    EXPECT_TRUE(CExternCalReport::Write(text, m_texts, CString::FromUtf8(folder)).IsEmpty());
  }
  const auto boxes = m_answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // A write cut short is reported with the same message as a file that cannot be opened.
  EXPECT_EQ(boxes[0].text,
            u"Failed to open file " + CString::FromUtf8(folder) +
                u"ExternCal_R1_S1_2018_05_03_14_05_09.csv.\nMeasurement data will not be saved.");
  // The cut file was removed, so the folder stays empty.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
