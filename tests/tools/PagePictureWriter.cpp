/*
 * Numbers each page before saving it, so file names follow page order even after a failed save.
 * Only pages that were saved count as written.
 */
#include "tests/tools/PagePictureWriter.h"

#include "platform/gdi/BitmapPng.h"
#include "platform/gdi/Gdi.h"

bool CPagePictureWriter::TakePage(const CPrintedPage& page) {
  ++m_pages;
  HBITMAP picture = page.CreateBitmap();
  const bool saved =
      SaveBitmapAsPng(picture, CString::FromUtf8(m_prefix + "-" + std::to_string(m_pages) + ".png"));
  DeleteObject(picture);
  if (saved) ++m_written;
  return saved;
}
