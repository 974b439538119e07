/*
 * Each stream call runs its file step through Try, which turns the file exception into a failed
 * answer and keeps it; once one is kept, every later step fails without reaching the file.
 */
#include "views/ExportImageFile.h"

#include <limits>

template <class F>
bool CExportImageFile::Try(F&& step) {
  if (m_failure) return false;
  try {
    step();
    return true;
  } catch (const CFileException& e) {
    m_failure = e;
    return false;
  }
}

std::size_t CExportImageFile::Write(const void* buffer, std::size_t size, std::size_t count) {
  // A wrapped product is caught by dividing it back by size.
  const std::size_t bytes = size * count;
  // The file counts its bytes in an int; no encoder hands over that much at once.
  if (size == 0 || bytes / size != count || bytes > std::size_t(std::numeric_limits<int>::max())) return 0;
  return Try([&] { m_file.Write(buffer, int(bytes)); }) ? count : 0;
}

BOOL CExportImageFile::Seek(std::int32_t offset, int origin) {
  if (origin != 0 || offset < 0) return FALSE;
  return Try([&] { m_file.SeekTo(offset); }) ? TRUE : FALSE;
}

std::int32_t CExportImageFile::GetPosition() {
  // Stays -1 when the step fails.
  std::int32_t position = -1;
  Try([&] { position = m_file.GetPosition(); });
  return position;
}

void CExportImageFile::RaiseFailure() const {
  if (m_failure) throw *m_failure;
}
