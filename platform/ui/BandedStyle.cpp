#include "platform/ui/BandedStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace {

// Rows, or columns, per band: a band's blend stays below the count of runs of pixels the raster
// engine shares out among its threads, even where a line in it is drawn pixel by pixel.
constexpr int kBandSize = 32;

// Draws what `draw` paints into `area` one band at a time, each clipped to its band within the
// painter's own clip: bands of rows across a tall area, bands of columns along a wide one.
template <typename Draw>
void DrawInBands(QPainter* painter, const QRect& area, Draw draw) {
  const bool tall = area.height() > kBandSize;
  if (!painter || (!tall && area.width() <= kBandSize)) {
    draw();
    return;
  }
  const int end = tall ? area.bottom() : area.right();
  for (int start = tall ? area.top() : area.left(); start <= end; start += kBandSize) {
    painter->save();
    painter->setClipRect(tall ? QRect(area.left(), start, area.width(), kBandSize)
                              : QRect(start, area.top(), kBandSize, area.height()),
                         Qt::IntersectClip);
    draw();
    painter->restore();
  }
}

}  // namespace

void CBandedStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  if (element != PE_FrameTabWidget || !option) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  DrawInBands(painter, option->rect, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
}

void CBandedStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
  if (control != CC_ScrollBar || !option) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  DrawInBands(painter, option->rect, [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
}

void UseBandedStyle() { QApplication::setStyle(new CBandedStyle); }
