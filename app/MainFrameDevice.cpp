// The main frame's commands that act on the connected ZD-2 (delete all, disconnect, firmware
// update, Live View, restoring a stored calibration) and its service commands that open
// documents and web pages.

#include "app/MainFrame.h"
#include "app/VexaZedoApp.h"
#include "appbase/BoxCaption.h"
#include "appbase/LoadStringOrPlaceholder.h"
#include "appbase/Registry.h"
#include "appbase/SettingsWriteFailure.h"
#include "calibration/MeasDlg.h"
#include "calibration/RestoreCalDlg.h"
#include "calibration/TestStepDlg.h"
#include "calibration/VexalonDoc.h"
#include "connection/VexalonConnection.h"
#include "device/Version.h"
#include "device/VexalonDevice.h"
#include "platform/base/MessageFormat.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgramRun.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/WaitCursor.h"
#include "resources/ResourceIds.h"

namespace {

// Passed unchanged as the argument string of the upgrade program that OnUpdateFirmware starts.
const char16_t kUpgradeParameters[] = u"-DeviceTypeList 0c-00000-0";
// Compared as a CVersion with the appVersion the instrument reports; the same text also fills the
// too-old message.
const char16_t kLiveViewMinimumFirmware[] = u"1.4.3";
const char16_t kMakerWebSite[] = u"https://www.jovant.example/";
const char16_t kCertificateTemplate[] = u"Calibration Certificate Template.xlsx";
const char16_t kCertificateExample[] = u"Calibration Certificate Example.xlsx";

// Every box of these commands carries the common caption; the returned button is what the
// confirmation steps compare with IDYES.
int ShowBox(CWnd* owner, const CString& text, UINT type) {
  return MessageBox(owner, text, kBoxCaption, type);
}

// Without an application object the folder is empty, so a path built as folder + "/" + name
// becomes "/" followed by the name.
CString ProgramFolder() {
  const CVexaZedoApp* app = GetZedoApp();
  return app ? app->GetProgramFolder() : CString();
}

// Hands the address or file path to the shell's "open" verb with no owner window; the result is
// not checked, so a failure shows nothing.
void OpenAddress(const CString& address) {
  ShellExecute(nullptr, u"open", address.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

// While a download runs the device belongs to it: the commands that would use the device wait
// until it has ended.
void CMainFrame::OnUpdateDeviceCommand(CCmdUI* cmdUI) {
  cmdUI->Enable(!IsDownloadRunning() && !TheConnection().IsInUse());
}

void CMainFrame::OnUpdateDisconnect(CCmdUI* cmdUI) {
  // Disconnect also needs a held device, which the other device commands do not ask for.
  cmdUI->Enable(!IsDownloadRunning() && !TheConnection().IsInUse() && TheConnection().GetDevice() != nullptr);
}

void CMainFrame::OnDisconnect() {
  if (!IsDownloadRunning()) TheConnection().Disconnect();
}

void CMainFrame::OnDeleteAllOnDevice() {
  // Only use of the connection by another party stops this command.
  if (IsDownloadRunning() || TheConnection().IsInUseByOther()) return;
  TheConnection().Connect(false);
  DeleteAllOnDevice();
}

bool CMainFrame::DeleteAllOnDevice() {
  CVexalonConnection& connection = TheConnection();
  // A wizard cancelled before is offered once more.
  connection.Connect(false);
  // Only a device of the Vexalon class can delete; any other or no device is reported as not
  // connected.
  auto* device = dynamic_cast<Device::CVexalonDevice*>(connection.GetDevice());
  if (!device) {
    ShowBox(this, LoadStringOrPlaceholder(IDS_NOT_CONNECTED_NO_DELETE), MB_OK);
    return false;
  }
  // Any answer but Yes, closing the box included, leaves the data on the instrument and returns
  // false.
  if (ShowBox(this, LoadStringOrPlaceholder(IDS_CONFIRM_DELETE_ALL), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  if (!device->DeleteAllMeasurements()) {
    ShowBox(this, LoadStringOrPlaceholder(IDS_DELETE_ALL_FAILED), MB_OK | MB_ICONERROR);
    return false;
  }
  ShowBox(this, LoadStringOrPlaceholder(IDS_DELETE_ALL_DONE), MB_OK | MB_ICONINFORMATION);
  return true;
}

void CMainFrame::OnUpdateFirmware() {
  if (IsDownloadRunning() || TheConnection().IsInUseByOther()) return;
  if (ShowBox(this, LoadStringOrPlaceholder(IDS_FIRMWARE_UPDATE_DELETES), MB_YESNO | MB_ICONQUESTION) !=
      IDYES)
    return;
  // The update goes on only after this warning and the deletion's own confirmation; a refused or
  // failed deletion ends the command before the connection is dropped.
  if (!DeleteAllOnDevice()) return;
  CWaitCursorScope waitCursor;
  TheConnection().Disconnect();
  // Forgets the newest firmware version reported so far, then rebuilds the new-version menu.
  m_newestFirmware = CVersion();
  RebuildNewVersionMenu();
  const CString folder = ProgramFolder();
  const CString languageFile = folder + u"/" + LoadStringOrPlaceholder(IDS_UPGRADE_PROGRAM_FILE);
  // A failed registry write is reported, but the upgrade program is still started.
  if (!RegSetString(kUpdaterSettingsKey, u"Pfad", folder) ||
      !RegSetString(kUpdaterSettingsKey, u"LanguageFile", languageFile))
    ShowBox(this, WithSettingsFolderRefusal(LoadStringOrPlaceholder(IDS_REGISTRY_WRITE_FAILED)),
            MB_OK | MB_ICONERROR);
  // A program that cannot be started is not waited for, and not reported.
  DWORD exitCode = 0;
  // Blocks this thread until the upgrade program exits; its exit code is not used.
  RunProgramAndWait(folder + u"/DiVudodav.exe", kUpgradeParameters, exitCode);
}

void CMainFrame::OnLiveView() {
  // Cleared first, so every early return leaves WasLiveViewAllowed false.
  m_liveViewAllowed = false;
  CVexalonConnection& connection = TheConnection();
  if (IsDownloadRunning() || connection.IsInUseByOther()) return;
  connection.Connect(false);
  auto* device = dynamic_cast<Device::CVexalonDevice*>(connection.GetDevice());
  if (!device) {
    ShowBox(this, LoadStringOrPlaceholder(IDS_LIVE_VIEW_NOT_CONNECTED), MB_OK | MB_ICONERROR);
    return;
  }
  SDeviceIdent ident;
  {
    // The wait cursor lasts only for this block, so the error box and the dialog below show the
    // normal cursor.
    CWaitCursorScope waitCursor;
    // Identify runs only after the device has left the debug protocol; either failure is reported
    // like a missing connection.
    if (!device->LeaveDebugProtocol(false, false) || !device->Identify(ident)) {
      ShowBox(this, LoadStringOrPlaceholder(IDS_LIVE_VIEW_NOT_CONNECTED), MB_OK | MB_ICONERROR);
      return;
    }
  }
  // The test is >=, so firmware reporting exactly the minimum version opens the dialog.
  if (CVersion(ident.appVersion) >= CVersion(CString(kLiveViewMinimumFirmware))) {
    m_liveViewAllowed = true;
    CMeasDlg dialog(device, this);
    const CVexaZedoApp* app = GetZedoApp();
    // Diagnostic mode stays off when there is no application object.
    dialog.SetDiagnosticMode(app && app->IsDiagnosticMode());
    dialog.DoModal();
    return;
  }
  const CString text = FormatMessageText(LoadStringOrPlaceholder(IDS_LIVE_VIEW_FIRMWARE_TOO_OLD),
                                         {CString(kLiveViewMinimumFirmware), ident.appVersion});
  ShowBox(this, text, MB_OK | MB_ICONERROR);
}

void CMainFrame::OnCalibrationAdjustment() {
  ResetCalibrationDocument();
  // The first dialog adjusts; only IDOK leads on to the verification.
  if (CTestStepDlg(true, false, &m_calibrationDoc, this).DoModal() != IDOK) return;
  // The operator chose to verify the new calibration at once, on the same instrument.
  ResetCalibrationDocument();
  CTestStepDlg(false, true, &m_calibrationDoc, this).DoModal();
}

void CMainFrame::OnCalibrationVerification() {
  ResetCalibrationDocument();
  CTestStepDlg(false, false, &m_calibrationDoc, this).DoModal();
}

void CMainFrame::ResetCalibrationDocument() {
  m_calibrationDoc.Reset();
  // Set after Reset, so whatever Reset put in this field is overridden.
  m_calibrationDoc.m_calibratorInfo.class1Requirements = EResultState::eNotRequired;
}

// true restores the factory calibration; the next command passes false for the last used one, both
// on the shared calibration document.
void CMainFrame::OnRestoreFactoryCalibration() { CRestoreCalDlg(true, &m_calibrationDoc, this).DoModal(); }

void CMainFrame::OnRestoreLastUsedCalibration() { CRestoreCalDlg(false, &m_calibrationDoc, this).DoModal(); }

// The certificate files are opened from the program folder, by the program the shell links to
// them.
void CMainFrame::OnCertificateTemplate() { OpenAddress(ProgramFolder() + u"/" + kCertificateTemplate); }

void CMainFrame::OnCertificateExample() { OpenAddress(ProgramFolder() + u"/" + kCertificateExample); }

void CMainFrame::OnCustomerFeedback() { OpenAddress(LoadStringOrPlaceholder(IDS_FEEDBACK_ADDRESS)); }

void CMainFrame::OnProductRegistration() { OpenAddress(LoadStringOrPlaceholder(IDS_REGISTRATION_ADDRESS)); }

LRESULT CMainFrame::OnLogoClick(WPARAM, LPARAM) {
  // Returns 0 whatever the shell reports.
  OpenAddress(kMakerWebSite);
  return 0;
}
