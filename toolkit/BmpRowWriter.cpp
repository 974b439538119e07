#include "toolkit/BmpRowWriter.h"

#include <limits>

#include "platform/base/ByteOrder.h"

namespace {

constexpr DWORD kFileHeaderSize = 14;
constexpr DWORD kInfoHeaderSize = 40;
// The file's size and offsets are 32-bit fields, and a memory file's positions are 32-bit.
constexpr std::uint64_t kMaxFileSize = std::numeric_limits<std::int32_t>::max();

// The file header and the information header, little-endian as the format lays them out.
std::vector<BYTE> Headers(const BITMAPINFOHEADER& info, DWORD fileSize, DWORD pixelOffset) {
  std::vector<BYTE> out{'B', 'M'};
  PutLe32(out, fileSize);
  PutLe32(out, 0);
  PutLe32(out, pixelOffset);
  PutLe32(out, info.biSize);
  PutLe32(out, DWORD(info.biWidth));
  PutLe32(out, DWORD(info.biHeight));
  PutLe16(out, info.biPlanes);
  PutLe16(out, info.biBitCount);
  PutLe32(out, info.biCompression);
  PutLe32(out, info.biSizeImage);
  PutLe32(out, DWORD(info.biXPelsPerMeter));
  PutLe32(out, DWORD(info.biYPelsPerMeter));
  PutLe32(out, info.biClrUsed);
  PutLe32(out, info.biClrImportant);
  return out;
}

}  // namespace

BOOL CBmpRowWriter::Start(CImageFile* file, CImageObj& layout, DWORD height) {
  m_file = file;
  const std::uint64_t imageSize = std::uint64_t(GetRowBytes()) * height;
  const std::uint64_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + layout.GetPaletteBytes();
  if (pixelOffset + imageSize > kMaxFileSize) {
    SetLastError("the picture is too large for a BMP file");
    return FALSE;
  }
  m_pixelOffset = std::int64_t(pixelOffset);
  m_blankRow.assign(GetRowBytes(), 0);
  BITMAPINFOHEADER info = layout.GetInfoHeader();
  info.biHeight = LONG(height);
  info.biSizeImage = DWORD(imageSize);
  const std::vector<BYTE> headers = Headers(info, DWORD(pixelOffset + imageSize), DWORD(pixelOffset));
  return Put(headers.data(), headers.size()) && Put(layout.GetPaletteEntries(), layout.GetPaletteBytes());
}

BOOL CBmpRowWriter::PutRows(CImageObj& image, DWORD count) {
  // The image's top rows are the last ones in its memory, in the order the file keeps them.
  return SeekToRows(count) &&
         Put(image.GetBits(image.GetHeight() - count), std::size_t(count) * GetRowBytes());
}

BOOL CBmpRowWriter::PutBlankRows(DWORD count) {
  if (!SeekToRows(count)) return FALSE;
  for (DWORD row = 0; row < count; ++row)
    if (!Put(m_blankRow.data(), m_blankRow.size())) return FALSE;
  return TRUE;
}

BOOL CBmpRowWriter::SeekToRows(DWORD count) {
  const std::int64_t offset = m_pixelOffset + std::int64_t(GetHeight() - GetRow() - count) * GetRowBytes();
  if (m_file->GetPosition() == offset) return TRUE;
  if (m_file->Seek(std::int32_t(offset), 0)) return TRUE;
  SetLastError("Error seeking in BMP file");
  return FALSE;
}

BOOL CBmpRowWriter::Put(const void* bytes, std::size_t size) {
  // A short write means a truncated file, which must not be reported as saved.
  if (size == 0 || m_file->Write(bytes, size, 1) == 1) return TRUE;
  SetLastError("Error writing BMP file");
  return FALSE;
}
