/*
 * A child window that fills the frame with a tab sheet holding a grid page and a summary page over
 * the shared document, and relays menu commands to them. File commands go to the document, after
 * which the frame title is rebuilt. Edit, export and print commands go to the tab sheet. The
 * update handlers enable commands from the document's state or leave the choice to the sheet. The
 * view registers with the document when constructed and unregisters when destroyed;
 * WM_ZEDO_DOC_CHANGED refreshes the title.
 */
#include "app/ChildView.h"

#include <filesystem>
#include <system_error>

#include "app/VexaZedoApp.h"
#include "appbase/LoadStringOrPlaceholder.h"
#include "platform/base/SystemPath.h"
#include "platform/res/StringTable.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/WaitCursor.h"
#include "resources/ResourceIds.h"
#include "views/TabGrid.h"
#include "views/TabSheet.h"
#include "views/TabSummary.h"

namespace {

// The sheet is placed at this size first; the next WM_SIZE gives it the whole view.
constexpr int kFirstSheetSize = 200;

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CChildView, CWnd)
  .OnCreate(&CChildView::OnCreate)
  .OnSize(&CChildView::OnSize)
  .OnDestroy(&CChildView::OnDestroy)
  .OnEraseBkgnd(&CChildView::OnEraseBkgnd)
  .OnMessage(WM_ZEDO_DOC_CHANGED, &CChildView::OnDocChanged)
  .OnCommand(ID_FILE_OPEN, &CChildView::OnFileOpen)
  .OnCommand(ID_FILE_CLOSE, &CChildView::OnFileClose)
  .OnCommand(ID_FILE_SAVE, &CChildView::OnFileSave)
  .OnCommand(ID_FILE_SAVE_AS, &CChildView::OnFileSaveAs)
  .OnCommand(ID_HELP_FINDER, &CChildView::OnHelp)
  .OnCommand(ID_HELP_CALIBRATION, &CChildView::OnHelpCalibration)
  .OnCommand(ID_HELP_FIRMWARE_UPDATE, &CChildView::OnHelpFirmwareUpdate)
  .OnUpdateCommandUI(ID_FILE_CLOSE, &CChildView::OnUpdateNeedsMeasurements)
  .OnUpdateCommandUI(ID_FILE_SAVE, &CChildView::OnUpdateFileSave)
  .OnUpdateCommandUI(ID_FILE_SAVE_AS, &CChildView::OnUpdateNeedsMeasurements)
  .OnCommand(ID_EDIT_COPY, &CChildView::OnEditCopy)
  .OnCommand(ID_EXPORT_GRAPHIC, &CChildView::OnExportGraphic)
  .OnCommand(ID_EDIT_DELETE, &CChildView::OnEditDelete)
  .OnCommand(ID_EDIT_SELECT_ALL, &CChildView::OnEditSelectAll)
  .OnCommand(ID_EXPORT_CSV, &CChildView::OnExportCsv)
  .OnCommand(ID_EDIT_PASTE, &CChildView::OnEditPaste)
  .OnCommand(ID_FILE_PRINT, &CChildView::OnFilePrint)
  .OnUpdateCommandUI(ID_EDIT_COPY, &CChildView::OnUpdateNeedsMeasurements)
  .OnUpdateCommandUI(ID_EXPORT_GRAPHIC, &CChildView::OnUpdateNeedsMeasurements)
  .OnUpdateCommandUI(ID_EXPORT_CSV, &CChildView::OnUpdateNeedsMeasurements)
  .OnUpdateCommandUI(ID_FILE_PRINT, &CChildView::OnUpdateNeedsMeasurements)
  .OnUpdateCommandUI(ID_EDIT_PASTE, &CChildView::OnUpdatePaste)
  .OnUpdateCommandUI(ID_EDIT_DELETE, &CChildView::OnUpdateDelete)
  .OnUpdateCommandUI(ID_EDIT_SELECT_ALL, &CChildView::OnUpdateSelectAll)
END_MESSAGE_MAP()
// clang-format on

CChildView::CChildView(CZedoDoc& doc) : m_doc(doc) { m_doc.AddView(this); }

// The view leaves the document before its window is destroyed, so the document no longer reaches a
// view that is being torn down.
CChildView::~CChildView() {
  m_doc.RemoveView(this);
  if (IsWindow()) DestroyWindow();
}

// Create asks for WS_BORDER; this removes it and sets a sunken client edge instead.
void CChildView::PreCreateWindow(CREATESTRUCT& create) {
  create.dwExStyle |= WS_EX_CLIENTEDGE;
  create.style &= ~LONG(WS_BORDER);
}

// CreateEx here takes the style directly, so Create runs PreCreateWindow itself. The 222×222
// rectangle holds only until the first WM_SIZE resizes the view.
BOOL CChildView::Create(CWnd* frame, UINT id) {
  CREATESTRUCT create;
  create.style = LONG(WS_CHILD | WS_VISIBLE | WS_BORDER);
  PreCreateWindow(create);
  return CreateEx(create.dwExStyle, nullptr, nullptr, DWORD(create.style), CRect(0, 0, 222, 222), frame, id);
}

int CChildView::OnCreate(LPCREATESTRUCT) {
  const CString caption = LoadStringOrPlaceholder(IDS_TAB_MEASUREMENTS);
  // The pages are made before the sheet's window. The grid is added first, so tab 0 is the grid
  // and tab 1 is the summary.
  m_pTabSheet = std::make_unique<CTabSheet>(caption.GetString(), this, 0, &m_doc);
  m_pSummaryPage = std::make_unique<CTabSummary>(this, &m_doc);
  m_pGridPage = std::make_unique<CTabGrid>(this, &m_doc);
  m_pTabSheet->AddPage(m_pGridPage.get());
  m_pTabSheet->AddPage(m_pSummaryPage.get());
  // Returning -1 makes the creation of the view fail.
  if (!m_pTabSheet->Create(this, WS_CHILD, WS_EX_CONTROLPARENT)) return -1;
  // A fixed first size, replaced by the whole client area at the next OnSize.
  m_pTabSheet->SetWindowPos(nullptr, 0, 0, kFirstSheetSize, kFirstSheetSize, SWP_NOZORDER);
  if (CTabCtrl* tabs = m_pTabSheet->GetTabControl())
    tabs->SetWindowPos(nullptr, 0, 0, kFirstSheetSize, kFirstSheetSize, SWP_NOZORDER);
  m_pTabSheet->ShowWindow(SW_SHOW);
  m_pTabSheet->SetActivePage(0);
  if (CTabCtrl* tabs = m_pTabSheet->GetTabControl()) {
    // Tab labels follow the order in which the pages were added: 0 is the grid (measurements) and
    // 1 is the summary.
    tabs->SetItemText(0, LoadStringOrPlaceholder(IDS_TAB_MEASUREMENTS));
    tabs->SetItemText(1, LoadStringOrPlaceholder(IDS_TAB_SUMMARY));
  }
  UpdateTitle();
  return 0;
}

void CChildView::OnSize(UINT, int cx, int cy) {
  // WM_SIZE can arrive while CreateEx runs, before OnCreate has made the sheet, or after OnDestroy
  // has deleted it.
  if (!m_pTabSheet || !m_pTabSheet->IsWindow()) return;
  m_pTabSheet->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER);
  if (CTabCtrl* tabs = m_pTabSheet->GetTabControl()) tabs->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER);
}

// Each page is taken off the sheet before it is deleted, and the sheet is deleted last. The
// summary page is taken off only if its window exists. If the sheet was never made, nothing is
// done.
void CChildView::OnDestroy() {
  if (!m_pTabSheet) return;
  m_pTabSheet->RemovePage(m_pGridPage.get());
  m_pGridPage.reset();
  if (m_pSummaryPage->IsWindow()) m_pTabSheet->RemovePage(m_pSummaryPage.get());
  m_pSummaryPage.reset();
  m_pTabSheet.reset();
}

// Reporting the background as erased skips the fill, since the sheet covers the client area.
BOOL CChildView::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CChildView::OnDocChanged(WPARAM, LPARAM) {
  UpdateTitle();
  return 0;
}

// The main title alone, or "main title - project" when the document has a title.
CString CChildView::BuildTitle() const {
  CString title = LoadStringOrPlaceholder(IDS_MAIN_TITLE);
  const CString project = m_doc.GetTitle(false);
  if (!project.IsEmpty()) title += u" - " + project;
  return title;
}

void CChildView::UpdateTitle() {
  // The title goes to the parent frame, not to this child window.
  if (CWnd* frame = GetParent()) frame->SetWindowText(BuildTitle());
}

void CChildView::OnFileOpen() {
  // Opening, closing and saving can change the project's name or state, so every file command
  // rebuilds the title afterwards.
  m_doc.OnFileOpen(CString());
  UpdateTitle();
}

void CChildView::OnFileClose() {
  // Closing only asks the document to save; the answer is not used.
  m_doc.QuerySave();
  UpdateTitle();
}

void CChildView::OnFileSave() {
  m_doc.Save();
  UpdateTitle();
}

void CChildView::OnFileSaveAs() {
  m_doc.OnFileSaveAs();
  UpdateTitle();
}

// Shared by close, save as, copy, export graphic, export CSV and print.
void CChildView::OnUpdateNeedsMeasurements(CCmdUI* cmdUI) { cmdUI->Enable(m_doc.HasMeasurements()); }

void CChildView::OnUpdateFileSave(CCmdUI* cmdUI) { cmdUI->Enable(m_doc.IsModified()); }

void CChildView::OnEditCopy() {
  if (m_pTabSheet) m_pTabSheet->Copy();
}

void CChildView::OnExportGraphic() {
  if (m_pTabSheet) m_pTabSheet->ExportGraphic();
}

void CChildView::OnEditDelete() {
  if (m_pTabSheet) m_pTabSheet->DeleteSelected();
}

void CChildView::OnEditSelectAll() {
  if (m_pTabSheet) m_pTabSheet->SelectAll();
}

void CChildView::OnExportCsv() {
  if (m_pTabSheet) m_pTabSheet->ExportCsv();
}

void CChildView::OnEditPaste() {
  if (m_pTabSheet) m_pTabSheet->Paste();
}

void CChildView::OnFilePrint() {
  if (m_pTabSheet) m_pTabSheet->Print();
}

// Also when another running copy of the program put measurements on the clipboard.
void CChildView::OnUpdatePaste(CCmdUI* cmdUI) { cmdUI->Enable(m_doc.IsClipboardDataAvailable()); }

void CChildView::OnUpdateDelete(CCmdUI* cmdUI) {
  // The command starts disabled and only the sheet can enable it, so without a sheet it stays
  // disabled.
  cmdUI->Enable(FALSE);
  if (m_pTabSheet) m_pTabSheet->OnUpdateDelete(cmdUI);
}

void CChildView::OnUpdateSelectAll(CCmdUI* cmdUI) {
  cmdUI->Enable(FALSE);
  if (m_pTabSheet) m_pTabSheet->OnUpdateSelectAll(cmdUI);
}

// A missing help file is named with the path looked for: the desktop opener, a program of its
// own, would fail where the user cannot see it.
void CChildView::OpenHelpFile(const CString& name) {
  // An empty name from the string table opens nothing.
  if (name.IsEmpty()) return;
  const CVexaZedoApp* app = GetZedoApp();
  const CString folder = app ? app->GetProgramFolder() : CString();
  // Without a program folder, the bare name is used as given.
  const CString path = folder.IsEmpty() ? name : folder + u"/" + name;
  std::error_code error;
  // The error_code form makes a failed check count as a missing file instead of throwing.
  if (!std::filesystem::is_regular_file(std::filesystem::path(ToSystemPath(path)), error)) {
    CString text;
    // The resource text takes the path in place of its %s.
    text.Format(LoadStringOrPlaceholder(IDS_HELP_FILE_NOT_FOUND).GetString(), path.GetString());
    MessageBox(this, text, LoadStringOrPlaceholder(IDS_MAIN_TITLE), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The wait cursor lasts until the function returns, while the shell starts the handler.
  CWaitCursorScope wait;
  ShellExecute(this, u"open", path.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CChildView::OnHelp() { OpenHelpFile(ResString(IDS_HELP_FILE)); }

void CChildView::OnHelpCalibration() { OpenHelpFile(ResString(IDS_CALIBRATION_HELP_FILE)); }

// The firmware-update help is a compiled help file; the desktop's handler shows it from its
// start.
void CChildView::OnHelpFirmwareUpdate() { OpenHelpFile(ResString(IDS_FIRMWARE_HELP_FILE)); }
