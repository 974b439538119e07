#include "platform/ui/View.h"

#include "platform/ui/PaintDC.h"

// clang-format off
BEGIN_MESSAGE_MAP(CView, CWnd)
  .OnPaint(&CView::OnPaint)
END_MESSAGE_MAP()
// clang-format on

// The keyboard comes before the press's own handling, which may open a menu or a dialog that
// gives it back to the view when it ends.
LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
  if (press && GetFocus() != this) SetFocus();
  return CWnd::WindowProc(message, wParam, lParam);
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

void CView::PostNcDestroy() { delete this; }
