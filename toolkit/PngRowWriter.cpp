/*
 * Writes a picture as PNG through libpng, sending bytes to the image file through write and flush
 * callbacks. Start builds the header, colour table, background and resolution from the layout
 * image and learns the number of passes. PutRows copies each row into one scratch buffer, turning
 * blue-green-red into red-green-blue where needed. PutBlankRows sends that buffer zeroed. Each
 * libpng call runs inside Guarded, so a library error, including a failed write, jumps back and
 * becomes FALSE.
 */
#include "toolkit/PngRowWriter.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

void WriteData(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<CImageFile*>(png_get_io_ptr(png));
  // A short write raises a libpng error, which jumps back to the Guarded step in progress.
  if (file->Write(data, 1, length) != length) png_error(png, "Write Error");
}

void FlushData(png_structp png) {
  auto* file = static_cast<CImageFile*>(png_get_io_ptr(png));
  if (!file->Flush()) png_error(png, "Flush Error");
}

// Runs a step that calls libpng, whose errors jump back here; false after an error. The step
// holds plain values only, since the jump leaves its frame without unwinding it.
template <class Step>
bool Guarded(png_structp png, Step&& step) {
  if (setjmp(png_jmpbuf(png))) return false;
  step();
  return true;
}

}  // namespace

struct CPngRowWriter::SEncoder {
  png_structp png = nullptr;
  png_infop info = nullptr;
  int passes = 1;
  bool rgb = false;
  std::vector<png_color> palette;
  std::vector<png_byte> row;
};

CPngRowWriter::CPngRowWriter() : m_encoder(std::make_unique<SEncoder>()) {}

CPngRowWriter::~CPngRowWriter() {
  // Frees the structures even when Start failed part way; the info pointer is passed only if it
  // was made.
  if (m_encoder->png) png_destroy_write_struct(&m_encoder->png, m_encoder->info ? &m_encoder->info : nullptr);
}

int CPngRowWriter::GetPasses() const { return m_encoder->passes; }

BOOL CPngRowWriter::Start(CImageFile* file, CImageObj& layout, DWORD height) {
  SEncoder& e = *m_encoder;
  e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!e.png) {
    SetLastError("Failed to create PNG structure");
    return FALSE;
  }
  e.info = png_create_info_struct(e.png);
  if (!e.info) {
    SetLastError("Failed to initialize PNG info structure");
    return FALSE;
  }

  const bool hasPalette = layout.GetNumColors() != 0;
  // A grey table is written as a grey image, with the indexes standing for the levels, since each
  // entry i is (i, i, i).
  const bool grey = hasPalette && layout.HasGreyPalette();
  const int channels = layout.GetBpp() <= 8 ? 1 : 3;
  const BITMAPINFOHEADER& header = layout.GetInfoHeader();
  if (hasPalette && !grey) {
    // A nonzero biClrImportant limits the colours written; Create leaves it 0, so all biClrUsed
    // entries go out.
    const DWORD count = header.biClrImportant ? header.biClrImportant : header.biClrUsed;
    const RGBQUAD* entries = layout.GetPaletteEntries();
    for (DWORD i = 0; i < count && i < layout.GetNumColors(); ++i)
      e.palette.push_back(png_color{entries[i].rgbRed, entries[i].rgbGreen, entries[i].rgbBlue});
  }
  // Bits per channel: 24-bit gives 24 / 3 = 8, and a palette picture keeps its own depth of 1, 4
  // or 8.
  const int bitDepth = layout.GetBpp() / channels;
  const int colourType = grey         ? PNG_COLOR_TYPE_GRAY
                         : hasPalette ? PNG_COLOR_TYPE_PALETTE
                                      : PNG_COLOR_TYPE_RGB;
  // Only an option word of exactly 1 turns on Adam7 interlacing.
  const int interlace =
      layout.GetFormatOptions(IMAGE_TYPE_PNG) == 1 ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE;
  e.rgb = colourType == PNG_COLOR_TYPE_RGB;
  // At least one padded stored row, so the full-row copy in PutRows fits: width 10 at 24 bits
  // needs 30 bytes, but a stored row holds 32.
  e.row.assign(std::max<std::size_t>(std::size_t(bitDepth) / 8 * channels * layout.GetWidth(), GetRowBytes()),
               0);
  png_color_16 background{};
  background.red = background.green = background.blue = 255;

  png_set_write_fn(e.png, file, WriteData, FlushData);
  const bool started =
      Guarded(e.png, [&e, &layout, &header, &background, height, bitDepth, colourType, interlace] {
        // The library's own limit of a million rows is lower than the format's.
        png_set_user_limits(e.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        png_set_bKGD(e.png, e.info, &background);
        png_set_pHYs(e.png, e.info, png_uint_32(header.biXPelsPerMeter), png_uint_32(header.biYPelsPerMeter),
                     PNG_RESOLUTION_METER);
        png_set_IHDR(e.png, e.info, layout.GetWidth(), height, bitDepth, colourType, interlace,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (!e.palette.empty()) png_set_PLTE(e.png, e.info, e.palette.data(), int(e.palette.size()));
        png_write_info(e.png, e.info);
        // Gives 7 under Adam7 and 1 otherwise, which the base class reads through GetPasses.
        e.passes = png_set_interlace_handling(e.png);
      });
  if (!started) SetLastError("Error saving PNG file");
  return started;
}

BOOL CPngRowWriter::PutRows(CImageObj& image, DWORD count) {
  SEncoder& e = *m_encoder;
  const bool written = Guarded(e.png, [&e, &image, count] {
    // Rows go from the last stored row down, which sends the picture's top line first. Each row is
    // copied so the red-blue swap leaves the image untouched.
    for (DWORD y = image.GetHeight(), last = image.GetHeight() - count; y-- > last;) {
      std::memcpy(e.row.data(), image.GetBits(y), image.GetRowBytes());
      if (e.rgb) image.SwapRedBlue(e.row.data(), long(e.row.size()));
      png_write_row(e.png, e.row.data());
    }
  });
  if (!written) SetLastError("Error saving PNG file");
  return written;
}

BOOL CPngRowWriter::PutBlankRows(DWORD count) {
  SEncoder& e = *m_encoder;
  // Zero bytes are black in RGB, palette index 0, or grey level 0.
  std::fill(e.row.begin(), e.row.end(), 0);
  const bool written = Guarded(e.png, [&e, count] {
    for (DWORD n = 0; n < count; ++n) png_write_row(e.png, e.row.data());
  });
  if (!written) SetLastError("Error saving PNG file");
  return written;
}

BOOL CPngRowWriter::Finish() {
  SEncoder& e = *m_encoder;
  const bool finished = Guarded(e.png, [&e] { png_write_end(e.png, e.info); });
  if (!finished) SetLastError("Error saving PNG file");
  return finished;
}
