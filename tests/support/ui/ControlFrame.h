#pragma once
// The frame of a control as a test finds it in the control's picture: the colours of its two
// outermost rings of pixels, where a push button shows whether it has the default button's
// border. Two pictures compare equal when the frames look the same.

#include <vector>

#include "platform/ui/Wnd.h"

// The 0x00RRGGBB colours of the two outer rings, row by row; empty when there is no picture.
std::vector<DWORD> ControlFrame(CWnd* control);
