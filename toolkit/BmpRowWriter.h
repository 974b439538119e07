#pragma once
// CBmpRowWriter: writes a Windows bitmap file (file header, information header, palette, then
// the rows bottom-up) row by row. The file's rows run against the order they come in: each
// strip is written at its place, seeking back from the end of the file towards its start.

#include <vector>

#include "toolkit/ImageRowWriter.h"

class CBmpRowWriter : public CImageRowWriter {
 protected:
  BOOL Start(CImageFile* file, CImageObj& layout, DWORD height) override;
  BOOL PutRows(CImageObj& image, DWORD count) override;
  BOOL PutBlankRows(DWORD count) override;
  BOOL Finish() override { return TRUE; }

 private:
  // Moves to the first byte of the `count` picture rows from GetRow() on.
  BOOL SeekToRows(DWORD count);
  BOOL Put(const void* bytes, std::size_t size);

  CImageFile* m_file = nullptr;
  std::int64_t m_pixelOffset = 0;
  std::vector<BYTE> m_blankRow;
};
