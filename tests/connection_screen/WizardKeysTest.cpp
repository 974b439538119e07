// The connection wizard worked as a user works it on a real X server: the clicks and keys come
// from the server itself (through xdotool). Enter in the COM-port field presses Next >, the
// wizard's default button: the search runs at the port typed and finds the simulated ZD-2
// there; Enter on the search result then presses Finish. With no instrument at the port, the
// search result without a device takes Tab and Shift+Tab, and Return on Back goes back.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "connection/DevFoundPage.h"
#include "connection/DevSelectSheet.h"
#include "device/DeviceTypes.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/WindowImage.h"
#include "resources/ResourceIds.h"
#include "tests/connection/ConnectionFixture.h"

namespace {

constexpr int kCom = 47;
// No instrument answers there.
constexpr int kEmptyCom = 49;

void RunXdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << "xdotool " << arguments;
}

// Handles events until the condition holds, for ten seconds of real time at most: the
// wizard's clock runs faster than real time, the X server's answers do not.
bool WaitFor(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    PumpMessages(10);
  }
  return true;
}

// A click from the X server in the middle of the control.
void Click(CWnd* control) {
  CRect rect;
  control->GetWindowRect(rect);
  RunXdotool("mousemove --sync " + std::to_string(rect.CenterPoint().x) + " " +
             std::to_string(rect.CenterPoint().y) + " click 1");
  PumpMessages(100);
}

using WizardKeysOnXServer = ConnectionTest;

TEST_F(WizardKeysOnXServer, EnterInTheComPortFieldGoesToTheNextPage) {
  StartZd2AtCom(kCom);
  std::vector<CString> found;
  m_answers.AddModalDialogScript([&](CWnd& dialog) {
    auto& sheet = dynamic_cast<CDevSelectSheet&>(dialog);
    ASSERT_TRUE(WaitFor([&sheet] { return CWnd::GetActiveWindow() == &sheet; })) << "the wizard never showed";
    CPropertyPage* page = sheet.GetActivePage();
    ASSERT_EQ(page->GetTemplateId(), UINT(IDD_WIZARD_PORT));
    // The scan is on as remembered: the user turns it off, which opens the field.
    Click(page->GetDlgItem(IDC_WIZARD_SCAN));
    CWnd* field = page->GetDlgItem(IDC_WIZARD_COM_PORT);
    ASSERT_TRUE(WaitFor([field] { return field->IsWindowEnabled() != FALSE; }))
        << "the field stayed disabled";
    Click(field);
    ASSERT_TRUE(WaitFor([field] { return CWnd::GetFocus() == field; })) << "the caret is not in the field";
    RunXdotool("key ctrl+a");
    RunXdotool("type " + std::to_string(kCom));
    ASSERT_TRUE(WaitFor([field] {
      return field->GetWindowTextString() == CString::FromUtf8(std::to_string(kCom));
    })) << "the field holds '"
        << field->GetWindowTextString().ToUtf8() << "'";
    RunXdotool("key Return");
    CDevFoundPage& foundPage = sheet.GetFoundPage();
    ASSERT_TRUE(WaitFor([&] { return sheet.GetActivePage() == &foundPage; }))
        << "Enter in the COM-port field did not go to the next page";
    AwaitSearchEnd(foundPage);
    found = Entries(foundPage, IDC_WIZARD_DEVICES);
    RunXdotool("key Return");
    EXPECT_TRUE(WaitFor([&sheet] {
      return sheet.m_device && sheet.m_device->GetSerialNumber() == u"VN02-123-4567";
    })) << "Enter on the search result did not press Finish";
  });
  CDevSelectSheet sheet(IDS_CONNECT_WIZARD_CAPTION, nullptr, 2, 0);
  sheet.m_deviceType = Device::eTypeVexalon;
  sheet.m_portKind = Device::ePortSerial;
  EXPECT_EQ(sheet.DoModal(), INT_PTR(ID_WIZFINISH));
  EXPECT_EQ(found, (std::vector<CString>{u"Serial number: VN02-123-4567    @ COM47"}));
  EXPECT_EQ(sheet.m_comPort, kCom);
  EXPECT_FALSE(sheet.m_scanAll);
}

int FocusedId() { return CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0; }

// The search at a port where nothing answers ends with the Retry box, which the script answers
// as Escape does (Cancel): the page is left with Back and a disabled Finish and its list out of
// use. Tab then goes round Back and Cancel, Shift+Tab the other way, and Return on Back goes back
// to the port page. The program's button texts carry no access letters, so Alt+B is not theirs.
TEST_F(WizardKeysOnXServer, TabAndReturnActOnASearchResultWithoutADevice) {
  m_answers.AddMessageBoxAnswer(IDCANCEL);
  std::vector<int> tabbed;
  m_answers.AddModalDialogScript([&](CWnd& dialog) {
    auto& sheet = dynamic_cast<CDevSelectSheet&>(dialog);
    ASSERT_TRUE(WaitFor([&sheet] { return CWnd::GetActiveWindow() == &sheet; })) << "the wizard never showed";
    RunXdotool("key Return");
    CDevFoundPage& foundPage = sheet.GetFoundPage();
    ASSERT_TRUE(WaitFor([&] { return sheet.GetActivePage() == &foundPage; })) << "Return did not press Next";
    AwaitSearchEnd(foundPage);
    CWnd* back = sheet.GetDlgItem(int(ID_WIZBACK));
    ASSERT_TRUE(WaitFor([back] { return back->IsWindowEnabled() != FALSE; })) << "Back stayed disabled";
    for (const char* keys : {"Tab", "Tab", "Tab", "shift+Tab"}) {
      const int before = FocusedId();
      RunXdotool(std::string("key ") + keys);
      WaitFor([before] { return FocusedId() != before; });
      tabbed.push_back(FocusedId());
      if (tabbed.size() == 1) {
        if (const char* keep = std::getenv("ZD_SCREENSHOT_DIR"))
          SaveWindowImage(&sheet, CString::FromUtf8(std::string(keep) + "/wizard-no-device-focus-x.png"));
      }
    }
    RunXdotool("key shift+Tab");
    WaitFor([] { return FocusedId() == int(ID_WIZBACK); });
    RunXdotool("key Return");
    EXPECT_TRUE(WaitFor([&sheet] { return sheet.GetActivePage() != &sheet.GetFoundPage(); }))
        << "Return on Back did not go back";
  });
  CDevSelectSheet sheet(IDS_CONNECT_WIZARD_CAPTION, nullptr, 2, 0);
  sheet.m_deviceType = Device::eTypeVexalon;
  sheet.m_portKind = Device::ePortSerial;
  sheet.m_scanAll = false;
  sheet.m_comPort = kEmptyCom;
  sheet.DoModal();
  EXPECT_EQ(tabbed, (std::vector<int>{int(ID_WIZBACK), IDCANCEL, int(ID_WIZBACK), IDCANCEL}));
  EXPECT_EQ(m_answers.GetMessageBoxes().size(), 1u) << "the Retry box did not show once";
}

}  // namespace
