#include "views/StackedPictureFile.h"

#include "platform/base/FileException.h"

namespace {

constexpr DWORD kPictureBitsPerPixel = 24;

}  // namespace

CStackedPictureFile::CStackedPictureFile() = default;
CStackedPictureFile::~CStackedPictureFile() = default;

CStackedPictureFile::NStart CStackedPictureFile::Start(const CString& path, DWORD type, int width, int height,
                                                       BYTE jpegQuality) {
  // One row of the picture's width and depth stands for the picture's attributes.
  if (width <= 0 || height <= 0 ||
      !m_layout.Create(DWORD(width), 1, kPictureBitsPerPixel, IMAGE_TYPE_UNKNOWN))
    return NStart::TooLarge;
  m_layout.SetJpegQuality(jpegQuality);
  m_writer = CImageRowWriter::ForType(type);
  if (!m_writer) return NStart::NotEncoded;
  try {
    m_file = std::make_unique<CExportFile>(path);
  } catch (const CFileException&) {
    return NStart::NotCreated;
  }
  m_stream = std::make_unique<CExportImageFile>(*m_file);
  if (m_writer->Begin(m_stream.get(), m_layout, DWORD(height))) return NStart::Started;
  m_stream->RaiseFailure();
  return NStart::NotEncoded;
}

bool CStackedPictureFile::AddStrip(CImageObj& strip) {
  // A strip of another width has no place in the picture: its rows would go in blank and the
  // file would pass for the grid's picture, so the picture fails instead.
  if (strip.GetWidth() != m_layout.GetWidth() || strip.GetBpp() != m_layout.GetBpp()) return false;
  if (m_writer->WriteRows(strip)) return true;
  m_stream->RaiseFailure();
  return false;
}

bool CStackedPictureFile::Finish() {
  if (!m_writer->End()) {
    m_stream->RaiseFailure();
    return false;
  }
  m_file->Commit();
  return true;
}
