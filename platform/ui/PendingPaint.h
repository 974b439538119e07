#pragma once
// Painting while long work holds up the user-interface thread (an export, a printout). The
// toolkit hears from the window system what to repaint only in its event loop: without it, the
// program's windows would keep whatever the dialogs that closed just before the work left on
// them, and nothing they invalidate would reach the screen.

// Starts noting what a window of the program uncovers of its other windows when it goes (is
// hidden or destroyed). The application does it once, as it starts.
void WatchUncoveredWindows();

// Paints every shown window of the program that has something to paint and puts it on the
// screen before it returns, without running the event loop or handling any other message: what
// another window of the program uncovered of it lately, what it invalidated itself, and the
// whole of a window that the window system resized meanwhile, once the window has taken in its
// new size.
void PaintPendingWindows();
