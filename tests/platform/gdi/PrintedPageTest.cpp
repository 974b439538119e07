/*
 * Tests a memory printer context that makes each page in bands of rows and hands every ended page
 * to a sink. Each drawing in kDrawings is drawn twice, across band edges, once on a context over
 * one whole-page QImage and once on the printer. CKeepingSink stitches the bands back into a
 * QImage, and Differences compares the two pictures. Other tests read pixels while a page is open,
 * check the indexes and texts a sink gets, and check that a page the sink refuses fails EndPage
 * and EndDoc.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/gdi/ImageDc.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/PrintTarget.h"
#include "tests/platform/gdi/BitmapPixel.h"
#include "tests/platform/gdi/FramedPicture.h"

namespace {

// Wide enough that a page is made in bands of 512 rows: the drawings below cross the bands'
// edges at rows 512 and 1024.
constexpr int kPageWidth = 4096;
// With 512-row bands the tops are 0, 512 and 1024, so the last band holds 1300 - 1024 = 276 rows.
constexpr int kPageHeight = 1300;
// Must equal the printer's band height: the first test expects band tops at exact multiples of it.
constexpr int kBandRows = 512;
constexpr int kDpi = 96;

// Copies the terminating zero too, so the face name ends inside lfFaceName.
void SelectFace(LOGFONT& lf, const char16_t* face) {
  std::char_traits<char16_t>::copy(lf.lfFaceName, face, std::char_traits<char16_t>::length(face) + 1);
}

// One LOGFONT makes every font: each attribute is set for one font and reset before the next, so
// each font differs from plain in only the attributes named. A negative lfHeight asks for a
// character height of 19 units.
void DrawTexts(CDC& dc) {
  LOGFONT lf{};
  lf.lfHeight = -19;
  SelectFace(lf, u"DejaVu Sans");
  CFont plain;
  plain.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  lf.lfItalic = TRUE;
  CFont boldItalic;
  boldItalic.CreateFontIndirect(&lf);
  lf.lfWeight = FW_NORMAL;
  lf.lfItalic = FALSE;
  lf.lfUnderline = TRUE;
  lf.lfStrikeOut = TRUE;
  CFont struck;
  struck.CreateFontIndirect(&lf);
  lf.lfUnderline = FALSE;
  lf.lfStrikeOut = FALSE;
  // Escapement and orientation are in tenths of a degree: 900 is 90 degrees, and 300 below is 30.
  lf.lfEscapement = lf.lfOrientation = 900;
  CFont upwards;
  upwards.CreateFontIndirect(&lf);
  lf.lfEscapement = lf.lfOrientation = 300;
  CFont slanted;
  slanted.CreateFontIndirect(&lf);

  // The original font is kept and selected again at the end, so no font created here is still
  // selected when it is destroyed.
  CFont* old = dc.SelectObject(&plain);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(10, 10, CString(u"Adhesion 2.41 MPa, dolly 20 mm"));
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(RGB(255, 240, 160));
  dc.SetTextColor(RGB(0, 0, 160));
  dc.TextOut(10, 40, CString(u"Opaque cell µm² Ω"));
  // One advance for each of the seven characters of "Spaced!".
  const int spacing[] = {14, 16, 12, 20, 11, 15, 17};
  dc.ExtTextOut(10, 70, 0, nullptr, CString(u"Spaced!"), spacing);
  dc.SetBkMode(TRANSPARENT);
  dc.SelectObject(&boldItalic);
  dc.SetTextColor(RGB(160, 0, 0));
  dc.TextOut(10, 100, CString(u"Bold italic glyphs overhang"));
  dc.SelectObject(&struck);
  dc.TextOut(10, 130, CString(u"Underlined and struck out"));
  dc.SelectObject(&plain);
  RECT box{10, 160, 300, 260};
  // A length of -1 reads up to the terminator; '&' marks the next letter as a prefix and the
  // newline breaks the text into two rows.
  dc.DrawText(u"Centred &lines\nover two rows", -1, &box, DT_CENTER);
  dc.SelectObject(&upwards);
  dc.TextOut(420, 380, CString(u"Upwards 90"));
  dc.SelectObject(&slanted);
  // Stays set after this function; DrawTwice's RestoreDC undoes it before the next place.
  dc.SetTextAlign(TA_BASELINE | TA_LEFT);
  dc.TextOut(480, 300, CString(u"Slanted by thirty"));
  dc.SelectObject(old);
}

void DrawLinesAndShapes(CDC& dc) {
  CPen thick(PS_SOLID, 5, RGB(0, 0, 160));
  CBrush hatch(HS_DIAGCROSS, RGB(0, 120, 0));
  CPen* oldPen = dc.SelectObject(&thick);
  CBrush* oldBrush = dc.SelectObject(&hatch);
  dc.Rectangle(10, 10, 150, 90);
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(RGB(250, 250, 200));
  CBrush horizontal(HS_HORIZONTAL, RGB(120, 0, 120));
  dc.SelectObject(&horizontal);
  dc.RoundRect(170, 10, 300, 90, 30, 20);
  dc.SelectStockObject(LTGRAY_BRUSH);
  dc.Ellipse(320, 10, 440, 130);
  const POINT star[] = {{520, 10}, {550, 120}, {470, 45}, {570, 45}, {490, 120}};
  // The same star is filled under both modes: WINDING fills the inner pentagon, ALTERNATE leaves
  // it empty.
  dc.SetPolyFillMode(WINDING);
  dc.Polygon(star, 5);
  dc.SetPolyFillMode(ALTERNATE);
  // A window origin of -120 maps logical x to device x + 120, so the second star sits 120 pixels
  // further right; the next offset undoes it.
  dc.OffsetWindowOrg(-120, 0);
  dc.Polygon(star, 5);
  dc.OffsetWindowOrg(120, 0);
  // PS_SOLID..PS_DASHDOT are 0..3, so the red component steps 0, 40, 80, 120 and each line starts
  // 12 pixels lower.
  for (int style : {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT}) {
    CPen pen(style, 1, RGB(style * 40, 0, 0));
    dc.SelectObject(&pen);
    // With OPAQUE, the gaps of the dotted line are filled with the background colour.
    dc.SetBkMode(style == PS_DOT ? OPAQUE : TRANSPARENT);
    dc.MoveTo(10, 150 + style * 12);
    dc.LineTo(700, 160 + style * 40);
    // The thick pen goes back in before `pen` is destroyed at the end of the iteration.
    dc.SelectObject(&thick);
  }
  const POINT zigzag[] = {{10, 330}, {60, 250}, {110, 330}, {160, 250}, {210, 330}};
  dc.Polyline(zigzag, 5);
  RECT frame{250, 250, 350, 330};
  dc.FrameRect(&frame, CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  dc.Draw3dRect(260, 260, 80, 60, RGB(255, 0, 0), RGB(0, 0, 255));
  RECT edge{370, 250, 470, 330};
  dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

// Operations that combine with what is on the page already.
void DrawRasterOperations(CDC& dc) {
  // The ground and text come first, so the XOR, NOT and invert steps below have something to
  // combine with.
  dc.FillSolidRect(10, 10, 300, 120, RGB(200, 220, 240));
  LOGFONT lf{};
  lf.lfHeight = -30;
  SelectFace(lf, u"DejaVu Serif");
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* oldFont = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(20, 40, CString(u"Under the ink"));
  dc.SelectObject(oldFont);
  CPen xorPen(PS_SOLID, 7, RGB(255, 0, 0));
  CPen* oldPen = dc.SelectObject(&xorPen);
  // R2_XORPEN XORs the red pen into the page; R2_NOT below ignores the pen colour and inverts what
  // is there.
  dc.SetROP2(R2_XORPEN);
  dc.MoveTo(0, 60);
  dc.LineTo(330, 90);
  dc.SetROP2(R2_NOT);
  dc.MoveTo(0, 20);
  dc.LineTo(330, 120);
  // Back to plain copying, so later drawing on this context is not combined with the page.
  dc.SetROP2(R2_COPYPEN);
  dc.SelectObject(oldPen);
  RECT inverted{40, 30, 140, 110};
  dc.InvertRect(&inverted);
  CBrush hatch(HS_BDIAGONAL, RGB(0, 90, 0));
  CBrush* oldBrush = dc.SelectObject(&hatch);
  // PATINVERT XORs the hatch pattern into the page; DSTINVERT below inverts the page whatever
  // brush is selected.
  dc.PatBlt(160, 20, 120, 100, PATINVERT);
  dc.SelectObject(oldBrush);
  dc.PatBlt(200, 0, 60, 140, DSTINVERT);
}

// A 32-bit picture with straight alpha falling from opaque at the left to clear at the right,
// premultiplied as AlphaBlend expects.
HBITMAP MakeFadingPicture() {
  BITMAPINFO info{};
  // A negative height makes the DIB top-down, so row 0 comes first in memory.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 64, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* raw = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
  auto* pixels = static_cast<BYTE*>(raw);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      // Four bytes a pixel and 64 pixels a row give a 256-byte row with no padding; the bytes are
      // blue, green, red, alpha.
      BYTE* p = pixels + (y * 64 + x) * 4;
      // Alpha falls by 4 a column: 255 at x = 0, 3 at x = 63.
      const int alpha = 255 - x * 4;
      // Each colour is scaled by alpha: at x = 10, alpha is 215 and blue is 200 * 215 / 255 = 168.
      p[0] = BYTE(200 * alpha / 255);
      p[1] = BYTE(40 * alpha / 255);
      p[2] = BYTE((y * 8) * alpha / 255);
      p[3] = BYTE(alpha);
    }
  return dib;
}

void DrawPictures(CDC& dc) {
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  HBITMAP picture = MakeFramedPicture(dc);
  HGDIOBJ old = memory.SelectObject(HGDIOBJ(picture));
  dc.BitBlt(10, 10, 40, 40, &memory, 0, 0, SRCCOPY);
  dc.StretchBlt(60, 10, 90, 70, &memory, 0, 0, 40, 40, SRCCOPY);
  // A negative source width starting at column 39 copies the picture mirrored left to right.
  dc.StretchBlt(160, 10, 40, 40, &memory, 39, 0, -40, 40, SRCCOPY);
  // A black ground, so the parts keyed out as magenta show black.
  dc.FillSolidRect(210, 10, 40, 40, RGB(0, 0, 0));
  dc.TransparentBlt(210, 10, 40, 40, &memory, 0, 0, 40, 40, RGB(255, 0, 255));
  dc.FillSolidRect(260, 10, 60, 40, RGB(0, 0, 255));
  // A constant alpha of 128 with no per-pixel alpha blends the picture about half over the blue.
  dc.AlphaBlend(270, 10, 40, 40, &memory, 0, 0, 40, 40, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0});
  dc.FillSolidRect(330, 10, 60, 60, RGB(0, 160, 0));
  // SRCINVERT XORs the picture into the green square.
  dc.BitBlt(340, 20, 40, 40, &memory, 0, 0, SRCINVERT);
  HBITMAP fading = MakeFadingPicture();
  memory.SelectObject(HGDIOBJ(fading));
  dc.FillSolidRect(10, 100, 200, 60, RGB(250, 250, 0));
  // AC_SRC_ALPHA uses each pixel's alpha as well as the constant 200, and the 64-pixel-wide source
  // is stretched to 128.
  dc.AlphaBlend(20, 110, 128, 32, &memory, 0, 0, 64, 32, BLENDFUNCTION{AC_SRC_OVER, 0, 200, AC_SRC_ALPHA});
  // The original bitmap goes back in before picture and fading are deleted at the end.
  memory.SelectObject(old);

  // A monochrome bitmap takes the text and background colours.
  CDC mono;
  // A memory context compatible with the screen starts with a monochrome bitmap, so the bitmap
  // made from it below is monochrome.
  mono.CreateCompatibleDC(nullptr);
  CBitmap bits;
  bits.CreateCompatibleBitmap(&mono, 24, 24);
  CBitmap* oldBits = mono.SelectObject(&bits);
  mono.PatBlt(0, 0, 24, 24, WHITENESS);
  mono.PatBlt(6, 6, 12, 12, BLACKNESS);
  dc.SetTextColor(RGB(200, 0, 0));
  dc.SetBkColor(RGB(0, 200, 200));
  // Copying monochrome to colour turns black bits into the text colour and white bits into the
  // background colour: a red square on cyan.
  dc.BitBlt(230, 100, 24, 24, &mono, 0, 0, SRCCOPY);
  mono.SelectObject(oldBits);

  HIMAGELIST list = ImageList_Create(40, 40, ILC_COLOR32 | ILC_MASK, 1, 1);
  // The magenta pixels of the picture become the mask.
  ImageList_AddMasked(list, picture, RGB(255, 0, 255));
  dc.FillSolidRect(270, 100, 140, 50, RGB(90, 90, 90));
  // The same image under three styles over a grey ground: masked, blended at half, and unmasked.
  ImageList_Draw(list, 0, dc, 275, 105, ILD_TRANSPARENT);
  ImageList_Draw(list, 0, dc, 320, 105, ILD_BLEND50);
  ImageList_Draw(list, 0, dc, 365, 105, ILD_NORMAL);
  ImageList_Destroy(list);
  DeleteObject(picture);
  DeleteObject(fading);
}

void DrawGradientsAndPixels(CDC& dc) {
  // TRIVERTEX channels are 16-bit, so 0xFF00 is full strength: red at the left to blue at the
  // right.
  TRIVERTEX corners[] = {{10, 10, 0xFF00, 0, 0, 0}, {210, 60, 0, 0, 0xFF00, 0}};
  // Names vertices 0 and 1, and serves again for the `down` gradient.
  GRADIENT_RECT rect{0, 1};
  dc.GradientFill(corners, 2, &rect, 1, GRADIENT_FILL_RECT_H);
  TRIVERTEX down[] = {{220, 10, 0, 0xFF00, 0, 0}, {300, 160, 0xFF00, 0xFF00, 0xFF00, 0}};
  dc.GradientFill(down, 2, &rect, 1, GRADIENT_FILL_RECT_V);
  TRIVERTEX triangle[] = {
      {320, 10, 0xFF00, 0, 0, 0}, {480, 60, 0, 0xFF00, 0, 0}, {360, 170, 0, 0, 0xFF00, 0}};
  GRADIENT_TRIANGLE mesh{0, 1, 2};
  dc.GradientFill(triangle, 3, &mesh, 1, GRADIENT_FILL_TRIANGLE);
  // Every second column of every third row; x below 200 and y below 160 keep each channel within a
  // byte.
  for (int y = 80; y < 160; y += 3)
    for (int x = 10; x < 200; x += 2) dc.SetPixel(x, y, RGB(x, y, 255 - x));
}

// Clip regions are in device coordinates, so the viewport origin set by DrawTwice is added to them
// by hand.
void DrawClippedAndMapped(CDC& dc) {
  const CPoint origin = dc.GetViewportOrg();
  const int saved = dc.SaveDC();
  CRgn left, right;
  left.CreateRectRgn(origin.x + 10, origin.y + 10, origin.x + 60, origin.y + 120);
  right.CreateRectRgn(origin.x + 90, origin.y + 30, origin.x + 140, origin.y + 90);
  dc.SelectClipRgn(&left);
  // RGN_OR joins the two rectangles; ExcludeClipRect then cuts a logical strip out of both.
  dc.SelectClipRgn(&right, RGN_OR);
  dc.ExcludeClipRect(20, 50, 120, 60);
  CBrush hatch(HS_CROSS, RGB(0, 0, 200));
  RECT all{0, 0, 200, 200};
  // Hatch and red bar cover the whole area, but only the clip region gets them; RestoreDC then
  // drops the clip.
  dc.FillRect(&all, &hatch);
  dc.FillSolidRect(0, 100, 200, 10, RGB(200, 0, 0));
  dc.RestoreDC(saved);

  // A table in tenths of millimetres, y growing upwards.
  dc.SetMapMode(MM_LOMETRIC);
  // Moves the table 200 pixels right of the clipped drawing.
  dc.SetViewportOrg(origin.x + 200, origin.y);
  LOGFONT lf{};
  lf.lfHeight = -35;
  SelectFace(lf, u"DejaVu Sans");
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* oldFont = dc.SelectObject(&font);
  CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&pen);
  for (int row = 0; row <= 8; ++row) {
    // Y grows upwards in MM_LOMETRIC, so negative y goes down the page, 120 units (12 mm) a row.
    dc.MoveTo(0, -row * 120);
    dc.LineTo(1500, -row * 120);
    // Nine lines bound eight rows of cells; the last line has no cells below it.
    if (row == 8) break;
    for (int column = 0; column < 4; ++column) {
      CString cell;
      // For row 2, column 3 this gives "5.17 MPa", since (14 + 3) % 100 = 17.
      cell.Format(u"%d.%02d MPa", row + column, (row * 7 + column) % 100);
      dc.TextOut(20 + column * 370, -row * 120 - 20, cell);
    }
  }
  dc.SelectObject(oldPen);
  dc.SelectObject(oldFont);
  // Back to pixels at the first origin, since the curve's points are in pixels.
  dc.SetMapMode(MM_TEXT);
  dc.SetViewportOrg(origin);

  GpGraphics* graphics = nullptr;
  GdipCreateFromHDC(dc, &graphics);
  GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
  GpPen* curvePen = nullptr;
  // An opaque green in ARGB, 2.5 pixels wide.
  GdipCreatePen1(0xFF008000, 2.5f, UnitPixel, &curvePen);
  std::vector<GpPointF> curve;
  // Points 12 pixels apart; at i = 10 the y is 300 - 100 % 97 = 297.
  for (int i = 0; i < 60; ++i) curve.push_back(GpPointF{REAL(10 + i * 12), REAL(300 - (i * i) % 97)});
  GdipDrawLines(graphics, curvePen, curve.data(), INT(curve.size()));
  GdipDeletePen(curvePen);
  GdipDeleteGraphics(graphics);
}

struct SDrawing {
  const char* name;
  void (*draw)(CDC& dc);
};

const SDrawing kDrawings[] = {
    {"texts", DrawTexts},
    {"lines and shapes", DrawLinesAndShapes},
    {"raster operations", DrawRasterOperations},
    {"pictures", DrawPictures},
    {"gradients and pixels", DrawGradientsAndPixels},
    {"clipped and mapped", DrawClippedAndMapped},
};

// The drawing at two places: across the edge of the first and of the second band.
void DrawTwice(CDC& dc, const SDrawing& drawing) {
  // The first place starts 150 rows above the edge at 512, the second 200 rows above the edge at
  // 1024, far to the right.
  for (const POINT at : {POINT{30, kBandRows - 150}, POINT{2100, 2 * kBandRows - 200}}) {
    // Saved and restored so the origin, modes and clip one place leaves do not reach the next.
    const int saved = dc.SaveDC();
    dc.SetViewportOrg(at.x, at.y);
    drawing.draw(dc);
    dc.RestoreDC(saved);
  }
}

// A sink that keeps what it is handed: the pages' indexes, texts and rows as one picture each.
class CKeepingSink : public IPrintedPageSink {
 public:
  // Stitches the page's bands into one picture and keeps the page's index and texts, whether or
  // not the bands are in order.
  bool TakePage(const CPrintedPage& page) override {
    indexes.push_back(page.GetIndex());
    texts.push_back(page.GetTexts());
    QImage picture(page.GetWidth(), page.GetHeight(), QImage::Format_RGB32);
    // A ground that is not white, so rows no band wrote show up as differences.
    picture.fill(0xFF123456);
    int next = 0;
    const bool all = page.ForEachBand([&](const SPrintedRows& rows) {
      bandTops.push_back(rows.top);
      // A band that does not start where the last ended, has the wrong width or is empty is
      // rejected, and `next` stops advancing.
      if (rows.top != next || rows.width != page.GetWidth() || rows.height <= 0) return false;
      for (int y = 0; y < rows.height; ++y)
        std::copy_n(rows.pixels + std::size_t(y) * std::size_t(rows.stride), rows.width,
                    reinterpret_cast<QRgb*>(picture.scanLine(rows.top + y)));
      next = rows.top + rows.height;
      return true;
    });
    // Complete only when every band was accepted and the rows reach the page's last row.
    complete.push_back(all && next == page.GetHeight());
    pictures.push_back(picture);
    // With refuseFrom = 1 the first page is taken (1 <= 1) and every later one refused.
    return refuseFrom < 0 || int(indexes.size()) <= refuseFrom;
  }

  int refuseFrom = -1;  // the number of pages taken before it refuses one; -1: never
  std::vector<int> indexes;
  std::vector<std::vector<SPrintedText>> texts;
  // The tops of every page's bands in one list, not one list a page.
  std::vector<int> bandTops;
  std::vector<bool> complete;
  std::vector<QImage> pictures;
};

// Where two pictures of one size differ: the count and the first place.
std::string Differences(const QImage& expected, const QImage& actual) {
  long count = 0;
  std::string first;
  for (int y = 0; y < expected.height(); ++y) {
    const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
    const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
    for (int x = 0; x < expected.width(); ++x) {
      // Only red, green and blue are compared; alpha is masked off.
      if ((e[x] & 0xFFFFFF) == (a[x] & 0xFFFFFF)) continue;
      if (count++ == 0)
        first = " first at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                std::to_string(e[x] & 0xFFFFFF) + " expected, " + std::to_string(a[x] & 0xFFFFFF) +
                " printed";
    }
  }
  // Empty when the pictures agree, so an EXPECT_EQ against "" prints the count and first place on
  // failure.
  return count == 0 ? std::string() : std::to_string(count) + " pixels differ;" + first;
}

// The page is made band by band from its drawing: it must have the pixels the same drawing
// gives on a picture of the whole page, as a printer context over one image had them.
TEST(PrintedPage, BandsHaveThePixelsOfTheSameDrawingOnOnePicture) {
  for (const SDrawing& drawing : kDrawings) {
    QImage expected(kPageWidth, kPageHeight, QImage::Format_RGB32);
    expected.fill(0xFFFFFFFF);
    {
      CDC picture;
      picture.Attach(CreateImageDC(&expected, SImageDcOptions{kDpi, true, false}));
      DrawTwice(picture, drawing);
    }
    CKeepingSink sink;
    CDC printer;
    printer.Attach(CreateMemoryPrinterDC(kPageWidth, kPageHeight, kDpi, sink));
    ASSERT_GT(printer.StartDoc(u"Bands"), 0);
    ASSERT_GT(printer.StartPage(), 0);
    DrawTwice(printer, drawing);
    ASSERT_GT(printer.EndPage(), 0);
    ASSERT_GT(printer.EndDoc(), 0);

    ASSERT_EQ(sink.pictures.size(), 1u) << drawing.name;
    // The page's 1300 rows come in three bands.
    EXPECT_EQ(sink.bandTops, (std::vector<int>{0, kBandRows, 2 * kBandRows})) << drawing.name;
    EXPECT_TRUE(sink.complete[0]) << drawing.name << ": the bands do not cover the page row by row";
    EXPECT_EQ(Differences(expected, sink.pictures[0]), "") << drawing.name;
  }
}

// Reading a pixel while the page is open plays the drawing back, including what pixel-wise
// operations changed, as reading the one picture did.
TEST(PrintedPage, PixelsReadDuringThePageAreThoseOfTheDrawingSoFar) {
  QImage expected(kPageWidth, kPageHeight, QImage::Format_RGB32);
  expected.fill(0xFFFFFFFF);
  CDC picture;
  picture.Attach(CreateImageDC(&expected, SImageDcOptions{kDpi, true, false}));
  CDC printer;
  // No sink: the context keeps the page, read after EndDoc with GetPrintedPage.
  printer.Attach(CreateMemoryPrinterDC(kPageWidth, kPageHeight, kDpi));
  printer.StartDoc(u"Reading");
  printer.StartPage();
  const POINT probes[] = {{15, 15}, {45, 45}, {80, 60}, {230, 30}, {280, 120}, {300, 60}, {100, 140}};
  for (CDC* dc : {&picture, &printer}) {
    // Both contexts draw at 472, 40 rows above the band edge at 512; the probes are read under
    // this origin.
    dc->SetViewportOrg(2000, kBandRows - 40);
    DrawRasterOperations(*dc);
  }
  for (const POINT& p : probes)
    EXPECT_EQ(printer.GetPixel(p.x, p.y), picture.GetPixel(p.x, p.y)) << "at " << p.x << "," << p.y;
  // Drawn over the raster operations, still under the same origin.
  for (CDC* dc : {&picture, &printer}) DrawPictures(*dc);
  for (const POINT& p : probes)
    EXPECT_EQ(printer.GetPixel(p.x, p.y), picture.GetPixel(p.x, p.y)) << "at " << p.x << "," << p.y;
  printer.EndPage();
  printer.EndDoc();
  CBitmap page;
  page.Attach(GetPrintedPage(printer, 0));
  EXPECT_EQ(Differences(expected, *GetBitmapImage(page)), "");
}

TEST(PrintedPage, ASinkTakesEachPageAsItEndsAndTheContextKeepsNone) {
  CKeepingSink sink;
  CDC printer;
  printer.Attach(CreateMemoryPrinterDC(300, 200, kDpi, sink));
  // Drawn before any document; the texts checked below hold only "page", so it reaches no page.
  printer.TextOut(1, 1, CString(u"before the document"));
  for (int document = 0; document < 2; ++document) {
    ASSERT_GT(printer.StartDoc(u"Pages"), 0);
    for (COLORREF colour : {RGB(255, 0, 0), RGB(0, 0, 255)}) {
      ASSERT_GT(printer.StartPage(), 0);
      printer.FillSolidRect(10, 10, 5, 5, colour);
      printer.TextOut(20, 30, CString(u"page"));
      ASSERT_GT(printer.EndPage(), 0);
      // The sink already has the page when EndPage returns, before the next StartPage.
      EXPECT_EQ(sink.pictures.back().pixel(12, 12) & 0xFFFFFF,
                colour == RGB(255, 0, 0) ? 0xFF0000u : 0x0000FFu);
    }
    ASSERT_GT(printer.EndDoc(), 0);
  }
  EXPECT_EQ(sink.indexes, (std::vector<int>{0, 1, 0, 1})) << "each document counts its pages from 0";
  for (const std::vector<SPrintedText>& texts : sink.texts) {
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, CString(u"page"));
    EXPECT_EQ(texts[0].x, 20);
    EXPECT_EQ(texts[0].y, 30);
  }
  EXPECT_EQ(sink.bandTops, (std::vector<int>{0, 0, 0, 0})) << "a small page is one band";
  // With a sink, the context keeps no page and no text after the documents end.
  EXPECT_EQ(GetPrintedPageCount(printer), 0);
  EXPECT_EQ(GetPrintedPage(printer, 0), nullptr);
  EXPECT_TRUE(GetPrintedTexts(printer, 0).empty());
}

TEST(PrintedPage, APageTheSinkRefusesFailsEndPageAndEndDoc) {
  CKeepingSink sink;
  sink.refuseFrom = 1;
  CDC printer;
  printer.Attach(CreateMemoryPrinterDC(100, 100, kDpi, sink));
  ASSERT_GT(printer.StartDoc(u"Refused"), 0);
  ASSERT_GT(printer.StartPage(), 0);
  EXPECT_GT(printer.EndPage(), 0);
  ASSERT_GT(printer.StartPage(), 0);
  // The second page is refused, and its EndPage fails.
  EXPECT_EQ(printer.EndPage(), SP_ERROR);
  EXPECT_EQ(printer.EndPage(), SP_ERROR) << "the refused page has ended all the same";
  ASSERT_GT(printer.StartPage(), 0);
  // A third page is open; EndDoc ends it, and the sink refuses it as well.
  EXPECT_EQ(printer.EndDoc(), SP_ERROR) << "EndDoc ends the open page, which the sink refuses";
  // The sink was handed all three pages, the refused ones too.
  EXPECT_EQ(sink.indexes, (std::vector<int>{0, 1, 2}));
}

}  // namespace
