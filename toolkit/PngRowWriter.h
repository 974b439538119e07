#pragma once
// CPngRowWriter: writes the picture as PNG through libpng (grey, palette or RGB, 8 bits or less
// per channel) row by row; the format option word 1 asks for Adam7 interlacing, which takes
// every row once per pass. Pictures of up to 2^31 - 1 rows are written, as the format allows.

#include <memory>

#include "toolkit/ImageRowWriter.h"

class CPngRowWriter : public CImageRowWriter {
 public:
  CPngRowWriter();
  ~CPngRowWriter() override;

 protected:
  BOOL Start(CImageFile* file, CImageObj& layout, DWORD height) override;
  int GetPasses() const override;
  BOOL PutRows(CImageObj& image, DWORD count) override;
  BOOL PutBlankRows(DWORD count) override;
  BOOL Finish() override;

 private:
  // The library's structures and the row buffer, which only the source knows.
  struct SEncoder;
  std::unique_ptr<SEncoder> m_encoder;
};
