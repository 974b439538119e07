/*
 * Records a page as a list of paint steps and plays them back onto white images, whole or band by
 * band. PixelAt keeps one rendered band and renders it again only when the steps change or a row
 * outside it is read.
 */
#include "platform/gdi/PageRecording.h"

#include <QPainter>
#include <algorithm>

namespace {

// Each band is 8 MB of 32-bit pixels.
constexpr int kBandBytes = 8 << 20;

// The images the page is played back on: the painter resolves fonts on the page as on them.
const QImage& PlaybackImage() {
  static const QImage image(1, 1, QImage::Format_RGB32);
  return image;
}

}  // namespace

PageRecording::PageRecording(int width, int height) : m_width(width), m_height(height), m_engine(m_steps) {}

PageRecording::~PageRecording() = default;

// For example, a page 4960 pixels wide has 19840 bytes per row, so a band is 8388608/19840 = 422
// rows.
int PageRecording::RowsPerBand(int width) { return std::max(1, kBandBytes / (std::max(1, width) * 4)); }

QImage PageRecording::Render(const QRect& rect) const {
  QImage pixels(rect.size(), QImage::Format_RGB32);
  RenderInto(pixels, rect.topLeft());
  return pixels;
}

// Every step runs on every band: a step outside the band costs its set-up, and the painter
// clips what it draws to the band.
void PageRecording::RenderInto(QImage& target, QPoint origin) const {
  target.fill(0xFFFFFFFF);
  QPainter painter(&target);
  painter.translate(-origin.x(), -origin.y());
  // Each step receives the transform that maps page coordinates onto the target, so it can return
  // to page coordinates after changing the transform.
  const QTransform base = painter.worldTransform();
  painter.save();
  for (const PaintStep& step : m_steps) step(painter, base);
  painter.restore();
}

void PageRecording::AddPatch(const QImage& pixels, QPoint at, const QRegion& region) {
  // The Source composition mode with full opacity replaces the pixels inside the region outright
  // instead of blending them.
  m_steps.push_back([pixels, at, region](QPainter& painter, const QTransform& base) {
    painter.save();
    painter.setWorldTransform(base);
    painter.setClipRegion(region);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setOpacity(1.0);
    painter.drawImage(at, pixels);
    painter.restore();
  });
}

QRgb PageRecording::PixelAt(QPoint at) const {
  // The band is rendered again when steps have been added, when none has been rendered yet, or
  // when the row lies outside the band.
  const bool stale = m_readSteps != m_steps.size() || m_readBand.isNull() || at.y() < m_readTop ||
                     at.y() >= m_readTop + m_readBand.height();
  if (stale) {
    const int rows = RowsPerBand(m_width);
    // Bands start at multiples of the band height. For example, with 422 rows per band, row 1000
    // falls in the band that starts at row 844.
    m_readTop = at.y() / rows * rows;
    // The last band stops at the page's bottom edge.
    m_readBand = Render(QRect(0, m_readTop, m_width, std::min(rows, m_height - m_readTop)));
    m_readSteps = m_steps.size();
  }
  return reinterpret_cast<const QRgb*>(m_readBand.constScanLine(at.y() - m_readTop))[at.x()];
}

int PageRecording::metric(PaintDeviceMetric metric) const {
  // Apart from the size, the metrics are those of a 1×1 image.
  const QImage& image = PlaybackImage();
  switch (metric) {
    case PdmWidth:
      return m_width;
    case PdmHeight:
      return m_height;
    case PdmWidthMM:
      return qRound(m_width * 1000.0 / image.dotsPerMeterX());
    case PdmHeightMM:
      return qRound(m_height * 1000.0 / image.dotsPerMeterY());
    case PdmNumColors:
      return image.colorCount();
    case PdmDepth:
      return image.depth();
    case PdmDpiX:
      return image.logicalDpiX();
    case PdmDpiY:
      return image.logicalDpiY();
    case PdmPhysicalDpiX:
      return image.physicalDpiX();
    case PdmPhysicalDpiY:
      return image.physicalDpiY();
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return int(devicePixelRatioFScale());
    default:
      return QPaintDevice::metric(metric);
  }
}
