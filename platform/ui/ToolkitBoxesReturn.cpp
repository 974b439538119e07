/*
 * An application-wide event filter that watches top-level windows whose parent lies in the watched
 * dialog. For each such window it holds a CActivationReturn for the dialog from the window's Show
 * to its Hide.
 */
#include "platform/ui/ToolkitBoxesReturn.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/ui/ActivationReturn.h"

CToolkitBoxesReturn::CToolkitBoxesReturn(QWidget* dialog) : m_dialog(dialog) {
  QCoreApplication::instance()->installEventFilter(this);
}

CToolkitBoxesReturn::~CToolkitBoxesReturn() { QCoreApplication::instance()->removeEventFilter(this); }

bool CToolkitBoxesReturn::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
  // The QPointer becomes null once the dialog is destroyed, and then nothing more is tracked.
  if (!m_dialog || !watched->isWidgetType()) return false;
  auto* box = static_cast<QWidget*>(watched);
  if (!box->isWindow() || !box->parentWidget() || box->parentWidget()->window() != m_dialog) return false;
  if (event->type() == QEvent::Show)
    m_returns[box] = std::make_unique<CActivationReturn>(m_dialog.data());
  else
    m_returns.erase(box);
  // Events are never consumed, so every widget still gets its own Show and Hide.
  return false;
}
