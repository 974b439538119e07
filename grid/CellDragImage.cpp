/*
 * Makes the drag picture of a cell: the cell draws itself into a bitmap compatible with the grid
 * window, and that bitmap goes, masked by one colour, into a new image list of one image.
 */
#include "grid/CellDragImage.h"

#include <memory>

#include "platform/gdi/Bitmap.h"
#include "platform/ui/PaintDC.h"

CImageList* CreateCellDragImage(CWnd& grid, const CRect& cellRect, COLORREF maskColor,
                                const std::function<void(CDC& dc, const CRect& rect)>& drawCell,
                                CSize* size) {
  const CSize extent(cellRect.Width(), cellRect.Height());
  if (extent.cx <= 0 || extent.cy <= 0) return nullptr;
  if (size) *size = extent;
  // The list is freed on every failing return; only success releases it to the caller.
  auto list = std::make_unique<CImageList>();
  if (!list->Create(extent.cx, extent.cy, ILC_MASK, 1, 1)) return nullptr;
  CClientDC windowDc(&grid);
  CDC memory;
  CBitmap bitmap;
  if (!memory.CreateCompatibleDC(&windowDc) ||
      !bitmap.CreateCompatibleBitmap(&windowDc, extent.cx, extent.cy))
    return nullptr;
  CBitmap* old = memory.SelectObject(&bitmap);
  memory.SetWindowOrg(0, 0);
  drawCell(memory, CRect(0, 0, extent.cx, extent.cy));
  memory.SelectObject(old);
  list->Add(&bitmap, maskColor);
  return list.release();
}
