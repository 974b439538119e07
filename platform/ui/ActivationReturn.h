#pragma once
// Where the activation and the keyboard go when a window that has them ends (platform layer
// only). On the platform the system hands them to the window that had them before. Here no one
// may do so: without a window manager the server's focus falls to the root window, and a window
// manager whose focus follows the pointer waits for the pointer to cross a window. So the
// program hands them back itself, before the window goes where it can.

#include <QPointer>
#include <QWidget>
#include <vector>

class CWnd;

// For the toolkit's own modal dialogs (message boxes, file and print dialogs): made before the
// dialog runs, it notes the window the dialog goes over (the owner's top-level window, else the
// active one, else the one whose activation is on its way), that window's focus, and the windows
// that come after it (its owner's, theirs, the main window). When it goes, after the dialog has
// ended, the first of them still shown and enabled is activated again and, where that is the
// window it went over, the focus put back.
class CActivationReturn {
 public:
  // The owner may be a window already destroyed, or none.
  explicit CActivationReturn(const CWnd* owner = nullptr);
  // For a box that the toolkit brings up over one of its own dialogs, which is no window of the
  // layer: the dialog and its focus are noted, then the main window.
  explicit CActivationReturn(QWidget* dialog);
  ~CActivationReturn();
  CActivationReturn(const CActivationReturn&) = delete;
  CActivationReturn& operator=(const CActivationReturn&) = delete;

  // The top-level window the dialog goes over, or none.
  QWidget* Window() const { return m_windows.empty() ? nullptr : m_windows.front().data(); }

 private:
  // Notes the window, its focus and the windows of its owners.
  void NoteWindowAndOwners(QWidget* window);

  std::vector<QPointer<QWidget>> m_windows;
  QPointer<QWidget> m_focus;
};

// Whether the top-level widget may take the activation from the one that goes.
bool CanTakeActivation(const QWidget* topLevel, const QWidget* leaving);

// The program asks the window system to activate the top-level window.
void NoteActivationAsked(QWidget* topLevel);
// The window last asked to take the activation, while no window of the program has it: the
// window system has not yet given it. None when a window has it, or when the asked one can no
// longer take it.
QWidget* ActivationOnItsWay();
