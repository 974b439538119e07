// Where the keyboard focus is when each dialog of the program opens, opened as the program
// opens it: on the first control of its template, in the template's order, that has the tab-stop
// style and shows and is enabled once the dialog is up (the dialog itself where there is none),
// unless the dialog's initialisation puts the focus elsewhere. Also run on a real X server under a
// window manager, where the window manager's activation decides when the focus arrives. The
// pages of the wizards and of the main view's tab sheet are checked with the templates alone
// (tests/resources).

#include <string>

#include "app/AboutDlg.h"
#include "app/AppSettings.h"
#include "calibration/GridDlg.h"
#include "calibration/MeasDlg.h"
#include "calibration/MeasPlotDlg.h"
#include "calibration/RestoreCalDlg.h"
#include "calibration/TestStepDlg.h"
#include "device/DeviceFactory.h"
#include "document/CommentDlg.h"
#include "document/DateTimeDlg.h"
#include "login/RemoteLoginDlg.h"
#include "login/ServerLoginDlg.h"
#include "resources/ResourceIds.h"
#include "tests/app/ShellFixture.h"
#include "tests/platform/ui_xserver/WaitForCondition.h"
#include "views/ExportBmpDialog.h"
#include "views/ExportCsvDialog.h"

namespace {

// The control of the template where the focus belongs once the dialog is up; 0 for the dialog
// itself.
int FirstShownTabStop(UINT templateId, const CWnd& dialog) {
  const auto dialogTemplate = LoadDialogTemplate(templateId);
  if (!dialogTemplate) return -1;
  for (const DialogTemplateFormat::SControl& control : dialogTemplate->controls) {
    if (!(control.style & WS_TABSTOP)) continue;
    const CWnd* window = dialog.GetDlgItem(control.id);
    if (window && window->IsWindowVisible() && window->IsWindowEnabled()) return control.id;
  }
  return 0;
}

std::string Describe(const CWnd* wnd, const CWnd& dialog) {
  if (!wnd) return "no window of the program";
  if (wnd == &dialog) return "the dialog itself";
  if (wnd->GetParent() != &dialog)
    return "window \"" + wnd->GetWindowTextString().ToUtf8() + "\" outside the dialog";
  return "control " + std::to_string(wnd->GetDlgCtrlID()) + " \"" + wnd->GetWindowTextString().ToUtf8() +
         "\"";
}

struct SOpening {
  const char* name;
  UINT templateId;
  // The control the dialog's initialisation gives the focus itself; 0 where it leaves it.
  int setByInitialisation;
};

class DialogFocusAtOpening : public ShellTest {
 protected:
  void SetUp() override {
    Start();
    Frame().ShowWindow(SW_SHOW);
    ASSERT_TRUE(WaitFor([&] { return CWnd::GetActiveWindow() == &Frame(); }))
        << "the main frame never became active";
  }

  // Once the dialog is active, the focus is where its template or its initialisation puts it.
  void ExpectFocus(const SOpening& opening, CWnd& dialog) {
    SCOPED_TRACE(opening.name);
    ASSERT_TRUE(WaitFor([&] { return CWnd::GetActiveWindow() == &dialog; }))
        << opening.name << " never became the active window";
    const int expected = opening.setByInitialisation ? opening.setByInitialisation
                                                     : FirstShownTabStop(opening.templateId, dialog);
    ASSERT_GE(expected, 0) << "no template " << opening.templateId;
    CWnd* const wanted = expected ? dialog.GetDlgItem(expected) : &dialog;
    // The focus arrives with the activation, in the same round of events on the bare toolkit,
    // and after the window manager's messages on a real X server.
    WaitFor([&] { return CWnd::GetFocus() == wanted; });
    EXPECT_TRUE(CWnd::GetFocus() == wanted)
        << opening.name << " (dialog " << opening.templateId << ") opened with the focus on "
        << Describe(CWnd::GetFocus(), dialog) << ", not on " << Describe(wanted, dialog);
    ++checked;
  }
  // Runs the modal dialog, checking the focus as it opens.
  void CheckModal(const SOpening& opening, CDialog& dialog) {
    answers.AddModalDialogScript([this, opening](CWnd& shown) { ExpectFocus(opening, shown); });
    dialog.DoModal();
  }

  int checked = 0;
};

TEST_F(DialogFocusAtOpening, EveryDialogOfTheProgram) {
  CAboutDlg about;
  CheckModal({"About box", IDD_ABOUTBOX, 0}, about);

  CAppSettings settings(&Frame());
  CheckModal({"Application settings", IDD_APP_SETTINGS, 0}, settings);

  CCommentDlg comment(&Frame());
  comment.SetComment(u"first pull");
  CheckModal({"Comment", IDD_COMMENT, IDC_COMMENT}, comment);

  CDateTimeDlg time(&Frame());
  time.SetOldTime(1700000000);
  time.SetNewTime(1700000000);
  CheckModal({"Time adjustment", IDD_DATETIME, 0}, time);

  CExportBmpDialog picture(true, &Frame());
  CheckModal({"Export as graphic", IDD_EXPORT_BMP, 0}, picture);
  CExportCsvDialog text(true, &Frame());
  CheckModal({"Export to CSV", IDD_EXPORT_CSV, 0}, text);

  // Live View starts by connecting: the connection wizard, left without an answer, is cancelled.
  answers.AddModalDialogScript([](CWnd&) {});
  CMeasDlg live(nullptr, &Frame());
  CheckModal({"Live View", IDD_MEAS, 0}, live);

  CTestStepDlg procedure(true, false, &Frame().GetCalibrationDocument(), &Frame());
  CheckModal({"Calibration", IDD_TEST_STEP, 0}, procedure);
  CRestoreCalDlg restore(true, &Frame().GetCalibrationDocument(), &Frame());
  CheckModal({"Restore calibration", IDD_RESTORE_CALIBRATION, 0}, restore);

  const auto probe = Device::CreateDevice(17);
  CRemoteLoginDlg remoteLogin(probe.get(), &Frame());
  CheckModal({"Remote login", IDD_REMOTE_LOGIN, 0}, remoteLogin);
  CServerLoginDlg serverLogin(probe.get(), &Frame());
  CheckModal({"Server login", IDD_SERVER_LOGIN, 0}, serverLogin);

  // The windows the program shows without a modal loop.
  CGridDlg grid(&Frame());
  grid.Init(true, true, 0, 2, 6, 2500);
  grid.ShowGrid();
  ExpectFocus({"Calibration step grid", IDD_CAL_GRID, 0}, grid);
  grid.DestroyWindow();

  CMeasPlotDlg plot(1, &Frame());
  plot.StartTest(u"Waiting for a test to start", false, 500, STestSettings(), true);
  ExpectFocus({"Live View plot", IDD_MEAS_PLOT, 0}, plot);
  plot.DestroyWindow();

  CProgressDlg& progress = Frame().GetProgressDlg();
  Frame().SendMessage(WM_DOWNLOAD_PROGRESS, 0, kShowProgress);
  ExpectFocus({"Download progress", IDD_PROGRESS, 0}, progress);
  Frame().SendMessage(WM_DOWNLOAD_PROGRESS, 0, kHideProgress);

  EXPECT_EQ(checked, 14) << "a dialog did not open";
}

}  // namespace
