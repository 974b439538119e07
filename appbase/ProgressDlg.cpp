#include "appbase/ProgressDlg.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/PendingPaint.h"
#include "resources/ResourceIds.h"

namespace {

// Draws the newest position once the frame of the last redraw is over.
constexpr UINT_PTR kPendingPosTimer = 1;

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CProgressDlg, CDialog)
  .OnTimer(&CProgressDlg::OnTimer)
END_MESSAGE_MAP()
// clang-format on

CProgressDlg::CProgressDlg() = default;

BOOL CProgressDlg::Create(UINT templateId, CWnd* parent) { return CDialog::Create(templateId, parent); }

void CProgressDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_PROGRESS, m_progress);
  DDX_Control(dx, IDC_PROGRESS_TEXT, m_text);
}

BOOL CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_progress.SetRange(0, 100);
  return TRUE;
}

void CProgressDlg::SetPos(int percent) {
  m_nPos = percent;
  // A bar already at this position looks the same. Work that reports each of its steps (a strip
  // of a picture, a row put back) would otherwise repaint the bar, and the windows that wait,
  // hundreds of times for each percent the bar moves.
  if (percent == m_progress.GetPos()) return;
  DrawBar();
}

void CProgressDlg::DrawBar() {
  m_progress.SetPos(m_nPos);
  m_progress.RedrawWindow();
  PaintWaitingWindows();
}

void CProgressDlg::SetPosPaced(int percent) {
  m_nPos = percent;
  if (m_drawPending) return;
  if (m_pace.IsDue()) {
    DrawPos();
    return;
  }
  m_drawPending = SetTimer(kPendingPosTimer, m_pace.RestOfFrameMs()) != 0;
  if (!m_drawPending) DrawPos();
}

void CProgressDlg::OnTimer(UINT_PTR id) {
  if (id != kPendingPosTimer) return;
  KillTimer(kPendingPosTimer);
  m_drawPending = false;
  DrawPos();
}

void CProgressDlg::DrawPos() {
  DrawBar();
  RedrawWindow();
  m_pace.Redrawn();
}

void CProgressDlg::SetText(const CString& text) {
  if (text == m_strText) return;
  m_strText = text;
  m_text.SetWindowText(text);
  m_text.RedrawWindow();
  PaintWaitingWindows();
}

void CProgressDlg::PaintWaitingWindows() {
  if (!m_waitingPace.IsDue()) return;
  PaintPendingWindows();
  m_waitingPace.Redrawn();
}
