#pragma once
// Where the activation and the keyboard go when a window that has them ends (platform layer
// only). On the platform the system hands them to the window that had them before. Here no one
// may do so: without a window manager the server's focus falls to the root window, and a window
// manager whose focus follows the pointer waits for the pointer to cross a window. So the
// program hands them back itself, before the window goes where it can.

#include <QPointer>
#include <QWidget>

// For the toolkit's own modal dialogs (message boxes, file and print dialogs): made before the
// dialog runs, it notes the active window and its focus; when it goes, after the dialog has
// ended, that window, when it is still shown and enabled, is activated again and the focus put
// back.
class CActivationReturn {
 public:
  CActivationReturn();
  ~CActivationReturn();
  CActivationReturn(const CActivationReturn&) = delete;
  CActivationReturn& operator=(const CActivationReturn&) = delete;

 private:
  QPointer<QWidget> m_window;
  QPointer<QWidget> m_focus;
};

// Whether the top-level widget may take the activation from the one that goes.
bool CanTakeActivation(const QWidget* topLevel, const QWidget* leaving);
