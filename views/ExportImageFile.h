#pragma once
// CExportImageFile: an export file as the stream the image encoders write to. The encoders
// take a write's count for its only answer, so the file's exception is kept and raised again,
// through RaiseFailure, once the encoder has given up: the user is told what went wrong with
// the file rather than that the encoding failed.

#include <optional>

#include "platform/base/FileException.h"
#include "toolkit/ImageFile.h"
#include "views/ExportFile.h"

class CExportImageFile : public CImageFile {
 public:
  explicit CExportImageFile(CExportFile& file) : m_file(file) {}

  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override;
  // Origin 0 only: the encoders move from the start of the file.
  BOOL Seek(std::int32_t offset, int origin) override;
  std::int32_t GetPosition() override;
  int HasError() override { return m_failure ? 1 : 0; }
  BOOL Flush() override { return m_failure ? FALSE : TRUE; }
  // The file is written and never read.
  BOOL Close() override { return TRUE; }
  std::size_t Read(void*, std::size_t, std::size_t) override { return 0; }
  std::int32_t GetSize() override { return -1; }
  BOOL AtEnd() override { return TRUE; }
  int GetByte() override { return -1; }
  char* GetLine(char*, int) override { return nullptr; }
  int ScanFormatted(const char*, void*) override { return 0; }

  // Raises the exception of the file's step that failed, when one did.
  void RaiseFailure() const;

 private:
  // Runs a step of the file; false, with its exception kept, when it raised one.
  template <class F>
  bool Try(F&& step);

  CExportFile& m_file;
  std::optional<CFileException> m_failure;
};
