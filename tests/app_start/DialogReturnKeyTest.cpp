// Return typed at a real X server (Xvfb at 1280 x 900, through xdotool) as the Application
// settings open, on the bare server and under a window manager (twm) whose focus follows the
// pointer, which rests on the main window beside the dialog: the dialog opens with the focus on
// its language list, and Return presses its default button, OK, which keeps the formats shown
// and closes the dialog.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/AppSettings.h"
#include "appbase/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/ComboBox.h"
#include "resources/ResourceIds.h"
#include "tests/app/ShellFixture.h"
#include "tests/platform/ui_xserver/WaitForCondition.h"

namespace {

void RunXdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << "xdotool " << arguments;
}

CComboBox& Combo(CWnd& dialog, int id) { return *dynamic_cast<CComboBox*>(dialog.GetDlgItem(id)); }

// The settings dialog, telling when OK has run.
class CWatchedSettings : public CAppSettings {
 public:
  using CAppSettings::CAppSettings;
  void OnOK() override {
    CAppSettings::OnOK();
    confirmed = true;
  }
  bool confirmed = false;
};

class ReturnInTheSettings : public ShellTest {
 protected:
  void SetUp() override {
    // Date format 2 and time format 3, which Reset would set back to 0 and 0.
    RegSetDword(kSettingsKey, u"DTFormat", 0x0203);
    Start();
    Frame().ShowWindow(SW_SHOW);
    ASSERT_TRUE(WaitFor([&] { return CWnd::GetActiveWindow() == &Frame(); }));
    // The pointer rests on the main window, left of where the dialog opens over its middle.
    CRect frame;
    Frame().GetWindowRect(frame);
    RunXdotool("mousemove " + std::to_string(frame.left + 20) + " " + std::to_string(frame.CenterPoint().y));
  }
  DWORD StoredFormat() const {
    DWORD value = 0xFFFF;
    RegGetDword(kSettingsKey, u"DTFormat", value);
    return value;
  }
};

TEST_F(ReturnInTheSettings, ClosesThemAsOkDoes) {
  CWatchedSettings settings(&Frame());
  answers.AddModalDialogScript([&](CWnd& shown) {
    ASSERT_TRUE(WaitFor([&] { return CWnd::GetActiveWindow() == &shown; }))
        << "the dialog never became active";
    CWnd* const language = shown.GetDlgItem(IDC_LANGUAGE);
    EXPECT_TRUE(WaitFor([&] { return CWnd::GetFocus() == language; }))
        << "the focus is on control " << (CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0)
        << ", not on the language list";
    EXPECT_EQ(Combo(shown, IDC_DATE_FORMAT).GetCurSel(), 2);
    Combo(shown, IDC_TIME_FORMAT).SetCurSel(1);
    RunXdotool("key Return");
    // Left open, the dialog would be cancelled once the script ends.
    EXPECT_TRUE(WaitFor([&] { return settings.confirmed; })) << "Return did not press OK";
  });
  EXPECT_EQ(settings.DoModal(), IDOK);
  EXPECT_EQ(StoredFormat(), 0x0201u) << "the formats shown were not kept";
}

}  // namespace
