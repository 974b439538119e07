#pragma once

#include <QProxyStyle>

// The program's style: the toolkit's own, except that the long parts of the main window that the
// style draws (a scroll bar, a tab control's pane) are drawn in bands. The raster engine hands a
// blend of many runs of pixels (a tall frame, a long line drawn pixel by pixel) to its thread
// pool and waits for it, and the first such blend also starts the pool's thread; drawn in
// bands, they stay on the user-interface thread with the same pixels.
class CBandedStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
};

// Makes the banded style the application's style; called once the application exists.
void UseBandedStyle();
