#include "platform/ui/PopupMenuPlace.h"

namespace {

// Along one axis: where a menu of the length asked at `start` goes, keeping off the span from
// `low` to `high` and within the area from `first` to `last`.
LONG Fit(LONG start, LONG length, LONG low, LONG high, LONG first, LONG last) {
  if (start + length > last) start = start >= low && low - length >= first ? low - length : last - length;
  if (start < first) start = start + length <= high && high + length <= last ? high : first;
  return start;
}

}  // namespace

CRect PlacePopupMenu(CSize size, POINT corner, const RECT& openedFor, const RECT& area) {
  const POINT placed{Fit(corner.x, size.cx, openedFor.left, openedFor.right, area.left, area.right),
                     Fit(corner.y, size.cy, openedFor.top, openedFor.bottom, area.top, area.bottom)};
  return CRect(placed, size);
}
