/*
 * Makes a kept page's pixels on demand from its recorded drawing: ForEachBand renders into one
 * reused band image at successive tops, and CreateBitmap renders the whole page at once.
 */
#include "platform/gdi/PrintedPage.h"

#include <algorithm>

#include "platform/gdi/ImageDc.h"
#include "platform/gdi/PageRecording.h"

int CPrintedPage::GetWidth() const { return m_drawing.Width(); }

int CPrintedPage::GetHeight() const { return m_drawing.Height(); }

bool CPrintedPage::ForEachBand(const std::function<bool(const SPrintedRows&)>& fn) const {
  const int width = m_drawing.Width();
  const int height = m_drawing.Height();
  QImage band(width, std::min(PageRecording::RowsPerBand(width), height), QImage::Format_RGB32);
  for (int top = 0; top < height; top += band.height()) {
    m_drawing.RenderInto(band, QPoint(0, top));
    // The last band may be short. A 1000-row page with 384-row bands gives tops 0, 384 and 768,
    // and the last band has 232 rows. Stride counts 32-bit pixels.
    const SPrintedRows rows{top, width, std::min(band.height(), height - top), int(band.bytesPerLine() / 4),
                            reinterpret_cast<const DWORD*>(band.constBits())};
    if (!fn(rows)) return false;
  }
  return true;
}

HBITMAP CPrintedPage::CreateBitmap() const {
  return CreateBitmapFromImage(m_drawing.Render(QRect(0, 0, m_drawing.Width(), m_drawing.Height())));
}
