#include "platform/ui/DialogTabStops.h"

#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WndWidget.h"

namespace {

bool InUse(const CWnd* wnd, const QWidget* dialog) {
  const QWidget* widget = QtWidgetOf(wnd);
  return widget && widget->isVisibleTo(dialog) && wnd->IsWindowEnabled();
}

bool IsTabStop(const CWnd* wnd, const QWidget* dialog) {
  return (wnd->GetStyle() & WS_TABSTOP) && InUse(wnd, dialog);
}

// The controls of the parent in the Tab key's order, those of the dialogs lying in it at their
// places; the dialogs themselves, out of use ones with what lies in them, are left out.
void CollectControls(const CWnd& parent, const QWidget* dialog, std::vector<CWnd*>& controls) {
  for (CWnd* child : parent.GetChildren()) {
    if (!dynamic_cast<const CDialog*>(child)) {
      controls.push_back(child);
    } else if (InUse(child, dialog)) {
      CollectControls(*child, dialog, controls);
    }
  }
}

bool IsRadioButton(const CWnd* wnd) {
  const DWORD type = wnd->GetStyle() & BS_TYPEMASK;
  return dynamic_cast<const CButton*>(wnd) && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

// The checked radio button of the tab stop's group that is in use, else the tab stop.
CWnd* GroupChoice(CWnd* stop, const QWidget* dialog) {
  if (!IsRadioButton(stop) || stop->SendMessage(BM_GETCHECK) == BST_CHECKED) return stop;
  for (CWnd* member : stop->GetParent()->GetDlgGroup(stop)) {
    if (IsRadioButton(member) && InUse(member, dialog) && member->SendMessage(BM_GETCHECK) == BST_CHECKED)
      return member;
  }
  return stop;
}

}  // namespace

CWnd* FirstDlgTabStop(const CWnd& parent, const QWidget* dialog) {
  std::vector<CWnd*> controls;
  CollectControls(parent, dialog, controls);
  const auto first = std::find_if(controls.begin(), controls.end(),
                                  [dialog](const CWnd* control) { return IsTabStop(control, dialog); });
  return first == controls.end() ? nullptr : *first;
}

CWnd* NextDlgTabStop(const CWnd& dialog, const CWnd* from, bool previous) {
  const QWidget* widget = QtWidgetOf(&dialog);
  std::vector<CWnd*> controls;
  CollectControls(dialog, widget, controls);
  const std::size_t count = controls.size();
  if (count == 0) return nullptr;
  const auto self = std::find(controls.begin(), controls.end(), from);
  // From outside the controls the search starts as though from just past the end.
  std::size_t i = self == controls.end() ? (previous ? 0 : count - 1) : std::size_t(self - controls.begin());
  for (std::size_t step = 0; step < count; ++step) {
    i = previous ? (i + count - 1) % count : (i + 1) % count;
    if (!IsTabStop(controls[i], widget)) continue;
    // A group's other tab stops lead back to its choice where the focus already is.
    CWnd* target = GroupChoice(controls[i], widget);
    if (target != from || controls[i] == from) return target;
  }
  return nullptr;
}
