#include "platform/ui/BandedScrollBarStyle.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

// Rows or columns per band: the runs of a band's blends stay below the count the raster engine
// shares out among threads.
constexpr int kBandPixels = 32;

class CBandedScrollBarStyle : public QProxyStyle {
 public:
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    if (control != CC_ScrollBar || !option || !painter) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    const QRect area = option->rect;
    const bool tall = area.height() > area.width();
    const int length = tall ? area.height() : area.width();
    // A picture of the bar's pixels stands in for the bar only where a pixel is a pixel.
    const bool plain = painter->device() && painter->device()->devicePixelRatio() == 1.0 &&
                       painter->transform().type() <= QTransform::TxTranslate;
    if (length <= kBandPixels || !plain) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    auto band = [&](int start) {
      return (tall ? QRect(0, start, area.width(), kBandPixels)
                   : QRect(start, 0, kBandPixels, area.height())) &
             picture.rect();
    };
    for (int start = 0; start < length; start += kBandPixels) {
      picture.paintEngine()->setSystemClip(QRegion(band(start)));
      QPainter bandPainter(&picture);
      bandPainter.translate(-area.topLeft());
      QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
    }
    picture.paintEngine()->setSystemClip(QRegion());
    for (int start = 0; start < length; start += kBandPixels) {
      const QRect part = band(start);
      painter->drawImage(area.topLeft() + part.topLeft(), picture, part);
    }
  }
};

}  // namespace

QStyle* BandedScrollBarStyle() {
  // Made anew for each application: the application deletes it with itself.
  static QPointer<QStyle> style;
  if (!style) {
    style = new CBandedScrollBarStyle;
    style->setParent(qApp);
  }
  return style;
}
