// The text export's options dialog worked from the keyboard: Tab moves the focus over the
// curve check box, Export and Cancel, and the control with the focus shows the dotted focus
// mark around its text or face, clear of the text; a click alone shows none. On a real X
// server the click and the keys come from the server itself (through xdotool); offscreen they
// are handed to the program as the window system would hand them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "device/streamio/StreamIO.h"
#include "platform/ui/ResourceBitmaps.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/WindowImage.h"
#include "resources/ProgramResources.h"
#include "resources/ResourceIds.h"
#include "tests/platform/ui_xserver/WaitForCondition.h"
#include "tests/support/ui/ControlFrame.h"
#include "tests/support/ui/FocusMark.h"
#include "views/ExportCsvDialog.h"

namespace {

bool OnXServer() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return platform && std::string(platform) == "xcb";
}

void RunXdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << "xdotool " << arguments;
}

class ExportDialogKeys : public ::testing::Test {
 protected:
  ExportDialogKeys() {
    RegisterProgramResources(nullptr);
    UseResourceBitmaps();
    StreamIO::InitStreamIO();
    if (const char* folder = std::getenv("ZD_PICTURE_FOLDER")) {
      m_pictures = folder;
      std::filesystem::create_directories(m_pictures);
    }
  }
  ~ExportDialogKeys() override { StreamIO::ExitStreamIO(); }

  // A click in the middle of the control: from the X server, else handed to the control. The
  // server takes the click after the move, in order; xdotool's --sync would wait for a motion
  // that never comes where the pointer already rests there, as over the second dialog, until
  // xdotool gives up fifteen seconds later.
  static void Click(CWnd* control) {
    CRect rect;
    control->GetWindowRect(rect);
    if (OnXServer()) {
      RunXdotool("mousemove " + std::to_string(rect.CenterPoint().x) + " " +
                 std::to_string(rect.CenterPoint().y) + " click 1");
    } else {
      control->SetFocus();
      CRect client;
      control->GetClientRect(client);
      SimulateClick(control, client.CenterPoint());
    }
    PumpMessages(100);
  }
  // Tab, with Shift when `back`, until the focus is on the control.
  static bool TabTo(CWnd* control, bool back = false) {
    for (int stroke = 0; stroke < 4 && CWnd::GetFocus() != control; ++stroke) {
      const CWnd* before = CWnd::GetFocus();
      if (OnXServer()) {
        RunXdotool(back ? "key shift+Tab" : "key Tab");
      } else {
        SimulateKeyStroke(VK_TAB, back ? MK_SHIFT : 0);
      }
      WaitFor([before] { return CWnd::GetFocus() != before; });
    }
    PumpMessages(100);
    return CWnd::GetFocus() == control;
  }
  void Keep(CWnd& dialog, const std::string& name) {
    if (m_pictures.empty()) return;
    EXPECT_TRUE(SaveWindowImage(dialog.GetSafeHwnd(), CString::FromUtf8(m_pictures + "/" + name + ".png")));
    if (!OnXServer()) return;
    CRect area;
    dialog.GetWindowRect(area);
    EXPECT_TRUE(SaveScreenImage(area, CString::FromUtf8(m_pictures + "/" + name + "-screen.png")));
  }
  // Enter: from the X server, else handed to the window with the focus.
  static void PressEnter() {
    if (OnXServer()) {
      RunXdotool("key Return");
    } else {
      SimulateKeyStroke(VK_RETURN);
    }
  }
  static void ExpectMark(CWnd* control, const char* what) {
    const auto mark = FindFocusMark(control);
    ASSERT_TRUE(mark.has_value()) << what << ": no focus mark";
    EXPECT_TRUE(mark->clearOfInk) << what << ": the text runs into the mark";
    EXPECT_TRUE(mark->aroundInk) << what << ": the mark holds no text";
  }

  CUiApplication m_application;
  CScriptedAnswers m_answers;
  std::string m_pictures;
};

TEST_F(ExportDialogKeys, TabShowsWhereTheFocusIs) {
  m_answers.AddModalDialogScript([this](CWnd& dialog) {
    ASSERT_TRUE(WaitFor([&dialog] { return CWnd::GetActiveWindow() == &dialog; }))
        << "the dialog never showed";
    dialog.RedrawWindow();
    PumpMessages();
    CWnd* curve = dialog.GetDlgItem(IDC_EXPORT_CURVE);
    CWnd* exportButton = dialog.GetDlgItem(IDOK);
    CWnd* cancel = dialog.GetDlgItem(IDCANCEL);
    Click(curve);
    ASSERT_TRUE(WaitFor([curve] { return CWnd::GetFocus() == curve; }))
        << "the click gave the check box no focus";
    Keep(dialog, "export-options-after-click");
    EXPECT_FALSE(FindFocusMark(curve).has_value()) << "a click alone shows no mark";

    ASSERT_TRUE(TabTo(exportButton)) << "Tab did not reach Export";
    Keep(dialog, "export-options-tab-export");
    ExpectMark(exportButton, "Export");
    EXPECT_FALSE(FindFocusMark(curve).has_value()) << "the mark stayed on the check box";
    ASSERT_TRUE(TabTo(cancel)) << "Tab did not reach Cancel";
    Keep(dialog, "export-options-tab-cancel");
    ExpectMark(cancel, "Cancel");
    EXPECT_FALSE(FindFocusMark(exportButton).has_value()) << "the mark stayed on Export";
    ASSERT_TRUE(TabTo(curve, true)) << "Shift+Tab did not reach the check box";
    Keep(dialog, "export-options-tab-curve");
    ExpectMark(curve, "the curve check box");
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  CExportCsvDialog dialog(false);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(m_answers.GetModalDialogs().size(), 1u) << "the dialog did not show";
}

// The options dialog, which tells when it was cancelled.
class CWatchedExportDialog : public CExportCsvDialog {
 public:
  using CExportCsvDialog::CExportCsvDialog;
  int cancels = 0;
  void OnCancel() override {
    ++cancels;
    CExportCsvDialog::OnCancel();
  }
};

// The button Tab reaches is the default button while it has the focus: it takes the default
// border from Export, and Enter presses it. Export ends the dialog through the file dialog,
// Cancel without it; the border goes back to Export with the focus on the check box.
TEST_F(ExportDialogKeys, EnterPressesTheButtonTabReached) {
  for (const int pressed : {IDCANCEL, IDOK}) {
    const std::string name = pressed == IDOK ? "export" : "cancel";
    SCOPED_TRACE("Enter on " + name);
    CWatchedExportDialog dialog(true);
    const std::string path = std::filesystem::temp_directory_path().string() + "/Export.csv";
    if (pressed == IDOK) m_answers.AddFileDialogAnswer(CString::FromUtf8(path));
    const std::size_t fileDialogs = m_answers.GetFileDialogs().size();
    m_answers.AddModalDialogScript([&](CWnd& shown) {
      ASSERT_TRUE(WaitFor([&shown] { return CWnd::GetActiveWindow() == &shown; }))
          << "the dialog never showed";
      shown.RedrawWindow();
      PumpMessages();
      CWnd* curve = shown.GetDlgItem(IDC_EXPORT_CURVE);
      CWnd* exportButton = shown.GetDlgItem(IDOK);
      CWnd* cancel = shown.GetDlgItem(IDCANCEL);
      CWnd* target = shown.GetDlgItem(pressed);
      CWnd* other = pressed == IDOK ? cancel : exportButton;
      Click(curve);
      ASSERT_TRUE(WaitFor([curve] { return CWnd::GetFocus() == curve; }))
          << "the click gave the check box no focus";
      const std::vector<DWORD> withBorder = ControlFrame(exportButton);
      const std::vector<DWORD> withoutBorder = ControlFrame(cancel);
      ASSERT_NE(withBorder, withoutBorder) << "Export does not look like the default button";

      ASSERT_TRUE(TabTo(target)) << "Tab did not reach " << name;
      Keep(shown, "export-options-default-" + name);
      EXPECT_EQ(ControlFrame(target), withBorder) << name << " has the focus but not the default border";
      EXPECT_EQ(ControlFrame(other), withoutBorder) << "the other button kept the default border";
      if (pressed == IDCANCEL) {
        ASSERT_TRUE(TabTo(curve, true)) << "Shift+Tab did not reach the check box";
        Keep(shown, "export-options-default-back");
        EXPECT_EQ(ControlFrame(exportButton), withBorder) << "the border did not go back to Export";
        EXPECT_EQ(ControlFrame(cancel), withoutBorder) << "Cancel kept the border";
        ASSERT_TRUE(TabTo(target)) << "Tab did not reach Cancel again";
      }
      PressEnter();
      ASSERT_TRUE(WaitFor([&] {
        return dialog.cancels > 0 || m_answers.GetFileDialogs().size() > fileDialogs;
      })) << "Enter pressed no button";
      PumpMessages(100);
    });
    EXPECT_EQ(dialog.DoModal(), pressed);
    EXPECT_EQ(m_answers.GetFileDialogs().size() - fileDialogs, pressed == IDOK ? 1u : 0u)
        << "the file to export to was asked for " << m_answers.GetFileDialogs().size() - fileDialogs
        << " times";
    if (pressed == IDOK) {
      EXPECT_EQ(dialog.GetPath(), CString::FromUtf8(path));
    }
  }
}

}  // namespace
