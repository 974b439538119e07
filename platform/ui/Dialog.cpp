#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include "platform/gdi/SystemInfo.h"
#include "platform/res/ResourceLookup.h"
#include "platform/ui/ActivationReturn.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogAccessKeys.h"
#include "platform/ui/DialogTabStops.h"
#include "platform/ui/Edit.h"
#include "platform/ui/IPAddressCtrl.h"
#include "platform/ui/KeyboardCues.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/ui/UiCall.h"
#include "platform/ui/UserAnswers.h"
#include "platform/ui/WndWidget.h"
#include "platform/ui/WorkAreaCorner.h"

namespace {

// Dialog base units of the dialog font (8-point Tahoma at 96 dpi): a dialog unit is a quarter
// of the average character width across and an eighth of the character height down.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

const LPCWSTR RT_DIALOG_TYPE = MAKEINTRESOURCEW(5);

std::optional<DialogTemplateFormat::SDialog> ReadTemplate(HMODULE module, UINT templateId) {
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(WORD(templateId)), RT_DIALOG_TYPE);
  if (!resource) return std::nullopt;
  const void* data = LockResource(LoadResource(module, resource));
  if (!data) return std::nullopt;
  return DialogTemplateFormat::Read(static_cast<const std::uint8_t*>(data), SizeofResource(module, resource));
}

bool WantsKey(CWnd* control, UINT key) {
  if (!control) return false;
  const UINT code = UINT(control->SendMessage(WM_GETDLGCODE, key, 0));
  if (code & DLGC_WANTALLKEYS) return true;
  if (key == VK_RETURN && (control->GetStyle() & ES_MULTILINE) && (control->GetStyle() & ES_WANTRETURN) &&
      dynamic_cast<CEdit*>(control))
    return true;
  return false;
}

// The frame the window manager puts around the owner, taken as the one a new top-level window
// will get; none without an owner or before the owner is framed.
QMargins OwnerFrameMargins(const CWnd* owner) {
  if (!owner || !owner->GetWidget()) return {};
  const QWidget* widget = owner->GetWidget()->Widget();
  const QRect frame = widget->frameGeometry();
  const QRect client = widget->geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                  frame.bottom() - client.bottom());
}

// Moves a dialog's rectangle (its frame's corner, its client area's size) onto the work area
// with its frame, as the dialog manager does with a dialog centred on its owner; a dialog
// larger than the work area keeps its top-left corner on it, title bar first.
void KeepOnWorkArea(CRect& rect, const QMargins& frame) {
  const QSize framed(rect.Width() + frame.left() + frame.right(),
                     rect.Height() + frame.top() + frame.bottom());
  const QPoint corner = CornerOnWorkArea(QPoint(rect.left, rect.top), framed);
  rect.MoveToXY(corner.x(), corner.y());
}

// A push button: Enter presses it while it has the focus, and it shows the default button's
// border meanwhile. Owner-drawn buttons, check boxes and radio buttons are none.
bool IsPushButton(const CWnd* wnd) {
  if (!dynamic_cast<const CButton*>(wnd)) return false;
  const DWORD type = wnd->GetStyle() & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// The button keeps the default button's border, or takes it, and every other push button of
// the dialog and of the dialogs lying in it loses it: one button has it at a time.
void GiveDefaultBorder(CWnd* dialog, const CWnd* button) {
  for (CWnd* child : dialog->GetChildren()) {
    if (dynamic_cast<CDialog*>(child)) {
      GiveDefaultBorder(child, button);
    } else if (IsPushButton(child)) {
      const DWORD type = child == button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      if ((child->GetStyle() & BS_TYPEMASK) != type) child->SendMessage(BM_SETSTYLE, type, TRUE);
    }
  }
}

bool IsArrowKey(UINT key) { return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN; }

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

// A modal dialog that has ended takes no more of the user's input (the window system's events;
// the program's own still reach it). The input queued behind the event that ended it (a second
// Escape held while the dialog's Exit waited) would otherwise reach it before it goes, and run
// its handlers once more; the platform's modal loop stops taking messages once the dialog has
// ended, and the window goes with what was queued for it.
class CEndedDialogInput : public QObject {
 public:
  CEndedDialogInput(const QWidget* dialog, const bool& ended) : m_dialog(dialog), m_ended(ended) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~CEndedDialogInput() override { QCoreApplication::instance()->removeEventFilter(this); }
  CEndedDialogInput(const CEndedDialogInput&) = delete;
  CEndedDialogInput& operator=(const CEndedDialogInput&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!m_ended || !event->spontaneous() || !IsUserInput(event->type()) || !watched->isWidgetType())
      return false;
    return static_cast<QWidget*>(watched)->window() == m_dialog;
  }

 private:
  const QWidget* m_dialog;
  const bool& m_ended;
};

}  // namespace

std::optional<DialogTemplateFormat::SDialog> LoadDialogTemplate(UINT templateId) {
  if (HMODULE module = AfxGetResourceHandle()) {
    if (auto found = ReadTemplate(module, templateId)) return found;
  }
  return ReadTemplate(nullptr, templateId);
}

// clang-format off
BEGIN_MESSAGE_MAP(CDialog, CWnd)
  .OnCommand(IDOK, &CDialog::OnOkCommand)
  .OnCommand(IDCANCEL, &CDialog::OnCancelCommand)
END_MESSAGE_MAP()
// clang-format on

CDialog::CDialog() { m_backgroundColor = COLOR_BTNFACE; }

CDialog::CDialog(UINT templateId, CWnd* parent) : CDialog() {
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
}

CDialog::~CDialog() {
  if (m_hWnd) DestroyWindow();
}

void CDialog::MapDialogRect(LPRECT rect) const {
  rect->left = rect->left * kBaseUnitX / 4;
  rect->right = rect->right * kBaseUnitX / 4;
  rect->top = rect->top * kBaseUnitY / 8;
  rect->bottom = rect->bottom * kBaseUnitY / 8;
}

std::unique_ptr<CWnd> CDialog::CreateControl(const DialogTemplateFormat::SControl& control) {
  using namespace DialogTemplateFormat;
  switch (control.kind) {
    case kButton:
      return std::make_unique<CButton>();
    case kEdit:
      return std::make_unique<CEdit>();
    case kStatic:
      return std::make_unique<CStatic>();
    case kListBox:
      return std::make_unique<CListBox>();
    case kComboBox:
      return std::make_unique<CComboBox>();
    case kScrollBar:
      return std::make_unique<CScrollBar>();
    case kProgress:
      return std::make_unique<CProgressCtrl>();
    case kRichEdit:
      return std::make_unique<CRichEditCtrl>();
    case kIpAddress:
      return std::make_unique<CIPAddressCtrl>();
    default:
      return std::make_unique<CWnd>();
  }
}

std::optional<DialogTemplateFormat::SDialog> CDialog::GetDialogTemplate() const {
  return LoadDialogTemplate(m_nIDTemplate);
}

bool CDialog::CreateFromTemplate(CWnd* parent) {
  auto dialog = GetDialogTemplate();
  if (!dialog) return false;
  // A page template made without a parent (to look at it alone) becomes a window of its own.
  const bool child = (dialog->style & WS_CHILD) != 0 && parent;
  if (!child) dialog->style &= ~WS_CHILD;
  CRect rect(dialog->x, dialog->y, dialog->x + dialog->cx, dialog->y + dialog->cy);
  MapDialogRect(rect);
  if (!child) {
    // Top-level dialogs open centred over their owner, else on the screen.
    CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (parent && parent->IsWindow()) parent->GetWindowRect(area);
    rect.MoveToXY(area.left + (area.Width() - rect.Width()) / 2,
                  area.top + (area.Height() - rect.Height()) / 2);
    KeepOnWorkArea(rect, OwnerFrameMargins(parent && parent->IsWindow() ? parent : nullptr));
  }
  const DWORD style = (dialog->style & ~WS_VISIBLE) | (child ? 0 : WS_POPUP);
  if (!CreateEx(dialog->exStyle, u"#32770", dialog->caption.c_str(), style, rect, parent, 0)) return false;
  m_focusWatch = std::make_unique<QObject>();
  QObject::connect(qApp, &QApplication::focusChanged, m_focusWatch.get(), [this](QWidget*, QWidget* now) {
    CWnd* focus = nullptr;
    for (QWidget* w = now; w && !focus; w = w->parentWidget()) focus = WndWidget::WndOf(w);
    FollowFocus(focus);
  });
  m_templateFont.DeleteObject();
  if (m_templateFont.CreatePointFont(dialog->pointSize * 10, dialog->face.c_str()))
    SetFont(&m_templateFont, FALSE);
  // Enter presses the template's default push button, else OK.
  m_defaultId = IDOK;
  for (const DialogTemplateFormat::SControl& item : dialog->controls) {
    if (item.kind == DialogTemplateFormat::kButton && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      m_defaultId = item.id;
      break;
    }
  }
  for (const DialogTemplateFormat::SControl& item : dialog->controls) {
    std::unique_ptr<CWnd> control = CreateControl(item);
    CRect itemRect(item.x, item.y, item.x + item.cx, item.y + item.cy);
    MapDialogRect(itemRect);
    const UINT id = item.id == 0xFFFF ? UINT(IDC_STATIC) : item.id;
    if (!control->CreateEx(item.exStyle, nullptr, item.text.c_str(), item.style, itemRect, this, id))
      continue;
    if (GetFont()) control->SetFont(GetFont(), FALSE);
    m_templateControls.push_back(STemplateControl{item.kind, std::move(control)});
  }
  if ((dialog->style & WS_VISIBLE) && !m_modal) ShowWindow(SW_SHOW);
  return true;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  if (!IsUiThread()) return CallOnUiThread([&] { return Create(templateId, parent); });
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  m_modal = false;
  m_ended = false;
  if (!CreateFromTemplate(parent)) return FALSE;
  Initialize();
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  if (!IsUiThread()) return CallOnUiThread([this] { return DoModal(); });
  CWnd* owner = m_pParentWnd ? m_pParentWnd->GetTopLevelParent() : AfxGetMainWnd();
  m_modal = true;
  m_ended = false;
  m_nModalResult = -1;
  if (!CreateFromTemplate(owner)) {
    m_modal = false;
    return -1;
  }
  // Disabling the owner takes the keyboard from its control, and the toolkit would give it to
  // the owner's first control when the owner is active again: the control that had it is noted
  // first and gets it back once the dialog has gone, as from a message box.
  const CActivationReturn activationReturn(owner);
  const bool disableOwner = owner && owner->IsWindowEnabled();
  if (disableOwner) owner->EnableWindow(FALSE);
  GetWidget()->Widget()->setWindowModality(Qt::ApplicationModal);
  const CEndedDialogInput endedInput(GetWidget()->Widget(), m_ended);
  Initialize();
  if (!m_ended) {
    ShowWindow(SW_SHOW);
    SModalDialogRequest request;
    request.dialog = this;
    request.templateId = m_nIDTemplate;
    request.caption = GetWindowTextString();
    if (!GetUserAnswerSink().OnModalDialog(request) && !m_ended) {
      QEventLoop loop;
      m_loop = &loop;
      loop.exec();
      m_loop = nullptr;
    }
    // A dialog the sink left open is cancelled, as Escape would.
    if (!m_ended) SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    if (!m_ended) EndDialog(IDCANCEL);
  }
  // Enabled again, the owner takes the activation back as the dialog goes.
  if (disableOwner && owner->IsWindow()) owner->EnableWindow(TRUE);
  DestroyWindow();
  m_templateControls.clear();
  m_modal = false;
  return m_nModalResult;
}

// An initialisation that returns TRUE leaves the focus to the dialog, which gives it to its
// first tab stop, or takes it itself where it has none, so that the toolkit does not pick a
// control of its own (the first it knows of that takes the focus). The window need not be shown:
// the toolkit gives the focus to the widget named here once the dialog is activated. A dialog
// that is part of another window (a page, a sheet in a view) leaves the focus to that window.
void CDialog::Initialize() {
  if (!SendMessage(WM_INITDIALOG) || m_ended || (GetStyle() & WS_CHILD)) return;
  QWidget* dialog = GetWidget()->Widget();
  CWnd* first = FirstDlgTabStop(*this, dialog);
  QWidget* target = first ? QtWidgetOf(first) : dialog;
  target->setFocus(Qt::OtherFocusReason);
}

void CDialog::SetDefID(UINT id) {
  m_defaultId = id;
  if (!m_hWnd || LiesInDialog()) return;
  CWnd* focus = GetFocus();
  ShowDefaultButton(focus && IsChild(focus) ? focus : nullptr);
}

CWnd* CDialog::FocusedPushButton(CWnd* focus) const {
  if (!IsPushButton(focus) || !IsChild(focus)) return nullptr;
  return dynamic_cast<CDialog*>(focus->GetParent()) ? focus : nullptr;
}

void CDialog::ShowDefaultButton(CWnd* focus) {
  CWnd* button = FocusedPushButton(focus);
  GiveDefaultBorder(this, button ? button : GetDlgItem(int(m_defaultId)));
}

// The dialog that handles Enter shows which button it presses. Focus in another window (a
// message box, another program) leaves the border where it was, for the focus's return.
void CDialog::FollowFocus(CWnd* focus) {
  if (!focus || (focus != this && !IsChild(focus)) || LiesInDialog()) return;
  ShowDefaultButton(focus);
}

void CDialog::AwaitUser() {
  SModalDialogRequest request;
  request.dialog = this;
  request.templateId = m_nIDTemplate;
  request.caption = GetWindowTextString();
  GetUserAnswerSink().OnModelessDialogTurn(request);
}

void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  m_ended = true;
  if (m_loop) {
    m_loop->exit();
  } else if (!m_modal && m_hWnd) {
    ShowWindow(SW_HIDE);
  }
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange(this, saveAndValidate);
  try {
    DoDataExchange(&exchange);
  } catch (const SDataExchangeFailed&) {
    // A control held a value its member cannot take; the exchange stops there.
    return FALSE;
  }
  return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  const UINT key = UINT(msg->wParam);
  // Alt (for the mnemonics) and Tab move about the dialog from the keyboard, as do the arrows
  // within a group: from then on the dialog shows where the focus is.
  if ((msg->message == WM_SYSKEYDOWN && key == VK_MENU) || (msg->message == WM_KEYDOWN && key == VK_TAB))
    ShowKeyboardCues(this);
  // Alt with a button's access key presses it; the dialog a page lies in looks through the page.
  if (msg->message == WM_SYSCHAR) return !LiesInDialog() && PressAccessKey(*this, char16_t(msg->wParam));
  if (msg->message != WM_KEYDOWN) return FALSE;
  CWnd* focus = GetFocus();
  if (IsArrowKey(key)) return MoveFocusInGroup(focus, key == VK_LEFT || key == VK_UP);
  if (key == VK_TAB) return MoveFocusByTab(focus);
  if (key != VK_RETURN && key != VK_ESCAPE) return FALSE;
  // A dialog inside another one (a wizard's or a property sheet's page) has no buttons of its
  // own for these keys: the dialog it lies in presses its default button or cancels.
  if (LiesInDialog()) return FALSE;
  if (WantsKey(focus && IsChild(focus) ? focus : nullptr, key)) return FALSE;
  // A push button with the focus is the default button while it has it: Enter presses it,
  // with its own dialog (a page's button on the page) hearing of the click.
  if (CWnd* focused = key == VK_RETURN ? FocusedPushButton(focus) : nullptr) {
    if (focused->IsWindowEnabled())
      focused->GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(focused->GetDlgCtrlID()), BN_CLICKED),
                                        LPARAM(focused));
    return TRUE;
  }
  const UINT id = key == VK_ESCAPE ? UINT(IDCANCEL) : m_defaultId;
  CWnd* button = GetDlgItem(int(id));
  // A disabled default button is not pressed by Enter either; the key goes no further.
  if (key == VK_RETURN && button && !button->IsWindowEnabled()) return TRUE;
  SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), LPARAM(button));
  return TRUE;
}

// Tab and Shift+Tab go from tab stop to tab stop through the dialog and the dialogs lying in
// it, which leave the key to it. A control that takes Tab itself keeps it, and Ctrl+Tab is the
// control's (a field of several lines types a tab).
bool CDialog::MoveFocusByTab(CWnd* focus) {
  if (LiesInDialog() || GetKeyState(VK_CONTROL) < 0) return false;
  const bool ours = focus && IsChild(focus);
  if (ours && (UINT(focus->SendMessage(WM_GETDLGCODE, VK_TAB, 0)) & (DLGC_WANTTAB | DLGC_WANTALLKEYS)))
    return false;
  const bool previous = GetKeyState(VK_SHIFT) < 0;
  CWnd* next = NextDlgTabStop(*this, ours ? focus : nullptr, previous);
  if (!next) return true;
  QtWidgetOf(next)->setFocus(previous ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  // A field that Tab reaches has all its text selected, ready to be typed over.
  if (UINT(next->SendMessage(WM_GETDLGCODE)) & DLGC_HASSETSEL) next->SendMessage(EM_SETSEL, 0, -1);
  return true;
}

bool CDialog::LiesInDialog() const {
  for (const CWnd* w = GetParent(); w; w = w->GetParent()) {
    if (dynamic_cast<const CDialog*>(w)) return true;
  }
  return false;
}

// The arrow keys move the focus from a button of the dialog to the next or previous member
// of its group; an auto radio button that the focus reaches is clicked, so that the check goes
// with the focus. Controls that use the arrows themselves (fields, lists) keep them.
bool CDialog::MoveFocusInGroup(CWnd* focus, bool previous) {
  if (!focus || focus->GetParent() != this || !dynamic_cast<CButton*>(focus)) return false;
  if (UINT(focus->SendMessage(WM_GETDLGCODE)) & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) return false;
  CWnd* next = NextInDlgGroup(focus, previous);
  if (!next || next == focus) return true;
  ShowKeyboardCues(this);
  next->SetFocus();
  if ((next->GetStyle() & BS_TYPEMASK) == BS_AUTORADIOBUTTON && dynamic_cast<CButton*>(next) &&
      next->SendMessage(BM_GETCHECK) != BST_CHECKED)
    next->SendMessage(BM_CLICK);
  return true;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog();
    case WM_CLOSE:
      SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
      return 0;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}
