#pragma once
// The program's idle processing, which the frames run on their idle timer (FrameWnd.cpp). The
// framework's own keeps a frame's tool bar and status bar up to date. An application may
// install an idle handler that the main frame runs in its place and that calls the framework's
// for its part; other frames always run the framework's part for themselves.

#include <functional>

#include "platform/base/WinTypes.h"

class CFrameWnd;

// Runs once per idle tick with a count that starts at 0 and rises by one with each tick while
// the handler answers TRUE (more to do); an answer FALSE starts the count at 0 again.
using IdleHandler = std::function<BOOL(LONG count)>;

// Installs the handler (an empty one removes it) and returns the one installed before.
IdleHandler SetIdleHandler(IdleHandler handler);

// The framework's idle processing: at count 0 the main window, when it is a frame, updates its
// control bars. Answers FALSE: nothing is left for a higher count.
BOOL RunFrameworkIdle(LONG count);

// One idle tick of the frame: the installed handler for the main window, else the frame's own
// update.
void RunIdleTick(CFrameWnd& frame);
