#pragma once
// The modeless progress dialog of the download and the exports: a bar from 0 to 100 % and a
// line of text. The main frame makes it once and only shows and hides it; an export makes one
// for its own duration. Work that shows its progress here may hold up the event loop: each
// change of the bar or the text also paints, at most once a frame, the program's other windows
// that wait to be painted (the page under a dialog that closed just before the work began).

#include "appbase/RedrawPace.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/Static.h"

class CProgressDlg : public CDialog {
  DECLARE_MESSAGE_MAP()

 public:
  CProgressDlg();

  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  // Sets the bar and, where it moves, redraws it at once.
  void SetPos(int percent);
  // Sets the bar and redraws the whole dialog, at most once a frame: positions that come
  // faster than the screen shows them (a transfer's progress per block) are kept, GetPos
  // gives the newest at once, and the newest is drawn when the frame is over.
  void SetPosPaced(int percent);
  // Shows a text that differs from the current one and redraws it at once.
  void SetText(const CString& text);
  int GetPos() const { return m_nPos; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnTimer(UINT_PTR id);
  // The bar at the newest position, the dialog redrawn at once.
  void DrawPos();
  // The bar at the newest position, redrawn at once.
  void DrawBar();
  // The program's windows that wait to be painted, painted at most once a frame.
  void PaintWaitingWindows();

  CProgressCtrl m_progress;
  CStatic m_text;
  int m_nPos = 0;
  CString m_strText;
  CRedrawPace m_pace;
  bool m_drawPending = false;
  CRedrawPace m_waitingPace;
};
