/*
 * Presents a scroll bar control on a toolkit slider and turns the slider's actions into the
 * platform's scroll messages to the parent window. m_info holds the range, page, position and drag
 * position. SetScrollInfo keeps it within limits, and ShowInfo copies it to the slider with
 * signals blocked, so that setting it raises no action. A user action goes through OnAction and a
 * released thumb through OnReleased; the parent answers by setting the new position.
 */
#include "platform/ui/ScrollBar.h"

#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "platform/ui/BandedScrollBarStyle.h"
#include "platform/ui/UiCall.h"
#include "platform/ui/WndEventScope.h"
#include "platform/ui/WndWidget.h"

namespace {

QScrollBar* ScrollBarOf(const CWnd* wnd) { return static_cast<QScrollBar*>(QtWidgetOf(wnd)); }

// Actions with no platform counterpart become SB_ENDSCROLL, which OnAction drops.
UINT CodeOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub:
      return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd:
      return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub:
      return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum:
      return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
      return SB_BOTTOM;
    case QAbstractSlider::SliderMove:
      return SB_THUMBTRACK;
    default:
      return SB_ENDSCROLL;
  }
}

}  // namespace

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"SCROLLBAR", nullptr, style, rect, parent, id);
}

std::unique_ptr<WndWidget> CScrollBar::CreateWidget(CWnd* parent) {
  QWidget* parentWidget = QtWidgetOf(parent);
  auto widget = std::make_unique<WndWidgetOf<QScrollBar>>(*this, parentWidget);
  widget->setStyle(BandedScrollBarStyle());
  widget->setOrientation((GetStyle() & SBS_VERT) ? Qt::Vertical : Qt::Horizontal);
  // The range stays empty until the first SetScrollInfo.
  widget->setRange(0, 0);
  QObject::connect(widget.get(), &QAbstractSlider::actionTriggered, [this](int action) { OnAction(action); });
  QObject::connect(widget.get(), &QAbstractSlider::sliderReleased, [this] { OnReleased(); });
  return widget;
}

void CScrollBar::ShowInfo() {
  QScrollBar* bar = ScrollBarOf(this);
  if (!bar) return;
  QSignalBlocker block(bar);
  // The slider's maximum is the last position at which a full page still fits: nMin 0, nMax 99 and
  // nPage 10 give 0 to 90 with a page step of 10, while a page of 0 gives 0 to 99 and a step of 1.
  bar->setRange(m_info.nMin, std::max(m_info.nMin, m_info.nMax - std::max(int(m_info.nPage) - 1, 0)));
  bar->setPageStep(std::max(int(m_info.nPage), 1));
  // While the thumb is dragged, the slider keeps the user's position instead of jumping back to
  // the stored one.
  if (!m_dragging) bar->setValue(m_info.nPos);
}

void CScrollBar::OnAction(int action) {
  WndEventScope scope;
  CWnd* parent = GetParent();
  const UINT code = CodeOf(action);
  if (!parent || code == SB_ENDSCROLL) return;
  const UINT message = (GetStyle() & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  WORD pos = 0;
  // Thumb tracking sends one message per move, with the slider's position in the high word of
  // wParam. The position is also kept in nTrackPos for OnReleased, and no SB_ENDSCROLL follows
  // until the thumb is let go.
  if (code == SB_THUMBTRACK) {
    m_dragging = true;
    m_info.nTrackPos = ScrollBarOf(this)->sliderPosition();
    pos = WORD(m_info.nTrackPos);
  }
  parent->SendMessage(message, MAKEWPARAM(WORD(code), pos), LPARAM(this));
  // The parent may destroy the bar while handling the message, so nothing more is sent once it is
  // gone.
  if (code == SB_THUMBTRACK || !IsWindow()) return;
  parent->SendMessage(message, MAKEWPARAM(WORD(SB_ENDSCROLL), 0), LPARAM(this));
  // The position is the parent's to set; the bar shows what it decided.
  HWND self = m_hWnd;
  if (IsWindow()) {
    // The refresh waits for the event loop, after the toolkit has applied its own step, so that
    // ShowInfo replaces that step. The handle is captured and checked instead of this, because the
    // bar may be destroyed by then.
    QTimer::singleShot(0, GetWidget()->Widget(), [self] {
      if (CWnd::IsWindowHandle(self)) static_cast<CScrollBar*>(self)->ShowInfo();
    });
  }
}

void CScrollBar::OnReleased() {
  WndEventScope scope;
  CWnd* parent = GetParent();
  // A release without a tracked drag sends nothing.
  if (!m_dragging || !parent) return;
  m_dragging = false;
  const UINT message = (GetStyle() & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  // The final position is the last tracked one, carried in 16 bits.
  parent->SendMessage(message, MAKEWPARAM(WORD(SB_THUMBPOSITION), WORD(m_info.nTrackPos)), LPARAM(this));
  if (IsWindow()) parent->SendMessage(message, MAKEWPARAM(WORD(SB_ENDSCROLL), 0), LPARAM(this));
  // With m_dragging cleared, ShowInfo now moves the slider to the position the parent settled on.
  if (IsWindow()) ShowInfo();
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL) {
  if (!info) return FALSE;
  CallOnUiThread([&] {
    if (info->fMask & SIF_RANGE) {
      m_info.nMin = info->nMin;
      m_info.nMax = info->nMax;
    }
    if (info->fMask & SIF_PAGE) m_info.nPage = info->nPage;
    if (info->fMask & SIF_POS) m_info.nPos = info->nPos;
    // The page is capped at the count of positions, and the position is kept between nMin and the
    // scroll limit: nMin 0, nMax 99 and nPage 150 give a page of 100 and a position of 0. The
    // redraw flag is not used.
    const int range = std::max(m_info.nMax - m_info.nMin + 1, 0);
    m_info.nPage = std::min<UINT>(m_info.nPage, UINT(range));
    m_info.nPos = std::clamp(m_info.nPos, m_info.nMin, std::max(m_info.nMin, GetScrollLimit()));
    ShowInfo();
  });
  return TRUE;
}

int CScrollBar::SetScrollPos(int pos, BOOL redraw) {
  const int old = m_info.nPos;
  SCROLLINFO info;
  // Only the position is marked, so the other fields of info are not read.
  info.fMask = SIF_POS;
  info.nPos = pos;
  SetScrollInfo(&info, redraw);
  return old;
}

int CScrollBar::GetScrollPos() const { return m_info.nPos; }

int CScrollBar::GetScrollLimit() const {
  return std::max(m_info.nMin, m_info.nMax - std::max(int(m_info.nPage) - 1, 0));
}
