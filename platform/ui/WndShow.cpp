// Showing and hiding windows by the platform's show commands, and the kind of top-level
// window the styles ask for.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "platform/ui/ActivationReturn.h"
#include "platform/ui/UiCall.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndWidget.h"
#include "platform/ui/WorkAreaCorner.h"

void AllowActivation(QWidget* topLevel, bool allow) {
  if (QWindow* window = topLevel->windowHandle()) window->setFlag(Qt::WindowDoesNotAcceptFocus, !allow);
}

// Without a window manager that takes activation requests the toolkit sets the server's focus
// itself.
void ActivateTopLevel(QWidget* topLevel) {
  AllowActivation(topLevel, true);
  NoteActivationAsked(topLevel);
  topLevel->activateWindow();
}

namespace {

// The commands that leave the activation where it is. SW_MINIMIZE hands it to the next
// window rather than to the one it minimizes.
bool Activates(int command) {
  switch (command) {
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
      return false;
    default:
      return true;
  }
}

void ApplyShowState(QWidget* widget, int command) {
  switch (command) {
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
      widget->showNormal();
      break;
    case SW_RESTORE:
      // A window minimized from its maximized state comes back maximized.
      if (widget->isMinimized()) {
        widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
        widget->show();
      } else {
        widget->showNormal();
      }
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      widget->showMinimized();
      break;
    case SW_SHOWMAXIMIZED:
      widget->showMaximized();
      break;
    default:  // SW_SHOW, SW_SHOWNA: in the state the window has
      widget->show();
      break;
  }
}

// How often and how long a window just shown is watched for the frame the window manager puts
// around it: until it has one, and a moment after that, while the window manager may still
// send the window's final place.
constexpr int kFrameWatchMs = 50;
constexpr int kFrameWatchRounds = 400;
constexpr int kFrameSettleRounds = 10;

// Whether a window manager may frame the window: never without a display.
bool HasFrame(const QWidget* widget) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
  const Qt::WindowFlags flags = widget->windowFlags();
  return widget->windowType() != Qt::ToolTip && widget->windowType() != Qt::Popup &&
         !(flags & Qt::FramelessWindowHint);
}

// A window framed late (the window manager busy, the window moved before the toolkit knew its
// frame) may have its client area where the frame was to be and its title bar off the screen,
// where the user cannot grab it. Once the window manager has framed the window, its frame is
// put wholly on the work area if it is not.
void KeepFrameOnWorkArea(QWidget* widget) {
  auto* watch = new QTimer(widget);
  auto rounds = std::make_shared<int>(0);
  auto framedRounds = std::make_shared<int>(0);
  QObject::connect(watch, &QTimer::timeout, widget, [widget, watch, rounds, framedRounds] {
    const bool placedByState = widget->isMinimized() || widget->isMaximized() || widget->isFullScreen();
    if (!widget->isVisible() || placedByState || ++*rounds > kFrameWatchRounds ||
        *framedRounds > kFrameSettleRounds) {
      watch->deleteLater();
      return;
    }
    const QRect frame = widget->frameGeometry();
    if (frame == widget->geometry()) return;
    ++*framedRounds;
    const QPoint corner = CornerOnWorkArea(frame.topLeft(), frame.size());
    if (corner != frame.topLeft()) widget->move(corner);
  });
  watch->start(kFrameWatchMs);
}

// Shows a top-level window, above its owner's window when it has one. A command that does not
// activate also tells the window system that the window takes no focus while it is up, so that
// showing it leaves the active window and its focus alone.
//
// The window-system window is made here, on the first show, and not when the window is
// created: a window moved before it has one is moved by its frame, which the window manager
// then puts where it was asked to. Once made, the toolkit moves the client area of a window
// whose frame it does not know yet, and the title bar of a window at the screen's top would sit
// above the screen.
void ShowTopLevel(WndWidget& wndWidget, QWidget* owner, int command) {
  QWidget* widget = wndWidget.Widget();
  const bool activate = Activates(command);
  // A tip window never takes the activation, whatever the command.
  if (activate && !widget->isVisible() && widget->windowType() != Qt::ToolTip &&
      QApplication::activeWindow() != widget)
    wndWidget.NoteActivatedFrom(QApplication::activeWindow());
  widget->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
  widget->winId();
  if (owner) {
    owner->winId();
    widget->windowHandle()->setTransientParent(owner->windowHandle());
  }
  AllowActivation(widget, activate);
  if (!widget->isVisible() && HasFrame(widget)) KeepFrameOnWorkArea(widget);
  ApplyShowState(widget, command);
  if (activate && !widget->isMinimized()) {
    NoteActivationAsked(widget);
    widget->activateWindow();
  }
}

}  // namespace

Qt::WindowFlags TopLevelWindowFlags(DWORD style, DWORD exStyle) {
  const bool frameless = (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
  const bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
  // A frameless tool window (a tip, a title tip, a drop list) is the toolkit's tip window:
  // the window manager leaves it alone, and it never takes the focus.
  Qt::WindowFlags flags = frameless && tool ? Qt::ToolTip : tool ? Qt::Tool : Qt::Window;
  if (frameless) flags |= Qt::FramelessWindowHint;
  if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

BOOL CWnd::ShowWindow(int command) {
  if (!m_widget) return FALSE;
  return CallOnUiThread([&]() -> BOOL {
    const bool wasVisible = (m_style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    if (show != wasVisible) {
      auto alive = m_alive;
      SendMessage(WM_SHOWWINDOW, show, 0);
      if (!*alive || !m_widget) return wasVisible;
      m_style = show ? (m_style | WS_VISIBLE) : (m_style & ~WS_VISIBLE);
    }
    QWidget* widget = m_widget->Widget();
    if (!show && widget->isWindow()) m_widget->HandBackActivation();
    if (!show) m_widget->PassFocusToParent();
    if (!show || !widget->isWindow()) {
      widget->setVisible(show);
    } else {
      CWnd* owner = m_owner ? m_owner->GetTopLevelParent() : nullptr;
      ShowTopLevel(*m_widget, owner && owner->m_widget ? owner->m_widget->Widget() : nullptr, command);
    }
    return wasVisible;
  });
}

BOOL CWnd::IsIconic() const {
  return m_widget && CallOnUiThread([this] { return m_widget->Widget()->isMinimized(); });
}

BOOL CWnd::IsZoomed() const {
  return m_widget && CallOnUiThread([this] { return m_widget->Widget()->isMaximized(); });
}
