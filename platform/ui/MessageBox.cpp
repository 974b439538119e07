/*
 * Sends every message box through the user-answer sink on the UI thread and works out a style's
 * buttons, its Enter answer and its Escape answer from the style's bit fields.
 */
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <mutex>

#include "platform/ui/UiThread.h"
#include "platform/ui/UserAnswers.h"

namespace {

std::mutex g_defaultCaptionLock;
CString g_defaultCaption;

CString DefaultCaption() {
  // The lock is needed because SetDefaultBoxCaption may run on another thread.
  std::lock_guard lock(g_defaultCaptionLock);
  return g_defaultCaption;
}

}  // namespace

void SetDefaultBoxCaption(const CString& caption) {
  std::lock_guard lock(g_defaultCaptionLock);
  g_defaultCaption = caption;
}

int MessageBox(void* owner, const CString& text, const CString& caption, UINT type) {
  // An empty caption takes the default set by SetDefaultBoxCaption.
  const SMessageBoxRequest request{owner, text, caption.IsEmpty() ? DefaultCaption() : caption, type};
  int answer = 0;
  // The lambda writes into answer by reference, which works because the call waits for it to run.
  RunOnUiThreadAndWait([&] { answer = GetUserAnswerSink().OnMessageBox(request); });
  return answer;
}

std::vector<int> MessageBoxButtons(UINT type) {
  // Button codes with no case here, 0x7 to 0xF, show OK alone.
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
      return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
      return {IDOK};
  }
}

int DefaultMessageBoxAnswer(UINT type) {
  const std::vector<int> buttons = MessageBoxButtons(type);
  // MB_YESNO | MB_DEFBUTTON2 (0x104) gives index 1, so IDNO. MB_YESNO | MB_DEFBUTTON3 gives index
  // 2, which is out of range, so it falls back to IDYES.
  const size_t index = (type & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

int EscapeMessageBoxAnswer(UINT type) {
  const std::vector<int> buttons = MessageBoxButtons(type);
  if (std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end()) return IDCANCEL;
  // MB_OK gives IDOK. MB_YESNO has no Cancel and two buttons, so it gives 0.
  return buttons.size() == 1 ? buttons.front() : 0;
}
