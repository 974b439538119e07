/*
 * Clamps a top-left corner so the rectangle fits the work area; when the rectangle is larger, the
 * left and top edges win.
 */
#include "platform/ui/WorkAreaCorner.h"

#include <algorithm>

#include "platform/gdi/SystemInfo.h"

QPoint CornerOnWorkArea(QPoint corner, QSize size) {
  const RECT area = GetWorkAreaRect();
  const int left = std::max<int>(area.left, std::min<int>(corner.x(), area.right - size.width()));
  const int top = std::max<int>(area.top, std::min<int>(corner.y(), area.bottom - size.height()));
  return QPoint(left, top);
}
