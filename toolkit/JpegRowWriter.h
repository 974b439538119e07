#pragma once
// CJpegRowWriter: writes 24-bit or grey-palette pictures as baseline JFIF through libjpeg, row
// by row, with the picture's quality and resolution; the format option word tunes coding and
// sampling.

#include <memory>

#include "toolkit/ImageRowWriter.h"

class CJpegRowWriter : public CImageRowWriter {
 public:
  CJpegRowWriter();
  ~CJpegRowWriter() override;

 protected:
  BOOL Start(CImageFile* file, CImageObj& layout, DWORD height) override;
  BOOL PutRows(CImageObj& image, DWORD count) override;
  BOOL PutBlankRows(DWORD count) override;
  BOOL Finish() override;

 private:
  // The compressor and its error and destination managers, which only the source knows.
  struct SCompressor;
  std::unique_ptr<SCompressor> m_compressor;
};
