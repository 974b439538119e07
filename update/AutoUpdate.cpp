/*
 * Drives the two-page update wizard and the background version check. StartCheck hands a copy of
 * the program's version to a worker thread, which opens its own server connection, picks the
 * newest installer above that version and posts its version to the parent. Run stops that check
 * before showing the wizard modally. The wizard shows the search page first and moves to the
 * download page only through Next, and every way out goes through End, which records that the
 * wizard has ended.
 */
#include "update/AutoUpdate.h"

#include "appbase/LoadStringOrPlaceholder.h"
#include "platform/net/InternetException.h"
#include "platform/ui/MessageMap.h"
#include "resources/ResourceIds.h"
#include "update/PageDownload.h"
#include "update/PageSearch.h"

namespace {

// The worker's exit code for a failed connection or listing; 0 means a version was posted.
constexpr DWORD kCheckExitFailed = DWORD(-1);

// Whether a candidate version replaces the best so far: strictly greater, so that the first
// listed of equal versions stays.
bool Better(const CVersion& version, const CVersion& best) { return version > best; }

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CAutoUpdate, CDialog)
  .OnCommand(IDC_UPDATE_NEXT, &CAutoUpdate::OnNext)
  .OnCommand(IDC_UPDATE_FINISH, &CAutoUpdate::OnFinish)
END_MESSAGE_MAP()
// clang-format on

CAutoUpdate::CAutoUpdate(CWnd* parent, const CString& programFolder)
    : CDialog(IDD_UPDATE_WIZARD, parent),
      m_strProgramFolder(programFolder),
      m_pSearchPage(std::make_unique<CPageSearch>(*this)),
      m_pDownloadPage(std::make_unique<CPageDownload>(*this)) {
  // Gives the folder one trailing slash so file names can be appended: "Prog" becomes "Prog/", and
  // an empty folder stays empty.
  if (!m_strProgramFolder.IsEmpty() && m_strProgramFolder.Right(1) != u"/") m_strProgramFolder += u'/';
  m_versionInfo.CreateFromModule(nullptr);
}

CAutoUpdate::~CAutoUpdate() {
  // The check thread uses the connection: it goes first.
  StopCheck();
  if (IsWindow()) DestroyWindow();
}

bool CAutoUpdate::StartCheck(UINT resultMessage) {
  const CVersion own = GetOwnVersion();
  // The lambda captures the version by value, so the thread reads nothing from the dialog.
  return m_checkWorker.Start(m_pParentWnd, [resultMessage, own](CCheckWorkerState& state) {
    return Check(resultMessage, own, state);
  });
}

DWORD CAutoUpdate::Check(UINT resultMessage, const CVersion& own, CCheckWorkerState& state) {
  // A connection of the thread's own: a thread that outlives its grace period must not share
  // one with a wizard that has gone.
  CAppHelper server;
  server.SetShowMessages(false);
  server.SetStopFlag(&state.StopFlag());
  CFtpConnection* connection = server.ConnectUpdateServer(u"");
  // A stopped or failed connection posts nothing.
  if (!connection) return kCheckExitFailed;
  try {
    SFtpFileEntry chosen;
    CVersion best;
    // When no listed installer is newer, the default version is posted, so the parent always hears
    // back after a listing.
    if (!ChooseNewest(connection->ListFiles(u"*"), own, chosen, best)) best = CVersion();
    state.PostVersion(resultMessage, best);
  } catch (const CInternetException&) {
    return kCheckExitFailed;
  }
  // Reached only when the listing succeeded; after an exception, the helper's destructor closes
  // the connection.
  server.CloseConnection();
  return 0;
}

bool CAutoUpdate::Run(bool mandatory, bool showMessages, bool finishAutomatically) {
  StopCheck();
  // The wizard's own connection works with the wizard's stop flag, not the check's.
  m_bStopTransfers = false;
  m_server.SetStopFlag(&m_bStopTransfers);
  m_bMandatory = mandatory;
  m_bShowMessages = showMessages;
  m_bFinishAutomatically = finishAutomatically;
  // Resets what a previous run left, since the same wizard object can run again.
  m_pActivePage = nullptr;
  m_strStartedInstaller.Empty();
  m_bEnded = false;
  return DoModal() == IDOK;
}

bool CAutoUpdate::Connect(CString& errorText) {
  // A live connection is reused as it is.
  if (m_server.IsConnected()) return true;
  const bool connected = m_server.ConnectUpdateServer(u"") != nullptr;
  m_server.SetShowMessages(m_bShowMessages);
  if (!connected) errorText = m_server.GetLastErrorText();
  return connected;
}

void CAutoUpdate::CloseConnection() { m_server.CloseConnection(); }

void CAutoUpdate::SetInstaller(const CString& name, ULONGLONG size) {
  m_strInstallerName = name;
  m_installerSize = size;
}

CVersion CAutoUpdate::VersionFromInstallerName(const CString& name) {
  // For "Tool_V_1_9_0_2.exe", the ".exe" check passes, the text between "_V_" and the first dot is
  // "1_9_0_2", and the underscores become dots, giving 1.9.0.2.
  if (name.GetLength() <= 5 || name.Right(4) != u".exe") return CVersion();
  const int marker = name.Find(u"_V_");
  if (marker < 0) return CVersion();
  const int dot = name.Find(u'.');
  // The first dot in the name is taken; if it comes before the marker, as in "a.b_V_1.exe", the
  // name gives the default version.
  if (dot < marker) return CVersion();
  CString text = name.Mid(marker + 3, dot - marker - 3);
  text.Replace(u'_', u'.');
  return CVersion(text);
}

bool CAutoUpdate::IsPlainFileName(const CString& name) {
  return !name.IsEmpty() && name != u"." && name != u".." && name.Find(u'/') < 0 && name.Find(u'\\') < 0;
}

bool CAutoUpdate::ChooseNewest(const std::vector<SFtpFileEntry>& files, const CVersion& own,
                               SFtpFileEntry& chosen, CVersion& version) {
  // Starting from the program's own version with a strict comparison means only newer installers
  // are chosen, and the earliest of equal ones stays.
  CVersion best = own;
  bool found = false;
  for (const SFtpFileEntry& file : files) {
    const CVersion candidate = VersionFromInstallerName(file.name);
    if (!IsPlainFileName(file.name) || !Better(candidate, best)) continue;
    best = candidate;
    chosen = file;
    found = true;
  }
  // When nothing is found, `chosen` and `version` keep what the caller passed.
  if (found) version = best;
  return found;
}

bool CAutoUpdate::ChooseWithinLimits(const std::vector<SFtpFileEntry>& files, const CVersion& lower,
                                     const CVersion& upper, SFtpFileEntry& chosen, CVersion& version) {
  bool found = false;
  CVersion best;
  for (const SFtpFileEntry& file : files) {
    const CVersion candidate = VersionFromInstallerName(file.name);
    if (candidate.GetValue() == 0 || !IsPlainFileName(file.name)) continue;
    // Equal limits ask for that exact version; otherwise both limits are inclusive, so with 1.2
    // and 1.5 an installer of 1.5 fits and one of 1.6 does not.
    const bool fits = lower == upper ? candidate == lower : (candidate >= lower && candidate <= upper);
    // The first fitting installer is taken whatever its version; later ones replace it only when
    // strictly higher.
    if (!fits || (found && !Better(candidate, best))) continue;
    best = candidate;
    chosen = file;
    found = true;
  }
  if (found) version = best;
  return found;
}

BOOL CAutoUpdate::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadStringOrPlaceholder(IDS_UPDATE_CAPTION).GetString());
  // All wizard buttons start disabled; the pages enable what they allow.
  SetWizardButtons(0);
  const std::pair<int, UINT> texts[] = {{IDC_UPDATE_NEXT, IDS_UPDATE_WIZARD_NEXT},
                                        {IDC_UPDATE_BACK, IDS_UPDATE_WIZARD_BACK},
                                        {IDC_UPDATE_FINISH, IDS_UPDATE_WIZARD_FINISH},
                                        {IDCANCEL, IDS_UPDATE_WIZARD_CANCEL}};
  for (const auto& [id, text] : texts)
    if (CWnd* button = GetDlgItem(id)) button->SetWindowText(LoadStringOrPlaceholder(text).GetString());
  ShowPage(*m_pSearchPage, IDD_UPDATE_SEARCH);
  m_pSearchPage->OnSetActive();
  return TRUE;
}

void CAutoUpdate::ShowPage(CDialog& page, UINT templateId) {
  if (m_pActivePage && m_pActivePage->IsWindow()) m_pActivePage->ShowWindow(SW_HIDE);
  if (!page.IsWindow()) page.Create(templateId, this);
  // Places the page at the wizard's top left and keeps its own size.
  page.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  page.ShowWindow(SW_SHOW);
  m_pActivePage = &page;
}

void CAutoUpdate::SetWizardButtons(DWORD flags) {
  const std::pair<int, DWORD> buttons[] = {
      {IDC_UPDATE_BACK, kWizardBack}, {IDC_UPDATE_NEXT, kWizardNext}, {IDC_UPDATE_FINISH, kWizardFinish}};
  for (const auto& [id, flag] : buttons)
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow((flags & flag) ? TRUE : FALSE);
}

DWORD CAutoUpdate::GetWizardButtons() const {
  DWORD flags = 0;
  const std::pair<int, DWORD> buttons[] = {
      {IDC_UPDATE_BACK, kWizardBack}, {IDC_UPDATE_NEXT, kWizardNext}, {IDC_UPDATE_FINISH, kWizardFinish}};
  for (const auto& [id, flag] : buttons) {
    CWnd* button = GetDlgItem(id);
    if (button && button->IsWindowEnabled()) flags |= flag;
  }
  return flags;
}

void CAutoUpdate::PressButton(DWORD button) {
  // A disabled button does nothing, so a call cannot go past what the page allows; Back and
  // unknown values do nothing either way.
  if (!(GetWizardButtons() & button)) return;
  switch (button) {
    case kWizardNext:
      OnNext();
      break;
    case kWizardFinish:
      OnFinish();
      break;
    default:
      break;
  }
}

bool CAutoUpdate::IsBusy() const {
  if (m_pActivePage == m_pSearchPage.get()) return m_pSearchPage->IsStepPending();
  if (m_pActivePage == m_pDownloadPage.get()) return m_pDownloadPage->IsStepPending();
  return false;
}

void CAutoUpdate::OnNext() {
  // Only the search page leads on; Next on the download page is ignored.
  if (m_pActivePage != m_pSearchPage.get()) return;
  ShowPage(*m_pDownloadPage, IDD_UPDATE_DOWNLOAD);
  m_pDownloadPage->OnSetActive();
}

void CAutoUpdate::OnFinish() {
  if (m_pActivePage == m_pSearchPage.get()) m_pSearchPage->OnLeave();
  End(kWizardFinished);
}

void CAutoUpdate::End(int result) {
  // Set before EndDialog, so HasEnded is true by the time the modal loop returns.
  m_bEnded = true;
  EndDialog(result);
}

void CAutoUpdate::OnCancel() {
  // The installer's start cannot be taken back: a Cancel met meanwhile comes too late, as it
  // did when the start held up the window until the wizard had ended.
  if (m_pActivePage == m_pDownloadPage.get() && m_pDownloadPage->IsStartingInstaller()) return;
  // The shown page is told it is being left before the wizard ends.
  if (m_pActivePage == m_pSearchPage.get()) m_pSearchPage->OnLeave();
  if (m_pActivePage == m_pDownloadPage.get()) m_pDownloadPage->OnLeave();
  End(IDCANCEL);
}
