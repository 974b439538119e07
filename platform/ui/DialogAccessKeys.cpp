/*
 * Finds the first shown, enabled button whose text has the pressed character as its access key,
 * and presses it. Dialogs lying in this one are searched depth-first at their place among the
 * children.
 */
#include "platform/ui/DialogAccessKeys.h"

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MenuMnemonic.h"

namespace {

CWnd* FindAccessKeyButton(const CWnd& parent, char16_t key) {
  for (CWnd* child : parent.GetChildren()) {
    if (!child->IsWindowVisible() || !child->IsWindowEnabled()) continue;
    // A dialog lying in this one is searched in place and its own text is never compared. A hidden
    // or disabled one is passed over with all its buttons.
    if (dynamic_cast<const CDialog*>(child)) {
      if (CWnd* inner = FindAccessKeyButton(*child, key)) return inner;
    } else if (dynamic_cast<const CButton*>(child) && MenuMnemonic(child->GetWindowTextString()) == key) {
      return child;
    }
  }
  return nullptr;
}

}  // namespace

bool PressAccessKey(const CWnd& dialog, char16_t key) {
  // Read as a text's access key, the character is compared in upper case, as the texts' are.
  const char16_t wanted = MenuMnemonic(CString(u"&") + CString(key));
  // A character with no access-key reading gives zero, and zero is never looked for.
  CWnd* button = wanted ? FindAccessKeyButton(dialog, wanted) : nullptr;
  if (!button) return false;
  const DWORD type = button->GetStyle() & BS_TYPEMASK;
  // Push buttons get the click command sent straight to their parent, so the focus stays where it
  // is. Check boxes and radio buttons take the focus first, and BM_CLICK then toggles them.
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
    button->GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(button->GetDlgCtrlID()), BN_CLICKED),
                                     LPARAM(button));
  } else {
    button->SetFocus();
    button->SendMessage(BM_CLICK);
  }
  return true;
}
