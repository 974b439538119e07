// The program's scroll bars draw a long bar band by band: their pictures are, pixel for pixel,
// the toolkit's own scroll bars of the same size, orientation, range and state, from bars shorter
// than a band to bars many bands long.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <vector>

#include "platform/ui/BandedScrollBarStyle.h"
#include "platform/ui/UiApplication.h"

namespace {

struct SBarCase {
  Qt::Orientation orientation;
  int length;
  int maximum;  // 0: nothing to scroll
  int page;
  int value;
  bool enabled;
};

QImage Picture(const SBarCase& c, bool banded) {
  QScrollBar bar(c.orientation);
  if (banded) bar.setStyle(BandedScrollBarStyle());
  bar.setRange(0, c.maximum);
  bar.setPageStep(c.page);
  bar.setValue(c.value);
  bar.setEnabled(c.enabled);
  const int thickness = 17;
  if (c.orientation == Qt::Horizontal)
    bar.resize(c.length, thickness);
  else
    bar.resize(thickness, c.length);
  return bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(BandedScrollBarStyle, ABarShowsTheToolkitsScrollBarPixelForPixel) {
  CUiApplication application;
  const std::vector<SBarCase> cases = {
      {Qt::Horizontal, 380, 100, 50, 0, true},      {Qt::Horizontal, 380, 100, 50, 37, true},
      {Qt::Horizontal, 1000, 5000, 20, 4980, true}, {Qt::Horizontal, 380, 0, 1, 0, true},
      {Qt::Horizontal, 380, 100, 50, 10, false},    {Qt::Horizontal, 30, 10, 5, 2, true},
      {Qt::Vertical, 600, 100, 50, 50, true},       {Qt::Vertical, 717, 9, 1, 3, true},
      {Qt::Vertical, 600, 0, 1, 0, false},          {Qt::Vertical, 33, 10, 5, 5, true},
  };
  for (const SBarCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.orientation == Qt::Horizontal ? "horizontal " : "vertical ")
                                    << c.length << " long, 0.." << c.maximum << " by " << c.page << " at "
                                    << c.value << (c.enabled ? "" : ", disabled"));
    const QImage own = Picture(c, false);
    const QImage banded = Picture(c, true);
    ASSERT_EQ(banded.size(), own.size());
    EXPECT_TRUE(banded == own);
  }
}

}  // namespace
