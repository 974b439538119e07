// The dotted focus mark of buttons, check boxes and radio buttons: the control with the keyboard
// focus shows it once the keyboard has moved about its dialog (Tab, an arrow in a group, Alt),
// never while the mouse or the program alone put the focus there; from then on the dialog
// keeps showing it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/res/ResourceModule.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/WindowImage.h"
#include "tests/platform/ui_xserver/WaitForCondition.h"
#include "tests/support/ui/FocusMark.h"

void RegisterUiTestResources(HMODULE module);

namespace {

constexpr UINT kSettingsDialog = 130, kChoicesDialog = 133;
constexpr int kName = 1001, kRemember = 1002;
constexpr int kAuto = 1201, kLimit = 1202;

class FocusMarkTest : public ::testing::Test {
 protected:
  void Show(UINT templateId) {
    RegisterUiTestResources(nullptr);
    ASSERT_TRUE(dialog.Create(templateId));
    dialog.ShowWindow(SW_SHOW);
    PumpMessages();
  }
  // On a real display the focus comes once the window manager has activated the dialog.
  static void Focus(CWnd* wnd) {
    ASSERT_TRUE(WaitFor([wnd] {
      wnd->SetFocus();
      return CWnd::GetFocus() == wnd;
    }));
  }
  static void Click(CWnd* wnd) {
    CRect client;
    wnd->GetClientRect(client);
    SimulateClick(wnd, client.CenterPoint());
    PumpMessages();
  }
  static void Stroke(UINT key, UINT modifiers = 0) {
    SimulateKeyStroke(key, modifiers);
    PumpMessages();
  }
  // The dialog's picture is kept for a look when asked for.
  void Keep(const char* name) {
    if (const char* folder = std::getenv("ZD_SCREENSHOT_DIR"))
      SaveWindowImage(&dialog, CString::FromUtf8(std::string(folder) + "/" + name + ".png"));
  }
  // The control shows the mark around its text or face, clear of the text.
  static void ExpectMark(CWnd* control, const char* what) {
    const auto mark = FindFocusMark(control);
    ASSERT_TRUE(mark.has_value()) << what << ": no focus mark";
    EXPECT_TRUE(mark->clearOfInk) << what << ": the text runs into the mark";
    EXPECT_TRUE(mark->aroundInk) << what << ": the mark holds no text";
  }

  CUiApplication application;
  CScriptedAnswers answers;
  CDialog dialog;
};

TEST_F(FocusMarkTest, TabShowsTheMarkThatAClickDidNotAndTheDialogKeepsShowingIt) {
  Show(kSettingsDialog);
  CWnd* remember = dialog.GetDlgItem(kRemember);
  Focus(remember);
  Click(remember);
  ASSERT_EQ(CWnd::GetFocus(), remember);
  Keep("focus-mark-after-click");
  EXPECT_FALSE(FindFocusMark(remember).has_value()) << "the program's focus and a click show no mark";
  EXPECT_EQ(remember->SendMessage(WM_QUERYUISTATE), LRESULT(UISF_HIDEFOCUS | UISF_HIDEACCEL))
      << "the controls are not told that the focus shows no mark";
  Stroke(VK_TAB, MK_SHIFT);
  ASSERT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(kName));
  Stroke(VK_TAB);
  ASSERT_EQ(CWnd::GetFocus(), remember);
  Keep("focus-mark-check-box");
  ExpectMark(remember, "the check box after Tab");
  EXPECT_EQ(remember->SendMessage(WM_QUERYUISTATE), 0) << "the controls are not told that the focus shows";
  CWnd* ok = dialog.GetDlgItem(IDOK);
  Focus(ok);
  Keep("focus-mark-push-button");
  EXPECT_FALSE(FindFocusMark(remember).has_value()) << "the mark left with the focus";
  ExpectMark(ok, "OK given the focus after the keyboard was used");
}

TEST_F(FocusMarkTest, AnArrowThatMovesTheFocusInARadioGroupShowsTheMark) {
  Show(kChoicesDialog);
  CWnd* first = dialog.GetDlgItem(kAuto);
  Focus(first);
  Click(first);
  EXPECT_FALSE(FindFocusMark(first).has_value()) << "the program's focus and a click show no mark";
  Stroke(VK_DOWN);
  CWnd* second = dialog.GetDlgItem(kLimit);
  ASSERT_EQ(CWnd::GetFocus(), second);
  Keep("focus-mark-radio-button");
  ExpectMark(second, "the radio button the arrow moved to");
}

TEST_F(FocusMarkTest, AltAloneShowsTheMarkOnTheFocusedButton) {
  Show(kSettingsDialog);
  CWnd* ok = dialog.GetDlgItem(IDOK);
  Focus(ok);
  EXPECT_FALSE(FindFocusMark(ok).has_value()) << "the program's focus alone shows no mark";
  Stroke(VK_MENU);
  ExpectMark(ok, "OK after Alt");
}

}  // namespace
