// The tab control draws the frame of its pane itself (the style's drawing, in bands of rows):
// its picture is, pixel for pixel, the toolkit's own tab widget of the same size and tabs,
// with and without a window over the page, at sizes below and above a band.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTabWidget>
#include <QWidget>
#include <vector>

#include "platform/ui/TabCtrl.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/WndWidget.h"

namespace {

struct SPaneCase {
  int width;
  int height;
  bool coveredPage;  // a child window over the inside of the pane, as a grid on a page
};

const char16_t* const kTabTexts[] = {u"Measurement Data", u"Summary"};

QRect PageCover(const SPaneCase& c) { return QRect(6, 30, c.width - 12, c.height - 40); }

// The toolkit's own tab widget in the control's place: same size, font, colours, tabs and
// children.
QImage ToolkitPicture(const SPaneCase& c, const QWidget& control) {
  QWidget top;
  auto* tabs = new QTabWidget(&top);
  tabs->setFont(control.font());
  tabs->setPalette(control.palette());
  tabs->setAutoFillBackground(true);
  for (const char16_t* text : kTabTexts) tabs->addTab(new QWidget, QString::fromUtf16(text));
  if (c.coveredPage) {
    auto* cover = new QWidget(tabs);
    cover->setAutoFillBackground(true);
    cover->setGeometry(PageCover(c));
  }
  tabs->setGeometry(0, 0, c.width, c.height);
  top.resize(c.width, c.height);
  top.show();
  return tabs->grab().toImage();
}

TEST(TabCtrlPane, TheControlShowsTheToolkitsTabWidgetPixelForPixel) {
  CUiApplication application;
  const std::vector<SPaneCase> cases = {
      {398, 600, false}, {398, 600, true}, {120, 90, false}, {120, 90, true},
      {700, 333, true},  {50, 500, false}, {90, 31, false},
  };
  for (const SPaneCase& c : cases) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, u"tabs", WS_POPUP, CRect(0, 0, c.width, c.height), nullptr, 0));
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, c.width, c.height), &top, 1));
    for (int i = 0; i < 2; ++i) tabs.InsertItem(i, kTabTexts[i]);
    QWidget* control = QtWidgetOf(&tabs);
    if (c.coveredPage) {
      auto* cover = new QWidget(control);
      cover->setAutoFillBackground(true);
      cover->setGeometry(PageCover(c));
    }
    top.ShowWindow(SW_SHOW);
    const QImage shown = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = ToolkitPicture(c, *control).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), expected.size()) << c.width << "x" << c.height;
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0) << "pixels differ in the " << c.width << "x" << c.height << " control"
                            << (c.coveredPage ? " with a covered page" : "");
  }
}

}  // namespace
