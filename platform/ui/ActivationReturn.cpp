#include "platform/ui/ActivationReturn.h"

#include <QApplication>

#include "platform/ui/WndWidget.h"

bool CanTakeActivation(const QWidget* topLevel, const QWidget* leaving) {
  return topLevel && topLevel != leaving && topLevel->isWindow() && topLevel->isVisible() &&
         topLevel->isEnabled() && !topLevel->isMinimized();
}

CActivationReturn::CActivationReturn()
    : m_window(QApplication::activeWindow()), m_focus(QApplication::focusWidget()) {}

CActivationReturn::~CActivationReturn() {
  if (!CanTakeActivation(m_window, nullptr)) return;
  ActivateTopLevel(m_window);
  if (m_focus && m_focus->window() == m_window) m_focus->setFocus(Qt::ActiveWindowFocusReason);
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
  // whose activation is still on its way would take it from the window it came from.
  const bool ownsActivation =
      active == widget || (m_awaitingActivation && (!active || active == m_activatedFrom));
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
