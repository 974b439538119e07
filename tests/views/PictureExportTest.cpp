#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

#include "appbase/Registry.h"
#include "platform/base/Clock.h"
#include "platform/gdi/Gdi.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/Clipboard.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"
#include "tests/toolkit/EncodedBytes.h"
#include "tests/views/FileSizeLimit.h"
#include "tests/views/GridPageFixture.h"
#include "tests/views/PngSize.h"
#include "toolkit/ImageObj.h"
#include "views/DetailGripperCell.h"
#include "views/ExportBmpDialog.h"

namespace {

constexpr int kHeaderRow = 26;
constexpr int kTestRow = 22;

std::int32_t LittleEndian32(const std::vector<BYTE>& bytes, size_t at) {
  return std::int32_t(std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
                      std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24);
}

class PictureExportTest : public GridPageTest {
 protected:
  PictureExportTest() {
    SetTimeScale(1000);
    std::filesystem::create_directory(Out(""));
  }
  ~PictureExportTest() override { SetTimeScale(1); }

  // The folder the exports write into, and a path in it.
  static std::string Out(const std::string& name) { return TestPath("out/" + name); }
  static std::ptrdiff_t FilesWritten() {
    return std::distance(std::filesystem::directory_iterator(Out("")), {});
  }
  // Runs the export with the choices stored as the dialog keeps them, pressing Export and
  // answering the file dialog with the path (none for the clipboard); the handler's reply.
  LRESULT Export(const char16_t* content, const char16_t* target, const char16_t* data,
                 const std::string& path) {
    RegSetString(kSettingsKey, u"ImgExpSource", content);
    RegSetString(kSettingsKey, u"ImgExpTarget", target);
    RegSetString(kSettingsKey, u"ImgExpSelection", data);
    if (!path.empty()) answers.AddFileDialogAnswer(CString::FromUtf8(path));
    answers.AddModalDialogScript([](CWnd& dialog) { dialog.SendMessage(WM_COMMAND, IDOK, 0); });
    return page.SendMessage(WM_PAGE_EXPORT_GRAPHIC);
  }
  // Every row height, gripper state and expanded flag.
  std::vector<int> RowState() {
    std::vector<int> state;
    for (int row = 0; row < Grid().GetRowCount(); ++row) state.push_back(Grid().GetRowHeight(row));
    for (int index = 0; index < doc.GetCount(); ++index) {
      auto* gripper = dynamic_cast<CDetailGripperCell*>(Grid().GetCell(2 * index + 1, 0));
      state.push_back(gripper && gripper->IsExpanded());
      state.push_back(doc.IsExpanded(index));
    }
    return state;
  }
  void OpenDetailOf(int index) {
    doc.SetExpanded(index, true);
    page.FillGrid(-1);
    SettleRows();
  }
};

TEST_F(PictureExportTest, OneFileOfHeadersOnlyShowsTheColumnHeadersOnceAndEachTestsRow) {
  Load(Tests(3));
  OpenDetailOf(1);
  const std::vector<int> before = RowState();
  const std::string path = Out("Grid.png");
  EXPECT_EQ(Export(u"0", u"5", u"3", path), 0);
  const CSize size = PngSize(ReadFileBytes(path));
  EXPECT_EQ(size.cy, kHeaderRow + 3 * kTestRow);
  EXPECT_EQ(size.cx, Grid().GetTotalWidth());
  EXPECT_EQ(RowState(), before);
  EXPECT_TRUE(page.IsWindowEnabled());
  EXPECT_TRUE(answers.GetMessageBoxTexts().empty());
  EXPECT_EQ(page.GetLastExport().measurements, 3);
  EXPECT_EQ(page.GetLastExport().files, std::vector<CString>{CString::FromUtf8(path)});
}

// The bitmap file's header: "BM", and the height at byte 22 of the information header.
TEST_F(PictureExportTest, AsIsShowsTheOpenedDetailRowAndTheEndingPicksTheEncoder) {
  Load(Tests(3));
  OpenDetailOf(1);
  const int detail = Grid().GetRowHeight(4);
  ASSERT_GT(detail, 0);
  const std::string path = Out("Grid.bmp");
  EXPECT_EQ(Export(u"1", u"5", u"3", path), 0);
  const std::vector<BYTE> bmp = ReadFileBytes(path);
  ASSERT_GT(bmp.size(), 54u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(std::abs(LittleEndian32(bmp, 22)), kHeaderRow + 3 * kTestRow + detail);
  EXPECT_EQ(LittleEndian32(bmp, 18), Grid().GetTotalWidth());
  // Every test's strip was stacked in: the middle line of each test row is drawn, not left black.
  const int width = LittleEndian32(bmp, 18), height = std::abs(LittleEndian32(bmp, 22));
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  for (int top : {kHeaderRow, kHeaderRow + kTestRow, kHeaderRow + 2 * kTestRow + detail}) {
    const size_t line = 54 + size_t(height - 1 - (top + kTestRow / 2)) * stride;
    ASSERT_LE(line + stride, bmp.size());
    EXPECT_TRUE(std::any_of(bmp.begin() + std::ptrdiff_t(line), bmp.begin() + std::ptrdiff_t(line + stride),
                            [](BYTE b) { return b != 0; }))
        << "the row at " << top << " is empty";
  }
}

// The one-file picture is the grid with the exported rows, rendered whole (as the clipboard gets
// it), encoded at once with the chosen encoder at quality 90: the file holds the same bytes,
// whichever way the export puts the picture together.
TEST_F(PictureExportTest, OneFileHoldsTheWholeGridPictureEncodedAtOnce) {
  struct SCase {
    const char16_t* content;
    const char16_t* data;
    const char* name;
    DWORD type;
  };
  const SCase cases[] = {
      {u"2", u"3", "Details.png", IMAGE_TYPE_PNG},
      {u"1", u"3", "AsIs.bmp", IMAGE_TYPE_BMP},
      {u"2", u"4", "Chosen.jpg", IMAGE_TYPE_JPEG},
  };
  Load(Tests(24));
  OpenDetailOf(2);
  OpenDetailOf(5);
  ChooseMeasurements({1, 5, 7, 20});
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> before = RowState();
    ASSERT_EQ(Export(c.content, u"5", c.data, Out(c.name)), 0);
    ASSERT_EQ(Export(c.content, u"7", c.data, ""), 0);
    ASSERT_TRUE(answers.GetMessageBoxTexts().empty());
    EXPECT_EQ(RowState(), before);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HBITMAP grid = GetClipboardBitmap();
    CloseClipboard();
    CImageObj whole;
    ASSERT_TRUE(whole.CreateFromHBITMAP(grid));
    DeleteObject(grid);
    whole.SetJpegQuality(90);
    const std::vector<BYTE> expected = EncodeToBytes(whole, c.type);
    const std::vector<BYTE> written = ReadFileBytes(Out(c.name));
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected) << "the file differs from the whole picture's encoding";
  }
}

// libjpeg scales its tables by 200 - 2 x quality percent: the first luminance entry 16 becomes
// (16 x 20 + 50) / 100 = 3 at quality 90.
TEST_F(PictureExportTest, AJpegFileIsWrittenWithQualityNinety) {
  Load(Tests(2));
  const std::string path = Out("Grid.jpg");
  EXPECT_EQ(Export(u"2", u"5", u"3", path), 0);
  const std::vector<BYTE> jpeg = ReadFileBytes(path);
  ASSERT_GT(jpeg.size(), 4u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  const std::vector<BYTE> marker{0xFF, 0xDB};
  auto table = std::search(jpeg.begin(), jpeg.end(), marker.begin(), marker.end());
  ASSERT_NE(table, jpeg.end());
  // Marker, length (2 bytes), precision and table number, then the first entry.
  EXPECT_EQ(*(table + 5), 3);
}

TEST_F(PictureExportTest, EachChosenTestGetsAFileNumberedInExportOrderWithTheColumnHeaders) {
  Load(Tests(4));
  ChooseMeasurements({1, 3});
  const std::vector<int> before = RowState();
  EXPECT_EQ(Export(u"0", u"6", u"4", Out("Grid.png")), 0);
  for (const char* name : {"Grid1.png", "Grid2.png"})
    EXPECT_EQ(PngSize(ReadFileBytes(Out(name))).cy, kHeaderRow + kTestRow) << name;
  EXPECT_FALSE(std::filesystem::exists(Out("Grid3.png")));
  EXPECT_FALSE(std::filesystem::exists(Out("Grid.png")));
  EXPECT_EQ(page.GetLastExport().measurements, 2);
  EXPECT_EQ(RowState(), before);
}

// "Selection only" takes the highlighted tests; the focus cell on another test, as a Ctrl+click
// that took that test out leaves it, adds nothing.
TEST_F(PictureExportTest, SelectionOnlyTakesTheHighlightedTestsAlone) {
  Load(Tests(3));
  ChooseMeasurements({0});
  Grid().SetFocusCell(5, 4);
  EXPECT_EQ(Export(u"0", u"5", u"4", Out("Grid.png")), 0);
  EXPECT_EQ(PngSize(ReadFileBytes(Out("Grid.png"))).cy, kHeaderRow + kTestRow);
  EXPECT_EQ(page.GetLastExport().measurements, 1);
}

TEST_F(PictureExportTest, TheClipboardIsEmptiedBeforeThePictureGoesOnIt) {
  Load(Tests(3));
  ASSERT_TRUE(OpenClipboard(&host));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardData(CF_UNICODETEXT, MakeTextBlock(CF_UNICODETEXT, u"an earlier copy")));
  CloseClipboard();
  const std::vector<int> before = RowState();
  EXPECT_EQ(Export(u"0", u"7", u"3", ""), 0);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  HBITMAP picture = GetClipboardBitmap();
  CloseClipboard();
  ASSERT_NE(picture, nullptr);
  BITMAP info{};
  GetObject(picture, sizeof info, &info);
  EXPECT_EQ(info.bmHeight, kHeaderRow + 3 * kTestRow);
  DeleteObject(picture);
  EXPECT_EQ(RowState(), before);
  EXPECT_TRUE(answers.GetFileDialogs().empty());
}

// The clipboard is held open elsewhere: the export says so and leaves the other's opening open.
TEST_F(PictureExportTest, AClipboardThatCannotBeOpenedIsReported) {
  Load(Tests(2));
  ASSERT_TRUE(OpenClipboard(&host));
  EXPECT_EQ(Export(u"0", u"7", u"3", ""), 0);
  EXPECT_TRUE(CloseClipboard()) << "the export closed a clipboard it had not opened";
  EXPECT_EQ(answers.GetMessageBoxTexts(), std::vector<CString>{u"Copy to Clipboard failed!"});
}

TEST_F(PictureExportTest, WithNoChosenTestNothingIsWrittenAndTheUserIsTold) {
  Load(Tests(2));
  Grid().SetCellState(1, 1, Grid().GetCellState(1, 1) | GCS_SELECTED);
  Grid().SetFocusCell(1, 1);
  EXPECT_EQ(Export(u"0", u"5", u"4", Out("Grid.png")), 0);
  EXPECT_FALSE(std::filesystem::exists(Out("Grid.png")));
  EXPECT_EQ(answers.GetMessageBoxTexts(),
            std::vector<CString>{
                u"None of the measurements has been chosen for the export. Nothing has been written."});
}

// A write that fails part way (a limit on the size of files stands in for a full disk): the
// message names the file, neither the file nor a temporary one stays, and every row is back.
TEST_F(PictureExportTest, AFailedWriteNamesTheFileLeavesNothingBehindAndRestoresTheRows) {
  Load(Tests(3));
  OpenDetailOf(0);
  const std::vector<int> before = RowState();
  const std::string path = Out("Cut.png");
  {
    CFileSizeLimit limit(4096);
    EXPECT_EQ(Export(u"2", u"5", u"3", path), 0);
  }
  const auto texts = answers.GetMessageBoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].Find(CString::FromUtf8(path).GetString()), -1) << texts[0].ToUtf8();
  EXPECT_EQ(FilesWritten(), 0);
  EXPECT_EQ(RowState(), before);
  EXPECT_TRUE(page.IsWindowEnabled());
}

TEST_F(PictureExportTest, AFileThatCannotBeCreatedIsReported) {
  Load(Tests(1));
  EXPECT_EQ(Export(u"0", u"5", u"3", Out("missing/Grid.png")), 0);
  EXPECT_EQ(answers.GetMessageBoxTexts(),
            std::vector<CString>{u"File could not be created or opened! Is it already open?"});
}

// The export opens and closes detail rows for its pictures and puts them back: a saved project
// stays unmodified, whatever the export's target, and a modified one stays modified.
TEST_F(PictureExportTest, PuttingTheRowsBackLeavesTheModifiedFlagAsItWas) {
  struct SCase {
    const char16_t* target;
    std::string path;
  };
  for (const SCase& c : {SCase{u"5", Out("Grid.png")}, SCase{u"6", Out("Each.png")}, SCase{u"7", ""}}) {
    SCOPED_TRACE(CString(c.target).ToUtf8());
    Load(Tests(3));
    OpenDetailOf(1);
    ASSERT_TRUE(doc.SaveToPath(CString::FromUtf8(TestPath("site.jvd"))));
    ASSERT_FALSE(doc.IsModified());
    EXPECT_EQ(Export(u"2", c.target, u"3", c.path), 0);
    EXPECT_TRUE(doc.IsExpanded(1));
    EXPECT_FALSE(doc.IsExpanded(0));
    EXPECT_FALSE(doc.IsModified()) << "a saved project";

    doc.SetModified();
    EXPECT_EQ(Export(u"2", c.target, u"3", c.path), 0);
    EXPECT_TRUE(doc.IsModified()) << "a modified project";
  }
}

TEST_F(PictureExportTest, CancellingTheDialogAnswersOneAndWritesNothing) {
  Load(Tests(2));
  answers.AddModalDialogScript([](CWnd& dialog) { dialog.SendMessage(WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(page.SendMessage(WM_PAGE_EXPORT_GRAPHIC), 1);
  EXPECT_EQ(FilesWritten(), 0);
}

}  // namespace
