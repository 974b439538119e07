/*
 * Tests the image object's BMP, PNG, JPEG and JPEG 2000 encoders on small pictures built in
 * memory. BMP output is compared byte for byte. PNG and JPEG output is read back through libpng
 * and libjpeg so that header fields and pixels can be checked. JPEG 2000 output is checked only by
 * finding its container boxes in the bytes. The helpers count rows from the top, while GetBits
 * counts them from the bottom, so SetPixel turns the index around. A memory file that refuses
 * writes beyond a byte budget checks that every encoder reports a short write as a failure.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "tests/toolkit/EncodedBytes.h"
#include "toolkit/ImageMemFile.h"
#include "toolkit/ImageObj.h"

namespace {

struct SRgb {
  BYTE r, g, b;
};

// Sets a pixel of a 24-bit picture, counting rows from the top as a viewer does.
void SetPixel(CImageObj& image, DWORD x, DWORD yFromTop, SRgb c) {
  // GetBits(0) is the bottom row, so top row y is GetHeight() - 1 - y; in the 3 x 2 picture,
  // yFromTop 0 is bits row 1. Each pixel takes 3 bytes, blue first.
  BYTE* p = image.GetBits(image.GetHeight() - 1 - yFromTop) + 3 * x;
  p[0] = c.b, p[1] = c.g, p[2] = c.r;
}

// A picture whose top row is red, green, blue and whose bottom row is white, black, grey.
void MakeThreeByTwo(CImageObj& image) {
  // A fatal assertion inside a void helper returns only from the helper, so the calling test goes
  // on running after a failed Create.
  ASSERT_NE(image.Create(3, 2, 24, 0), nullptr);
  const SRgb top[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  const SRgb bottom[] = {{255, 255, 255}, {0, 0, 0}, {128, 128, 128}};
  for (DWORD x = 0; x < 3; ++x) {
    SetPixel(image, x, 0, top[x]);
    SetPixel(image, x, 1, bottom[x]);
  }
}

TEST(BmpEncoder, ThreeByTwoTrueColourIsTheWindowsFileLayout) {
  CImageObj image;
  MakeThreeByTwo(image);
  // 14 + 40 header bytes plus 2 rows of 12 bytes give 78: each 9-byte row is padded up to a
  // multiple of 4.
  const std::vector<BYTE> expected = {
      // file header: "BM", file size 78, reserved, pixel offset 14 + 40 = 54
      0x42, 0x4D, 0x4E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00,
      // info header: size 40, width 3, height 2, 1 plane, 24 bits, BI_RGB, image size 24,
      // 3780 x 3780 pels per metre (96 dpi), no colours used or important
      0x28, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x18, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x18, 0x00, 0x00, 0x00, 0xC4, 0x0E, 0x00, 0x00, 0xC4, 0x0E, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      // bottom row first, blue-green-red, padded to 12 bytes: white, black, grey
      0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0x80, 0x80, 0x00, 0x00, 0x00,
      // top row: red, green, blue
      0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(EncodeToBytes(image, IMAGE_TYPE_BMP), expected);
}

TEST(BmpEncoder, PaletteImageStartsPixelsAfterTheColourTable) {
  CImageObj image;
  // An 8-bit 4 x 1 picture has a 4-byte row, which needs no padding, and all 256 colour table
  // entries are written.
  ASSERT_NE(image.Create(4, 1, 8, 0), nullptr);
  const std::vector<BYTE> bytes = EncodeToBytes(image, IMAGE_TYPE_BMP);
  ASSERT_EQ(bytes.size(), 14u + 40 + 1024 + 4);
  // pixel offset 14 + 40 + 256 * 4 = 1078 = 0x436
  EXPECT_EQ(bytes[10], 0x36);
  // The pixel offset is stored little-endian at bytes 10 to 13, so 0x436 reads as 0x36 then 0x04.
  EXPECT_EQ(bytes[11], 0x04);
}

// A memory file that takes only so many bytes, as a full disk would.
class CShortMemFile : public CImageMemFile {
 public:
  explicit CShortMemFile(std::size_t room) : m_room(room) { Open(); }
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override {
    // A write that does not fit is refused whole, returning 0 rather than writing part of the
    // data, and the room shrinks only on accepted writes.
    if (size * count > m_room) return 0;
    m_room -= size * count;
    return CImageMemFile::Write(buffer, size, count);
  }

 private:
  std::size_t m_room;
};

TEST(Encoders, ShortWriteIsReportedAsFailure) {
  CImageObj image;
  MakeThreeByTwo(image);
  for (DWORD type : {IMAGE_TYPE_BMP, IMAGE_TYPE_PNG, IMAGE_TYPE_JPEG, IMAGE_TYPE_JPEG2000}) {
    // Room 0 fails the first write and 14 holds no more than a BMP file header; 60 is still short
    // of the 78 bytes a BMP of this picture needs.
    for (std::size_t room : {0u, 14u, 60u}) {
      CShortMemFile file(room);
      EXPECT_FALSE(image.Encode(&file, type)) << "type " << type << ", room " << room;
      EXPECT_STRNE(image.GetLastError(), "") << "type " << type;
    }
  }
  // A budget of exactly 78 bytes, the BMP's full size, succeeds, so the limit has no off-by-one.
  CShortMemFile file(78);
  EXPECT_TRUE(image.Encode(&file, IMAGE_TYPE_BMP));
}

// PNG read back through libpng.
struct SPngRead {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0, interlace = 0;
  bool hasBackground = false;
  png_color_16 background{};
  png_uint_32 resX = 0, resY = 0;
  // -1 stays when the file has no pHYs chunk, since png_get_pHYs then sets nothing.
  int resUnit = -1;
  std::vector<png_color> palette;
  std::vector<std::vector<BYTE>> rows;  // top row first, as stored
};

// Read cursor for libpng's custom read callback: the whole encoded file and the count of bytes
// already handed out.
struct SPngSource {
  const std::vector<BYTE>* bytes;
  std::size_t pos;
};

void ReadFromVector(png_structp png, png_bytep out, png_size_t length) {
  auto* src = static_cast<SPngSource*>(png_get_io_ptr(png));
  // png_error jumps back to the setjmp in DecodePng, so a read past the end becomes a reported
  // failure instead of a read outside the vector.
  if (src->pos + length > src->bytes->size()) png_error(png, "past the end");
  std::memcpy(out, src->bytes->data() + src->pos, length);
  src->pos += length;
}

SPngRead DecodePng(const std::vector<BYTE>& bytes) {
  SPngRead r;
  // A bad 8-byte signature is recorded as a failure, but decoding still goes on.
  EXPECT_EQ(png_sig_cmp(bytes.data(), 0, 8), 0);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  SPngSource src{&bytes, 0};
  // Every png_error after this point lands here: the structs are freed and an empty result is
  // returned. It is set before any libpng call that can fail.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    ADD_FAILURE() << "libpng could not read the file";
    return SPngRead{};
  }
  png_set_read_fn(png, &src, ReadFromVector);
  png_read_info(png, info);
  png_get_IHDR(png, info, &r.width, &r.height, &r.bitDepth, &r.colourType, &r.interlace, nullptr, nullptr);
  png_color_16p bg = nullptr;
  if (png_get_bKGD(png, info, &bg)) r.hasBackground = true, r.background = *bg;
  png_get_pHYs(png, info, &r.resX, &r.resY, &r.resUnit);
  png_colorp pal = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &pal, &count)) r.palette.assign(pal, pal + count);
  // With interlace handling on, png_read_image returns whole deinterlaced rows for Adam7 files as
  // well as plain ones. png_read_update_info must run before the row size is asked for.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // png_get_rowbytes gives 9 for width 3 at 8-bit RGB, and 2 for width 10 at 1 bit.
  r.rows.assign(r.height, std::vector<BYTE>(png_get_rowbytes(png, info)));
  std::vector<png_bytep> pointers;
  for (auto& row : r.rows) pointers.push_back(row.data());
  png_read_image(png, pointers.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return r;
}

TEST(PngEncoder, TrueColourReadsBackWithItsChunksAndPixels) {
  CImageObj image;
  MakeThreeByTwo(image);
  const SPngRead r = DecodePng(EncodeToBytes(image, IMAGE_TYPE_PNG));
  EXPECT_EQ(r.width, 3u);
  EXPECT_EQ(r.height, 2u);
  EXPECT_EQ(r.bitDepth, 8);
  EXPECT_EQ(r.colourType, PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(r.interlace, PNG_INTERLACE_NONE);
  ASSERT_TRUE(r.hasBackground);
  EXPECT_EQ(r.background.red, 255);
  EXPECT_EQ(r.background.green, 255);
  EXPECT_EQ(r.background.blue, 255);
  EXPECT_EQ(r.resX, 3780u);
  EXPECT_EQ(r.resY, 3780u);
  EXPECT_EQ(r.resUnit, PNG_RESOLUTION_METER);
  ASSERT_EQ(r.rows.size(), 2u);
  // PNG rows are stored top row first as red, green, blue, so the top row's red, green and blue
  // appear in order, unlike in the BMP.
  EXPECT_EQ(r.rows[0], (std::vector<BYTE>{255, 0, 0, 0, 255, 0, 0, 0, 255}));
  EXPECT_EQ(r.rows[1], (std::vector<BYTE>{255, 255, 255, 0, 0, 0, 128, 128, 128}));
}

TEST(PngEncoder, ColourPaletteBecomesPlteAndGreyPaletteBecomesGrey) {
  CImageObj image;
  ASSERT_NE(image.Create(2, 2, 8, 0), nullptr);
  RGBQUAD* palette = image.GetPaletteEntries();
  // RGBQUAD is blue, green, red, reserved, so entry 7 is blue 248, green 3, red 7, which the
  // checks below read back as a PLTE entry.
  for (int i = 0; i < 256; ++i) palette[i] = RGBQUAD{BYTE(255 - i), BYTE(i / 2), BYTE(i), 0};
  // Row 1 of a 2-row picture's bits is its top row.
  image.GetBits(1)[0] = 7;    // top-left
  image.GetBits(0)[1] = 250;  // bottom-right

  SPngRead r = DecodePng(EncodeToBytes(image, IMAGE_TYPE_PNG));
  EXPECT_EQ(r.colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(r.bitDepth, 8);
  ASSERT_EQ(r.palette.size(), 256u);
  EXPECT_EQ(r.palette[7].red, 7);
  EXPECT_EQ(r.palette[7].green, 3);
  EXPECT_EQ(r.palette[7].blue, 248);
  EXPECT_EQ(r.rows[0][0], 7);
  EXPECT_EQ(r.rows[1][1], 250);

  // Entries with equal components, rising in index order, let the encoder drop the palette;
  // indices 7 and 250 then come back as grey levels 7 and 250.
  for (int i = 0; i < 256; ++i) palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  r = DecodePng(EncodeToBytes(image, IMAGE_TYPE_PNG));
  EXPECT_EQ(r.colourType, PNG_COLOR_TYPE_GRAY);
  EXPECT_TRUE(r.palette.empty());
  EXPECT_EQ(r.rows[0][0], 7);
  EXPECT_EQ(r.rows[1][1], 250);
}

TEST(PngEncoder, OneBitPictureKeepsItsDepth) {
  CImageObj image;
  ASSERT_NE(image.Create(10, 1, 1, 0), nullptr);
  RGBQUAD* palette = image.GetPaletteEntries();
  palette[1] = RGBQUAD{255, 255, 255, 0};
  // PNG also puts the first pixel in the most significant bit, so the byte 0xA0 passes through
  // unchanged.
  image.GetBits(0)[0] = 0xA0;  // pixels 0 and 2 use entry 1
  const SPngRead r = DecodePng(EncodeToBytes(image, IMAGE_TYPE_PNG));
  EXPECT_EQ(r.bitDepth, 1);
  EXPECT_EQ(r.colourType, PNG_COLOR_TYPE_PALETTE);
  // A 1-bit picture's PLTE carries only its two entries.
  EXPECT_EQ(r.palette.size(), 2u);
  EXPECT_EQ(r.rows[0][0], 0xA0);
}

TEST(PngEncoder, OptionWordOneInterlacesWithoutChangingPixels) {
  CImageObj image;
  MakeThreeByTwo(image);
  // For PNG, option word 1 selects Adam7 interlacing; DecodePng deinterlaces, so the rows must
  // match the plain file's.
  image.SetFormatOptions(IMAGE_TYPE_PNG, 1);
  const SPngRead r = DecodePng(EncodeToBytes(image, IMAGE_TYPE_PNG));
  EXPECT_EQ(r.interlace, PNG_INTERLACE_ADAM7);
  EXPECT_EQ(r.rows[1], (std::vector<BYTE>{255, 255, 255, 0, 0, 0, 128, 128, 128}));
}

// JPEG read back through libjpeg.
struct SJpegRead {
  bool jfif = false;
  int densityUnit = -1, xDensity = 0, yDensity = 0;
  int components = 0;
  J_COLOR_SPACE colourSpace = JCS_UNKNOWN;
  int h0 = 0, v0 = 0, h1 = 0, v1 = 0;
  int lumaQ0 = 0, lumaQ1 = 0;
  JDIMENSION width = 0, height = 0;
  std::vector<std::vector<BYTE>> rows;
};

SJpegRead DecodeJpeg(const std::vector<BYTE>& bytes) {
  SJpegRead r;
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  // Header reading fills the JFIF density, the sampling factors and the quantisation tables before
  // decompression starts.
  jpeg_read_header(&cinfo, TRUE);
  r.jfif = cinfo.saw_JFIF_marker;
  r.densityUnit = cinfo.density_unit;
  r.xDensity = cinfo.X_density;
  r.yDensity = cinfo.Y_density;
  r.components = cinfo.num_components;
  r.colourSpace = cinfo.jpeg_color_space;
  r.h0 = cinfo.comp_info[0].h_samp_factor;
  r.v0 = cinfo.comp_info[0].v_samp_factor;
  // A greyscale file has one component, so h1 and v1 stay 0 for it.
  if (cinfo.num_components > 1)
    r.h1 = cinfo.comp_info[1].h_samp_factor, r.v1 = cinfo.comp_info[1].v_samp_factor;
  r.lumaQ0 = cinfo.quant_tbl_ptrs[0]->quantval[0];
  r.lumaQ1 = cinfo.quant_tbl_ptrs[0]->quantval[1];
  jpeg_start_decompress(&cinfo);
  r.width = cinfo.output_width;
  r.height = cinfo.output_height;
  while (cinfo.output_scanline < cinfo.output_height) {
    // output_components is 3 for colour and 1 for grey; rows are read one at a time.
    std::vector<BYTE> row(cinfo.output_width * cinfo.output_components);
    JSAMPROW p = row.data();
    jpeg_read_scanlines(&cinfo, &p, 1);
    r.rows.push_back(row);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return r;
}

// 16 x 16, the top half red and the bottom half blue: flat areas survive the coding closely.
void MakeRedOverBlue(CImageObj& image) {
  ASSERT_NE(image.Create(16, 16, 24, 0), nullptr);
  for (DWORD y = 0; y < 16; ++y)
    for (DWORD x = 0; x < 16; ++x) SetPixel(image, x, y, y < 8 ? SRgb{255, 0, 0} : SRgb{0, 0, 255});
}

TEST(JpegEncoder, WritesJfifAt96DpiWithQuality90And2x2Sampling) {
  CImageObj image;
  MakeRedOverBlue(image);
  const SJpegRead r = DecodeJpeg(EncodeToBytes(image, IMAGE_TYPE_JPEG));
  EXPECT_TRUE(r.jfif);
  EXPECT_EQ(r.densityUnit, 1);
  EXPECT_EQ(r.xDensity, 96);
  EXPECT_EQ(r.yDensity, 96);
  EXPECT_EQ(r.components, 3);
  EXPECT_EQ(r.colourSpace, JCS_YCbCr);
  // Luma 2 x 2 with chroma 1 x 1 is 4:2:0 sampling.
  EXPECT_EQ(r.h0, 2);
  EXPECT_EQ(r.v0, 2);
  EXPECT_EQ(r.h1, 1);
  EXPECT_EQ(r.v1, 1);
  // Quality 90 scales the standard luminance table (16, 11, ...) by 20 %: (16*20+50)/100 = 3
  // and (11*20+50)/100 = 2.
  EXPECT_EQ(r.lumaQ0, 3);
  EXPECT_EQ(r.lumaQ1, 2);
  ASSERT_EQ(r.rows.size(), 16u);
  // Column 5 of rows 2 and 13 lies well inside the flat red and blue halves, away from the edge
  // between rows 7 and 8, so a tolerance of 8 covers the coding error.
  const BYTE* top = r.rows[2].data() + 3 * 5;
  const BYTE* bottom = r.rows[13].data() + 3 * 5;
  EXPECT_NEAR(top[0], 255, 8);
  EXPECT_NEAR(top[2], 0, 8);
  EXPECT_NEAR(bottom[0], 0, 8);
  EXPECT_NEAR(bottom[2], 255, 8);
}

TEST(JpegEncoder, SamplingOptionsAndGreyPalette) {
  CImageObj image;
  MakeRedOverBlue(image);
  // The 4:2:2 option halves chroma only across, giving luma 2 x 1.
  image.SetFormatOptions(IMAGE_TYPE_JPEG, JPEG_OPTION_SUBSAMPLE_422);
  SJpegRead r = DecodeJpeg(EncodeToBytes(image, IMAGE_TYPE_JPEG));
  EXPECT_EQ(r.h0, 2);
  EXPECT_EQ(r.v0, 1);
  // With both sampling bits set, 4:4:4 takes precedence, giving 1 x 1.
  image.SetFormatOptions(IMAGE_TYPE_JPEG, JPEG_OPTION_SUBSAMPLE_422 | JPEG_OPTION_SUBSAMPLE_444);
  r = DecodeJpeg(EncodeToBytes(image, IMAGE_TYPE_JPEG));
  EXPECT_EQ(r.h0, 1);
  EXPECT_EQ(r.v0, 1);

  CImageObj grey;
  ASSERT_NE(grey.Create(8, 8, 8, 0), nullptr);
  RGBQUAD* palette = grey.GetPaletteEntries();
  for (int i = 0; i < 256; ++i) palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  // An 8-bit row of width 8 is exactly 8 bytes, so each memset fills a whole row with grey level
  // 100.
  for (DWORD y = 0; y < 8; ++y) std::memset(grey.GetBits(y), 100, 8);
  r = DecodeJpeg(EncodeToBytes(grey, IMAGE_TYPE_JPEG));
  EXPECT_EQ(r.components, 1);
  EXPECT_EQ(r.colourSpace, JCS_GRAYSCALE);
  EXPECT_NEAR(r.rows[4][4], 100, 2);
}

TEST(Encoders, ColourPaletteIsRefusedByJpegAndJpeg2000) {
  CImageObj image;
  ASSERT_NE(image.Create(4, 4, 8, 0), nullptr);
  // Setting entry 1 to blue makes the palette a colour one, which both encoders refuse.
  image.GetPaletteEntries()[1] = RGBQUAD{0, 0, 255, 0};
  BYTE* buffer = nullptr;
  std::int32_t size = 0;
  EXPECT_FALSE(image.EncodeToMemory(buffer, size, IMAGE_TYPE_JPEG));
  EXPECT_STREQ(image.GetLastError(), "JPEG can save only RGB or GreyScale images");
  EXPECT_FALSE(image.EncodeToMemory(buffer, size, IMAGE_TYPE_JPEG2000));
  // The two encoders spell the error text differently, and the checks compare it exactly.
  EXPECT_STREQ(image.GetLastError(), "JasPer can save only RGB or GrayScale images");
  // The buffer stays null after both refusals; the PNG encode then fills it, and it is released
  // with std::free.
  EXPECT_EQ(buffer, nullptr);
  EXPECT_TRUE(image.EncodeToMemory(buffer, size, IMAGE_TYPE_PNG));
  std::free(buffer);
}

// Reads four bytes at `at`, most significant first, the byte order of JP2 box fields.
std::uint32_t Be32(const std::vector<BYTE>& b, std::size_t at) {
  return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 |
         b[at + 3];
}

// Returns the position of the first match of the four characters anywhere in the file, or npos. A
// box's type follows its 4-byte length, so its content starts 4 bytes after the returned position.
std::size_t FindBox(const std::vector<BYTE>& b, const char* type) {
  const std::string bytes(b.begin(), b.end());
  return bytes.find(type);
}

TEST(Jpeg2000Encoder, WritesTheJp2ContainerBoxes) {
  struct Case {
    DWORD bpp;
    std::uint16_t components;
  };
  // A 24-bit picture must give 3 components and a grey-palette 8-bit one 1.
  for (const Case c : {Case{24, 3}, Case{8, 1}}) {
    CImageObj image;
    ASSERT_NE(image.Create(5, 3, c.bpp, 0), nullptr);
    if (c.bpp == 8) {
      RGBQUAD* palette = image.GetPaletteEntries();
      for (int i = 0; i < 256; ++i) palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    }
    const std::vector<BYTE> b = EncodeToBytes(image, IMAGE_TYPE_JPEG2000);
    ASSERT_GT(b.size(), 40u);
    // signature box: length 12, "jP  ", CR LF 0x87 LF
    const std::vector<BYTE> signature = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), b.begin()));
    // file type box right after it, brand "jp2 "
    EXPECT_EQ(std::string(b.begin() + 16, b.begin() + 24), "ftypjp2 ");
    // image header box: height, width, components, bits per component - 1
    const std::size_t ihdr = FindBox(b, "ihdr");
    ASSERT_NE(ihdr, std::string::npos);
    // The ihdr content starts with height, then width: 3 and 5 for this 5 x 3 picture.
    EXPECT_EQ(Be32(b, ihdr + 4), 3u);
    EXPECT_EQ(Be32(b, ihdr + 8), 5u);
    EXPECT_EQ(b[ihdr + 12] << 8 | b[ihdr + 13], c.components);
    // 7 is bits per component minus one, that is 8 bits.
    EXPECT_EQ(b[ihdr + 14], 7);
    EXPECT_NE(FindBox(b, "jp2c"), std::string::npos);
  }
}

}  // namespace
