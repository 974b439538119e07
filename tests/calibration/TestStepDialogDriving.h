#pragma once
// The calibration procedure dialog as its tests drive it: its buttons pressed by id, its log and
// its controls' state read, and a connection made through its Connect button.

#include <chrono>
#include <functional>

#include "platform/ui/SimulatedInput.h"
#include "platform/ui/Wnd.h"
#include "resources/ResourceIds.h"

namespace test_step_dialog {

inline void Click(CWnd& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
inline bool IsEnabled(CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
inline CString LogOf(CWnd& dialog) { return dialog.GetDlgItem(IDC_TESTSTEP_LOG)->GetWindowTextString(); }

// Pumps messages until the condition holds, for at most the seconds given of real time.
inline bool PumpUntil(const std::function<bool()>& condition, int seconds = 90) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    PumpMessages(10);
  }
  return condition();
}

// Presses Connect and waits until Start may be pressed or the attempt has failed.
inline void ConnectOnce(CWnd& dialog) {
  const int before = LogOf(dialog).GetLength();
  Click(dialog, IDC_TESTSTEP_CONNECT);
  PumpUntil([&] {
    const CString log = LogOf(dialog);
    const int connecting = log.Find(u"Connecting ...", before);
    return IsEnabled(dialog, IDC_TESTSTEP_START) ||
           (connecting >= 0 && log.Find(u"Not connected", connecting) >= 0);
  });
}

}  // namespace test_step_dialog
