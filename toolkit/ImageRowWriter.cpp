/*
 * Drives the row protocol shared by the formats. Begin records the size and row length and calls
 * the format's Start. WriteRows and WriteBlankRows clip to the rows left in the current pass. End
 * blanks whatever is left of every pass before calling Finish.
 */
#include "toolkit/ImageRowWriter.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/BmpRowWriter.h"
#include "toolkit/JpegRowWriter.h"
#include "toolkit/PngRowWriter.h"

// JPEG-2000 and unknown types have no row writer and give null.
std::unique_ptr<CImageRowWriter> CImageRowWriter::ForType(DWORD type) {
  switch (type) {
    case IMAGE_TYPE_BMP:
      return std::make_unique<CBmpRowWriter>();
    case IMAGE_TYPE_JPEG:
      return std::make_unique<CJpegRowWriter>();
    case IMAGE_TYPE_PNG:
      return std::make_unique<CPngRowWriter>();
    default:
      return nullptr;
  }
}

void CImageRowWriter::SetLastError(const char* text) {
  std::snprintf(m_lastError, sizeof m_lastError, "%s", text);
}

BOOL CImageRowWriter::WriteImage(CImageFile* file, CImageObj& image) {
  if (!Begin(file, image, image.GetHeight())) return FALSE;
  // The image is the picture's full height, so each call fills one complete pass; an interlaced
  // PNG gets the same rows seven times.
  for (int pass = 0; pass < GetPasses(); ++pass)
    if (!WriteRows(image)) return FALSE;
  return End();
}

BOOL CImageRowWriter::Begin(CImageFile* file, CImageObj& layout, DWORD height) {
  // The writer counts as begun even if Start fails, so later steps fail on the failure flag and
  // Start's error stays in place.
  m_started = true;
  m_height = height;
  m_rowBytes = layout.GetRowBytes();
  m_row = 0;
  m_pass = 0;
  m_failed = !Start(file, layout, height);
  return !m_failed;
}

BOOL CImageRowWriter::WriteRows(CImageObj& image) {
  if (!IsWritable()) return FALSE;
  if (image.GetRowBytes() != m_rowBytes) {
    SetLastError("the rows are not as long as the picture's");
    m_failed = true;
    return FALSE;
  }
  // An image taller than the rows left gives only its top rows; the rest are dropped.
  const DWORD count = std::min(image.GetHeight(), RowsLeft());
  if (count == 0) return TRUE;
  m_failed = !PutRows(image, count);
  if (m_failed) return FALSE;
  Advance(count);
  return TRUE;
}

BOOL CImageRowWriter::WriteBlankRows(DWORD count) {
  if (!IsWritable()) return FALSE;
  count = std::min(count, RowsLeft());
  if (count == 0) return TRUE;
  m_failed = !PutBlankRows(count);
  if (m_failed) return FALSE;
  Advance(count);
  return TRUE;
}

BOOL CImageRowWriter::End() {
  if (!IsWritable()) return FALSE;
  // A picture of no rows has its one pass over at once.
  while (m_pass < GetPasses()) {
    const DWORD left = RowsLeft();
    if (left > 0 && !PutBlankRows(left)) {
      m_failed = true;
      return FALSE;
    }
    Advance(left);
  }
  m_failed = !Finish();
  return !m_failed;
}

bool CImageRowWriter::IsWritable() {
  if (!m_started) SetLastError("the picture file was not begun");
  return m_started && !m_failed;
}

void CImageRowWriter::Advance(DWORD count) {
  m_row += count;
  // With height 100 and 7 passes, reaching row 100 starts pass 1 at row 0; after the last pass the
  // row stays at the height, so no rows are left.
  if (m_row == m_height && ++m_pass < GetPasses()) m_row = 0;
}
