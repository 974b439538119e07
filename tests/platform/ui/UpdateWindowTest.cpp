// UpdateWindow and RedrawWindow with RDW_UPDATENOW during work on the user-interface thread:
// what they paint is on the screen when they return, though the event loop never runs, also
// for a window shown just before the work began (the case of a progress dialog). So is what
// PaintPendingWindows paints of the windows that invalidated themselves.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/PendingPaint.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/Static.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/WndWidget.h"

namespace {

constexpr UINT kProbeMessage = WM_APP + 7;

// A top-level window that paints its client area in the colour it is given, or nothing (not
// even its background) while its drawing is held off, and counts the posted probe messages it
// receives.
class CColourWnd : public CWnd {
 public:
  COLORREF colour = RGB(255, 255, 255);
  bool drawingOff = false;
  int probes = 0;
  int paints = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      ++paints;
      CPaintDC dc(this);
      if (drawingOff) return 0;
      CRect client;
      GetClientRect(client);
      dc.FillSolidRect(client, colour);
      return 0;
    }
    if (message == WM_ERASEBKGND && drawingOff) return TRUE;
    if (message == kProbeMessage) ++probes;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// What the window system shows of the top-level window now, read without running the event
// loop.
QImage OnScreen(CWnd& top) {
  return QGuiApplication::primaryScreen()->grabWindow(QtWidgetOf(&top)->winId()).toImage();
}

QRgb PixelAt(const QImage& image, CPoint point) {
  return image.valid(point.x, point.y) ? image.pixel(point.x, point.y) & 0xFFFFFFu : 0xDEADu;
}

// Gives the window's vertical scroll bar the range of the rows, a page of 50 of them: the bar
// shows with more rows than a page and goes with fewer, as a grid's does.
void SetScrolledRows(CWnd& wnd, int rows) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMax = rows - 1;
  info.nPage = 50;
  wnd.SetScrollInfo(SB_VERT, &info);
}

class UpdateWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Made hidden and shown afterwards, with nothing run between, as a progress dialog is
    // when an export begins.
    ASSERT_TRUE(
        top.CreateEx(0, nullptr, u"busy", WS_POPUP | WS_CAPTION, CRect(40, 40, 340, 140), nullptr, 0));
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 290, 30), &top, 1));
    ASSERT_TRUE(text.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 50, 290, 70), &top, 2));
    progress.SetRange(0, 100);
    top.ShowWindow(SW_SHOW);
  }
  // The work begins: from here on the event loop does not run, which the probe message, only
  // answered by the loop, confirms at the end.
  void BeginWork() { top.PostMessage(kProbeMessage); }
  // The work begins with the window painted red all over and shown.
  void BeginWorkOverARedPicture() {
    BeginWork();
    top.colour = RGB(255, 0, 0);
    top.Invalidate();
    top.UpdateWindow();
  }
  void TearDown() override { EXPECT_EQ(top.probes, 0) << "the event loop ran during the work"; }
  void ExpectEachUpdateOnTheScreenAtOnce();

 public:
  CUiApplication application;
  CColourWnd top;
  CProgressCtrl progress;
  CStatic text;
};

void UpdateWindowTest::ExpectEachUpdateOnTheScreenAtOnce() {
  struct SCase {
    const char* what;
    CPoint probe;  // in the top-level window's client area
    std::function<void(UpdateWindowTest&, bool)> update;
  };
  const std::vector<SCase> cases = {
      {"the progress bar's position", CPoint(220, 20),
       [](UpdateWindowTest& t, bool after) {
         t.progress.SetPos(after ? 100 : 0);
         t.progress.RedrawWindow();
       }},
      {"the static text", CPoint(14, 60),
       [](UpdateWindowTest& t, bool after) {
         t.text.SetWindowText(after ? u"\u2588\u2588\u2588\u2588" : u"");
         t.text.RedrawWindow();
       }},
      {"the window's own paint", CPoint(150, 85),
       [](UpdateWindowTest& t, bool after) {
         t.top.colour = after ? RGB(255, 0, 0) : RGB(255, 255, 255);
         t.top.Invalidate();
         t.top.UpdateWindow();
       }},
  };
  for (const SCase& c : cases) {
    c.update(*this, false);
    const QRgb before = PixelAt(OnScreen(top), c.probe);
    c.update(*this, true);
    const QRgb after = PixelAt(OnScreen(top), c.probe);
    EXPECT_NE(before, after) << c.what << " did not reach the screen";
  }
  EXPECT_EQ(PixelAt(OnScreen(top), CPoint(150, 85)), 0xFF0000u) << "the window's paint is what shows";
}

TEST_F(UpdateWindowTest, EachUpdateIsOnTheScreenBeforeTheCallReturns) {
  BeginWork();
  ExpectEachUpdateOnTheScreenAtOnce();
}

TEST_F(UpdateWindowTest, AlsoOnceTheEventLoopHasShownTheWindow) {
  PumpMessages();
  BeginWork();
  ExpectEachUpdateOnTheScreenAtOnce();
}

TEST_F(UpdateWindowTest, TheFirstUpdateShowsTheWholeWindowWithItsBackground) {
  BeginWork();
  progress.SetPos(50);
  progress.RedrawWindow();
  const QImage screen = OnScreen(top);
  ASSERT_FALSE(screen.isNull()) << "nothing of the window reached the screen";
  // The window's own paint is white, everywhere around its controls.
  for (CPoint point : {CPoint(2, 2), CPoint(150, 40), CPoint(295, 95)})
    EXPECT_EQ(PixelAt(screen, point), 0xFFFFFFu) << point.x << "," << point.y;
}

// A window that invalidated itself during the work is painted and shown; a hidden one is not
// painted, and a window with nothing invalid is left alone.
TEST_F(UpdateWindowTest, PendingWindowsArePaintedWithoutTheEventLoop) {
  CColourWnd hidden;
  ASSERT_TRUE(hidden.CreateEx(0, nullptr, u"hidden", WS_POPUP, CRect(400, 40, 500, 140), nullptr, 0));
  PumpMessages();
  BeginWork();
  top.colour = RGB(0, 0, 255);
  top.Invalidate();
  hidden.Invalidate();
  const int hiddenPaints = hidden.paints;
  PaintPendingWindows();
  EXPECT_EQ(PixelAt(OnScreen(top), CPoint(150, 85)), 0x0000FFu) << "the new paint is not on the screen";
  EXPECT_EQ(hidden.paints, hiddenPaints) << "a hidden window was painted";
  const int topPaints = top.paints;
  PaintPendingWindows();
  EXPECT_EQ(top.paints, topPaints) << "a window with nothing invalid was painted again";
  hidden.DestroyWindow();
}

// A window that holds its drawing off while the work changes what it shows (a grid during an
// export) and is resized meanwhile keeps showing its picture where it still fits; what the
// resize added is white.
TEST_F(UpdateWindowTest, AResizedWindowKeepsItsPictureWhileItsDrawingIsOff) {
  BeginWorkOverARedPicture();
  ASSERT_EQ(PixelAt(OnScreen(top), CPoint(150, 85)), 0xFF0000u);
  top.drawingOff = true;
  top.SetWindowPos(nullptr, 0, 0, 400, 160, SWP_NOMOVE | SWP_NOZORDER);
  top.UpdateWindow();
  const QImage screen = OnScreen(top);
  EXPECT_EQ(PixelAt(screen, CPoint(150, 85)), 0xFF0000u) << "the picture drawn before the resize is gone";
  EXPECT_EQ(PixelAt(screen, CPoint(350, 130)), 0xFFFFFFu) << "the area the resize added";
}

// Sizes changed several times before the window is drawn again keep only what every one of
// them kept, as a window loses what a smaller size cut off and has it painted again when it
// grows.
TEST_F(UpdateWindowTest, AWindowResizedSeveralTimesKeepsWhatEverySizeKept) {
  BeginWorkOverARedPicture();
  ASSERT_EQ(PixelAt(OnScreen(top), CPoint(250, 85)), 0xFF0000u);
  top.drawingOff = true;
  top.SetWindowPos(nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
  top.SetWindowPos(nullptr, 0, 0, 400, 160, SWP_NOMOVE | SWP_NOZORDER);
  top.UpdateWindow();
  const QImage screen = OnScreen(top);
  EXPECT_EQ(PixelAt(screen, CPoint(100, 85)), 0xFF0000u) << "the picture every size kept is gone";
  EXPECT_EQ(PixelAt(screen, CPoint(250, 85)), 0xFFFFFFu) << "the area the narrower size cut off";
  EXPECT_EQ(PixelAt(screen, CPoint(350, 130)), 0xFFFFFFu) << "the area the last size added";
}

// Drawing through a window context outside the paint, after a resize that nothing has painted
// yet, reaches the whole of the new client area and shows there.
TEST_F(UpdateWindowTest, AWindowContextAfterAResizeDrawsOnTheNewSize) {
  BeginWorkOverARedPicture();
  top.drawingOff = true;
  top.SetWindowPos(nullptr, 0, 0, 400, 160, SWP_NOMOVE | SWP_NOZORDER);
  {
    CClientDC dc(&top);
    CRect box;
    dc.GetClipBox(box);
    EXPECT_EQ(box, CRect(0, 0, 400, 160)) << box.Width() << " x " << box.Height();
    dc.FillSolidRect(CRect(340, 120, 360, 140), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(350, 130), RGB(0, 0, 255));
  }
  top.UpdateWindow();
  const QImage screen = OnScreen(top);
  EXPECT_EQ(PixelAt(screen, CPoint(350, 130)), 0x0000FFu) << "the drawing in the area the resize added";
  EXPECT_EQ(PixelAt(screen, CPoint(150, 85)), 0xFF0000u) << "the picture drawn before the resize";
}

// A scroll bar that goes and comes back and a size that changes and changes back, all before
// the window is drawn again (a grid being filled), make no new picture: the image is brought
// to the client size only when it is next drawn into or shown, so that it is still the image
// the window drew, neither replaced nor written to.
TEST_F(UpdateWindowTest, SizeChangesThatEndWhereTheyBeganMakeNoNewPicture) {
  BeginWork();
  top.ShowScrollBar(SB_VERT, TRUE);
  SetScrolledRows(top, 1000);
  top.colour = RGB(255, 0, 0);
  top.Invalidate();
  top.UpdateWindow();
  CRect window, client;
  top.GetWindowRect(window);
  top.GetClientRect(client);
  // The image's key changes when the image is replaced or written to.
  const qint64 drawn = top.GetWidget()->BackingImage().cacheKey();
  top.drawingOff = true;
  SetScrolledRows(top, 1);
  CRect wider;
  top.GetClientRect(wider);
  ASSERT_GT(wider.Width(), client.Width()) << "the scroll bar's going left the client size as it was";
  top.SetWindowPos(nullptr, 0, 0, window.Width() + 100, window.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
  top.SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER);
  SetScrolledRows(top, 1000);
  CRect after;
  top.GetClientRect(after);
  ASSERT_EQ(after, client) << after.Width() << " x " << after.Height();
  EXPECT_EQ(top.GetWidget()->BackingImage().cacheKey(), drawn)
      << "a new picture was made for a size since left";
  top.UpdateWindow();
  EXPECT_EQ(PixelAt(OnScreen(top), CPoint(150, 85)), 0xFF0000u)
      << "the picture drawn before the changes is gone";
}

}  // namespace
