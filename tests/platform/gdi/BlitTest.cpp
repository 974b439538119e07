/*
 * Tests the GDI blitting layer on small canvases: BitBlt raster operations, conversion between
 * colour and monochrome, the format of compatible bitmaps, TransparentBlt, StretchBlt and BitBlt
 * under a clip, plain copies into 32-bit DIB sections, AlphaBlend with constant and per-pixel
 * alpha, and GradientFill. Most tests paint known colours into a Canvas through its dc, blit, and
 * read pixels back with At, GetPixel or straight from DIB bytes. The results are compared with
 * values worked out by hand. Objects selected into a context are selected out again before they go
 * out of scope.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/platform/gdi/Canvas.h"

namespace {

// Destination, source and pattern colours share no channel value, so each raster operation gives a
// distinct result. For SRCAND, red is F0 & CC = C0, green is 0F & 33 = 03 and blue is AA & 55 =
// 00.
constexpr COLORREF kDst = RGB(0xF0, 0x0F, 0xAA);
constexpr COLORREF kSrc = RGB(0xCC, 0x33, 0x55);
constexpr COLORREF kPat = RGB(0x81, 0x42, 0x24);

struct RopCase {
  const char* name;
  DWORD rop;
  COLORREF expected;
};

// A custom code traced on red: with S = CC, P = 81 and D = F0, the code 0x00E20746 gives (S & P) |
// (~S & D) = 80 | 30 = B0.
TEST(BitBltTest, RasterOperationsCombinePatternSourceAndDestinationBitwise) {
  // Expected values worked out per channel from the operations' definitions.
  const RopCase cases[] = {
      {"SRCCOPY", SRCCOPY, kSrc},
      {"SRCAND", SRCAND, RGB(0xC0, 0x03, 0x00)},
      {"SRCPAINT", SRCPAINT, RGB(0xFC, 0x3F, 0xFF)},
      {"SRCINVERT", SRCINVERT, RGB(0x3C, 0x3C, 0xFF)},
      {"NOTSRCCOPY", NOTSRCCOPY, RGB(0x33, 0xCC, 0xAA)},
      {"DSTINVERT", DSTINVERT, RGB(0x0F, 0xF0, 0x55)},
      {"PATCOPY", PATCOPY, kPat},
      {"PATINVERT", PATINVERT, RGB(0x71, 0x4D, 0x8E)},
      {"BLACKNESS", BLACKNESS, RGB(0, 0, 0)},
      {"WHITENESS", WHITENESS, RGB(255, 255, 255)},
      // Pattern where the source bit is 1, destination where it is 0.
      {"0xE20746", 0x00E20746, RGB(0xB0, 0x0E, 0xAE)},
      // Destination where the source bit is 1, pattern where it is 0.
      {"0xB8074A", 0x00B8074A, RGB(0xC1, 0x43, 0x20)},
  };
  for (const RopCase& c : cases) {
    // Fresh canvases for every case, so one operation's result never becomes the next case's
    // destination.
    Canvas target(4, 4);
    Canvas source(4, 4);
    target.dc.FillSolidRect(0, 0, 4, 4, kDst);
    source.dc.FillSolidRect(0, 0, 4, 4, kSrc);
    CBrush brush(kPat);
    // Pattern operations take the brush selected in the target; the old brush is put back before
    // `brush` is destroyed.
    CBrush* old = target.dc.SelectObject(&brush);
    // The 2 x 2 block at (1, 1) covers (1, 1) and (2, 2), while (3, 3) must keep the destination
    // colour.
    EXPECT_TRUE(target.dc.BitBlt(1, 1, 2, 2, &source.dc, 0, 0, c.rop)) << c.name;
    target.dc.SelectObject(old);
    EXPECT_EQ(target.At(1, 1), c.expected) << c.name;
    EXPECT_EQ(target.At(2, 2), c.expected) << c.name;
    EXPECT_EQ(target.At(3, 3), kDst) << c.name << ": outside the block";
  }
}

TEST(BitBltTest, MonochromeBitmapsTranslateThroughTextAndBackgroundColours) {
  CDC mono;
  // A memory context made from no reference starts with a one-bit bitmap, which makes bitmaps
  // compatible with it monochrome as well.
  mono.CreateCompatibleDC(nullptr);
  CBitmap mask;
  mask.CreateCompatibleBitmap(&mono, 2, 1);  // like the memory context: monochrome
  BITMAP bm{};
  mask.GetBitmap(&bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  CBitmap* oldMask = mono.SelectObject(&mask);

  // Colour to monochrome: pixels of the source's background colour become white (1).
  Canvas colour(2, 1);
  colour.dc.SetPixel(0, 0, RGB(255, 0, 255));
  colour.dc.SetPixel(1, 0, RGB(255, 255, 255));
  colour.dc.SetBkColor(RGB(255, 0, 255));
  // Colour to monochrome compares each pixel with the source's background colour: magenta matches
  // and becomes 1 (white), while the white pixel does not match and becomes 0 (black).
  mono.BitBlt(0, 0, 2, 1, &colour.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(mono.GetPixel(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(mono.GetPixel(1, 0), RGB(0, 0, 0));

  // Monochrome to colour: 1 takes the target's background colour, 0 its text colour.
  Canvas target(2, 1);
  target.dc.SetTextColor(RGB(1, 2, 3));
  target.dc.SetBkColor(RGB(4, 5, 6));
  // Monochrome to colour maps bit 1 at x = 0 to the background (4, 5, 6) and bit 0 at x = 1 to the
  // text colour (1, 2, 3).
  target.dc.BitBlt(0, 0, 2, 1, &mono, 0, 0, SRCCOPY);
  EXPECT_EQ(target.At(0, 0), RGB(4, 5, 6));
  EXPECT_EQ(target.At(1, 0), RGB(1, 2, 3));
  mono.SelectObject(oldMask);
}

TEST(BitBltTest, CompatibleBitmapsFollowTheBitmapSelectedInTheContext) {
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  CBitmap mono, colour;
  mono.CreateCompatibleBitmap(&memory, 4, 4);
  colour.CreateCompatibleBitmap(nullptr, 4, 4);  // the screen's format
  CBitmap* old = memory.SelectObject(&colour);
  CBitmap fromColour;
  // Made while the 32-bit bitmap is selected, so it follows that bitmap's format rather than the
  // monochrome default.
  fromColour.CreateCompatibleBitmap(&memory, 4, 4);
  memory.SelectObject(old);
  BITMAP bm{};
  mono.GetBitmap(&bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  fromColour.GetBitmap(&bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  colour.GetBitmap(&bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // 4 pixels x 4 bytes = 16 bytes per row, with no padding needed.
  EXPECT_EQ(bm.bmWidthBytes, 16);
}

TEST(BitBltTest, TransparentBlitLeavesMagentaCoveredPixelsUntouched) {
  Canvas picture(3, 2);
  picture.dc.FillSolidRect(0, 0, 3, 2, RGB(255, 0, 255));
  picture.dc.SetPixel(1, 0, RGB(0, 128, 0));
  picture.dc.SetPixel(2, 1, RGB(0, 0, 200));
  Canvas target(3, 2);
  target.dc.FillSolidRect(0, 0, 3, 2, RGB(10, 20, 30));
  target.dc.SetPixel(0, 0, RGB(99, 99, 99));
  // Magenta source pixels are skipped. (0, 0) keeps the grey set before the blit and (2, 0) keeps
  // the fill, while the green and blue pixels are copied.
  EXPECT_TRUE(target.dc.TransparentBlt(0, 0, 3, 2, &picture.dc, 0, 0, 3, 2, RGB(255, 0, 255)));
  EXPECT_EQ(target.At(0, 0), RGB(99, 99, 99));
  EXPECT_EQ(target.At(2, 0), RGB(10, 20, 30));
  EXPECT_EQ(target.At(1, 0), RGB(0, 128, 0));
  EXPECT_EQ(target.At(2, 1), RGB(0, 0, 200));
}

TEST(BitBltTest, StretchBltScalesByNearestPixelAndClipsToTheClipRegion) {
  Canvas source(2, 1);
  source.dc.SetPixel(0, 0, RGB(255, 0, 0));
  source.dc.SetPixel(1, 0, RGB(0, 0, 255));
  Canvas target(8, 2);
  target.dc.IntersectClipRect(0, 0, 7, 2);
  // Stretching 2 to 8 columns gives each source pixel 4 target columns (0 to 3 red, 4 to 7 blue),
  // and 1 to 2 rows fills both rows. The clip stops column 7 from being drawn.
  target.dc.StretchBlt(0, 0, 8, 2, &source.dc, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(target.At(0, 1), RGB(255, 0, 0));
  EXPECT_EQ(target.At(3, 0), RGB(255, 0, 0));
  EXPECT_EQ(target.At(4, 0), RGB(0, 0, 255));
  EXPECT_EQ(target.At(6, 1), RGB(0, 0, 255));
  target.dc.SelectClipRgn(nullptr);
  // Column 7 lay outside the clip, so once the clip is removed it still shows the canvas's
  // original white.
  EXPECT_EQ(target.At(7, 0), RGB(255, 255, 255));
}

TEST(BitBltTest, PlainCopyKeepsToTheClipRegionAndTheSource) {
  Canvas source(3, 3);
  source.dc.FillSolidRect(0, 0, 3, 3, kSrc);
  Canvas target(6, 6);
  target.dc.FillSolidRect(0, 0, 6, 6, kDst);
  CRgn region;
  region.CreateRectRgn(0, 0, 6, 3);
  target.dc.SelectClipRgn(&region);
  // The source ends after 3 pixels, the clip after row 2: only (1..3, 1..2) change.
  target.dc.BitBlt(1, 1, 5, 5, &source.dc, 0, 0, SRCCOPY);
  target.dc.SelectClipRgn(nullptr);
  EXPECT_EQ(target.At(1, 1), kSrc);
  EXPECT_EQ(target.At(3, 2), kSrc);
  EXPECT_EQ(target.At(4, 1), kDst);
  EXPECT_EQ(target.At(1, 3), kDst);
  EXPECT_EQ(target.At(0, 0), kDst);
}

// A 32-bit top-down DIB section whose pixel (x, y) is B = x, G = 100 + y, R = 200 and alpha
// 0x10 + x, or one whose bytes are all 0xEE.
struct ThirtyTwoBitSection {
  // The negative height makes the section top-down, so row y starts y * width * 4 bytes in. Rows
  // of 32-bit pixels need no padding, which is what Pixel assumes.
  ThirtyTwoBitSection(int width, int height, bool pattern) : width(width) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* raw = nullptr;
    bitmap.Attach(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0));
    bits = static_cast<BYTE*>(raw);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        BYTE* pixel = Pixel(x, y);
        // Bytes in DIB order: blue, green, red, alpha. The alpha byte differs per column, so a
        // copy that drops it shows up.
        const BYTE values[4] = {BYTE(x), BYTE(100 + y), 200, BYTE(0x10 + x)};
        for (int i = 0; i < 4; ++i) pixel[i] = pattern ? values[i] : 0xEE;
      }
    dc.CreateCompatibleDC(nullptr);
    // The section is selected into its own memory context so it can act as a blit source or
    // target.
    old = dc.SelectObject(&bitmap);
  }
  // Members are destroyed in reverse order: the bitmap is selected out here before dc and then
  // bitmap are destroyed.
  ~ThirtyTwoBitSection() { dc.SelectObject(old); }
  BYTE* Pixel(int x, int y) { return bits + (y * width + x) * 4; }

  int width;
  CBitmap bitmap;
  BYTE* bits = nullptr;
  CDC dc;
  CBitmap* old = nullptr;
};

TEST(BitBltTest, PlainCopyOfLongRowsCopiesEveryPixelAndIntoA32BitSectionItsAlpha) {
  // Rows of 20 copied pixels: two runs of eight and a rest of four, from source column 1 on to
  // target column 2 on.
  ThirtyTwoBitSection source(21, 2, true);
  ThirtyTwoBitSection section(24, 2, false);
  Canvas colour(24, 2);
  // Target column x takes source column x - 1. For example, x = 2 reads source column 1: blue 1,
  // green 100 + y, red 200 and alpha 0x11.
  ASSERT_TRUE(section.dc.BitBlt(2, 0, 20, 2, &source.dc, 1, 0, SRCCOPY));
  ASSERT_TRUE(colour.dc.BitBlt(2, 0, 20, 2, &source.dc, 1, 0, SRCCOPY));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool copied = x >= 2 && x < 22;
      const std::vector<BYTE> expected =
          copied ? std::vector<BYTE>{BYTE(x - 1), BYTE(100 + y), 200, BYTE(0x10 + x - 1)}
                 : std::vector<BYTE>{0xEE, 0xEE, 0xEE, 0xEE};
      EXPECT_EQ(std::vector<BYTE>(section.Pixel(x, y), section.Pixel(x, y) + 4), expected)
          << "section pixel " << x << "," << y;
      // The colour canvas has no alpha to check. Its uncopied columns stay at the canvas's initial
      // white.
      EXPECT_EQ(colour.At(x, y), copied ? RGB(200, 100 + y, x - 1) : RGB(255, 255, 255))
          << "colour pixel " << x << "," << y;
    }
  }
}

TEST(AlphaBlendTest, ConstantAlphaMixesEachChannel) {
  Canvas source(1, 1);
  source.dc.SetPixel(0, 0, RGB(255, 0, 60));
  Canvas target(1, 1);
  target.dc.SetPixel(0, 0, RGB(0, 255, 200));
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 64, 0};
  // Blue: (60 * 64 + 200 * 191) / 255 = 42040 / 255 = 164.9, rounded to 165.
  EXPECT_TRUE(target.dc.AlphaBlend(0, 0, 1, 1, &source.dc, 0, 0, 1, 1, blend));
  // (s * 64 + d * 191) / 255, rounded: 64, 191, 165.
  EXPECT_EQ(target.At(0, 0), RGB(64, 191, 165));
}

TEST(AlphaBlendTest, PerPixelAlphaLaysAPremultipliedSourceOver) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  CBitmap dib;
  // A positive height makes the DIB bottom-up, which does not matter for a single pixel.
  dib.Attach(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  ASSERT_NE(bits, nullptr);
  const BYTE pixel[4] = {0, 64, 128, 128};  // blue, green, red, alpha (premultiplied)
  std::memcpy(bits, pixel, 4);
  CDC source;
  source.CreateCompatibleDC(nullptr);
  CBitmap* old = source.SelectObject(&dib);

  struct Case {
    BYTE constant;
    COLORREF expected;
  };
  // d = s' + d * (255 - a') / 255 with s' = s * constant / 255, each step rounded.
  for (const Case& c : {Case{255, RGB(228, 164, 100)}, Case{128, RGB(214, 182, 150)}}) {
    Canvas target(1, 1);
    target.dc.SetPixel(0, 0, RGB(200, 200, 200));
    BLENDFUNCTION blend{AC_SRC_OVER, 0, c.constant, AC_SRC_ALPHA};
    // With constant 128, red gives s' = 128 * 128 / 255 = 64 and a' = 64, and the destination
    // share is 200 * 191 / 255 = 150, so 64 + 150 = 214. With 255, red is 128 + 200 * 127 / 255 =
    // 128 + 100 = 228.
    EXPECT_TRUE(target.dc.AlphaBlend(0, 0, 1, 1, &source, 0, 0, 1, 1, blend));
    EXPECT_EQ(target.At(0, 0), c.expected) << int(c.constant);
  }
  source.SelectObject(old);
}

TEST(GradientFillTest, RectanglesRunFromTheFirstVertexColourTowardsTheSecond) {
  Canvas canvas(10, 10);
  // Channels are 16-bit: vertex 0 at (0, 0) is full red, and vertex 1 at (10, 10) is full blue.
  TRIVERTEX v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {10, 10, 0, 0, 0xFF00, 0}};
  GRADIENT_RECT rect{0, 1};
  ASSERT_TRUE(canvas.dc.GradientFill(v, 2, &rect, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(canvas.At(0, 5), RGB(255, 0, 0));
  // Column i of n: c1 + (c2 - c1) * i / n, truncated.
  EXPECT_EQ(canvas.At(9, 5), RGB(26, 0, 229));
  EXPECT_EQ(canvas.At(5, 0), RGB(128, 0, 127));

  // The same vertices, now running down the rows, so row 9 takes the colour that column 9 had.
  ASSERT_TRUE(canvas.dc.GradientFill(v, 2, &rect, 1, GRADIENT_FILL_RECT_V));
  EXPECT_EQ(canvas.At(5, 0), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(5, 9), RGB(26, 0, 229));

  // Vertices given right to left keep their colours at their own ends.
  TRIVERTEX swapped[2] = {{10, 0, 0xFF00, 0, 0, 0}, {0, 10, 0, 0, 0xFF00, 0}};
  ASSERT_TRUE(canvas.dc.GradientFill(swapped, 2, &rect, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(canvas.At(0, 5), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(9, 5), RGB(229, 0, 26));

  GRADIENT_RECT bad{0, 2};
  // Vertex index 2 is past the two vertices given, so the call fails.
  EXPECT_FALSE(canvas.dc.GradientFill(v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

}  // namespace
