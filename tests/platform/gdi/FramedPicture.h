#pragma once
// A small colour picture for the blit tests: four quadrants in a magenta frame, the colour
// TransparentBlt keys out.

#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

// A 40 x 40 bitmap compatible with `reference`, for the caller to delete.
inline HBITMAP MakeFramedPicture(CDC& reference) {
  CDC memory;
  memory.CreateCompatibleDC(&reference);
  HBITMAP picture = CreateCompatibleBitmap(nullptr, 40, 40);
  HGDIOBJ old = memory.SelectObject(HGDIOBJ(picture));
  memory.FillSolidRect(0, 0, 40, 40, RGB(255, 0, 255));
  memory.FillSolidRect(4, 4, 16, 16, RGB(220, 0, 0));
  memory.FillSolidRect(20, 4, 16, 16, RGB(0, 160, 0));
  memory.FillSolidRect(4, 20, 16, 16, RGB(0, 0, 200));
  memory.FillSolidRect(20, 20, 16, 16, RGB(240, 200, 0));
  memory.SelectObject(old);
  return picture;
}
