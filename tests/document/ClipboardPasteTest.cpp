#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "device/streamio/JVArchive.h"
#include "device/streamio/StreamIO.h"
#include "document/ZedoDoc.h"
#include "platform/base/FileException.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/UiApplication.h"
#include "tests/document/MeasFixtures.h"

namespace {

class ClipboardPasteTest : public ::testing::Test {
 protected:
  // The clipboard image passes through the library's RAM disk.
  struct SStreamLibrary {
    SStreamLibrary() { StreamIO::InitStreamIO(); }
    ~SStreamLibrary() { StreamIO::ExitStreamIO(); }
  };

  void Fill(CZedoDoc& doc, std::initializer_list<unsigned> slots, std::int32_t limit) {
    std::vector<BYTE> bytes;
    for (unsigned slot : slots) {
      const std::vector<BYTE> raw = CRawRecord().Slot(slot).Bytes();
      bytes.insert(bytes.end(), raw.begin(), raw.end());
    }
    const SMeasDeviceInfo device = DeviceBlock(limit);
    ASSERT_TRUE(doc.AddDownloadedData(bytes.data(), bytes.size(), &device));
  }
  bool Copy(CZedoDoc& doc, const std::vector<BYTE>& selection) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    const bool copied = doc.CopyToClipboard(selection);
    CloseClipboard();
    return copied;
  }
  bool Paste(CZedoDoc& doc) {
    if (!OpenClipboard(nullptr)) return false;
    const bool pasted = doc.PasteFromClipboard();
    CloseClipboard();
    return pasted;
  }
  void Plant(const std::vector<BYTE>& block) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(RegisterClipboardFormat(CZedoDoc::kClipboardFormatName), block);
    CloseClipboard();
  }
  static std::vector<BYTE> Slots(const CZedoDoc& doc) {
    std::vector<BYTE> slots;
    for (int i = 0; i < doc.GetCount(); ++i) slots.push_back(doc.GetSlotId(i));
    return slots;
  }

  SStreamLibrary library;
  CUiApplication app;
  CScriptedAnswers answers;
  CZedoDoc source, target;
};

TEST_F(ClipboardPasteTest, ChosenMeasurementsTravelInTheirOrder) {
  Fill(source, {1, 2, 3, 4, 5}, 6000);
  source.SetComment(3, u"fourth");
  EXPECT_FALSE(source.CanPaste());
  EXPECT_FALSE(Copy(source, {}));
  ASSERT_TRUE(Copy(source, {0, 1, 0, 1, 0}));
  EXPECT_TRUE(source.CanPaste());
  EXPECT_TRUE(target.IsClipboardDataAvailable());

  ASSERT_TRUE(Paste(target));
  EXPECT_EQ(Slots(target), (std::vector<BYTE>{2, 4}));
  EXPECT_EQ(target.GetComment(1), u"fourth");
  EXPECT_TRUE(target.IsModified());

  // Pasting again appends and sorts by the list's key.
  target.Sort(2);
  ASSERT_TRUE(Paste(target));
  EXPECT_EQ(Slots(target), (std::vector<BYTE>{4, 4, 2, 2}));
  EXPECT_TRUE(answers.GetMessageBoxes().empty());
}

TEST_F(ClipboardPasteTest, ImageOfAnotherLoadLimitIsRefused) {
  Fill(source, {1, 2}, 16000);
  Fill(target, {7}, 6000);
  ASSERT_TRUE(Copy(source, {1, 1}));
  EXPECT_TRUE(Paste(target));
  ASSERT_EQ(answers.GetMessageBoxes().size(), 1u);
  EXPECT_EQ(answers.GetMessageBoxes()[0].text,
            u"All data to be pasted must have the same load limit as that in the current project.");
  EXPECT_EQ(Slots(target), (std::vector<BYTE>{7}));
}

TEST_F(ClipboardPasteTest, DamagedBlocksChangeNothing) {
  Fill(source, {1}, 6000);
  ASSERT_TRUE(Copy(source, {1}));
  std::vector<BYTE> good;
  ASSERT_TRUE(GetClipboardData(source.GetClipboardFormat(), good));
  ASSERT_GT(good.size(), 4u);
  EXPECT_EQ(good[0] | good[1] << 8 | good[2] << 16 | good[3] << 24, int(good.size() - 4));

  std::vector<BYTE> longWord = good;
  longWord[0] = BYTE(longWord[0] + 1);  // claims one byte more than the block holds
  std::vector<BYTE> cut(good.begin(), good.end() - 10);
  cut[0] = BYTE(cut[0] - 10);  // consistent length, but the image ends early
  std::vector<BYTE> garbage{8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (const auto& block : {longWord, cut, garbage, std::vector<BYTE>{1, 0}}) {
    Fill(target, {9}, 6000);
    Plant(block);
    EXPECT_FALSE(Paste(target)) << block.size();
    EXPECT_EQ(Slots(target), (std::vector<BYTE>{9}));
  }
  EXPECT_TRUE(answers.GetMessageBoxes().empty());

  Plant({0, 0, 0, 0});
  EXPECT_FALSE(target.IsClipboardDataAvailable()) << "an empty image offers nothing to paste";
}

// Reads the image as the project file reader reads a file of it: with the summary section
// that follows the list in a file of format version 2. True when it is read.
bool FileReaderReads(std::vector<BYTE> image) {
  constexpr std::size_t kVersionAt = 65;  // after the magic (1 + 2 + 27 * 2 bytes) and four words
  if (image.size() >= kVersionAt + 2 && (image[kVersionAt] | image[kVersionAt + 1] << 8) > 1)
    image.insert(image.end(), {0, 0, 0xFE, 0, 0});
  try {
    std::unique_ptr<StreamIO::CIoStream> stream =
        StreamIO::OpenStream(u"RAM:FileReaderCheck",
                             StreamIO::OPEN_READ | StreamIO::OPEN_WRITE | StreamIO::OPEN_CREATE_OR_TRUNCATE);
    if (stream->Write(image.data(), int(image.size())) != int(image.size())) return false;
    StreamIO::CJVArchive archive(stream->GetHandle(), StreamIO::CJVArchive::MODE_LOAD);
    CZedoDoc doc;
    return doc.ReadProject(archive, false);
  } catch (const CFileException&) {
    return false;
  }
}

// A block is read with the checks of a project file: its image must end where its last
// measurement ends, as a file ends with its summary, and its length word must count the bytes
// after it. Anything else would paste measurements read from shifted bytes.
TEST_F(ClipboardPasteTest, BlocksThatDoNotEndWithTheirDataPasteNothing) {
  Fill(source, {1, 2}, 6000);
  source.SetComment(1, u"last");
  ASSERT_TRUE(Copy(source, {1, 1}));
  std::vector<BYTE> good;
  ASSERT_TRUE(GetClipboardData(source.GetClipboardFormat(), good));
  const std::vector<BYTE> image(good.begin() + 4, good.end());
  // The image ends with the comment "last" (marker, count, four characters) and two flags.
  const std::size_t comment = image.size() - 2 - 11;
  ASSERT_EQ(image[comment], 0xFE);
  ASSERT_EQ(image[comment + 1], 4);
  constexpr std::size_t kVersionAt = 65;
  constexpr std::size_t kCountAt = kVersionAt + 2;

  const auto block = [](const std::vector<BYTE>& image) {
    CBytes bytes;
    return bytes.U32(std::uint32_t(image.size())).Raw(image).Get();
  };
  const auto changed = [&](std::size_t at, BYTE value) {
    std::vector<BYTE> bytes = image;
    bytes[at] = value;
    return bytes;
  };
  std::vector<BYTE> longer = image;
  longer.push_back(0);
  std::vector<BYTE> beyondItsLength = good;
  beyondItsLength.push_back(0);
  const struct {
    const char* what;
    std::vector<BYTE> block;
  } malformed[] = {
      {"comment one character short", block(changed(comment + 1, 3))},
      {"comment of 8-bit characters", block(changed(comment, 0xFF))},
      {"one measurement fewer counted", block(changed(kCountAt, 1))},
      {"format version 1, whose measurements have no selected byte", block(changed(kVersionAt, 1))},
      {"a byte after the image", block(longer)},
      {"a byte after the length the block gives", beyondItsLength},
  };
  for (const auto& c : malformed) {
    SCOPED_TRACE(c.what);
    Fill(target, {9}, 6000);
    Plant(c.block);
    EXPECT_FALSE(Paste(target));
    EXPECT_EQ(Slots(target), (std::vector<BYTE>{9}));
  }
  EXPECT_TRUE(answers.GetMessageBoxes().empty());

  // Every byte of the list's count and of the last measurement's strings and flags changed:
  // what the file reader refuses, the paste refuses as well.
  std::vector<std::size_t> places{kCountAt, kCountAt + 1};
  for (std::size_t at = comment - 20; at < image.size(); ++at) places.push_back(at);
  for (const std::size_t at : places) {
    for (const BYTE value : {BYTE(image[at] + 1), BYTE(image[at] - 1), BYTE(image[at] ^ 0xFF)}) {
      const std::vector<BYTE> fuzzed = changed(at, value);
      if (FileReaderReads(fuzzed)) continue;
      SCOPED_TRACE(testing::Message() << "byte " << at << " set to " << int(value));
      Fill(target, {9}, 6000);
      Plant(block(fuzzed));
      Paste(target);
      EXPECT_EQ(Slots(target), (std::vector<BYTE>{9}));
    }
  }
  // The block as it was copied pastes.
  Fill(target, {9}, 6000);
  Plant(good);
  EXPECT_TRUE(Paste(target));
  EXPECT_EQ(Slots(target), (std::vector<BYTE>{9, 1, 2}));
}

TEST_F(ClipboardPasteTest, NewerFormatOnTheClipboardIsRefused) {
  CBytes image;
  image.Str(u"JovanT ZD-Zedo project file").U16(9).U16(0).U16(0).U16(0).U16(3).U32(0);
  CBytes block;
  block.U32(std::uint32_t(image.Get().size())).Raw(image.Get());
  Fill(target, {9}, 6000);
  Plant(block.Get());
  EXPECT_TRUE(Paste(target));
  ASSERT_EQ(answers.GetMessageBoxes().size(), 1u);
  EXPECT_EQ(answers.GetMessageBoxes()[0].text.Left(34), u"The project file is not supported ");
  EXPECT_EQ(Slots(target), (std::vector<BYTE>{9}));
}

}  // namespace
