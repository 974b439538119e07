/*
 * Keeps a list of tools and one tip window, which relayed mouse moves and a watch timer show and
 * hide. RelayEvent records the last move, clears the timed-out mark once the pointer leaves that
 * tool, and then asks ShowIfUnderMouse about each tool in order; the first hit wins. Show sizes
 * the window from the text and title, measured with the tip's fonts, and OnPaint draws them with
 * the same edge and format so the two agree. While a tip is up, OnTimer polls ShownTipExpired, and
 * Pop hides the tip and stops the timer. An empty m_shown is the one sign that no tip shows.
 */
#include "platform/ui/ToolTipCtrl.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/gdi/SystemInfo.h"
#include "platform/res/StringTable.h"
#include "platform/ui/PaintDC.h"

namespace {

// Space between the tip's border and its text, and how far below the mouse the tip shows, so
// that the pointer does not cover it.
constexpr int kPadding = 3;
constexpr int kBelowPointer = 20;
// A balloon keeps its text off the rounded corners.
constexpr int kBalloonPadding = 8;
// Width and height of the ellipse that rounds each corner of the balloon's frame.
constexpr int kBalloonCorner = 12;
constexpr int kIconSize = 16;
constexpr int kIconGap = 6;

// Warning and error have their own colours; TTI_INFO and any other value fall to blue.
COLORREF IconColor(UINT icon) {
  switch (icon) {
    case TTI_WARNING:
      return RGB(230, 170, 0);
    case TTI_ERROR:
      return RGB(200, 30, 30);
    default:
      return RGB(30, 100, 200);
  }
}

// Only TTI_INFO gets "i"; warning, error and any other icon get "!".
const char16_t* IconMark(UINT icon) { return icon == TTI_INFO ? u"i" : u"!"; }

// While a tip shows, it looks this often whether it has to go.
constexpr UINT_PTR kWatchTimer = 1;
// Because of this poll, a tip can stay up to about 100 ms after its tool is left or its auto-pop
// delay ends.
constexpr UINT kWatchMs = 100;

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CToolTipCtrl, CWnd)
  .OnPaint(&CToolTipCtrl::OnPaint)
  .OnMouseActivate(&CToolTipCtrl::OnMouseActivate)
  .OnTimer(&CToolTipCtrl::OnTimer)
END_MESSAGE_MAP()
// clang-format on

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  // The fonts are made on the first Create only, and a later Create keeps them. The title font is
  // the message font made bold.
  if (!m_tipFont.GetSafeHandle()) {
    LOGFONT logFont = GetMessageLogFont();
    m_tipFont.CreateFontIndirect(&logFont);
    logFont.lfWeight = FW_BOLD;
    m_titleFont.CreateFontIndirect(&logFont);
  }
  // Visible, child and caption are masked out and popup is forced, while the caller's other bits
  // (such as TTS_BALLOON) pass through. The window starts with no size, and Show sizes it.
  return CWnd::CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"tooltips_class32", nullptr,
                        (style & ~(WS_VISIBLE | WS_CHILD | WS_CAPTION)) | WS_POPUP, CRect(0, 0, 0, 0), parent,
                        0);
}

CToolTipCtrl::STool* CToolTipCtrl::Find(CWnd* wnd, UINT_PTR id) {
  for (STool& tool : m_tools) {
    if (tool.wnd == wnd && tool.id == id) return &tool;
  }
  return nullptr;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect, UINT_PTR toolId) {
  if (!wnd) return FALSE;
  // Removing any tool with the same window and id first keeps one entry per pair, and it also
  // clears a timed-out mark on that pair.
  DelTool(wnd, toolId);
  // Without a rectangle the tool is the whole client area, read at each test so that it follows
  // resizes.
  STool tool{wnd, toolId, rect != nullptr, rect ? *rect : RECT{0, 0, 0, 0}, CString(text)};
  m_tools.push_back(tool);
  if (m_active) ShowIfUnderMouse(tool);
  return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT textId, LPCRECT rect, UINT_PTR toolId) {
  return AddTool(wnd, ResString(textId), rect, toolId);
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId) {
  std::erase_if(m_tools, [&](const STool& tool) { return tool.wnd == wnd && tool.id == toolId; });
  // A tool added again is a new tool, whose tip may show.
  if (wnd == m_timedOutWnd && toolId == m_timedOutId) m_timedOutWnd = nullptr;
}

void CToolTipCtrl::Activate(BOOL activate) {
  m_active = activate != FALSE;
  // While inactive, RelayEvent ignores every message, so a hidden tip stays hidden.
  if (!m_active) Pop();
}

void CToolTipCtrl::Pop() {
  if (m_shown.IsEmpty()) return;
  // Emptying m_shown also lets Show redisplay the same text next time instead of returning early.
  m_shown.Empty();
  m_shownWnd = nullptr;
  KillTimer(kWatchTimer);
  ShowWindow(SW_HIDE);
}

bool CToolTipCtrl::ToolContains(const STool& tool, CPoint screenPoint) {
  // The rectangle is in the window's client coordinates, so the screen point is converted before
  // the test.
  RECT area = tool.rect;
  if (!tool.hasRect) tool.wnd->GetClientRect(&area);
  tool.wnd->ScreenToClient(&screenPoint);
  return ::PtInRect(&area, screenPoint) != FALSE;
}

bool CToolTipCtrl::ShownTipExpired(bool& timeUp) {
  timeUp = false;
  const STool* tool = Find(m_shownWnd, m_shownId);
  if (!tool || !CWnd::IsWindowHandle(tool->wnd) || !tool->wnd->IsWindowVisible()) return true;
  CPoint pointer;
  GetCursorPos(&pointer);
  if (!ToolContains(*tool, pointer)) return true;
  // A negative delay counts as 0 and times out at the first poll. For example, a delay of 5000
  // with the tip shown at tick 1000 is up at tick 6000, since 5000 >= 5000.
  timeUp = GetTickCount64() - m_shownSince >= ULONGLONG(std::max(m_delays[TTDT_AUTOPOP], 0));
  return timeUp;
}

void CToolTipCtrl::OnTimer(UINT_PTR id) {
  if (id != kWatchTimer || m_shown.IsEmpty()) return;
  bool timeUp = false;
  if (!ShownTipExpired(timeUp)) return;
  // Only a tip that went by time is remembered; one lost by leaving the tool or hiding its window
  // may show again at once.
  if (timeUp) {
    m_timedOutWnd = m_shownWnd;
    m_timedOutId = m_shownId;
  }
  Pop();
}

void CToolTipCtrl::SetDelayTime(UINT delay) {
  m_delays[TTDT_INITIAL] = int(delay);
  // A delay of 500 gives initial 500, auto-pop 5000 and reshow 100, the same as the defaults in
  // m_delays.
  m_delays[TTDT_AUTOPOP] = int(delay) * 10;
  m_delays[TTDT_RESHOW] = int(delay) / 5;
}

void CToolTipCtrl::SetDelayTime(DWORD which, int delay) {
  if (which == TTDT_AUTOMATIC) return SetDelayTime(UINT(std::max(delay, 0)));
  // which is unsigned, so only the values from TTDT_RESHOW to TTDT_INITIAL are stored; anything
  // larger is ignored.
  if (which <= TTDT_INITIAL) m_delays[which] = delay;
}

int CToolTipCtrl::GetDelayTime(DWORD which) const { return which <= TTDT_INITIAL ? m_delays[which] : 0; }

BOOL CToolTipCtrl::SetTitle(UINT icon, LPCTSTR title) {
  m_title = title ? CString(title) : CString();
  m_titleIcon = icon;
  return TRUE;
}

int CToolTipCtrl::TitleHeight(CDC& dc) {
  if (m_title.IsEmpty()) return 0;
  CFont* old = dc.SelectObject(&m_titleFont);
  const int height = dc.GetTextExtent(m_title).cy;
  dc.SelectObject(old);
  // The taller of the text and the icon, plus a gap: a title 13 pixels high with an icon gives 16
  // + 3 = 19.
  return std::max(height, m_titleIcon != TTI_NONE ? kIconSize : 0) + kPadding;
}

void CToolTipCtrl::DrawTitle(CDC& dc, const CRect& area) {
  if (m_title.IsEmpty()) return;
  int x = area.left;
  if (m_titleIcon != TTI_NONE) {
    CBrush brush(IconColor(m_titleIcon));
    CPen pen(PS_SOLID, 1, IconColor(m_titleIcon));
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.Ellipse(x, area.top, x + kIconSize, area.top + kIconSize);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    CFont* old = dc.SelectObject(&m_titleFont);
    // The mark is white, centred in the coloured circle.
    dc.SetTextColor(RGB(255, 255, 255));
    CRect mark(x, area.top, x + kIconSize, area.top + kIconSize);
    dc.DrawText(IconMark(m_titleIcon), -1, mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(old);
    x += kIconSize + kIconGap;
  }
  CFont* old = dc.SelectObject(&m_titleFont);
  dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
  dc.TextOut(x, area.top, m_title);
  dc.SelectObject(old);
}

int CToolTipCtrl::SetMaxTipWidth(int width) {
  const int old = m_maxWidth;
  m_maxWidth = width;
  return old;
}

// Only a positive maximum width turns on DT_WORDBREAK; otherwise the text is not wrapped.
UINT CToolTipCtrl::TextFormat() const { return DT_LEFT | DT_NOPREFIX | (m_maxWidth > 0 ? DT_WORDBREAK : 0); }

void CToolTipCtrl::Show(const CString& text, CPoint screenPoint) {
  // The same text returns early, so the window is neither moved nor resized when the pointer
  // passes to another tool with equal text. Without a window m_shown stays unchanged.
  if (text == m_shown || !m_hWnd) return;
  m_shown = text;
  // With word breaking, DT_CALCRECT keeps this width and grows the height; a width of 0 lets the
  // rectangle grow to the text.
  CRect textRect(0, 0, m_maxWidth > 0 ? m_maxWidth : 0, 0);
  int titleWidth = 0;
  int titleHeight = 0;
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_tipFont);
    dc.DrawText(text, textRect, TextFormat() | DT_CALCRECT);
    dc.SelectObject(&m_titleFont);
    if (!m_title.IsEmpty())
      titleWidth = dc.GetTextExtent(m_title).cx + (m_titleIcon != TTI_NONE ? kIconSize + kIconGap : 0);
    dc.SelectObject(old);
    titleHeight = TitleHeight(dc);
  }
  // One pixel of border plus padding on each side, the same edge OnPaint deflates by. A plain tip
  // with text 100 by 13 is 108 by 21.
  const int edge = 1 + (IsBalloon() ? kBalloonPadding : kPadding);
  SetWindowPos(nullptr, screenPoint.x, screenPoint.y, std::max<int>(textRect.Width(), titleWidth) + 2 * edge,
               textRect.Height() + titleHeight + 2 * edge, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate();
  UpdateWindow();
}

void CToolTipCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(client);
  if (IsBalloon()) {
    // The corners outside the rounded frame show the window colour.
    dc.FillSolidRect(client, GetSysColor(COLOR_WINDOW));
    CBrush fill(GetSysColor(COLOR_INFOBK));
    CPen frame(PS_SOLID, 1, GetSysColor(COLOR_INFOTEXT));
    CBrush* oldBrush = dc.SelectObject(&fill);
    CPen* oldPen = dc.SelectObject(&frame);
    dc.RoundRect(client.left, client.top, client.right, client.bottom, kBalloonCorner, kBalloonCorner);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
  } else {
    dc.FillSolidRect(client, GetSysColor(COLOR_INFOBK));
    CBrush frame(GetSysColor(COLOR_INFOTEXT));
    dc.FrameRect(client, &frame);
  }
  dc.SetBkMode(TRANSPARENT);
  CRect text = client;
  const int edge = 1 + (IsBalloon() ? kBalloonPadding : kPadding);
  text.DeflateRect(edge, edge);
  DrawTitle(dc, text);
  text.top += TitleHeight(dc);
  CFont* old = dc.SelectObject(&m_tipFont);
  dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
  dc.DrawText(m_shown, text, TextFormat());
  dc.SelectObject(old);
}

// A click into a tip leaves the window that is being worked in active.
int CToolTipCtrl::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

bool CToolTipCtrl::ShowIfUnderMouse(const STool& tool) {
  // m_mousePoint is in m_mouseWnd's client coordinates, so only tools of that window can match.
  if (tool.wnd != m_mouseWnd || !CWnd::IsWindowHandle(tool.wnd)) return false;
  RECT area = tool.rect;
  if (!tool.hasRect) tool.wnd->GetClientRect(&area);
  if (!::PtInRect(&area, m_mousePoint)) return false;
  // A tip whose time ran out stays away while the pointer rests on its tool.
  if (tool.wnd == m_timedOutWnd && tool.id == m_timedOutId) return true;
  CPoint below(m_mousePoint.x, m_mousePoint.y + kBelowPointer);
  tool.wnd->ClientToScreen(&below);
  // The clock restarts only when no tip showed or another tool's tip begins, so moves within one
  // tool do not extend the auto-pop time.
  if (m_shown.IsEmpty() || tool.wnd != m_shownWnd || tool.id != m_shownId) m_shownSince = GetTickCount64();
  m_shownWnd = tool.wnd;
  m_shownId = tool.id;
  Show(tool.text, below);
  // The timer starts only if Show actually put the text up.
  if (!m_shown.IsEmpty()) SetTimer(kWatchTimer, kWatchMs, nullptr);
  return true;
}

void CToolTipCtrl::RelayEvent(LPMSG msg) {
  if (!msg || !m_active) return;
  if (msg->message != WM_MOUSEMOVE) {
    // Any press, release or double click of the left, right or middle button hides the tip.
    if (msg->message >= WM_LBUTTONDOWN && msg->message <= WM_MBUTTONDBLCLK) Pop();
    return;
  }
  m_mouseWnd = msg->hwnd;
  m_mousePoint = CPoint(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
  // No tool has a null window, because AddTool refuses one, so a cleared mark finds nothing here.
  if (const STool* timedOut = Find(m_timedOutWnd, m_timedOutId)) {
    CPoint screen = m_mousePoint;
    m_mouseWnd->ClientToScreen(&screen);
    if (timedOut->wnd != m_mouseWnd || !ToolContains(*timedOut, screen)) m_timedOutWnd = nullptr;
  }
  for (const STool& tool : m_tools) {
    if (ShowIfUnderMouse(tool)) return;
  }
  // Reached only when no tool lies under the pointer.
  Pop();
}
