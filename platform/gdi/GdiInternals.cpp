/*
 * Converts between the platform's colours and bitmaps and Qt's 32-bit images. Bitmaps are
 * BitmapData objects that hold a QImage. When a bitmap has DIB bits beside it, ImportDib copies
 * those bits into the image and ExportDib writes the image back into them. Both use ReadDibPixel
 * and WriteDibPixel for each depth, and these look colours up in the DIB's table. NewImage makes
 * the blank pictures used here and elsewhere, and asks for their memory before filling them.
 */
#include "platform/gdi/GdiInternals.h"

#include <array>
#include <cstring>

#include "platform/gdi/ImageMemory.h"

namespace gdi {

QRgb ToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

COLORREF ToColorRef(QRgb p) { return RGB(BYTE(qRed(p)), BYTE(qGreen(p)), BYTE(qBlue(p))); }

// The test is on the sum of the three channels. For example, (128,128,128) sums to 384 and counts
// as white, while (127,128,128) sums to 383 and does not.
bool IsWhiteish(QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) >= 3 * 128; }

void ThresholdMono(QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] = IsWhiteish(row[x]) ? 0xFFFFFFFF : 0xFF000000;
  }
}

QImage NewImage(int width, int height, bool alpha) {
  // A size of zero or less still gives a 1×1 image. The image is transparent black with alpha, or
  // opaque black without.
  QImage image(std::max(width, 1), std::max(height, 1), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // The fill that follows writes every row, so the pages of all rows are asked for at once
  // beforehand.
  PrefaultImageRows(image, 0, image.height() - 1);
  image.fill(alpha ? 0x00000000 : 0xFF000000);
  return image;
}

// A white mask pixel makes its picture pixel fully transparent, and any other mask pixel makes it
// opaque. Pixels beyond the mask's width or height keep their converted colour and alpha.
QImage MaskedPicture(const IconPicture& picture) {
  QImage result = picture.color.convertToFormat(QImage::Format_ARGB32);
  const QImage mask = picture.mask.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < result.height() && y < mask.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
    const auto* maskRow = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < result.width() && x < mask.width(); ++x)
      row[x] = IsWhiteish(maskRow[x]) ? 0x00000000 : (row[x] | 0xFF000000);
  }
  return result;
}

HBITMAP NewBitmap(QImage image, bool mono) {
  auto* b = new BitmapData;
  b->image = std::move(image);
  b->mono = mono;
  b->bitsPerPixel = mono ? 1 : 32;
  return b;
}

HBITMAP StockMonoBitmap() {
  // The stock bitmap is built once, on the first call, and the same handle is returned from then
  // on.
  static HBITMAP stock = [] {
    QImage image = NewImage(1, 1);
    image.fill(0xFF000000);
    HBITMAP b = NewBitmap(image, true);
    b->stock = true;
    return b;
  }();
  return stock;
}

namespace {

// Each row is padded to a whole number of 4-byte words. For example, width 10 at 1 bpp gives
// (10+31)/32 = 1 word, or 4 bytes, and at 24 bpp it gives 271/32 = 8 words, or 32 bytes.
int Stride(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }

QRgb TableColor(const std::vector<RGBQUAD>& table, int index) {
  // An index outside the table, which includes any index into an empty table, reads as opaque
  // black.
  if (index < 0 || index >= int(table.size())) return 0xFF000000;
  const RGBQUAD& q = table[std::size_t(index)];
  return qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

int NearestIndex(const std::vector<RGBQUAD>& table, QRgb p) {
  int best = 0;
  // The starting distance lies above the largest possible one, 3·255² = 195075. The first entry
  // therefore always wins at first, and an empty table gives index 0.
  int bestDistance = 1 << 30;
  for (std::size_t i = 0; i < table.size(); ++i) {
    int dr = int(table[i].rgbRed) - qRed(p);
    int dg = int(table[i].rgbGreen) - qGreen(p);
    int db = int(table[i].rgbBlue) - qBlue(p);
    int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = int(i);
      if (d == 0) break;
    }
  }
  return best;
}

}  // namespace

QRgb ReadDibPixel(const BYTE* row, int x, int bpp, const std::vector<RGBQUAD>& table) {
  switch (bpp) {
    case 32:
      // The bytes of a pixel are stored in the order blue, green, red, alpha.
      return qRgba(row[x * 4 + 2], row[x * 4 + 1], row[x * 4], row[x * 4 + 3]);
    case 24:
      return qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    case 16: {
      // A 16-bit pixel is a little-endian 5-5-5 value. Each 5-bit channel is widened to 8 bits by
      // repeating its top bits: 31 becomes 248|7 = 255, and 16 becomes 128|4 = 132.
      int v = row[x * 2] | (row[x * 2 + 1] << 8);
      auto expand = [](int c) { return (c << 3) | (c >> 2); };
      return qRgb(expand((v >> 10) & 31), expand((v >> 5) & 31), expand(v & 31));
    }
    case 8:
      return TableColor(table, row[x]);
    case 4:
      // At 4 bpp an even x reads the high nibble and an odd x the low nibble.
      return TableColor(table, (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4));
    case 1:
      // At 1 bpp the leftmost pixel is the most significant bit of its byte.
      return TableColor(table, (row[x / 8] >> (7 - (x & 7))) & 1);
    default:
      return 0xFF000000;
  }
}

void WriteDibPixel(BYTE* row, int x, int bpp, const std::vector<RGBQUAD>& table, QRgb p) {
  switch (bpp) {
    case 32:
      row[x * 4] = BYTE(qBlue(p));
      row[x * 4 + 1] = BYTE(qGreen(p));
      row[x * 4 + 2] = BYTE(qRed(p));
      row[x * 4 + 3] = BYTE(qAlpha(p));
      break;
    case 24:
      row[x * 3] = BYTE(qBlue(p));
      row[x * 3 + 1] = BYTE(qGreen(p));
      row[x * 3 + 2] = BYTE(qRed(p));
      break;
    case 16: {
      // The low three bits of each channel are dropped and the top bit is left 0, so the value
      // read back may differ from p.
      int v = ((qRed(p) >> 3) << 10) | ((qGreen(p) >> 3) << 5) | (qBlue(p) >> 3);
      row[x * 2] = BYTE(v & 0xFF);
      row[x * 2 + 1] = BYTE(v >> 8);
      break;
    }
    case 8:
      row[x] = BYTE(NearestIndex(table, p));
      break;
    case 4: {
      int i = NearestIndex(table, p);
      // Only the nibble of this pixel changes. The other pixel that shares the byte keeps its
      // index.
      row[x / 2] = BYTE((x & 1) ? ((row[x / 2] & 0xF0) | i) : ((row[x / 2] & 0x0F) | (i << 4)));
      break;
    }
    case 1: {
      int bit = 7 - (x & 7);
      row[x / 8] = BYTE((row[x / 8] & ~(1 << bit)) | (NearestIndex(table, p) << bit));
      break;
    }
    default:
      break;
  }
}

void BitmapData::ImportDib() {
  // The image's size is taken as the DIB's size. When biHeight is positive the rows are stored
  // bottom-up, so image row y reads DIB row h-1-y.
  if (!dib) return;
  const int w = image.width();
  const int h = image.height();
  const bool bottomUp = dib->header.biHeight > 0;
  const int bpp = dib->header.biBitCount;
  // The colours of an indexed picture are looked up once, not per pixel.
  std::array<QRgb, 256> palette{};
  // At 8 bpp all 256 entries are filled, and entries past the end of the table become black. At 4
  // bpp a nibble can never exceed 15, so 16 entries are enough.
  if (bpp == 8 || bpp == 4)
    for (int i = 0; i < (1 << bpp); ++i) palette[std::size_t(i)] = TableColor(dib->table, i);
  for (int y = 0; y < h; ++y) {
    const BYTE* src = dib->bits + std::size_t(bottomUp ? h - 1 - y : y) * std::size_t(dib->stride);
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
    // The common depths row by row; the others pixel by pixel.
    if (bpp == 24) {
      for (int x = 0; x < w; ++x, src += 3) dst[x] = qRgb(src[2], src[1], src[0]);
    } else if (bpp == 32) {
      for (int x = 0; x < w; ++x, src += 4) dst[x] = qRgba(src[2], src[1], src[0], src[3]);
    } else if (bpp == 8) {
      for (int x = 0; x < w; ++x) dst[x] = palette[src[x]];
    } else if (bpp == 4) {
      for (int x = 0; x < w; ++x) dst[x] = palette[(x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4)];
    } else {
      // The 1 and 16 bpp depths, and any depth without a case, go through ReadDibPixel. Depths it
      // does not know give black.
      for (int x = 0; x < w; ++x) dst[x] = ReadDibPixel(src, x, bpp, dib->table);
    }
  }
}

// This is the inverse of ImportDib. At 8, 4 and 1 bpp each pixel is written as the nearest table
// index, and 16 bpp drops low bits, so importing again may not give the same colours back.
void BitmapData::ExportDib() {
  if (!dib) return;
  const int w = image.width();
  const int h = image.height();
  const bool bottomUp = dib->header.biHeight > 0;
  const int bpp = dib->header.biBitCount;
  for (int y = 0; y < h; ++y) {
    BYTE* dst = dib->bits + std::size_t(bottomUp ? h - 1 - y : y) * std::size_t(dib->stride);
    const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) WriteDibPixel(dst, x, bpp, dib->table, src[x]);
  }
}

int DibStride(int width, int bpp) { return Stride(width, bpp); }

}  // namespace gdi
