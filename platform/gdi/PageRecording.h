#pragma once
// A printed page kept as the painter calls that drew it (see RecordingPaintEngine) instead of
// pixels: a table on an A4 page at 600 dpi takes some hundred kilobytes of calls, where its
// pixels would take 139 MB. The pixels of any rectangle of the page are made when they are
// needed, by playing the calls back over it, and are the same as if the calls had drawn on a
// picture of the whole page. (Qt starts the pattern of a dashed pen anew where a line enters
// the rectangle; the drawing layer draws its styled lines pixel by pixel on such pages.)

#include <QImage>
#include <QPaintDevice>
#include <QRegion>
#include <vector>

#include "platform/gdi/RecordingPaintEngine.h"

class PageRecording : public QPaintDevice {
 public:
  PageRecording(int width, int height);
  ~PageRecording() override;
  PageRecording(const PageRecording&) = delete;
  PageRecording& operator=(const PageRecording&) = delete;

  // How many rows of a page this wide make one band of pixels (at most 8 MB), the unit in
  // which a page is turned into pixels.
  static int RowsPerBand(int width);

  QPaintEngine* paintEngine() const override { return &m_engine; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }

  // The drawing so far over rect of the page, on white paper.
  QImage Render(const QRect& rect) const;
  // The same into target (RGB32), whose top left pixel is origin on the page.
  void RenderInto(QImage& target, QPoint origin) const;
  // Sets the pixels inside region (page coordinates) to those of pixels placed at at: the
  // result of a pixel-wise operation on the drawing beneath.
  void AddPatch(const QImage& pixels, QPoint at, const QRegion& region);
  // One pixel of the drawing so far. The band of rows around it stays rendered until the
  // drawing grows, so that reading the pixels of an area plays the drawing back once.
  QRgb PixelAt(QPoint at) const;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  int m_width;
  int m_height;
  std::vector<PaintStep> m_steps;
  mutable RecordingPaintEngine m_engine;
  mutable QImage m_readBand;
  mutable int m_readTop = 0;
  mutable std::size_t m_readSteps = 0;
};
