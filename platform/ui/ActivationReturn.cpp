#include "platform/ui/ActivationReturn.h"

#include <QApplication>

#include "platform/ui/WndWidget.h"

namespace {

// The window whose activation is on its way, from its request until another is asked for.
QPointer<QWidget> g_activationAsked;

// An owner's owner is looked at this far, which no chain of the program's windows reaches; it
// bounds a walk through owners that point at each other.
constexpr int kOwnerChainLimit = 16;

// The top-level window of the owner, while the owner is a window.
QWidget* OwnerWindow(const CWnd* owner) {
  const CWnd* window = CWnd::FromHandle(const_cast<CWnd*>(owner));
  return window ? QtWidgetOf(window->GetTopLevelParent()) : nullptr;
}

}  // namespace

bool CanTakeActivation(const QWidget* topLevel, const QWidget* leaving) {
  return topLevel && topLevel != leaving && topLevel->isWindow() && topLevel->isVisible() &&
         topLevel->isEnabled() && !topLevel->isMinimized();
}

void NoteActivationAsked(QWidget* topLevel) { g_activationAsked = topLevel; }

QWidget* ActivationOnItsWay() {
  if (CanTakeActivation(QApplication::activeWindow(), nullptr)) return nullptr;
  return CanTakeActivation(g_activationAsked, nullptr) ? g_activationAsked.data() : nullptr;
}

CActivationReturn::CActivationReturn(const CWnd* owner) {
  QWidget* window = OwnerWindow(owner);
  if (!window && CanTakeActivation(QApplication::activeWindow(), nullptr))
    window = QApplication::activeWindow();
  if (!window) window = ActivationOnItsWay();
  NoteWindowAndOwners(window);
}

CActivationReturn::CActivationReturn(QWidget* dialog) { NoteWindowAndOwners(dialog); }

void CActivationReturn::NoteWindowAndOwners(QWidget* window) {
  if (window) {
    m_focus = window->focusWidget();
    m_windows.emplace_back(window);
    const CWnd* wnd = WndWidget::WndOf(window);
    for (int step = 0; wnd && step < kOwnerChainLimit; ++step) {
      wnd = wnd->GetOwner() ? wnd->GetOwner()->GetTopLevelParent() : nullptr;
      if (QWidget* ownerWindow = QtWidgetOf(wnd)) m_windows.emplace_back(ownerWindow);
    }
  }
  if (QWidget* main = QtWidgetOf(AfxGetMainWnd())) m_windows.emplace_back(main);
}

CActivationReturn::~CActivationReturn() {
  for (const QPointer<QWidget>& window : m_windows) {
    if (!CanTakeActivation(window, nullptr)) continue;
    ActivateTopLevel(window);
    if (window == m_windows.front() && m_focus && m_focus->window() == window)
      m_focus->setFocus(Qt::ActiveWindowFocusReason);
    return;
  }
}

void WndWidget::NoteActivatedFrom(QWidget* previous) {
  m_activatedFrom = previous;
  m_awaitingActivation = true;
}

void WndWidget::HandBackActivation() {
  QWidget* widget = Widget();
  if (!widget->isWindow() || !widget->isVisible()) return;
  const QWidget* active = QApplication::activeWindow();
  // A window that never had the activation, or lost it to another, leaves it where it is; one
  // whose activation is still on its way would take it from the window it came from, or was
  // handed it back by a window that has just gone.
  const bool ownsActivation = active == widget || ActivationOnItsWay() == widget ||
                              (m_awaitingActivation && (!active || active == m_activatedFrom));
  if (!ownsActivation) return;
  // As on the platform, an owned window's owner comes first.
  const CWnd* owner = m_wnd.GetOwner();
  QWidget* const candidates[] = {QtWidgetOf(owner ? owner->GetTopLevelParent() : nullptr), m_activatedFrom,
                                 QtWidgetOf(AfxGetMainWnd())};
  for (QWidget* candidate : candidates) {
    if (candidate && CanTakeActivation(candidate->window(), widget)) {
      ActivateTopLevel(candidate->window());
      return;
    }
  }
}
