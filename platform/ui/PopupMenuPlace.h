#pragma once
// Where a popup menu opens: beside what it was opened for, never over it, and on the work area.

#include "platform/gdi/Geometry.h"

// The screen rectangle of a popup menu of the size whose top-left corner was asked at `corner`,
// staying off `openedFor` on the work area `area`. On each axis the menu keeps off the span
// that `openedFor` covers there (a point where it is empty along that axis): a menu that runs
// past the area's far edge opens on the span's near side where it fits there, one that runs past
// the near edge opens on the far side, and one that fits on neither side is moved onto the area.
CRect PlacePopupMenu(CSize size, POINT corner, const RECT& openedFor, const RECT& area);
