// A window shown just before long work on the user-interface thread, updated by that work
// through RedrawWindow, as a progress dialog is during an export: the X server itself shows
// each update, read back with xwd while the work still holds up the event loop. And a window
// that a dialog covered until just before the work began: the work paints what the dialog
// uncovered.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/PendingPaint.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/Static.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/WndWidget.h"
#include "tests/platform/ui_xserver/WaitForCondition.h"

namespace {

constexpr UINT kProbeMessage = WM_APP + 7;
// Long enough for a loaded machine's X server and window manager to map the window.
constexpr DWORD kMappingDeadlineMs = 20000;

// A window painted in its colour, white unless set, counting the probe messages that only the
// event loop delivers and noting the size WM_SIZE last gave it.
class CBusyWnd : public CWnd {
 public:
  COLORREF colour = RGB(255, 255, 255);
  int probes = 0;
  CSize sized;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      CPaintDC dc(this);
      CRect client;
      GetClientRect(client);
      dc.FillSolidRect(client, colour);
      return 0;
    }
    if (message == kProbeMessage) ++probes;
    if (message == WM_SIZE) sized = CSize(LOWORD(lParam), HIWORD(lParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A window's pixels as xwd reads them from the X server: a header of big-endian 32-bit fields
// (its own size first), the colour table, then rows of 24- or 32-bit pixels.
class CServerPicture {
 public:
  bool Read(unsigned long windowId) {
    const std::string command = "xwd -silent -id " + std::to_string(windowId);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    m_data.clear();
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      m_data.insert(m_data.end(), buffer, buffer + n);
    if (pclose(pipe) != 0 || m_data.size() < 100) return false;
    const uint32_t headerSize = Field(0);
    m_width = Field(4);
    m_height = Field(5);
    m_littleEndian = Field(7) == 0;
    m_bytesPerPixel = Field(11) / 8;
    m_stride = Field(12);
    m_pixels = headerSize + 12 * Field(19);
    return (m_bytesPerPixel == 3 || m_bytesPerPixel == 4) &&
           m_pixels + size_t(m_stride) * m_height <= m_data.size();
  }
  uint32_t Width() const { return m_width; }
  uint32_t Height() const { return m_height; }
  // 0xRRGGBB, or 0xFF000000 outside the picture.
  uint32_t Pixel(int x, int y) const {
    if (x < 0 || y < 0 || uint32_t(x) >= m_width || uint32_t(y) >= m_height) return 0xFF000000u;
    const unsigned char* p = m_data.data() + m_pixels + size_t(y) * m_stride + size_t(x) * m_bytesPerPixel;
    if (m_littleEndian) return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    const unsigned char* last = p + m_bytesPerPixel - 3;
    return uint32_t(last[0]) << 16 | uint32_t(last[1]) << 8 | last[2];
  }

 private:
  uint32_t Field(int index) const {
    const unsigned char* p = m_data.data() + 4 * index;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  }
  std::vector<unsigned char> m_data;
  uint32_t m_width = 0, m_height = 0, m_stride = 0, m_bytesPerPixel = 0;
  size_t m_pixels = 0;
  bool m_littleEndian = true;
};

TEST(BusyUpdate, TheServerShowsEachUpdateWhileTheWorkHoldsUpTheEventLoop) {
  if (std::system("command -v xwd > /dev/null") != 0) GTEST_SKIP() << "xwd is not installed";
  CUiApplication application;
  CBusyWnd window;
  CProgressCtrl progress;
  CStatic text;
  ASSERT_TRUE(
      window.CreateEx(0, nullptr, u"busy", WS_POPUP | WS_CAPTION, CRect(40, 40, 340, 140), nullptr, 0));
  ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 290, 30), &window, 1));
  ASSERT_TRUE(text.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 50, 290, 70), &window, 2));
  progress.SetRange(0, 100);
  window.ShowWindow(SW_SHOW);
  // The work begins: nothing from here on runs the event loop.
  window.PostMessage(kProbeMessage);
  const unsigned long id = QtWidgetOf(&window)->winId();

  auto step = [&](int percent, const char16_t* caption) {
    progress.SetPos(percent);
    progress.RedrawWindow();
    text.SetWindowText(caption);
    text.RedrawWindow();
  };
  // The work updates its window until the server shows it painted: white around the
  // controls. (A window manager maps the window a moment after it was shown.)
  CServerPicture first;
  const DWORD start = GetTickCount();
  bool painted = false;
  while (!painted && GetTickCount() - start < kMappingDeadlineMs) {
    step(10, u"Step one");
    painted = first.Read(id) && first.Pixel(150, 40) == 0xFFFFFFu && first.Pixel(295, 95) == 0xFFFFFFu;
  }
  ASSERT_TRUE(painted) << "the window never showed painted; at (150, 40): " << std::hex
                       << first.Pixel(150, 40);

  step(90, u"\u2588\u2588\u2588\u2588\u2588\u2588 step two");
  CServerPicture second;
  ASSERT_TRUE(second.Read(id));
  EXPECT_NE(first.Pixel(220, 20), second.Pixel(220, 20)) << "the bar's new position is not on the screen";
  EXPECT_NE(first.Pixel(14, 60), second.Pixel(14, 60)) << "the new text is not on the screen";
  EXPECT_EQ(window.probes, 0) << "the event loop ran during the work";
}

TEST(BusyUpdate, WhatAClosedDialogUncoveredIsPaintedWhileTheWorkHoldsUpTheEventLoop) {
  if (std::system("command -v xwd > /dev/null") != 0) GTEST_SKIP() << "xwd is not installed";
  CUiApplication application;
  CBusyWnd window, dialog;
  dialog.colour = RGB(255, 0, 0);
  ASSERT_TRUE(
      window.CreateEx(0, nullptr, u"busy", WS_POPUP | WS_CAPTION, CRect(40, 40, 440, 340), nullptr, 0));
  ASSERT_TRUE(
      dialog.CreateEx(0, nullptr, u"dialog", WS_POPUP | WS_CAPTION, CRect(140, 120, 340, 220), nullptr, 0));
  window.ShowWindow(SW_SHOW);
  dialog.ShowWindow(SW_SHOW);
  const unsigned long windowId = QtWidgetOf(&window)->winId();
  const unsigned long dialogId = QtWidgetOf(&dialog)->winId();
  // The middle of the dialog, in the window's coordinates.
  const QPoint under = QtWidgetOf(&window)->mapFromGlobal(QtWidgetOf(&dialog)->geometry().center());
  CServerPicture picture;
  ASSERT_TRUE(WaitFor([&] {
    CServerPicture dialogPicture;
    return picture.Read(windowId) && picture.Pixel(5, 5) == 0xFFFFFFu && dialogPicture.Read(dialogId) &&
           dialogPicture.Pixel(100, 50) == 0xFF0000u;
  })) << "the window and the dialog never showed painted";

  // The dialog closes and the work begins: nothing from here on runs the event loop.
  dialog.DestroyWindow();
  window.PostMessage(kProbeMessage);
  const DWORD start = GetTickCount();
  bool painted = false;
  while (!painted && GetTickCount() - start < kMappingDeadlineMs) {
    PaintPendingWindows();
    painted = picture.Read(windowId) && picture.Pixel(under.x(), under.y()) == 0xFFFFFFu;
  }
  EXPECT_TRUE(painted) << "where the dialog was, the window shows " << std::hex
                       << picture.Pixel(under.x(), under.y());
  EXPECT_EQ(window.probes, 0) << "the event loop ran during the work";
}

// The user makes the window larger while the work runs (xdotool resizes it, through the window
// manager where one runs): the work's painting gives the window its new size, and the area the
// resize added shows the window's colour within a second, where the server shows it black until
// the program paints it. The failure is decided after two seconds.
TEST(BusyUpdate, AWindowResizedWhileTheWorkHoldsUpTheEventLoopTakesInItsSizeAndIsPainted) {
  if (std::system("command -v xwd > /dev/null") != 0) GTEST_SKIP() << "xwd is not installed";
  CUiApplication application;
  CBusyWnd window;
  window.colour = RGB(0, 128, 255);
  ASSERT_TRUE(
      window.CreateEx(0, nullptr, u"busy", WS_POPUP | WS_CAPTION, CRect(40, 40, 340, 140), nullptr, 0));
  window.ShowWindow(SW_SHOW);
  const unsigned long id = QtWidgetOf(&window)->winId();
  CServerPicture picture;
  ASSERT_TRUE(WaitFor([&] { return picture.Read(id) && picture.Pixel(290, 90) == 0x0080FFu; }))
      << "the window never showed painted";

  // The work begins: nothing from here on runs the event loop.
  window.PostMessage(kProbeMessage);
  PaintPendingWindows();
  const std::string resize = "xdotool windowsize " + std::to_string(id) + " 500 200";
  ASSERT_EQ(std::system(resize.c_str()), 0);
  // The server (or the window manager) resizes the window in its own time; from then on the
  // work's painting has two seconds.
  const DWORD start = GetTickCount();
  std::optional<DWORD> resizedAt;
  bool painted = false;
  while (!painted && GetTickCount() - start < kMappingDeadlineMs) {
    PaintPendingWindows();
    if (!picture.Read(id) || picture.Width() != 500 || picture.Height() != 200) continue;
    if (!resizedAt) resizedAt = GetTickCount();
    painted = picture.Pixel(490, 190) == 0x0080FFu && picture.Pixel(320, 30) == 0x0080FFu;
    if (GetTickCount() - *resizedAt >= 2000) break;
  }
  ASSERT_TRUE(resizedAt) << "the window was never resized";
  EXPECT_TRUE(painted) << "the area the resize added shows " << std::hex << picture.Pixel(490, 190);
  CRect client;
  window.GetClientRect(client);
  EXPECT_EQ(std::pair(client.Width(), client.Height()), std::pair(500, 200)) << "the client area";
  EXPECT_EQ(std::pair(int(window.sized.cx), int(window.sized.cy)), std::pair(500, 200))
      << "the size WM_SIZE reported";
  EXPECT_EQ(window.probes, 0) << "the event loop ran during the work";
}

}  // namespace
