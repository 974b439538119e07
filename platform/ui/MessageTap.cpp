/*
 * Keeps one process-wide message tap. TapMessage passes each message to it, and SetMessageTap
 * swaps it and returns the old one so the caller can put it back.
 */
#include "platform/ui/MessageTap.h"

namespace {

// Set and called on the user-interface thread only.
MessageTap& InstalledMessageTap() {
  static MessageTap tap;
  return tap;
}

}  // namespace

MessageTap SetMessageTap(MessageTap tap) {
  MessageTap previous = std::move(InstalledMessageTap());
  InstalledMessageTap() = std::move(tap);
  return previous;
}

void TapMessage(CWnd& window, UINT message, WPARAM wParam, LPARAM lParam) {
  // An empty tap drops the message.
  if (InstalledMessageTap()) InstalledMessageTap()(window, message, wParam, lParam);
}
