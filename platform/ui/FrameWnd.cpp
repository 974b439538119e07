/*
 * A main frame window. LoadFrame reads the title, menu and icon from one resource id and makes the
 * window; OnCreate then adds a menu bar and starts the idle timer. RecalcLayout stacks the menu
 * bar, the top dock bar with its bars side by side, the view, and a visible status bar at the
 * bottom. It runs at once on a size change and once, through a posted message, after docking.
 * Commands go to the active view first and then to the frame. Menu entries and toolbar buttons get
 * their state through CCmdUI: entries when their popup opens, buttons after each handled command.
 */
#include "platform/ui/FrameWnd.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/gdi/SystemInfo.h"
#include "platform/res/StringTable.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/IdleProcessing.h"
#include "platform/ui/MenuBarWnd.h"
#include "platform/ui/ResourceIcons.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WndWidget.h"

namespace {

// The idle processing (IdleProcessing.h) runs on this timer.
constexpr UINT_PTR kIdleUpdateTimer = 0xE000;
constexpr UINT kIdleUpdateMs = 200;
// The frame's size, and its place at (0, 0), when PreCreateWindow leaves CW_USEDEFAULT.
constexpr int kDefaultWidth = 800;
// Docking lays the frame out once, later: a frame docks several bars in a row.
const UINT g_delayedLayoutMessage = RegisterWindowMessage(u"ZdFrameDelayedLayout");
constexpr int kDefaultHeight = 600;

// For the start-up benchmark: with ZD_FIRST_PAINT_PROBE set, the first paint of the frame
// prints "first-paint" on standard output.
class FirstPaintProbe : public QObject {
 public:
  using QObject::QObject;

 protected:
  // At its first paint the filter takes itself off, so later paints pass unseen, and it deletes
  // itself once it has printed.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // Reported once the whole first paint, the child windows' included, is done.
      QMetaObject::invokeMethod(
          this,
          [this] {
            std::printf("first-paint\n");
            std::fflush(stdout);
            deleteLater();
          },
          Qt::QueuedConnection);
      watched->removeEventFilter(this);
    }
    return false;
  }
};

// The top dock bar shows the face colour of the bars around its docked bars.
class CFrameDockBar : public CDockBar {
 public:
  CFrameDockBar() { m_backgroundColor = COLOR_BTNFACE; }
};

void InstallFirstPaintProbe(CWnd& wnd) {
  // Nothing is installed unless the variable is set, whatever its value.
  if (!std::getenv("ZD_FIRST_PAINT_PROBE") || !wnd.GetWidget()) return;
  QWidget* widget = wnd.GetWidget()->Widget();
  widget->installEventFilter(new FirstPaintProbe(widget));
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  .OnCreate(&CFrameWnd::OnCreate)
  .OnSize(&CFrameWnd::OnSize)
  .OnTimer(&CFrameWnd::OnTimer)
  .OnDestroy(&CFrameWnd::OnDestroy)
  .OnMessage(WM_INITMENUPOPUP, &CFrameWnd::OnInitMenuPopup)
  .OnMessage(WM_SYSCOMMAND, &CFrameWnd::OnSysCommandMessage)
  .OnMessage(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
  .OnMessage(WM_POPMESSAGESTRING, &CFrameWnd::OnPopMessageString)
  .OnRegisteredMessage(g_delayedLayoutMessage, &CFrameWnd::OnDelayedLayout)
  .OnCommand(ID_APP_EXIT, &CFrameWnd::OnAppExit)
END_MESSAGE_MAP()
// clang-format on

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
  // The window goes first, then the menu handle the frame owns; LoadFrame and SetMenu detach menus
  // into that ownership.
  if (IsWindow()) DestroyWindow();
  if (m_hMenuDefault) ::DestroyMenu(m_hMenuDefault);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent) {
  m_nIDHelp = resourceId;
  // The title is the first line of the resource string; the lines after it are dropped.
  CString title = ResString(resourceId);
  const int lineBreak = title.Find(u'\n');
  if (lineBreak >= 0) title = title.Left(lineBreak);

  CMenu menu;
  if (menu.LoadMenu(resourceId)) m_hMenuDefault = menu.Detach();
  m_classIcon = LoadAppIcon(resourceId);

  CREATESTRUCT create;
  // FWS_ADDTOTITLE is taken out of the style given to the window.
  create.style = LONG(style & ~FWS_ADDTOTITLE);
  create.x = create.y = CW_USEDEFAULT;
  create.cx = create.cy = CW_USEDEFAULT;
  create.lpszName = title.GetString();
  create.hwndParent = parent;
  // An override may change the place and size here; a false return stops the frame from being
  // made.
  if (!PreCreateWindow(create)) return FALSE;
  CRect rect(0, 0, kDefaultWidth, kDefaultHeight);
  // The place and the size are each used only when both of their values were set. With x 50 and y
  // 20 but cx and cy left at the default, the frame is 800×600 at (50, 20).
  if (create.x != CW_USEDEFAULT && create.y != CW_USEDEFAULT) rect.OffsetRect(create.x, create.y);
  if (create.cx != CW_USEDEFAULT && create.cy != CW_USEDEFAULT) {
    rect.right = rect.left + create.cx;
    rect.bottom = rect.top + create.cy;
  }
  // WS_CHILD is always removed, so the frame is never made as a child window, even with a parent.
  if (!CreateEx(create.dwExStyle, nullptr, title, DWORD(create.style) & ~WS_CHILD, rect, parent, 0))
    return FALSE;
  InstallFirstPaintProbe(*this);
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT) {
  m_menuBar = std::make_unique<CMenuBarWnd>();
  // Returning -1 fails the window's creation.
  if (!m_menuBar->Create(this)) return -1;
  m_menuBar->SetMenu(m_hMenuDefault);
  SetTimer(kIdleUpdateTimer, kIdleUpdateMs);
  return 0;
}

void CFrameWnd::OnDestroy() {
  KillTimer(kIdleUpdateTimer);
  CWnd::OnDestroy();
}

BOOL CFrameWnd::SetMenu(CMenu* menu) {
  // The frame takes the handle from the CMenu. A null menu makes IsMenu fail in RecalcLayout,
  // which then hides the menu bar.
  HMENU handle = menu ? menu->m_hMenu : nullptr;
  if (menu) menu->Detach();
  // Setting the same menu again changes nothing and skips the layout.
  if (m_hMenuDefault == handle) return TRUE;
  m_hMenuDefault = handle;
  if (m_menuBar) m_menuBar->SetMenu(handle);
  RecalcLayout();
  return TRUE;
}

CMenu* CFrameWnd::GetMenu() const { return m_hMenuDefault ? CMenu::FromHandle(m_hMenuDefault) : nullptr; }

void CFrameWnd::DrawMenuBar() {
  if (m_menuBar) m_menuBar->Refresh();
}

void CFrameWnd::EnableDocking(DWORD) {
  // A second call keeps the dock bar already made.
  if (m_dockTop) return;
  m_dockTop = std::make_unique<CFrameDockBar>();
  m_dockTop->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                    AFX_IDW_DOCKBAR_TOP);
  DelayRecalcLayout();
}

void CFrameWnd::DockControlBar(CControlBar* bar) {
  if (!bar || !m_dockTop) return;
  // The bar moves into the dock bar with the frame as its owner. It is listed once, however often
  // it is docked.
  bar->SetParent(m_dockTop.get());
  bar->SetOwner(this);
  auto& bars = m_dockTop->m_arrBars;
  if (std::find(bars.begin(), bars.end(), bar) == bars.end()) bars.push_back(bar);
  DelayRecalcLayout();
}

void CFrameWnd::DelayRecalcLayout() {
  // At most one layout message is in flight. The flag stays set from a successful post until
  // RecalcLayout clears it, so several docks in a row lay out once.
  if (m_bLayoutPending) return;
  m_bLayoutPending = PostMessage(g_delayedLayoutMessage);
}

LRESULT CFrameWnd::OnDelayedLayout(WPARAM, LPARAM) {
  // If a RecalcLayout ran in between (a resize), it cleared the flag, and the queued message does
  // nothing.
  if (m_bLayoutPending) RecalcLayout();
  return 0;
}

CWnd* CFrameWnd::GetActiveView() const { return GetDlgItem(AFX_IDW_PANE_FIRST); }

CStatusBar* CFrameWnd::GetStatusBar() const {
  return dynamic_cast<CStatusBar*>(GetDlgItem(AFX_IDW_STATUS_BAR));
}

void CFrameWnd::DragAcceptFiles(BOOL accept) { ::DragAcceptFiles(this, accept); }

void CFrameWnd::RecalcLayout() {
  // Cleared first, so that a later DelayRecalcLayout posts again.
  m_bLayoutPending = false;
  if (!IsWindow()) return;
  CRect client;
  GetClientRect(client);
  int top = client.top;
  if (m_menuBar && m_menuBar->IsWindow()) {
    // The menu bar takes up height only while the frame has a valid menu.
    const bool shown = IsMenu(m_hMenuDefault);
    m_menuBar->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
    if (shown) {
      m_menuBar->MoveWindow(client.left, top, client.Width(), m_menuBar->GetHeight());
      top += m_menuBar->GetHeight();
    }
  }
  if (m_dockTop && m_dockTop->IsWindow()) {
    int height = 0;
    int x = 0;
    // Bars sit left to right from x = 0 in docking order, and the dock is as tall as the tallest:
    // toolbars of 200×28 and 150×30 fill x 0 to 350 and make it 30 high. A bar that is not a
    // toolbar gets zero size.
    for (CControlBar* bar : m_dockTop->m_arrBars) {
      if (!bar || !bar->IsWindow()) continue;
      CSize size(0, 0);
      if (auto* toolBar = dynamic_cast<CToolBar*>(bar)) size = toolBar->CalcFixedLayout();
      bar->MoveWindow(x, 0, size.cx, size.cy);
      bar->ShowWindow(SW_SHOWNA);
      x += size.cx;
      height = std::max(height, int(size.cy));
    }
    // The dock bar is placed even with no bars, taking zero height.
    m_dockTop->MoveWindow(client.left, top, client.Width(), height);
    top += height;
  }
  int bottom = client.bottom;
  // The status bar counts by its own WS_VISIBLE style, whether or not its parents show.
  if (CStatusBar* status = GetStatusBar(); status && (status->GetStyle() & WS_VISIBLE)) {
    bottom -= status->GetHeight();
    status->MoveWindow(client.left, bottom, client.Width(), status->GetHeight());
  }
  // The view takes the space left between the bars, never with a negative height.
  if (CWnd* view = GetActiveView())
    view->MoveWindow(client.left, top, client.Width(), std::max(0, bottom - top));
}

void CFrameWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CFrameWnd::OnTimer(UINT_PTR id) {
  if (id == kIdleUpdateTimer) RunIdleTick(*this);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  CWnd* view = GetActiveView();
  // The view gets the first chance at a command, and the frame's own map handles what the view
  // leaves.
  BOOL handled = view && view->OnCommand(wParam, lParam);
  if (!handled) handled = CWnd::OnCommand(wParam, lParam);
  // A handled command may have destroyed the frame (ID_APP_EXIT closes it), so the bars are
  // updated only while the window exists.
  if (handled && IsWindow()) UpdateControlBars();
  return handled;
}

bool CFrameWnd::UpdateEntry(CCmdUI& entry) {
  // The view's handlers are asked first. False from both means no handler updates the id.
  if (entry.DoUpdate(GetActiveView())) return true;
  return entry.DoUpdate(this);
}

void CFrameWnd::UpdateMenuEntries(CMenu* popup) {
  if (!popup) return;
  // Submenus are walked to the bottom, and entries with id 0 are skipped.
  for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
    if (CMenu* sub = popup->GetSubMenu(i)) {
      UpdateMenuEntries(sub);
      continue;
    }
    CCmdUI entry;
    entry.m_nID = popup->GetMenuItemID(i);
    if (entry.m_nID == 0) continue;
    entry.m_nIndex = UINT(i);
    entry.m_pMenu = popup;
    // An entry that no handler updates is disabled only when m_bAutoMenuEnable is set, while such
    // a toolbar button is always disabled.
    if (!UpdateEntry(entry) && m_bAutoMenuEnable) entry.Enable(FALSE);
  }
}

LRESULT CFrameWnd::OnSysCommandMessage(WPARAM wParam, LPARAM lParam) {
  // Only SC_KEYMENU is taken, with the low four bits of wParam masked off. Any other system
  // command goes to the default handling.
  if ((wParam & 0xFFF0) != SC_KEYMENU) return Default();
  // The key's character comes in lParam; a disabled frame ignores it.
  if (m_menuBar && m_menuBar->IsWindow() && IsWindowEnabled()) m_menuBar->OnMenuKey(char16_t(lParam));
  return 0;
}

LRESULT CFrameWnd::OnInitMenuPopup(WPARAM wParam, LPARAM) {
  // wParam holds the handle of the popup that opens.
  UpdateMenuEntries(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)));
  return 0;
}

void CFrameWnd::UpdateControlBars() {
  if (m_dockTop) {
    for (CControlBar* bar : m_dockTop->m_arrBars) {
      auto* toolBar = dynamic_cast<CToolBar*>(bar);
      if (!toolBar || !toolBar->IsWindow()) continue;
      for (int i = 0; i < toolBar->GetCount(); ++i) {
        // Separators carry no command and are skipped.
        if (toolBar->GetButtonStyle(i) & TBBS_SEPARATOR) continue;
        CCmdUI entry;
        entry.m_nID = toolBar->GetItemID(i);
        entry.m_nIndex = UINT(i);
        entry.m_pToolBar = toolBar;
        if (!UpdateEntry(entry)) entry.Enable(FALSE);
      }
    }
  }
  if (CStatusBar* status = GetStatusBar()) status->UpdateIndicators();
}

void CFrameWnd::GetMessageString(UINT id, CString& message) const {
  // The status prompt is the first line of the id's resource string.
  message = ResString(id);
  const int lineBreak = message.Find(u'\n');
  if (lineBreak >= 0) message = message.Left(lineBreak);
}

void CFrameWnd::SetMessageText(LPCTSTR text) {
  if (CStatusBar* status = GetStatusBar()) status->SetPaneText(0, text);
}

void CFrameWnd::SetMessageText(UINT id) {
  CString message;
  GetMessageString(id, message);
  SetMessageText(message.GetString());
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  // A nonzero lParam is the text itself; otherwise wParam is a resource id.
  if (lParam) {
    SetMessageText(reinterpret_cast<LPCTSTR>(lParam));
  } else {
    SetMessageText(UINT(wParam));
  }
  return 0;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
  // Popping takes the same arguments as setting, so they are passed on unchanged.
  return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

// Exit sends the frame a close request.
void CFrameWnd::OnAppExit() { SendMessage(WM_CLOSE); }
