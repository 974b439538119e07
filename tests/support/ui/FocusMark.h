#pragma once
// The dotted focus mark as a test finds it in a window's picture: a rectangle whose four sides
// are dotted lines of the colour of button text, every other pixel set.

#include <optional>

#include "platform/ui/Wnd.h"

struct SFocusMark {
  CRect rect;  // the mark's lines lie on the rectangle's outer pixels
  // No ink (a dark pixel) lies on the lines between the dots or right beside the mark's right
  // side: the text neither crosses the mark nor runs past it.
  bool clearOfInk = false;
  // Ink lies inside the mark: the mark is drawn around something, not beside it.
  bool aroundInk = false;
};

// The mark in the window's picture (its client area); none when no dotted rectangle closes
// there.
std::optional<SFocusMark> FindFocusMark(CWnd* window);
