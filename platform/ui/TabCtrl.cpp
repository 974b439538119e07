#include "platform/ui/TabCtrl.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>

#include "platform/gdi/QtString.h"
#include "platform/ui/UiCall.h"
#include "platform/ui/WndWidget.h"

namespace {

// The raster engine hands a blend of many spans (a fill beside a child window) to its thread
// pool and waits for it; the first such blend also starts the pool's thread. Where the area to
// paint is more than one rectangle, the pane's frame, drawn by the style as usual but clipped to
// bands of this many rows, stays on the UI thread with the same pixels. Over one rectangle the
// style fills whole rectangles, which the engine does itself: the frame is drawn once.
constexpr int kPaneBandRows = 32;

class TabPaneWidget : public QTabWidget {
 public:
  // The row of tabs holds the keyboard focus while the control has it; its keys are the
  // control's window's, so that they become the control's messages and its dialog sees Tab and
  // Ctrl+Tab, rather than the toolkit's row moving the focus or the selection by itself.
  explicit TabPaneWidget(QWidget* parent) : QTabWidget(parent) { tabBar()->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != tabBar() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
      return QTabWidget::eventFilter(watched, event);
    QApplication::sendEvent(this, event);
    return true;
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    option.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
    const QRect area = event->rect();
    const int bandRows = event->region().rectCount() > 1 ? kPaneBandRows : area.height();
    QPainter painter(this);
    for (int top = area.top(); top <= area.bottom(); top += bandRows) {
      painter.setClipRect(QRect(area.left(), top, area.width(), bandRows));
      style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
    }
  }
};

QTabWidget* Tabs(const CWnd* wnd) { return static_cast<QTabWidget*>(QtWidgetOf(wnd)); }

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CTabCtrl, CWnd)
  .OnMessage(TCM_SETITEM, &CTabCtrl::OnSetItem)
  .OnKeyDown(&CTabCtrl::OnKeyDown)
END_MESSAGE_MAP()
// clang-format on

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"SysTabControl32", nullptr, style, rect, parent, id);
}

std::unique_ptr<WndWidget> CTabCtrl::CreateWidget(CWnd* parent) {
  QWidget* parentWidget = QtWidgetOf(parent);
  auto widget = std::make_unique<WndWidgetOf<TabPaneWidget>>(*this, parentWidget);
  // The control paints all of its area, beside the tabs too, as the platform's tab control does:
  // its parent then neither paints nor shows anything beneath it.
  widget->setAutoFillBackground(true);
  // The toolkit reports the click before it selects the tab; the parent learns of the change
  // only once the new tab is the selected one, as on the platform.
  QObject::connect(widget.get(), &QTabWidget::tabBarClicked, [this](int index) { SelectByUser(index); });
  return widget;
}

void CTabCtrl::SelectByUser(int index) {
  CWnd* parentWnd = GetParent();
  if (!parentWnd || index < 0 || index >= GetItemCount() || index == GetCurSel()) return;
  SetCurSel(index);
  NMHDR header;
  header.hwndFrom = this;
  header.idFrom = UINT_PTR(GetDlgCtrlID());
  header.code = TCN_SELCHANGE;
  parentWnd->SendMessage(WM_NOTIFY, WPARAM(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&header));
}

// Left and Right select the neighbouring tab, as a click on it does; the row stops at its ends.
// No key goes on to the toolkit's pane, which would change the selection unheard of.
void CTabCtrl::OnKeyDown(UINT key, UINT, UINT) {
  if (key == VK_LEFT) SelectByUser(GetCurSel() - 1);
  if (key == VK_RIGHT) SelectByUser(GetCurSel() + 1);
}

// Each tab shows an empty page of the control: the pages' windows are their owners' business.
int CTabCtrl::InsertItem(int index, LPCTSTR text) {
  return CallOnUiThread(
      [&] { return Tabs(this) ? Tabs(this)->insertTab(index, new QWidget, ToQString(text)) : -1; });
}

BOOL CTabCtrl::SetItemText(int index, LPCTSTR text) {
  return CallOnUiThread([&]() -> BOOL {
    QTabWidget* tabs = Tabs(this);
    if (!tabs || index < 0 || index >= tabs->count()) return FALSE;
    tabs->setTabText(index, ToQString(text));
    return TRUE;
  });
}

BOOL CTabCtrl::DeleteItem(int index) {
  return CallOnUiThread([&]() -> BOOL {
    QTabWidget* tabs = Tabs(this);
    if (!tabs || index < 0 || index >= tabs->count()) return FALSE;
    const QSignalBlocker quiet(tabs);
    QWidget* page = tabs->widget(index);
    tabs->removeTab(index);
    delete page;
    return TRUE;
  });
}

LRESULT CTabCtrl::OnSetItem(WPARAM index, LPARAM item) {
  const auto* record = reinterpret_cast<const TCITEM*>(item);
  if (!record) return FALSE;
  if (!(record->mask & TCIF_TEXT)) return TRUE;
  return SetItemText(int(index), record->pszText ? record->pszText : u"");
}

CString CTabCtrl::GetItemText(int index) const {
  return CallOnUiThread([&] { return Tabs(this) ? FromQString(Tabs(this)->tabText(index)) : CString(); });
}

int CTabCtrl::GetItemCount() const {
  return CallOnUiThread([&] { return Tabs(this) ? Tabs(this)->count() : 0; });
}

int CTabCtrl::GetCurSel() const {
  return CallOnUiThread([&] { return Tabs(this) ? Tabs(this)->currentIndex() : -1; });
}

int CTabCtrl::SetCurSel(int index) {
  return CallOnUiThread([&]() -> int {
    QTabWidget* tabs = Tabs(this);
    if (!tabs || index < 0 || index >= tabs->count()) return -1;
    const int old = tabs->currentIndex();
    const QSignalBlocker quiet(tabs);
    tabs->setCurrentIndex(index);
    return old;
  });
}

BOOL CTabCtrl::GetItemRect(int index, LPRECT rect) const {
  return CallOnUiThread([&]() -> BOOL {
    QTabWidget* tabs = Tabs(this);
    if (!tabs || index < 0 || index >= tabs->count()) return FALSE;
    QTabBar* bar = tabs->tabBar();
    const QRect area = bar->tabRect(index).translated(bar->mapTo(tabs, QPoint(0, 0)));
    *rect = CRect(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
    return TRUE;
  });
}
