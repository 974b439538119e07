// Mouse and keys on the summary page: hover look and details, the comment, unit and sort-key
// links, taking a test out of the summary, and Ctrl+C.

#include "appbase/LoadStringOrPlaceholder.h"
#include "document/CommentDlg.h"
#include "document/MeasurementId.h"
#include "document/ZedoDoc.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ToolTipCtrl.h"
#include "resources/ResourceIds.h"
#include "views/SummaryView.h"

namespace {

// The tooltip stays up to 30 seconds, shows after half a second and wraps its lines at 1200
// pixels.
constexpr int kAutoPopMs = 30000;
constexpr int kInitialDelayMs = 500;
constexpr int kMaxTipWidth = 1200;

// Bars and list values both carry the summary entry's index as their data, so these hits pick out
// an entry rather than a link.
bool IsEntryHit(int id) { return id == CSummaryView::HIT_BAR || id == CSummaryView::HIT_LIST_VALUE; }

}  // namespace

// Relaying every message lets the tooltip see the mouse moves it needs to show and hide itself.
BOOL CSummaryView::PreTranslateMessage(MSG* msg) {
  if (m_pToolTip) m_pToolTip->RelayEvent(msg);
  return CScrollView::PreTranslateMessage(msg);
}

// Hit areas are recorded in the drawing's coordinates, so a client point is moved by the scroll
// position before it is tested.
bool CSummaryView::HitTestClient(CPoint point, int& id, int& data, RECT* rect) const {
  point += GetScrollPosition();
  return m_hitAreas.HitTest(point, &id, &data, nullptr, rect);
}

// The handler gets no point, so the cursor's place comes from the message's position. Entries keep
// the arrow but become the hovered entry; any other hit shows the hand.
BOOL CSummaryView::OnSetCursor(CWnd*, UINT, UINT) {
  const DWORD position = GetMessagePos();
  CPoint point(GET_X_LPARAM(LPARAM(position)), GET_Y_LPARAM(LPARAM(position)));
  ScreenToClient(&point);
  SetCursor(m_hArrowCursor);
  const int oldId = m_nHoveredHitId;
  const int oldEntry = m_nHoveredEntry;
  m_nHoveredHitId = HIT_NONE;
  m_nHoveredEntry = -1;
  int id = 0;
  int data = 0;
  if (HitTestClient(point, id, data, nullptr)) {
    m_nHoveredHitId = id;
    if (IsEntryHit(id))
      m_nHoveredEntry = data;
    else
      SetCursor(m_hHandCursor);
  }
  // The view is repainted only when the hovered target changed, so that the drawing picks up the
  // new underline or bar highlight.
  if (m_nHoveredHitId != oldId || m_nHoveredEntry != oldEntry) Invalidate();
  return TRUE;
}

// The leave tracking is asked for again on every move so that OnMouseLeave keeps arriving.
void CSummaryView::OnMouseMove(UINT flags, CPoint point) {
  // The hover state is forgotten when the mouse leaves the view.
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = this;
  TrackMouseEvent(&track);
  if (HasEntries() && m_pToolTip) {
    int id = 0;
    int data = 0;
    const bool hit = HitTestClient(point, id, data, nullptr);
    if (hit && IsEntryHit(id)) {
      // The tooltip is rebuilt only when another entry comes under the mouse: the old tip is
      // popped and its tool removed, then one tool covering the whole client area gets the new
      // text. Moving within the same bar therefore does not restart the delay.
      if (data != m_nLastTooltipEntry) {
        CString title, text;
        GetTooltipTexts(data, title, text);
        m_pToolTip->SetTitle(TTI_INFO, title);
        if (m_pToolTip->GetToolCount() > 0) {
          m_pToolTip->Pop();
          m_pToolTip->DelTool(this, kToolId);
        }
        m_pToolTip->SetDelayTime(TTDT_AUTOPOP, kAutoPopMs);
        m_pToolTip->SetDelayTime(TTDT_INITIAL, kInitialDelayMs);
        CRect client;
        GetClientRect(client);
        m_pToolTip->AddTool(this, text, client, kToolId);
        m_pToolTip->SetMaxTipWidth(kMaxTipWidth);
        m_pToolTip->Activate(TRUE);
        m_nLastTooltipEntry = data;
      }
    } else if (m_pToolTip->GetToolCount() > 0) {
      HideTooltip();
      m_pToolTip->DelTool(this, kToolId);
    }
  }
  CScrollView::OnMouseMove(flags, point);
}

void CSummaryView::HideTooltip() {
  if (m_pToolTip) m_pToolTip->Pop();
  m_nLastTooltipEntry = -1;
}

void CSummaryView::GetTooltipTexts(int entry, CString& title, CString& text) {
  const CSummaryData& summary = m_pDoc->GetSummary();
  const SUM_MEAS_T* item = summary.GetEntry(entry);
  // When there is no entry at that index, the title and text are left as they were.
  if (!item) return;
  // The summary entry points at its measurement in the document's list. The area is the only value
  // read from the summary by the entry's own index.
  const int m = item->listIndex;
  CString dateTime;
  m_pDoc->GetDateTimeText(m, dateTime);
  title.Format(u"%s: %s  %s", LoadStringOrPlaceholder(IDS_LABEL_ID), FormatMeasurementId(m_pDoc->GetId(m)),
               dateTime);
  text.Empty();
  auto addLine = [&](UINT label, const CString& value, const CString& unit) {
    text.AppendFormat(u"%s: %s %s\n", LoadStringOrPlaceholder(label), value, unit);
  };
  CString value, unit;
  addLine(IDS_LABEL_PEAK_LOAD, item->valueText, summary.GetUnitName());
  m_pDoc->GetPeakLoadTimeText(m, value, unit);
  addLine(IDS_LABEL_PEAK_LOAD_TIME, value, unit);
  m_pDoc->GetTearOffTimeText(m, value, unit);
  addLine(IDS_LABEL_TEAR_OFF_TIME, value, unit);
  m_pDoc->GetEffectiveLoadRateText(m, value, unit);
  addLine(IDS_LABEL_EFFECTIVE_LOAD_RATE, value, unit);
  summary.GetAreaText(entry, value, unit);
  addLine(IDS_LABEL_DISC_AREA, value, unit);
}

// The next move over an entry then builds its tooltip afresh.
void CSummaryView::OnMouseLeave() {
  m_nLastTooltipEntry = -1;
  m_nHoveredEntry = -1;
  m_nHoveredHitId = HIT_NONE;
  CScrollView::OnMouseLeave();
}

void CSummaryView::OnLButtonDown(UINT flags, CPoint point) {
  int id = 0;
  int data = 0;
  CRect region;
  if (!HasEntries() || !HitTestClient(point, id, data, &region)) {
    CScrollView::OnLButtonDown(flags, point);
    return;
  }
  // The menus open below the clicked link, where it lies in the window, and never over its line.
  const CPoint scroll = GetScrollPosition();
  // The link's region is in drawing coordinates: taking off the scroll gives client coordinates,
  // which are then made screen ones.
  CPoint anchor(region.left - scroll.x, region.bottom - scroll.y);
  ClientToScreen(&anchor);
  CRect client;
  GetClientRect(client);
  ClientToScreen(client);
  const CRect below(client.left, anchor.y - region.Height(), client.right, anchor.y);
  CSummaryData& summary = m_pDoc->GetSummary();
  switch (id) {
    case HIT_COMMENT: {
      CCommentDlg dialog;
      dialog.SetComment(summary.GetCommentRef());
      // The comment is stored only when the dialog ends with OK.
      if (dialog.DoModal() == IDOK) summary.SetComment(dialog.GetComment());
      Invalidate();
      break;
    }
    case HIT_UNIT: {
      BYTE unit = summary.GetUnit();
      // The menu writes the choice into unit; only when it reports a choice is the summary changed
      // and repainted.
      if (m_pDoc->TrackUnitMenu(this, anchor.x, below, unit)) {
        summary.SetUnit(unit);
        Invalidate();
      }
      break;
    }
    case HIT_SORT_KEY: {
      BYTE key = summary.GetSortKey();
      if (m_pDoc->TrackSortKeyMenu(this, anchor.x, below, key)) {
        summary.SetSortKey(key);
        Invalidate();
      }
      break;
    }
    default:
      break;
  }
  // The dialog or menu took the mouse away, so the hover is cleared until the next cursor update
  // sets it again.
  m_nHoveredHitId = HIT_NONE;
}

void CSummaryView::OnRButtonDown(UINT flags, CPoint point) {
  int id = 0;
  int data = 0;
  // Only bars, not list values, offer taking their test out of the summary.
  if (HasEntries() && HitTestClient(point, id, data, nullptr) && id == HIT_BAR) {
    const SUM_MEAS_T* entry = m_pDoc->GetSummary().GetEntry(data);
    CPoint screen = point;
    ClientToScreen(&screen);
    bool chosen = false;
    if (entry && m_pDoc->TrackExcludeMenu(this, screen.x, screen.y, chosen) && chosen)
      m_pDoc->SetSelected(entry->listIndex, false);
    return;
  }
  CScrollView::OnRButtonDown(flags, point);
}

void CSummaryView::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  // GetKeyState is negative while the key is held down.
  if (ch == 'C' && GetKeyState(VK_CONTROL) < 0) {
    CopyAsText();
    return;
  }
  CScrollView::OnKeyDown(ch, repeat, flags);
}
