#pragma once
// The program-update wizard's second page: downloads the chosen installer into the program
// folder and starts it. The page's steps are posted to itself; the blocking work (connecting,
// the transfer into the local file, the installer's start) runs on a thread of the page, one
// step at a time, whose end is posted back, so that the window is served throughout. During
// the transfer the thread posts the progress at most once per frame.
// The data goes to a temporary file beside the target, which becomes the installer only when
// exactly the listed size arrived; a partial download is deleted, never left or started.

#include <atomic>
#include <memory>

#include "platform/kernel/Thread.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ProgressCtrl.h"
#include "update/InstallerTransfer.h"

class CAutoUpdate;

// The page's steps, each posted to itself.
constexpr UINT WM_UPDATE_OPEN = WM_APP + 1123;
// The progress of the transfer, posted by the page's thread: wParam is 1 for the first post,
// made once the server file is open, 0 for the later ones; lParam the serial of the step.
constexpr UINT WM_UPDATE_NEXT_BLOCK = WM_APP + 1124;
constexpr UINT WM_UPDATE_RUN_INSTALLER = WM_APP + 1125;
// The end of a step of the page's thread: wParam is the step, lParam the serial it ran under.
constexpr UINT WM_UPDATE_STEP_DONE = WM_APP + 1126;

class CPageDownload : public CDialog {
  DECLARE_MESSAGE_MAP()

 public:
  // The progress is shown at most once in this many milliseconds, a frame of the screen.
  static constexpr ULONGLONG kProgressFrameMs = 16;

  explicit CPageDownload(CAutoUpdate& sheet);
  ~CPageDownload() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnSetActive();
  // Cancel on this page: stops the page's thread, whose transfer ends at once, and deletes
  // the partial download.
  void OnLeave();
  bool IsStepPending() const { return m_bStepPending; }
  // True while the page's thread starts the installer, which cannot be taken back.
  bool IsStartingInstaller() const { return m_pThread && m_threadStep == kStartInstaller; }
  // Shows the failure text with Finish alone and ends the transfer.
  void Fail(const CString& text);

 private:
  enum EThreadStep : WPARAM { kDownload, kDownloadToChosenFile, kStartInstaller };
  // Where the thread's download ended.
  enum class EDownloadEnd {
    kNotConnected,
    kNameRefused,
    kNoLocalFile,
    kServerFileRefused,
    kCopyFailed,
    kCopied
  };

  LRESULT OnOpen(WPARAM, LPARAM);
  LRESULT OnNextBlock(WPARAM first, LPARAM serial);
  LRESULT OnRunInstaller(WPARAM, LPARAM);
  LRESULT OnStepDone(WPARAM step, LPARAM serial);
  // The steps of the page's thread; the download leaves where it ended in m_downloadEnd.
  void Download();
  void DownloadToLocalFile();
  void StartInstaller();
  void Copy();
  // What the window does once the thread's download has ended.
  void OnDownloadEnded();
  bool ChooseLocalFile();
  void RunOnThread(EThreadStep step, void (CPageDownload::*work)());
  void StopThread();
  void PostProgress();
  void ShowProgress(ULONGLONG copied);
  void ShowCount(const CString& text);
  void CloseTransfer();
  void PostStep(UINT message);

  CAutoUpdate& m_sheet;
  CProgressCtrl m_progress;
  CInstallerTransfer m_transfer;
  // The thread of the step that runs or has just reported; shared, so that a second Cancel
  // met while the first waits for it waits for the same thread.
  std::shared_ptr<CThread> m_pThread;
  EThreadStep m_threadStep = kDownload;
  // Counts the steps started and stopped; the reports of a stopped step carry an older one.
  LPARAM m_stepSerial = 0;
  // The serial of the thread's step, set before the thread starts.
  LPARAM m_threadSerial = 0;
  bool m_bStepPending = false;
  // What the thread's steps leave for the window.
  CString m_strInstallerName;
  ULONGLONG m_installerSize = 0;
  EDownloadEnd m_downloadEnd = EDownloadEnd::kNotConnected;
  CString m_strErrorText;
  // The thread's last progress post and whether the window has yet to take it.
  ULONGLONG m_lastProgressTick = 0;
  std::atomic<bool> m_bProgressPosted{false};
};
