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
  RunOnThread(kDownload, &CPageDownload::Download);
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
    case kDownload:
    case kDownloadToChosenFile:
      OnDownloadEnded();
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

// On the page's thread: the connection and the temporary file beside the target, then the
// download into it.
void CPageDownload::Download() {
  if (!m_sheet.Connect(m_strErrorText)) {
    m_downloadEnd = EDownloadEnd::kNotConnected;
    return;
  }
  if (!CAutoUpdate::IsPlainFileName(m_strInstallerName)) {
    m_downloadEnd = EDownloadEnd::kNameRefused;
    return;
  }
  if (!m_transfer.CreateLocalFile(m_sheet.GetProgramFolder() + m_strInstallerName)) {
    m_downloadEnd = EDownloadEnd::kNoLocalFile;
    return;
  }
  DownloadToLocalFile();
}

// On the page's thread: the server file is opened, which the window shows while the copy
// goes on.
void CPageDownload::DownloadToLocalFile() {
  try {
    m_transfer.OpenServerFile(*m_sheet.GetServer().GetConnection(), m_strInstallerName);
  } catch (const CInternetException& error) {
    error.GetErrorMessage(m_strErrorText, kOpenErrorLength);
    m_downloadEnd = EDownloadEnd::kServerFileRefused;
    return;
  }
  m_bProgressPosted = true;
  m_lastProgressTick = GetTickCount64();
  PostMessage(WM_UPDATE_NEXT_BLOCK, 1, m_threadSerial);
  Copy();
}

// On the page's thread: the whole transfer, then the local file, the server file and the
// connection are closed, and a complete download takes the installer's name.
void CPageDownload::Copy() {
  bool copied = m_transfer.Copy(m_installerSize, m_sheet.GetTransferStopFlag(), [this] { PostProgress(); });
  copied = m_transfer.CloseLocalFile() && copied;
  m_transfer.CloseServerFile();
  m_sheet.CloseConnection();
  copied = copied && m_transfer.MoveToTarget();
  if (!copied) m_transfer.DiscardLocalFile();
  m_downloadEnd = copied ? EDownloadEnd::kCopied : EDownloadEnd::kCopyFailed;
}

// On the page's thread: one post per frame at most, and none while the last is on its way.
void CPageDownload::PostProgress() {
  const ULONGLONG now = GetTickCount64();
  if (now - m_lastProgressTick < kProgressFrameMs || m_bProgressPosted.exchange(true)) return;
  m_lastProgressTick = now;
  PostMessage(WM_UPDATE_NEXT_BLOCK, 0, m_threadSerial);
}

LRESULT CPageDownload::OnNextBlock(WPARAM first, LPARAM serial) {
  m_bProgressPosted = false;
  if (serial != m_stepSerial) return 0;
  if (!first) {
    ShowProgress(m_transfer.GetCopied());
    return 0;
  }
  m_progress.SetPos(0);
  CString count;
  count.Format(u"%ld", 0L);
  ShowCount(count);
  RedrawWindow();
  return 0;
}

void CPageDownload::OnDownloadEnded() {
  switch (m_downloadEnd) {
    case EDownloadEnd::kNotConnected:
    case EDownloadEnd::kServerFileRefused:
      Fail(m_strErrorText);
      break;
    case EDownloadEnd::kNameRefused:
    case EDownloadEnd::kCopyFailed:
      Fail(LoadStringOrPlaceholder(IDS_UPDATE_DOWNLOAD_FAILED));
      break;
    case EDownloadEnd::kNoLocalFile:
      if (ChooseLocalFile()) RunOnThread(kDownloadToChosenFile, &CPageDownload::DownloadToLocalFile);
      break;
    case EDownloadEnd::kCopied:
      ShowProgress(m_transfer.GetCopied());
      PostStep(WM_UPDATE_RUN_INSTALLER);
      break;
  }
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
