/*
 * Saves a grab of a window's widget or of a screen area as a PNG, or copies a widget grab into a
 * bitmap handle.
 */
#include "platform/ui/WindowImage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "platform/gdi/GdiInternals.h"
#include "platform/gdi/QtPath.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndWidget.h"

bool SaveWindowImage(HWND window, const CString& pngPath) {
  if (!CWnd::IsWindowHandle(window) || !window->GetWidget()) return false;
  // Pending events, such as paints, run first, so that the grab shows the window as it stands now.
  QCoreApplication::processEvents();
  QWidget* widget = window->GetWidget()->Widget();
  return widget->grab().save(ToQtPath(pngPath), "PNG");
}

HBITMAP CopyWindowImage(HWND window) {
  if (!CWnd::IsWindowHandle(window) || !window->GetWidget()) return nullptr;
  QCoreApplication::processEvents();
  const QImage picture = window->GetWidget()->Widget()->grab().toImage();
  return gdi::NewBitmap(picture.convertToFormat(QImage::Format_RGB32), false);
}

bool SaveScreenImage(const RECT& area, const CString& pngPath) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return false;
  QCoreApplication::processEvents();
  const QPixmap picture =
      screen->grabWindow(0, area.left, area.top, area.right - area.left, area.bottom - area.top);
  return !picture.isNull() && picture.save(ToQtPath(pngPath), "PNG");
}
