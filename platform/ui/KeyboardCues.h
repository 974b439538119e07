#pragma once
// Keyboard cues (platform layer only): a window shows which button, check box or radio button
// has the keyboard focus only once the keyboard has been used to move about it (Tab, the arrow
// keys, Alt), not while it has known the mouse alone. Once shown, the window keeps showing it.

#include <QPainter>
#include <QRect>
#include <QWidget>

class CWnd;

// The keyboard was used in the window's top-level window: its focus mark shows from now on.
void ShowKeyboardCues(CWnd* wnd);
// Whether the top-level window of the widget shows its focus mark.
bool KeyboardCuesShown(const QWidget* widget);
// The platform's focus mark: a dotted rectangle along the inside of the rectangle, every
// other pixel set, in the colour of button text.
void DrawFocusMark(QPainter& painter, const QRect& rect);
