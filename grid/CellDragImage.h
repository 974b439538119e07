#pragma once
// The picture of a cell that a grid hands out for dragging, shared by both grids: an image list
// of one image as large as the cell's rectangle, which the cell draws into a bitmap like the grid
// window's, masked by the colour of the grid's normal cells.

#include <functional>

#include "platform/gdi/Dc.h"
#include "platform/gdi/ImageList.h"
#include "platform/ui/Wnd.h"

// drawCell draws the cell into the rectangle at the bitmap's origin. Gives the size when the
// rectangle is not empty; null when it is, or when the picture cannot be made. The caller owns
// the image list.
CImageList* CreateCellDragImage(CWnd& grid, const CRect& cellRect, COLORREF maskColor,
                                const std::function<void(CDC& dc, const CRect& rect)>& drawCell, CSize* size);
