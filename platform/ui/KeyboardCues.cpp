#include "platform/ui/KeyboardCues.h"

#include "platform/gdi/SystemInfo.h"
#include "platform/ui/WndWidget.h"

namespace {

// The property of a top-level widget that says its keyboard cues show.
constexpr char kCuesShown[] = "zdKeyboardCuesShown";

}  // namespace

void ShowKeyboardCues(CWnd* wnd) {
  QWidget* widget = QtWidgetOf(wnd);
  if (!widget) return;
  QWidget* window = widget->window();
  if (window->property(kCuesShown).toBool()) return;
  window->setProperty(kCuesShown, true);
  // The control that has the focus now shows it at once, as it does when Alt alone was pressed.
  if (QWidget* focus = window->focusWidget()) focus->update();
}

bool KeyboardCuesShown(const QWidget* widget) { return widget->window()->property(kCuesShown).toBool(); }

void DrawFocusMark(QPainter& painter, const QRect& rect) {
  const COLORREF color = GetSysColor(COLOR_BTNTEXT);
  painter.save();
  painter.setPen(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
  // The dots follow one checkerboard, so that the corners and the four sides meet evenly.
  auto dot = [&painter](int x, int y) {
    if ((x + y) % 2 == 0) painter.drawPoint(x, y);
  };
  for (int x = rect.left(); x <= rect.right(); ++x) {
    dot(x, rect.top());
    dot(x, rect.bottom());
  }
  for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
    dot(rect.left(), y);
    dot(rect.right(), y);
  }
  painter.restore();
}
