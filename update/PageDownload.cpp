#include "update/PageDownload.h"

#include "appbase/LoadStringOrPlaceholder.h"
#include "platform/base/Clock.h"
#include "platform/net/InternetException.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/ShellExecute.h"
#include "resources/ResourceIds.h"
#include "update/AutoUpdate.h"

namespace {

constexpr double kBytesPerMegabyte = 1048576.0;
constexpr int kProgressRange = 100;
constexpr UINT kOpenErrorLength = 1024;

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CPageDownload, CDialog)
  .OnMessage(WM_UPDATE_OPEN, &CPageDownload::OnOpen)
  .OnMessage(WM_UPDATE_NEXT_BLOCK, &CPageDownload::OnNextBlock)
  .OnMessage(WM_UPDATE_RUN_INSTALLER, &CPageDownload::OnRunInstaller)
  .OnMessage(WM_UPDATE_STEP_DONE, &CPageDownload::OnStepDone)
END_MESSAGE_MAP()
// clang-format on

CPageDownload::CPageDownload(CAutoUpdate& sheet) : CDialog(IDD_UPDATE_DOWNLOAD, &sheet), m_sheet(sheet) {}

CPageDownload::~CPageDownload() {
  StopThread();
  CloseTransfer();
  m_transfer.DiscardLocalFile();
}

BOOL CPageDownload::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_UPDATE_DOWNLOAD_TITLE,
                 FormatStringOrPlaceholder(IDS_UPDATE_DOWNLOADING, m_sheet.GetInstallerName()).GetString());
  return TRUE;
}

void CPageDownload::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_UPDATE_PROGRESS, m_progress);
}

void CPageDownload::OnSetActive() {
  m_sheet.SetWizardButtons(0);
  PostStep(WM_UPDATE_OPEN);
}

void CPageDownload::PostStep(UINT message) {
  m_bStepPending = true;
  PostMessage(message);
}

void CPageDownload::OnLeave() {
  StopThread();
  CloseTransfer();
  m_transfer.DiscardLocalFile();
}

LRESULT CPageDownload::OnOpen(WPARAM, LPARAM) {
  m_strInstallerName = m_sheet.GetInstallerName();
  m_installerSize = m_sheet.GetInstallerSize();
  RunOnThread(kConnect, &CPageDownload::Connect);
  return 0;
}

void CPageDownload::RunOnThread(EThreadStep step, void (CPageDownload::*work)()) {
  // The previous step has reported, which is the last its thread does.
  m_pThread.reset();
  m_bStepPending = true;
  m_threadStep = step;
  m_threadSerial = ++m_stepSerial;
  m_bProgressPosted = false;
  auto thread = std::make_shared<CThread>();
  thread->Start([this, step, work, serial = m_threadSerial]() -> DWORD {
    (this->*work)();
    PostMessage(WM_UPDATE_STEP_DONE, step, serial);
    return 0;
  });
  m_pThread = std::move(thread);
}

// The thread's transfers end at once on the sheet's stop flag; what it reports from then on
// is dropped. The wait serves the window, as waits on its thread do.
void CPageDownload::StopThread() {
  const std::shared_ptr<CThread> thread = m_pThread;
  if (!thread) return;
  ++m_stepSerial;
  m_sheet.StopTransfers();
  WaitForSingleObject(*thread, INFINITE);
  m_pThread.reset();
  m_bStepPending = false;
}

LRESULT CPageDownload::OnStepDone(WPARAM step, LPARAM serial) {
  if (serial != m_stepSerial) return 0;
  m_bStepPending = false;
  switch (step) {
    case kConnect:
      OnConnected();
      break;
    case kOpenServerFile:
      OnServerFileOpened();
      break;
    case kCopy:
      OnCopied();
      break;
    case kStartInstaller:
      m_pThread.reset();
      m_sheet.SetStartedInstaller(m_transfer.GetTargetPath());
      m_sheet.End(IDOK);
      break;
    default:
      break;
  }
  return 0;
}

// On the page's thread: the connection, then the temporary file beside the target.
void CPageDownload::Connect() {
  m_bConnected = m_sheet.Connect(m_strErrorText);
  if (!m_bConnected || !CAutoUpdate::IsPlainFileName(m_strInstallerName)) return;
  m_transfer.CreateLocalFile(m_sheet.GetProgramFolder() + m_strInstallerName);
}

void CPageDownload::OnConnected() {
  if (!m_bConnected) {
    Fail(m_strErrorText);
    return;
  }
  if (!CAutoUpdate::IsPlainFileName(m_strInstallerName)) {
    Fail(LoadStringOrPlaceholder(IDS_UPDATE_DOWNLOAD_FAILED));
    return;
  }
  if (!m_transfer.HasLocalFile() && !ChooseLocalFile()) return;
  RunOnThread(kOpenServerFile, &CPageDownload::OpenServerFile);
}

// The program folder cannot be written: the user names another file. False when that cannot
// be created either, which leaves the page waiting for Cancel.
bool CPageDownload::ChooseLocalFile() {
  CFileDialog dialog(FALSE, u"exe", m_strInstallerName.GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     u"(*.exe)|*.exe|", this);
  // A cancelled choice lets the copy fail: there is nowhere to write it.
  if (dialog.DoModal() != IDOK) return true;
  if (m_transfer.CreateLocalFile(dialog.GetPathName())) {
    SetDlgItemText(IDC_UPDATE_DOWNLOAD_TITLE,
                   FormatStringOrPlaceholder(IDS_UPDATE_DOWNLOADING, dialog.GetFileName()).GetString());
    return true;
  }
  m_sheet.SetWizardButtons(0);
  return false;
}

// On the page's thread.
void CPageDownload::OpenServerFile() {
  m_bServerFileOpen = false;
  try {
    m_transfer.OpenServerFile(*m_sheet.GetServer().GetConnection(), m_strInstallerName);
    m_bServerFileOpen = true;
  } catch (const CInternetException& error) {
    error.GetErrorMessage(m_strErrorText, kOpenErrorLength);
  }
}

void CPageDownload::OnServerFileOpened() {
  if (!m_bServerFileOpen) {
    Fail(m_strErrorText);
    return;
  }
  m_progress.SetPos(0);
  CString count;
  count.Format(u"%ld", long(m_transfer.GetCopied()));
  ShowCount(count);
  RedrawWindow();
  RunOnThread(kCopy, &CPageDownload::Copy);
}

// On the page's thread: the whole transfer, then the local file, the server file and the
// connection are closed, and a complete download takes the installer's name.
void CPageDownload::Copy() {
  m_bCopied = m_transfer.Copy(m_installerSize, m_sheet.GetTransferStopFlag(), [this] { PostProgress(); });
  m_bCopied = m_transfer.CloseLocalFile() && m_bCopied;
  m_transfer.CloseServerFile();
  m_sheet.CloseConnection();
  m_bCopied = m_bCopied && m_transfer.MoveToTarget();
  if (!m_bCopied) m_transfer.DiscardLocalFile();
}

// On the page's thread: one post per frame at most, and none while the last is on its way.
void CPageDownload::PostProgress() {
  const ULONGLONG now = GetTickCount64();
  if (now - m_lastProgressTick < kProgressFrameMs || m_bProgressPosted.exchange(true)) return;
  m_lastProgressTick = now;
  PostMessage(WM_UPDATE_NEXT_BLOCK, 0, m_threadSerial);
}

LRESULT CPageDownload::OnNextBlock(WPARAM, LPARAM serial) {
  m_bProgressPosted = false;
  if (serial == m_stepSerial && m_threadStep == kCopy) ShowProgress(m_transfer.GetCopied());
  return 0;
}

void CPageDownload::OnCopied() {
  if (!m_bCopied) {
    Fail(LoadStringOrPlaceholder(IDS_UPDATE_DOWNLOAD_FAILED));
    return;
  }
  ShowProgress(m_transfer.GetCopied());
  PostStep(WM_UPDATE_RUN_INSTALLER);
}

void CPageDownload::ShowProgress(ULONGLONG copied) {
  m_progress.SetPos(int(double(copied) / double(m_installerSize) * kProgressRange));
  CString megabytes;
  megabytes.Format(u"%0.2f", double(float(double(copied) / kBytesPerMegabyte)));
  ShowCount(FormatStringOrPlaceholder(IDS_UPDATE_MB_DOWNLOADED, megabytes));
}

void CPageDownload::ShowCount(const CString& text) {
  CString shown;
  GetDlgItemText(IDC_UPDATE_DOWNLOAD_STATUS, shown);
  if (shown != text) SetDlgItemText(IDC_UPDATE_DOWNLOAD_STATUS, text.GetString());
}

LRESULT CPageDownload::OnRunInstaller(WPARAM, LPARAM) {
  RunOnThread(kStartInstaller, &CPageDownload::StartInstaller);
  return 0;
}

// On the page's thread: the opener returns once the installer has started.
void CPageDownload::StartInstaller() {
  ShellExecute(m_sheet.GetSafeHwnd(), u"open", m_transfer.GetTargetPath().GetString(), nullptr, nullptr,
               SW_SHOWNORMAL);
}

void CPageDownload::Fail(const CString& text) {
  SetDlgItemText(IDC_UPDATE_DOWNLOAD_TITLE, text.GetString());
  GetDlgItem(IDC_UPDATE_DOWNLOAD_STATUS)->ShowWindow(SW_HIDE);
  GetDlgItem(IDC_UPDATE_PROGRESS)->ShowWindow(SW_HIDE);
  m_sheet.SetWizardButtons(kWizardFinish);
  CloseTransfer();
  m_transfer.DiscardLocalFile();
}

void CPageDownload::CloseTransfer() {
  m_transfer.CloseServerFile();
  m_sheet.CloseConnection();
}
