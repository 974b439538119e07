#pragma once
// The title a window hands to the window system (platform layer only).

#include <QString>

#include "platform/base/String.h"

// The text without the control characters that end it (a string-table title may end in a line
// end), which a window manager would draw as glyphs. The window keeps its text as it was set.
QString ToWindowTitle(const CString& text);
