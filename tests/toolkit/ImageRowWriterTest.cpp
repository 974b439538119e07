#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/EncodedBytes.h"
#include "toolkit/ImageMemFile.h"
#include "toolkit/ImageObj.h"
#include "toolkit/ImageRowWriter.h"

namespace {

constexpr DWORD kWidth = 7;
constexpr DWORD kHeight = 23;

struct SFormat {
  DWORD type;
  const char* name;
};
const SFormat kFormats[] = {{IMAGE_TYPE_BMP, "BMP"}, {IMAGE_TYPE_JPEG, "JPEG"}, {IMAGE_TYPE_PNG, "PNG"}};

// A 24-bit picture whose pixel at (x, y from the top) is made of the picture row `first` + y.
void MakeRows(CImageObj& image, DWORD height, DWORD first) {
  ASSERT_NE(image.Create(kWidth, height, 24, 0), nullptr);
  for (DWORD y = 0; y < height; ++y) {
    BYTE* row = image.GetBits(height - 1 - y);
    for (DWORD x = 0; x < kWidth; ++x) {
      row[3 * x] = BYTE(30 * x);
      row[3 * x + 1] = BYTE(11 * (first + y));
      row[3 * x + 2] = BYTE(200 - 5 * (first + y) + x);
    }
  }
}

// Blackens the picture rows from `top` on, `count` of them, as never-written rows are.
void Blacken(CImageObj& image, DWORD top, DWORD count) {
  for (DWORD y = top; y < top + count; ++y)
    for (DWORD i = 0; i < image.GetRowBytes(); ++i) image.GetBits(image.GetHeight() - 1 - y)[i] = 0;
}

std::vector<BYTE> Bytes(CImageMemFile& file) {
  const BYTE* data = file.DetachBuffer(false);
  return std::vector<BYTE>(data, data + file.GetSize());
}

// The picture's attributes: as wide as it, of its depth, quality 90 and 96 dpi.
void MakeLayout(CImageObj& layout) {
  ASSERT_NE(layout.Create(kWidth, 1, 24, 0), nullptr);
  layout.SetJpegQuality(90);
}

// Strips of 5, 1 and 9 rows, blank rows, and a last strip of 20 rows of which only those the
// picture has left are taken: the file is the whole picture's, blank rows black.
TEST(ImageRowWriter, StripsAndBlankRowsMakeTheFileOfTheWholePicture) {
  CImageObj whole;
  MakeRows(whole, kHeight, 0);
  Blacken(whole, 15, 2);
  whole.SetJpegQuality(90);
  for (const SFormat& format : kFormats) {
    SCOPED_TRACE(format.name);
    CImageObj layout;
    MakeLayout(layout);
    CImageMemFile file;
    file.Open();
    auto writer = CImageRowWriter::ForType(format.type);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->Begin(&file, layout, kHeight)) << writer->GetLastError();
    DWORD top = 0;
    for (DWORD height : {5u, 1u, 9u}) {
      CImageObj strip;
      MakeRows(strip, height, top);
      ASSERT_TRUE(writer->WriteRows(strip)) << writer->GetLastError();
      top += height;
    }
    ASSERT_TRUE(writer->WriteBlankRows(2));
    CImageObj last;
    MakeRows(last, 20, top + 2);
    ASSERT_TRUE(writer->WriteRows(last));
    ASSERT_TRUE(writer->End()) << writer->GetLastError();
    EXPECT_EQ(Bytes(file), EncodeToBytes(whole, format.type));
  }
}

// Rows that never came are written black when the file ends.
TEST(ImageRowWriter, EndFillsTheRowsNotWrittenWithBlack) {
  CImageObj whole;
  MakeRows(whole, kHeight, 0);
  Blacken(whole, 4, kHeight - 4);
  for (const SFormat& format : kFormats) {
    SCOPED_TRACE(format.name);
    CImageObj layout, strip;
    MakeLayout(layout);
    MakeRows(strip, 4, 0);
    CImageMemFile file;
    file.Open();
    auto writer = CImageRowWriter::ForType(format.type);
    ASSERT_TRUE(writer->Begin(&file, layout, kHeight));
    ASSERT_TRUE(writer->WriteRows(strip));
    ASSERT_TRUE(writer->End()) << writer->GetLastError();
    EXPECT_EQ(Bytes(file), EncodeToBytes(whole, format.type));
  }
}

TEST(ImageRowWriter, RowsOfAnotherLengthFailAndSoDoesEveryLaterStep) {
  for (const SFormat& format : kFormats) {
    SCOPED_TRACE(format.name);
    CImageObj layout, narrow;
    MakeLayout(layout);
    ASSERT_NE(narrow.Create(kWidth + 4, 3, 24, 0), nullptr);
    CImageMemFile file;
    file.Open();
    auto writer = CImageRowWriter::ForType(format.type);
    ASSERT_TRUE(writer->Begin(&file, layout, kHeight));
    EXPECT_FALSE(writer->WriteRows(narrow));
    EXPECT_STRNE(writer->GetLastError(), "");
    EXPECT_FALSE(writer->WriteBlankRows(1));
    EXPECT_FALSE(writer->End());
  }
}

// JPEG lines are 16 bits long and BMP sizes 32 bits: such pictures fail before any row is
// made, with the reason.
TEST(ImageRowWriter, APictureTooLargeForItsFormatFailsAtTheStart) {
  const struct {
    DWORD type;
    DWORD height;
  } cases[] = {{IMAGE_TYPE_JPEG, 70000}, {IMAGE_TYPE_BMP, 200000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    CImageObj layout;
    MakeLayout(layout);
    CImageMemFile file;
    file.Open();
    auto writer = CImageRowWriter::ForType(c.type);
    EXPECT_FALSE(writer->Begin(&file, layout, c.height));
    EXPECT_STRNE(writer->GetLastError(), "");
  }
}

// libpng itself stops at a million rows unless told otherwise; the format allows 2^31 - 1.
TEST(ImageRowWriter, APngOfMoreThanAMillionRowsIsWritten) {
  constexpr DWORD kTall = 1000001;
  CImageObj picture;
  ASSERT_NE(picture.Create(1, kTall, 24, 0), nullptr);
  const std::vector<BYTE> png = EncodeToBytes(picture, IMAGE_TYPE_PNG);
  ASSERT_GT(png.size(), 24u);
  // The IHDR's height, big-endian after the width.
  EXPECT_EQ(DWORD(png[20]) << 24 | DWORD(png[21]) << 16 | DWORD(png[22]) << 8 | png[23], kTall);
}

TEST(ImageRowWriter, OnlyBmpJpegAndPngAreWrittenRowByRow) {
  EXPECT_FALSE(CImageRowWriter::ForType(IMAGE_TYPE_JPEG2000));
  EXPECT_FALSE(CImageRowWriter::ForType(IMAGE_TYPE_UNKNOWN));
}

}  // namespace
