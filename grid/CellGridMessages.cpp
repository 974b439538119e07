// The message table, size changes, fonts and system colours.

#include "grid/CellGrid.h"
#include "platform/gdi/SystemInfo.h"
#include "platform/ui/CmdUI.h"

namespace {
// The framework's edit command ids, which menus and accelerators send to the focused window.
constexpr UINT kGridCommandCopy = 57634;
constexpr UINT kGridCommandCut = 57635;
constexpr UINT kGridCommandPaste = 57637;
constexpr UINT kGridCommandSelectAll = 57642;
}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CCellGrid, CWnd)
  .OnPaint(&CCellGrid::OnPaint)
  .OnEraseBkgnd(&CCellGrid::OnEraseBkgnd)
  .OnSize(&CCellGrid::OnSize)
  .OnHScroll(&CCellGrid::OnHScroll)
  .OnVScroll(&CCellGrid::OnVScroll)
  .OnMouseWheel(&CCellGrid::OnMouseWheel)
  .OnMessage(WM_SYSCOLORCHANGE, &CCellGrid::OnSysColorChange)
  .OnMessage(WM_SETFONT, &CCellGrid::OnSetFontMessage)
  .OnMessage(WM_GETFONT, &CCellGrid::OnGetFontMessage)
  .OnCommand(kGridCommandSelectAll, &CCellGrid::OnEditSelectAll)
  .OnUpdateCommandUI(kGridCommandSelectAll, &CCellGrid::OnUpdateEditSelectAll)
  .OnCommand(kGridCommandCopy, &CCellGrid::OnEditCopy)
  .OnUpdateCommandUI(kGridCommandCopy, &CCellGrid::OnUpdateEditCopy)
  .OnCommand(kGridCommandCut, &CCellGrid::OnEditCut)
  .OnUpdateCommandUI(kGridCommandCut, &CCellGrid::OnUpdateEditCut)
  .OnCommand(kGridCommandPaste, &CCellGrid::OnEditPaste)
  .OnUpdateCommandUI(kGridCommandPaste, &CCellGrid::OnUpdateEditPaste)
  .OnLButtonDown(&CCellGrid::OnLButtonDown)
  .OnLButtonUp(&CCellGrid::OnLButtonUp)
  .OnLButtonDblClk(&CCellGrid::OnLButtonDblClk)
  .OnMouseMove(&CCellGrid::OnMouseMove)
  .OnRButtonDown(&CCellGrid::OnRButtonDown)
  .OnRButtonUp(&CCellGrid::OnRButtonUp)
  .OnTimer(&CCellGrid::OnTimer)
  .OnSetCursor(&CCellGrid::OnSetCursor)
  .OnCaptureChanged(&CCellGrid::OnCaptureChanged)
  .OnGetDlgCode(&CCellGrid::OnGetDlgCode)
  .OnSetFocus(&CCellGrid::OnSetFocus)
  .OnKeyDown(&CCellGrid::OnKeyDown)
  .OnChar(&CCellGrid::OnChar)
  .OnMessage(WM_IME_CHAR, &CCellGrid::OnImeChar)
  .OnNotify(GRIDN_ENDLABELEDIT, kEditorId, &CCellGrid::OnEditorClosed)
END_MESSAGE_MAP()
// clang-format on

void CCellGrid::OnSize(UINT type, int cx, int cy) {
  // Being a function static, this flag is shared by every grid in the process. While set, any size
  // message that arrives during the steps below returns at once, including one caused by
  // UpdateScrollBars or by the owner's answer to the notice.
  static bool busy = false;
  if (busy || !GetSafeHwnd()) return;
  busy = true;
  StopEditing();
  // The drop target is registered on the first size message that finds it unregistered, when the
  // window handle exists.
  if (!m_dropTarget.IsRegistered()) m_dropTarget.Register(this);
  CWnd::OnSize(type, cx, cy);
  // Scroll ranges are recomputed after the base handler so that they use the new client size.
  UpdateScrollBars();
  // The owner may fit its columns to the new width; a size that this changes again is not
  // reported a second time.
  SendNotification(-1, -1, GRIDN_CLIENTSIZED);
  busy = false;
}

// Only colours that still equal the cached system colours follow the system; a colour the program
// set keeps its value.
LRESULT CCellGrid::OnSysColorChange(WPARAM, LPARAM) {
  const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  for (int i : {0, 2, 1, 3}) {
    CDefaultCell& cell = *m_defaultCells[i];
    if (cell.GetTextColor() == m_cachedWindowText) cell.SetTextColor(windowText);
    if (cell.GetBackColor() == m_cachedWindow) cell.SetBackColor(window);
  }
  if (m_backgroundColor == m_cachedButtonShadow) m_backgroundColor = GetSysColor(COLOR_BTNSHADOW);
  // This must come after the comparisons above, which need the old system values; caching first
  // would make every comparison fail.
  CacheSystemColors();
  return 0;
}

LRESULT CCellGrid::OnSetFontMessage(WPARAM font, LPARAM) {
  // Default handling runs first, whether or not the font can be read below.
  Default();
  auto* object = reinterpret_cast<CFont*>(font);
  LOGFONT logFont{};
  // A null font, or one whose LOGFONT cannot be read, leaves the cells' fonts as they were, but
  // the window is still redrawn.
  if (object && object->GetLogFont(&logFont)) {
    for (auto& cell : m_defaultCells) cell->SetFont(&logFont);
  }
  RefreshWindow();
  return 0;
}

// WM_GETFONT answers with the normal cell's font; the cell in slot 0 is the default for cells
// outside the fixed rows and columns.
LRESULT CCellGrid::OnGetFontMessage(WPARAM, LPARAM) { return LRESULT(m_defaultCells[0]->GetFontObject()); }
