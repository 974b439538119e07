/*
 * Runs each step of the temporary file inside AsTarget, which catches the file exception and
 * raises a new one with the same OS error and the target's path.
 */
#include "views/ExportFile.h"

#include "platform/base/FileException.h"

namespace {

// The file's failures concern the target, whatever name the bytes travel under.
template <class F>
void AsTarget(const CString& path, F&& step) {
  try {
    step();
  } catch (const CFileException& e) {
    ThrowFileException(e.m_lOsError, path);
  }
}

}  // namespace

CExportFile::CExportFile(const CString& path) : m_replacement(path) {
  // A target that may not be replaced raises before any temporary file is opened.
  if (const int error = m_replacement.GetTargetError()) ThrowFileException(error, path);
  AsTarget(path, [this] { m_file.OpenReplacement(m_replacement, StreamIO::OPEN_WRITE); });
}

void CExportFile::Write(const void* data, int count) {
  AsTarget(m_replacement.GetTarget(), [&] { m_file.Write(data, count); });
}

int CExportFile::GetPosition() {
  int position = 0;
  AsTarget(m_replacement.GetTarget(), [&] { position = m_file.GetPosition(); });
  return position;
}

void CExportFile::SeekTo(int position) {
  AsTarget(m_replacement.GetTarget(), [&] { m_file.SeekTo(position); });
}

void CExportFile::Commit() {
  AsTarget(m_replacement.GetTarget(), [this] { m_file.Close(); });
  // The file is closed before the commit; a nonzero commit error raises, naming the target.
  if (const int error = m_replacement.Commit()) ThrowFileException(error, m_replacement.GetTarget());
}
