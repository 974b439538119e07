#pragma once
// Where a window goes so that the user can reach all of it: the work area is the screen less
// the desktop's panels.

#include <QPoint>
#include <QSize>

// The top-left corner nearest `corner` at which a rectangle of the size lies wholly on the work
// area; one larger than the work area keeps its top-left corner, and so a window's title bar,
// on it.
QPoint CornerOnWorkArea(QPoint corner, QSize size);
