#pragma once
// Where a top-level window is, asked of the window system itself: the toolkit's frame of a
// window is what lies inside the border of a window manager's frame.

class QWidget;

// The width of the border around the frame a window manager put the window into, which the
// toolkit's frame geometry leaves out; 0 where no window manager framed the window, where the
// window has no window-system window yet, where the display is not an X server, or where the
// toolkit scales the window's pixels.
int WindowManagerFrameBorder(const QWidget* window);
