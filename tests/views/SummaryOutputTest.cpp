// The summary page's exports (text file and picture) and its printout.

#include <filesystem>
#include <fstream>

#include "appbase/Registry.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PrintTarget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/PrintDialog.h"
#include "tests/support/TestFiles.h"
#include "tests/views/FileSizeLimit.h"
#include "tests/views/PngSize.h"
#include "tests/views/SummaryFixture.h"

namespace {

std::vector<BYTE> Utf16Le(const CString& text) {
  std::vector<BYTE> bytes;
  for (int i = 0; i < text.GetLength(); ++i) {
    bytes.push_back(BYTE(text[i] & 0xFF));
    bytes.push_back(BYTE(text[i] >> 8));
  }
  return bytes;
}

// Fixture for the summary page's export and print commands. Each command takes its answers from
// `answers`, so a dialog answer must be queued before the command message is sent.
class SummaryOutputTest : public SummaryPageTest {
 protected:
  // The settings key exists once the program has run; the export folder is kept under it.
  SummaryOutputTest() { CRegistry(kSettingsKey).WriteDWORD(u"DTFormat", 0); }
  // Queues the temp-folder path as the save dialog's answer, then sends the command. The path is
  // returned whether or not a file was written, so callers check it themselves.
  std::string Export(UINT command, const std::string& name) {
    const std::string path = TestPath(name);
    answers.AddFileDialogAnswer(CString::FromUtf8(path));
    page.SendMessage(command);
    return path;
  }
  CString RememberedFolder() {
    CString folder;
    CRegistry(kSettingsKey).ReadString(u"ExportPath", folder);
    return folder;
  }
  // Share of dark pixels on a coarse grid of a printed page.
  static int InkedPoints(HBITMAP page) {
    CBitmap bitmap;
    bitmap.Attach(page);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    int inked = 0;
    for (int y = 0; y < 1123; y += 3)
      for (int x = 0; x < 794; x += 3) inked += dc.GetPixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
    // Puts the previous bitmap back before the DC goes out of scope, so the page bitmap is not
    // left selected into it.
    dc.SelectObject(old);
    return inked;
  }
  CScriptedAnswers answers;
};

// The Δ and é in the comment check that non-ASCII units reach the file as two bytes each. The
// expected bytes are FF FE followed by the little-endian text form, so the file must equal
// GetSummaryText exactly.
TEST_F(SummaryOutputTest, TheTextFileIsTheTextFormInUtf16WithAByteOrderMark) {
  Load(Peaks({1000, 2000}));
  doc.GetSummary().SetComment(u"\u0394 \u00E9");
  const std::string path = Export(WM_PAGE_EXPORT_CSV, "summary.csv");
  std::vector<BYTE> expected = {0xFF, 0xFE};
  const std::vector<BYTE> text = Utf16Le(View().GetSummaryText());
  expected.insert(expected.end(), text.begin(), text.end());
  EXPECT_EQ(ReadFileBytes(path), expected);
  // The folder of the chosen path is stored as ExportPath in the settings.
  EXPECT_EQ(RememberedFolder().ToUtf8(), TestTempDir());

  ASSERT_EQ(answers.GetFileDialogs().size(), 1u);
  const SFileDialogRequest dialog = answers.GetFileDialogs()[0];
  EXPECT_FALSE(dialog.open);
  EXPECT_EQ(dialog.defaultExt, u"csv");
  EXPECT_EQ(dialog.fileName.ToUtf8(), "ZD-Zedo Data");
  EXPECT_EQ(dialog.filter.ToUtf8(), "CSV (comma separated values) file (*.csv)|*.csv|All files (*.*)|*.*||");
  EXPECT_EQ(dialog.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
}

// Nothing is loaded, so the text form has no "Summary" block. The picture is still exported at 800
// by 800.
TEST_F(SummaryOutputTest, AnEmptySummaryWritesTheTwoHeadLinesAndABlankPicture) {
  const std::string text = Export(WM_PAGE_EXPORT_CSV, "empty.csv");
  std::vector<BYTE> expected = {0xFF, 0xFE};
  const std::vector<BYTE> lines = Utf16Le(View().GetSummaryText());
  expected.insert(expected.end(), lines.begin(), lines.end());
  EXPECT_EQ(ReadFileBytes(text), expected);
  EXPECT_EQ(View().GetSummaryText().Find(u"Summary"), -1);

  const std::vector<BYTE> picture = ReadFileBytes(Export(WM_PAGE_EXPORT_GRAPHIC, "empty.png"));
  const CSize size = PngSize(picture);
  EXPECT_EQ(size.cx, 800);
  EXPECT_EQ(size.cy, 800);
}

// `chosen` is the name given to the save dialog, `written` is the file that must appear, and
// `magic` is the leading bytes that file must start with.
struct SPictureCase {
  const char* chosen;
  const char* written;
  std::vector<BYTE> magic;
};

// Lets gtest show the chosen name, rather than raw bytes, in a failing case's description.
void PrintTo(const SPictureCase& c, std::ostream* out) { *out << c.chosen; }

class SummaryPictureExportTest : public SummaryOutputTest,
                                 public ::testing::WithParamInterface<SPictureCase> {};

TEST_P(SummaryPictureExportTest, TheEndingChoosesTheFormat) {
  Load(Peaks({1000, 2000}));
  Export(WM_PAGE_EXPORT_GRAPHIC, GetParam().chosen);
  const std::vector<BYTE> bytes = ReadFileBytes(TestPath(GetParam().written));
  // Asserting the length first keeps std::equal from reading past the end of a short file.
  ASSERT_GE(bytes.size(), GetParam().magic.size());
  EXPECT_TRUE(std::equal(GetParam().magic.begin(), GetParam().magic.end(), bytes.begin()));
  EXPECT_EQ(page.GetLastExportPath(), CString::FromUtf8(TestPath(GetParam().written)));
  EXPECT_EQ(RememberedFolder().ToUtf8(), TestTempDir());
}

// An unknown ending such as .tif gets ".png" appended and is written as PNG. The check of the
// ending ignores case, so CHART.BMP becomes a bitmap under its own name.
INSTANTIATE_TEST_SUITE_P(Endings, SummaryPictureExportTest,
                         ::testing::Values(SPictureCase{"chart.tif", "chart.tif.png", {0x89, 'P', 'N', 'G'}},
                                           SPictureCase{"CHART.BMP", "CHART.BMP", {'B', 'M'}},
                                           SPictureCase{"chart.jpg", "chart.jpg", {0xFF, 0xD8, 0xFF}},
                                           SPictureCase{"chart.png", "chart.png", {0x89, 'P', 'N', 'G'}}));

TEST_F(SummaryOutputTest, ThePictureIsAsLargeAsTheContent) {
  Load(Peaks({1000, 2000}));
  const std::vector<BYTE> bytes = ReadFileBytes(Export(WM_PAGE_EXPORT_GRAPHIC, "size.png"));
  const CSize size = PngSize(bytes);
  EXPECT_EQ(size.cx, View().GetContentSize().cx);
  EXPECT_EQ(size.cy, View().GetContentSize().cy);
  EXPECT_GE(View().GetContentSize().cx, 880);
}

// A path inside a folder that does not exist: the command still returns 0, shows one message
// naming the path, and creates nothing.
TEST_F(SummaryOutputTest, AFileThatCannotBeMadeIsReportedByName) {
  Load(Peaks({1000}));
  const std::string path = TestPath("missing/folder/summary.csv");
  answers.AddFileDialogAnswer(CString::FromUtf8(path));
  EXPECT_EQ(page.SendMessage(WM_PAGE_EXPORT_CSV), 0);
  ASSERT_EQ(answers.GetMessageBoxes().size(), 1u);
  EXPECT_NE(answers.GetMessageBoxes()[0].text.Find(CString::FromUtf8(path)), -1);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A write that stops part way, as on a full disk (a file size limit stands in for it), leaves
// the file that was there as it was and no temporary file; the message names the chosen file.
TEST_F(SummaryOutputTest, AWriteThatStopsPartWayKeepsTheOldFile) {
  // 4096 bytes is the largest file the limit lets the process write.
  constexpr rlim_t kRoom = 4096;
  std::vector<CRawRecord> records;
  for (int i = 0; i < 60; ++i)
    records.push_back(CRawRecord().Id(DWORD(i + 1)).Peak(unsigned(1000 + 37 * i)).Date(2021, 3, 1, 8, 0, i));
  Load(records);
  // The text form takes two bytes per UTF-16 unit, so its size must exceed kRoom, and the picture
  // must too; otherwise the limited write would succeed and prove nothing.
  ASSERT_GT(std::size_t(View().GetSummaryText().GetLength()) * 2, kRoom);
  ASSERT_GT(ReadFileBytes(Export(WM_PAGE_EXPORT_GRAPHIC, "whole.png")).size(), kRoom);
  // 200000 bytes of 'x' stand as the earlier file that must survive unchanged.
  const std::vector<BYTE> old(200000, 'x');
  std::size_t boxes = answers.GetMessageBoxes().size();
  for (const auto& [command, name] :
       {std::pair{WM_PAGE_EXPORT_CSV, "old.csv"}, {WM_PAGE_EXPORT_GRAPHIC, "old.png"}}) {
    const std::string path = TestPath(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(old.data()), std::streamsize(old.size()));
    answers.AddFileDialogAnswer(CString::FromUtf8(path));
    {
      // The inner scope lifts the limit before the files are read back and checked.
      CFileSizeLimit limit(kRoom);
      page.SendMessage(command);
    }
    EXPECT_EQ(ReadFileBytes(path), old) << name;
    EXPECT_FALSE(std::filesystem::exists(path + ".saving")) << name;
    const auto shown = answers.GetMessageBoxes();
    ASSERT_EQ(shown.size(), boxes + 1) << name;
    // The path must be followed by a space, so it appears in the message as a whole name.
    EXPECT_NE(shown.back().text.Find(CString::FromUtf8(path) + u" "), -1) << shown.back().text.ToUtf8();
    boxes = shown.size();
  }
}

TEST_F(SummaryOutputTest, ACancelledDialogWritesNothing) {
  Load(Peaks({1000}));
  // An empty answer is a cancelled dialog.
  answers.AddFileDialogAnswer(CString());
  page.SendMessage(WM_PAGE_EXPORT_GRAPHIC);
  answers.AddFileDialogAnswer(u"x.bmp");  // too short a name
  page.SendMessage(WM_PAGE_EXPORT_GRAPHIC);
  EXPECT_TRUE(page.GetLastExportPath().IsEmpty());
  EXPECT_FALSE(std::filesystem::exists("x.bmp"));
  EXPECT_TRUE(answers.GetMessageBoxes().empty());
}

// Prints into a memory printer DC of 794 by 1123 pixels at 96 dpi, which the destructor deletes.
class SummaryPrintTest : public SummaryOutputTest {
 protected:
  SummaryPrintTest() : printer(CreateMemoryPrinterDC(794, 1123, 96)) {}
  ~SummaryPrintTest() override { DeleteDC(printer); }
  // Answers the print dialog with the memory printer and returns how many pages it received.
  int Print() {
    answers.AddPrintDialogAnswer(printer);
    page.SendMessage(WM_PAGE_PRINT);
    return GetPrintedPageCount(printer);
  }
  HDC printer;
};

TEST_F(SummaryPrintTest, ASummaryPrintsOnOnePage) {
  Load(Peaks({1000, 2000, 3000}));
  EXPECT_EQ(Print(), 1);
  ASSERT_EQ(answers.GetPrintDialogs().size(), 1u);
  EXPECT_EQ(answers.GetPrintDialogs()[0].flags, PD_NOPAGENUMS | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE);
  HBITMAP first = GetPrintedPage(printer, 0);
  EXPECT_GT(InkedPoints(first), 100);
}

TEST_F(SummaryPrintTest, ATallSummaryGoesOnOnFurtherPages) {
  // A comment of many lines makes the page far taller than the paper's proportions.
  Load(Peaks({1000, 2000}));
  CString comment;
  // 150 lines of comment make the content much taller than one page, which must spread it over two
  // or more pages with ink on each.
  for (int i = 0; i < 150; ++i) comment.AppendFormat(u"Line %d of the site notes.\r\n", i + 1);
  doc.GetSummary().SetComment(comment);
  Repaint();
  const int pages = Print();
  EXPECT_GE(pages, 2);
  for (int i = 0; i < pages; ++i) EXPECT_GT(InkedPoints(GetPrintedPage(printer, i)), 50) << "page " << i + 1;
}

// With nothing loaded, the print command asks no dialog at all. A null answer cancels the dialog
// once entries exist, and no page is printed.
TEST_F(SummaryPrintTest, NothingPrintsWithoutEntriesOrWhenCancelled) {
  page.SendMessage(WM_PAGE_PRINT);
  EXPECT_TRUE(answers.GetPrintDialogs().empty());
  Load(Peaks({1000}));
  answers.AddPrintDialogAnswer(nullptr);
  page.SendMessage(WM_PAGE_PRINT);
  EXPECT_EQ(answers.GetPrintDialogs().size(), 1u);
  EXPECT_EQ(GetPrintedPageCount(printer), 0);
}

}  // namespace
