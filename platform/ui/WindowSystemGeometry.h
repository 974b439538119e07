#pragma once
// Where a top-level window is, asked of the window system itself. The toolkit hears that the
// user moved or resized a window only in its event loop, which long work on the user-interface
// thread holds up; the window system knows at once.

#include <QRect>
#include <optional>

class QWidget;

// The window's client area on the screen, in the toolkit's coordinates, as the window system
// has it now. Nothing where the window has no window-system window yet, where the display is
// not an X server, or where the toolkit scales the window's pixels.
std::optional<QRect> WindowSystemGeometry(const QWidget* window);
