#include "toolkit/JpegRowWriter.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace {

constexpr std::size_t kOutputBufferSize = 4096;

// libjpeg reports errors by calling error_exit, which must not return: the message goes to
// the writer's last error and control jumps back to the step that called the library.
struct SJpegError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<SJpegError*>(cinfo->err);
  error->pub.format_message(cinfo, error->message);
  std::longjmp(error->jump, 1);
}

// The destination manager: libjpeg fills a 4096-byte buffer, which goes to the image file.
struct CJpegDestination {
  jpeg_destination_mgr pub;
  CImageFile* file;
  JOCTET buffer[kOutputBufferSize];
};

void InitDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<CJpegDestination*>(cinfo->dest);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kOutputBufferSize;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<CJpegDestination*>(cinfo->dest);
  if (dest->file->Write(dest->buffer, 1, kOutputBufferSize) != kOutputBufferSize)
    ERREXIT(cinfo, JERR_FILE_WRITE);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kOutputBufferSize;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<CJpegDestination*>(cinfo->dest);
  const std::size_t count = kOutputBufferSize - dest->pub.free_in_buffer;
  if (count > 0 && dest->file->Write(dest->buffer, 1, count) != count) ERREXIT(cinfo, JERR_FILE_WRITE);
  dest->file->Flush();
  if (dest->file->HasError()) ERREXIT(cinfo, JERR_FILE_WRITE);
}

// Runs a step that calls libjpeg, whose errors jump back here; false after an error. The step
// holds plain values only, since the jump leaves its frame without unwinding it.
template <class Step>
bool Guarded(SJpegError& error, Step&& step) {
  if (setjmp(error.jump)) return false;
  step();
  return true;
}

void SetUp(jpeg_compress_struct& cinfo, CImageObj& layout, DWORD height, bool grey) {
  const DWORD options = layout.GetFormatOptions(IMAGE_TYPE_JPEG);
  cinfo.image_width = layout.GetWidth();
  cinfo.image_height = height;
  cinfo.input_components = grey ? 1 : 3;
  // libjpeg-turbo reads the DIB's blue-green-red pixels as they are, so rows go in uncopied.
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_set_defaults(&cinfo);
  if (options & JPEG_OPTION_ARITHMETIC) cinfo.arith_code = TRUE;
  if (options & JPEG_OPTION_OPTIMIZE) cinfo.optimize_coding = TRUE;
  if (options & JPEG_OPTION_GRAYSCALE) jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
  jpeg_set_quality(&cinfo, layout.GetJpegQuality(), (options & JPEG_OPTION_BASELINE) ? TRUE : FALSE);
  if (options & JPEG_OPTION_PROGRESSIVE) jpeg_simple_progression(&cinfo);

  cinfo.comp_info[0].h_samp_factor = 2;
  cinfo.comp_info[0].v_samp_factor = 2;
  if (options & JPEG_OPTION_SUBSAMPLE_422) cinfo.comp_info[0].v_samp_factor = 1;
  if (options & JPEG_OPTION_SUBSAMPLE_444)
    cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
  for (int c = 1; c < 3; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;

  cinfo.density_unit = 1;
  cinfo.X_density = UINT16(layout.GetDpiX());
  cinfo.Y_density = UINT16(layout.GetDpiY());
  jpeg_start_compress(&cinfo, TRUE);
}

}  // namespace

struct CJpegRowWriter::SCompressor {
  jpeg_compress_struct cinfo{};
  SJpegError error{};
  CJpegDestination destination{};
  bool created = false;
  std::vector<JSAMPLE> blankRow;
};

CJpegRowWriter::CJpegRowWriter() : m_compressor(std::make_unique<SCompressor>()) {}

CJpegRowWriter::~CJpegRowWriter() {
  if (m_compressor->created) jpeg_destroy_compress(&m_compressor->cinfo);
}

BOOL CJpegRowWriter::Start(CImageFile* file, CImageObj& layout, DWORD height) {
  const bool grey = layout.GetNumColors() != 0;
  if (grey && !layout.HasGreyPalette()) {
    SetLastError("JPEG can save only RGB or GreyScale images");
    return FALSE;
  }
  SCompressor& c = *m_compressor;
  c.destination.file = file;
  c.destination.pub.init_destination = InitDestination;
  c.destination.pub.empty_output_buffer = EmptyOutputBuffer;
  c.destination.pub.term_destination = TermDestination;
  c.cinfo.err = jpeg_std_error(&c.error.pub);
  c.error.pub.error_exit = ErrorExit;
  c.blankRow.assign(GetRowBytes(), 0);
  const bool started = Guarded(c.error, [&c, &layout, height, grey] {
    jpeg_create_compress(&c.cinfo);
    c.created = true;
    c.cinfo.dest = &c.destination.pub;
    SetUp(c.cinfo, layout, height, grey);
  });
  if (!started) SetLastError(c.error.message);
  return started;
}

BOOL CJpegRowWriter::PutRows(CImageObj& image, DWORD count) {
  SCompressor& c = *m_compressor;
  const bool written = Guarded(c.error, [&c, &image, count] {
    const DWORD rowBytes = image.GetRowBytes();
    for (DWORD y = image.GetHeight(), last = image.GetHeight() - count; y-- > last;) {
      // Rows are fed against their order in memory, which the processor does not foresee:
      // fetching the next row while this one is coded keeps tall pictures as fast as the
      // library is on top-down rows.
      if (y > last) {
        const BYTE* next = image.GetBits(y - 1);
        for (DWORD i = 0; i < rowBytes; i += 64) __builtin_prefetch(next + i);
      }
      JSAMPROW row = image.GetBits(y);
      jpeg_write_scanlines(&c.cinfo, &row, 1);
    }
  });
  if (!written) SetLastError(c.error.message);
  return written;
}

BOOL CJpegRowWriter::PutBlankRows(DWORD count) {
  SCompressor& c = *m_compressor;
  const bool written = Guarded(c.error, [&c, count] {
    JSAMPROW row = c.blankRow.data();
    for (DWORD n = 0; n < count; ++n) jpeg_write_scanlines(&c.cinfo, &row, 1);
  });
  if (!written) SetLastError(c.error.message);
  return written;
}

BOOL CJpegRowWriter::Finish() {
  SCompressor& c = *m_compressor;
  const bool finished = Guarded(c.error, [&c] { jpeg_finish_compress(&c.cinfo); });
  if (!finished) SetLastError(c.error.message);
  return finished;
}
