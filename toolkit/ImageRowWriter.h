#pragma once
// CImageRowWriter: writes a picture file as the picture's rows come, from the top down, so that
// a picture too tall to hold whole can be encoded while it is made, a strip at a time. The
// writer of a format is the one its format class encodes a whole image with, so that a picture
// written in strips is the same file, byte for byte, as the whole picture encoded at once.
//
//   writer->Begin(file, layout, height);  // size, depth and attributes of the picture
//   writer->WriteRows(strip);             // again and again, strips from the top down
//   writer->End();                        // rows never written are blank (zero bytes)
//
// Every step returns FALSE on failure, with the reason in the last error; after a failure the
// later steps fail at once.

#include <memory>

#include "toolkit/ImageFile.h"
#include "toolkit/ImageObj.h"

class CImageRowWriter {
 public:
  // The writer of BMP, JPEG or PNG files; null for another type.
  static std::unique_ptr<CImageRowWriter> ForType(DWORD type);

  virtual ~CImageRowWriter() = default;
  CImageRowWriter(const CImageRowWriter&) = delete;
  CImageRowWriter& operator=(const CImageRowWriter&) = delete;

  // The whole image at once: what the format classes encode.
  BOOL WriteImage(CImageFile* file, CImageObj& image);

  // Starts the file of a picture as wide as the layout image, of its depth, palette, resolution,
  // JPEG quality and format options, and `height` rows high (the layout's own rows are not
  // written).
  BOOL Begin(CImageFile* file, CImageObj& layout, DWORD height);
  // The image's rows from its top, as many as the picture has left, below the rows written so
  // far. The image's rows must be as long as the picture's. An interlaced PNG takes every row
  // once per pass.
  BOOL WriteRows(CImageObj& image);
  // Rows of zero bytes, as many as asked and the picture has left.
  BOOL WriteBlankRows(DWORD count);
  // Writes the rows not yet written as blank rows and ends the file.
  BOOL End();
  const char* GetLastError() const { return m_lastError; }

 protected:
  CImageRowWriter() = default;

  // The format's own steps, called by the ones above in their order.
  virtual BOOL Start(CImageFile* file, CImageObj& layout, DWORD height) = 0;
  // How often every row is written: 7 for an interlaced PNG, else 1. Known once started.
  virtual int GetPasses() const { return 1; }
  // The top `count` rows of the image go to picture rows GetRow() on.
  virtual BOOL PutRows(CImageObj& image, DWORD count) = 0;
  virtual BOOL PutBlankRows(DWORD count) = 0;
  virtual BOOL Finish() = 0;

  // The picture row, counted from the top, that the next row written fills.
  DWORD GetRow() const { return m_row; }
  DWORD GetHeight() const { return m_height; }
  DWORD GetRowBytes() const { return m_rowBytes; }
  void SetLastError(const char* text);

 private:
  // False, with the reason, before Begin and after a failure.
  bool IsWritable();
  // Counts rows written; a pass that is full starts the next one.
  void Advance(DWORD count);
  DWORD RowsLeft() const { return m_height - m_row; }

  char m_lastError[256] = {};
  bool m_started = false;
  bool m_failed = false;
  DWORD m_height = 0;
  DWORD m_rowBytes = 0;
  DWORD m_row = 0;
  int m_pass = 0;
};
