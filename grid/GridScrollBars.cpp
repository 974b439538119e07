/*
 * Keeps the grid's two scroll bars fitted to the scrollable extent beyond the fixed rows and
 * columns, and turns scroll codes, wheel turns and bring-into-view requests into bar positions.
 * m_state holds the shown bars as bits (0x02 vertical, 0x01 horizontal), and m_vMax and m_hMax
 * hold the ranges Fit set. Every fit and every position write first calls the owner's forget
 * callback, so cached places never outlive a bar change. Line steps are sent to the owner window
 * as WM_VSCROLL or WM_HSCROLL, so the owner's own handler decides how far a line moves.
 */
#include "grid/GridScrollBars.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/gdi/SystemInfo.h"

namespace {

// Each fit settles at least one of the two bars.
constexpr int kMostFits = 4;

bool IsVertical(int bar) { return bar == SB_VERT; }
UINT ScrollMessage(int bar) { return IsVertical(bar) ? WM_VSCROLL : WM_HSCROLL; }
// The same bits Fit stores in m_state.
UINT ShownBarBit(int bar) { return IsVertical(bar) ? 0x02 : 0x01; }

// The new position for a line, page or end code; -1 when the bar stays where it is.
int ScrollTarget(UINT code, int pos, int max, const SGridBarScroll& scroll, int page) {
  // Example: SB_LINEUP at pos 5 with lineBack 20 gives max(0, -15) = 0; at pos 0 it gives -1. A
  // negative lineBack or lineForward turns line moves off in that direction.
  switch (code) {
    case SB_LINEUP:
      return pos <= 0 || scroll.lineBack < 0 ? -1 : std::max(0, pos - scroll.lineBack);
    case SB_LINEDOWN:
      return pos >= max || scroll.lineForward < 0 ? -1 : pos + scroll.lineForward;
    case SB_PAGEUP:
      return pos <= 0 ? -1 : std::max(0, pos - page);
    case SB_PAGEDOWN:
      return pos >= max ? -1 : std::min(max, pos + page);
    case SB_TOP:
      return pos <= 0 ? -1 : 0;
    case SB_BOTTOM:
      return pos >= max ? -1 : max;
    default:
      return -1;
  }
}

}  // namespace

CGridScrollBars::CGridScrollBars(CWnd& wnd, const CGridSizeSums& rowHeights, const CGridSizeSums& colWidths,
                                 std::function<void()> forgetPlaces)
    : m_wnd(wnd), m_rowHeights(rowHeights), m_colWidths(colWidths), m_forgetPlaces(std::move(forgetPlaces)) {}

void CGridScrollBars::Update(bool allowDraw, int fixedWidth, int fixedHeight, int totalWidth,
                             int totalHeight) {
  // Forgotten even when no fit follows, so a hidden or undrawn grid keeps no stale places.
  m_forgetPlaces();
  if (!allowDraw || !m_wnd.GetSafeHwnd()) return;
  // Showing or hiding a bar sizes the client area again, and the update that this starts sees
  // the bars half changed; the fit is repeated until the bars stay as they are.
  for (int fit = 0; fit < kMostFits; ++fit) {
    const UINT before = m_state;
    Fit(fixedWidth, fixedHeight, totalWidth, totalHeight);
    // An unchanged state means the bars have settled; otherwise the loop stops after kMostFits
    // rounds.
    if (m_state == before) break;
  }
  // What the new client area started may have computed places.
  m_forgetPlaces();
}

void CGridScrollBars::Fit(int fixedWidth, int fixedHeight, int totalWidth, int totalHeight) {
  CRect rect;
  m_wnd.GetClientRect(rect);
  // A minimized or unsized window leaves the bars and m_state as they were.
  if (rect.IsRectEmpty()) return;
  // Adds back the room the shown bars take, so the fit measures the whole area as if no bar were
  // shown.
  if (m_state & 0x02) rect.right += GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXBORDER);
  if (m_state & 0x01) rect.bottom += GetSystemMetrics(SM_CYHSCROLL) + GetSystemMetrics(SM_CYBORDER);
  // With no room beyond the fixed part, both bars go and both ranges become zero.
  if (rect.right - fixedWidth <= 0 || rect.bottom - fixedHeight <= 0) {
    m_wnd.ShowScrollBar(SB_BOTH, FALSE);
    m_state = 0;
    m_vMax = m_hMax = 0;
    return;
  }
  const int scrollHeight = totalHeight - fixedHeight;
  const int scrollWidth = totalWidth - fixedWidth;
  int viewWidth = rect.right - fixedWidth;
  // The vertical need is judged first and narrows the width; the horizontal need then shortens the
  // height, and the vertical need is judged again on it. Example: height 300, fixed 20, scroll
  // height 270: 280 < 270 is false, but if a horizontal bar takes 17, then 263 < 270 and a
  // vertical bar is needed.
  if (rect.bottom - fixedHeight < scrollHeight) viewWidth -= GetSystemMetrics(SM_CXVSCROLL);
  if (viewWidth < scrollWidth) rect.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  const bool vertical = rect.bottom - fixedHeight < scrollHeight;
  const bool horizontal = viewWidth < scrollWidth;
  // The range runs 0 to extent - 1, one position per pixel of the scrollable extent.
  m_vMax = vertical ? scrollHeight - 1 : 0;
  m_hMax = horizontal ? scrollWidth - 1 : 0;
  // The state changes before the bars do: showing a bar sizes the client area again, and the
  // update that this starts must see the bars as they are.
  const UINT previous = std::exchange(m_state, UINT((vertical ? 0x02 : 0) | (horizontal ? 0x01 : 0)));
  if (vertical != ((previous & 0x02) != 0)) m_wnd.ShowScrollBar(SB_VERT, vertical);
  if (horizontal != ((previous & 0x01) != 0)) m_wnd.ShowScrollBar(SB_HORZ, horizontal);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMin = 0;
  info.nMax = m_hMax;
  // The page is the visible width beyond the fixed columns, and zero when there is nothing to
  // scroll.
  info.nPage = m_hMax ? UINT(viewWidth) : 0;
  m_wnd.SetScrollInfo(SB_HORZ, &info, TRUE);
  info.nMax = m_vMax;
  info.nPage = m_vMax ? UINT(rect.bottom - fixedHeight) : 0;
  m_wnd.SetScrollInfo(SB_VERT, &info, TRUE);
}

int CGridScrollBars::Read(int bar, bool track) const {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // Returns 0 without a window or when the query fails; track reads the thumb's drag position
  // instead of the settled one.
  if (!m_wnd.GetSafeHwnd() || !m_wnd.GetScrollInfo(bar, &info, track ? SIF_TRACKPOS : SIF_POS)) return 0;
  return track ? info.nTrackPos : info.nPos;
}

void CGridScrollBars::Write(int bar, int pos) {
  m_forgetPlaces();
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  info.nPos = pos;
  m_wnd.SetScrollInfo(bar, &info, TRUE);
}

void CGridScrollBars::Scroll(UINT code, const SGridBarScroll& scroll,
                             const std::function<CCellAddr()>& firstScrolled) {
  // Ignores SB_ENDSCROLL and any higher code.
  if (code > SB_BOTTOM) return;
  const int bar = scroll.bar;
  const int pos = Read(bar, false);
  // Taken before the move, so a thumb drag can tell whether the first scrolled cell changed.
  const CCellAddr topLeft = firstScrolled();
  const CRect& client = scroll.client;
  // Repaints everything past the fixed rows (or columns); a jump to the top or bottom repaints the
  // whole client area.
  CRect region = IsVertical(bar) ? CRect(0, scroll.fixedExtent, client.right, client.bottom)
                                 : CRect(scroll.fixedExtent, 0, client.right, client.bottom);
  if (code == SB_TOP || code == SB_BOTTOM) region = client;
  if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) {
    Write(bar, Read(bar, true));
    // A thumb move repaints only when the first scrolled cell changed, unless thumbAlwaysRepaints
    // is set.
    if (scroll.thumbAlwaysRepaints || firstScrolled() != topLeft) m_wnd.InvalidateRect(region);
    return;
  }
  // Example: client height 400 with 40 fixed gives a page of 360.
  const int page = (IsVertical(bar) ? client.Height() : client.Width()) - scroll.fixedExtent;
  const int target = ScrollTarget(code, pos, GetMaximum(bar), scroll, page);
  if (target < 0) return;
  Write(bar, target);
  // Repaints only when the bar's position really moved.
  if (Read(bar, false) != pos) m_wnd.InvalidateRect(region);
}

void CGridScrollBars::PostWheelScrolls(int delta, int wheelLines) {
  // A line count of -1 makes the wheel scroll by pages.
  const bool pages = wheelLines == -1;
  // Example: delta 240 with 3 lines gives 6 SB_LINEUP; delta -120 gives 3 SB_LINEDOWN. In page
  // mode a delta under 120 gives 0, so nothing is posted.
  const int count = pages ? delta / 120 : wheelLines * delta / 120;
  const UINT code = pages ? (count > 0 ? SB_PAGEUP : SB_PAGEDOWN) : (count > 0 ? SB_LINEUP : SB_LINEDOWN);
  // Posted, so each step runs later through the owner's WM_VSCROLL handler; the wheel only ever
  // scrolls vertically.
  for (int i = 0; i < std::abs(count); ++i) m_wnd.PostMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0);
}

void CGridScrollBars::BringCellIntoView(const CCellAddr& cell, const CCellBlock& visible,
                                        const CCellAddr& firstScrollable, const CRect& client,
                                        const CSize& fixedSize, const std::function<bool(CRect&)>& cellRect) {
  // Scrolling by sent messages may move the focus; it is given back to this window at the end.
  CWnd* focus = CWnd::GetFocus();
  // Whole lines are scrolled first, then single lines while the cell still sticks out past the
  // right or bottom edge.
  ScrollLinesToward(SB_HORZ, visible.minCol, visible.maxCol, cell.col, firstScrollable.col);
  ScrollLinesToward(SB_VERT, visible.minRow, visible.maxRow, cell.row, firstScrollable.row);
  ScrollLinesWhilePastEdge(SB_HORZ, client, fixedSize.cx, cellRect);
  ScrollLinesWhilePastEdge(SB_VERT, client, fixedSize.cy, cellRect);
  if (focus && focus != CWnd::GetFocus()) focus->SetFocus();
}

void CGridScrollBars::ScrollLinesToward(int bar, int firstVisible, int lastVisible, int index,
                                        int fixedCount) {
  // One SB_LINEDOWN per line of non-zero size. Example: visible rows 10 to 20 and target 23 scroll
  // over rows 21, 22 and 23. For an already visible index both loops are empty.
  ScrollLinesOver(bar, lastVisible + 1, index, 1);
  // Goes back toward the index, never below the fixed count; zero-size lines cost no step.
  ScrollLinesOver(bar, firstVisible - 1, std::max(index, fixedCount), -1);
}

void CGridScrollBars::ScrollLinesOver(int bar, int from, int last, int step) {
  const CGridSizeSums& sizes = SizesAlong(bar);
  for (int i = from; step > 0 ? i <= last : i >= last; i += step)
    if (sizes.Get(i) > 0) m_wnd.SendMessage(ScrollMessage(bar), step > 0 ? SB_LINEDOWN : SB_LINEUP);
}

void CGridScrollBars::ScrollLinesWhilePastEdge(int bar, const CRect& client, int fixedExtent,
                                               const std::function<bool(CRect&)>& cellRect) {
  const bool vertical = IsVertical(bar);
  CRect rect;
  // Stops once the cell fits, once its leading edge reaches the fixed part (so a cell larger than
  // the view ends at the top or left), or when that bar is not shown.
  while (cellRect(rect) && (vertical ? rect.bottom > client.bottom : rect.right > client.right) &&
         (vertical ? rect.top : rect.left) > fixedExtent && (m_state & ShownBarBit(bar))) {
    const int before = Read(bar, false);
    m_wnd.SendMessage(ScrollMessage(bar), SB_LINEDOWN);
    // A line-down that leaves the position unchanged means the end was reached; without this check
    // the loop would never end.
    if (Read(bar, false) == before) break;
  }
}
