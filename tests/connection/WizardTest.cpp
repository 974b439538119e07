/*
 * Tests the connection wizard from both ends: the pure helpers that build a found device's port
 * text and its model from a serial number, the sheet's reading and writing of remembered choices
 * in the registry, and whole wizard runs against a simulated ZD-2 on a pseudo-terminal COM port.
 * Each wizard test queues a script on m_answers, which runs once DoModal has shown the sheet. The
 * script presses buttons, records what it sees into locals and ends with Cancel or Finish. The
 * outer code then checks DoModal's result, the recorded values and the message boxes, which are
 * answered in the order their answers were queued.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "appbase/LoadStringOrPlaceholder.h"
#include "connection/DevFoundPage.h"
#include "connection/DevSelectSheet.h"
#include "connection/MeasDeviceIdentity.h"
#include "connection/PortSelectPage.h"
#include "device/DeviceThread.h"
#include "device/DeviceTypes.h"
#include "platform/kernel/Thread.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/SimulatedInput.h"
#include "resources/ResourceIds.h"
#include "tests/connection/ConnectionFixture.h"
#include "tests/sim/PtyLink.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The key that ReadRulesAndWrittenOrder fills with values of wrong types and ranges before
// LoadSettings reads them.
const CString kKey = u"Software\\Jovant\\DiVudodav\\Settings\\ConnWizard";

struct SPortTextCase {
  const char16_t* portName;
  const char16_t* text;
};

class PortTextOfAFoundDevice : public ::testing::TestWithParam<SPortTextCase> {};

TEST_P(PortTextOfAFoundDevice, FollowsThePortName) {
  EXPECT_EQ(MakePortText(GetParam().portName), CString(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Cases, PortTextOfAFoundDevice,
                         ::testing::Values(SPortTextCase{u"COM3:", u"@ COM3:"},
                                           SPortTextCase{u"IP:192.168.0.20:3728", u"@ IP:192.168.0.20"},
                                           SPortTextCase{u"\\\\.\\COM12", u"@ COM12"},
                                           SPortTextCase{u"/dev/bus/usb/001/004", u""}));

struct SModelCase {
  const char16_t* serialNumber;
  const char16_t* model;
  int loadLimit;
};

class ModelOfASerialNumber : public ::testing::TestWithParam<SModelCase> {};

TEST_P(ModelOfASerialNumber, ComesFromItsFirstFourCharacters) {
  const SModel model = ModelFromSerialNumber(GetParam().serialNumber);
  EXPECT_EQ(model.name, CString(GetParam().model));
  EXPECT_EQ(model.loadLimit, GetParam().loadLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModelOfASerialNumber,
    ::testing::Values(SModelCase{u"VN01-1", u"ZI-206", 6000}, SModelCase{u"VN02-123-4567", u"VA-216", 16000},
                      SModelCase{u"VN03", u"RE-225", 25000}, SModelCase{u"vn02-1", u"???", 0},
                      SModelCase{u"X-VN02-1", u"???", 0}, SModelCase{u"VN0", u"???", 0}));

using RememberedWizardChoices = ConnectionTest;

// Each value stored here is off in type or range: DeviceType 23 reads as 0, ComPort 0 reads as 1,
// a string under Scan reads as true and a DWORD under IP Address reads as empty, while a
// well-typed string such as the e-mail is taken as it stands.
TEST_F(RememberedWizardChoices, ReadRulesAndWrittenOrder) {
  ASSERT_TRUE(RegSetDword(kKey, u"Express", 5));
  ASSERT_TRUE(RegSetDword(kKey, u"DeviceType", 23));
  ASSERT_TRUE(RegSetDword(kKey, u"ComPort", 0));
  ASSERT_TRUE(RegSetDword(kKey, u"CommPort", 4));
  ASSERT_TRUE(RegSetString(kKey, u"Scan", u"0"));
  ASSERT_TRUE(RegSetDword(kKey, u"Stop Scan", 0));
  ASSERT_TRUE(RegSetDword(kKey, u"IP Address", 7));
  ASSERT_TRUE(RegSetString(kKey, u"Server Username", u"a+b@x"));
  CDevSelectSheet sheet(0, nullptr, 2, 0);
  ASSERT_TRUE(sheet.LoadSettings(kKey));
  EXPECT_TRUE(sheet.m_express) << "any value but 0 reads as true";
  EXPECT_EQ(sheet.m_deviceType, 0);
  EXPECT_EQ(sheet.m_comPort, 1);
  EXPECT_EQ(sheet.m_portKind, 4);
  EXPECT_TRUE(sheet.m_scanAll) << "another type reads as true";
  EXPECT_FALSE(sheet.m_stopAtFirst);
  EXPECT_EQ(sheet.m_address, CString()) << "another type reads as empty";
  EXPECT_EQ(sheet.m_cloudEmail, CString(u"a+b@x"));

  const CString written = u"Software\\Test\\Written";
  // Setting the port to 0 again after loading shows that SaveSettings corrects the 0 on its own,
  // apart from LoadSettings.
  sheet.m_comPort = 0;
  ASSERT_TRUE(sheet.SaveSettings(written));
  // SaveSettings writes all eight names, and the test expects them in this order even though the
  // key it read from was filled in a different way.
  EXPECT_EQ(RegEnumValueNames(written),
            (std::vector<CString>{u"Express", u"DeviceType", u"ComPort", u"CommPort", u"Scan", u"Stop Scan",
                                  u"IP Address", u"Server Username"}));
  DWORD value = 0;
  EXPECT_TRUE(RegGetDword(written, u"Express", value) && value == 1);
  EXPECT_TRUE(RegGetDword(written, u"ComPort", value) && value == 1) << "0 is written as 1";
}

// An empty path and an absent key both make LoadSettings return false, and the sheet keeps its
// defaults: COM 1, scan all, stop at the first device, express on.
TEST_F(RememberedWizardChoices, AMissingKeyKeepsTheDefaults) {
  CDevSelectSheet sheet(0, nullptr, 2, 0);
  EXPECT_FALSE(sheet.LoadSettings(u""));
  EXPECT_FALSE(sheet.LoadSettings(u"Software\\Nothing\\Here"));
  EXPECT_EQ(sheet.m_comPort, 1);
  EXPECT_TRUE(sheet.m_scanAll && sheet.m_stopAtFirst && sheet.m_express);
}

using ConnectionWizard = ConnectionTest;

// With a third argument of 2 and the Vexalon type, the first page shown is the port page, it
// offers only Serial, and Back is disabled because nothing precedes it.
TEST_F(ConnectionWizard, TwoPagesLeftOutOfferTheZd2sSerialPortWithNextOnly) {
  std::vector<CString> kinds;
  bool backEnabled = true;
  m_answers.AddModalDialogScript([&](CWnd& dialog) {
    auto& sheet = dynamic_cast<CDevSelectSheet&>(dialog);
    // Lets the sheet finish activating its first page before the script reads that page's
    // controls.
    PumpMessages();
    kinds = Entries(*sheet.GetActivePage(), IDC_WIZARD_PORT_KIND);
    backEnabled = sheet.GetDlgItem(ID_WIZBACK)->IsWindowEnabled();
    sheet.PressButton(IDCANCEL);
  });
  CDevSelectSheet sheet(IDS_CONNECT_WIZARD_CAPTION, nullptr, 2, 0);
  sheet.m_deviceType = Device::eTypeVexalon;
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(kinds, (std::vector<CString>{u"Serial"}));
  EXPECT_FALSE(backEnabled);
}

// With a third argument of 0, the wizard opens on the welcome page, and two Next presses reach the
// port page, where the Durimo3Se type is offered all three port kinds and Back is enabled.
TEST_F(ConnectionWizard, AllPagesForAClassOfEveryPortKind) {
  std::vector<CString> kinds;
  bool backEnabled = false;
  UINT firstPage = 0;
  m_answers.AddModalDialogScript([&](CWnd& dialog) {
    auto& sheet = dynamic_cast<CDevSelectSheet&>(dialog);
    PumpMessages();
    firstPage = sheet.GetActivePage()->GetTemplateId();
    sheet.PressButton(ID_WIZNEXT);
    PumpMessages();
    sheet.PressButton(ID_WIZNEXT);
    PumpMessages();
    kinds = Entries(*sheet.GetActivePage(), IDC_WIZARD_PORT_KIND);
    backEnabled = sheet.GetDlgItem(ID_WIZBACK)->IsWindowEnabled();
    sheet.PressButton(IDCANCEL);
  });
  CDevSelectSheet sheet(0, nullptr, 0, 0);
  sheet.m_deviceType = Device::eTypeDurimo3Se;
  sheet.DoModal();
  EXPECT_EQ(firstPage, IDD_WIZARD_WELCOME);
  EXPECT_EQ(kinds, (std::vector<CString>{u"USB", u"Ethernet", u"Serial"}));
  EXPECT_TRUE(backEnabled);
}

// The fixture's SerialScript drives the port page for COM 31. The one entry combines the serial
// number with the port text that MakePortText gives for the port. After Finish the sheet hands
// over the device and keeps COM 31 with scan-all off.
TEST_F(ConnectionWizard, FindsTheInstrumentAtItsComPortAndHandsItOver) {
  StartZd2AtCom(31);
  m_answers.AddModalDialogScript(SerialScript(31));
  CDevSelectSheet sheet(0, nullptr, 2, 0);
  sheet.m_deviceType = Device::eTypeVexalon;
  sheet.m_portKind = Device::ePortSerial;
  ASSERT_EQ(sheet.DoModal(), INT_PTR(ID_WIZFINISH));
  EXPECT_EQ(m_found, (std::vector<CString>{u"Serial number: VN02-123-4567    @ COM31"}));
  auto device = sheet.TakeDevice();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->GetSerialNumber(), CString(u"VN02-123-4567"));
  EXPECT_EQ(sheet.m_comPort, 31);
  EXPECT_FALSE(sheet.m_scanAll);
}

// The ZD-2 grants no password right; the wizard's creator asks for it and the user gives up
// when asked to define one: Finish keeps the found page with the instrument still listed.
TEST_F(ConnectionWizard, AFoundInstrumentWithoutARequiredRightKeepsTheFoundPage) {
  StartZd2AtCom(34);
  // The only queued answer goes to the box asking the user to define a password, and Cancel gives
  // up.
  m_answers.AddMessageBoxAnswer(IDCANCEL);
  bool finishRefused = false;
  std::vector<CString> listed;
  m_answers.AddModalDialogScript([&](CWnd& dialog) {
    auto& sheet = dynamic_cast<CDevSelectSheet&>(dialog);
    PumpMessages();
    CWnd& port = *sheet.GetActivePage();
    port.CheckDlgButton(IDC_WIZARD_SCAN, BST_UNCHECKED);
    port.SetDlgItemInt(IDC_WIZARD_COM_PORT, 34, FALSE);
    sheet.PressButton(ID_WIZNEXT);
    auto& found = sheet.GetFoundPage();
    AwaitSearchEnd(found);
    // PressButton reports that Finish was pressed, but the sheet stays on the found page; checking
    // IsWindow first avoids asking a closed sheet for its page.
    ASSERT_TRUE(sheet.PressButton(ID_WIZFINISH));
    PumpMessages();
    finishRefused = sheet.IsWindow() && sheet.GetActivePage() == &found;
    listed = Entries(found, IDC_WIZARD_DEVICES);
    sheet.PressButton(IDCANCEL);
  });
  // kHasPassword as the fourth argument makes the wizard require a password right, which this
  // instrument does not grant.
  CDevSelectSheet sheet(0, nullptr, 2, SDeviceLogin::kHasPassword);
  sheet.m_deviceType = Device::eTypeVexalon;
  sheet.m_portKind = Device::ePortSerial;
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_TRUE(finishRefused);
  EXPECT_EQ(listed, (std::vector<CString>{u"Serial number: VN02-123-4567    @ COM34"}));
  const auto boxes = m_answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, LoadStringOrPlaceholder(IDS_LOGIN_NO_PASSWORD));
  EXPECT_EQ(boxes[0].type, UINT(MB_RETRYCANCEL | MB_ICONEXCLAMATION));
}

TEST_F(ConnectionWizard, NoInstrumentFoundOffersARetryThatSearchesAgain) {
  // The first No-device box is answered Retry, which searches again, and the second box is
  // answered Cancel. Two boxes therefore show that a second search ran.
  m_answers.AddMessageBoxAnswer(IDRETRY);
  m_answers.AddMessageBoxAnswer(IDCANCEL);
  m_answers.AddModalDialogScript(SerialScript(32));
  CDevSelectSheet sheet(0, nullptr, 2, 0);
  sheet.m_deviceType = Device::eTypeVexalon;
  sheet.m_portKind = Device::ePortSerial;
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  const auto boxes = m_answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u) << "the retry searched once more";
  // Left(17) compares only the box's first line, up to and including its \r.
  EXPECT_EQ(boxes[0].text.Left(17), CString(u"No device found.\r"));
  EXPECT_EQ(boxes[0].type, UINT(MB_RETRYCANCEL | MB_ICONQUESTION));
  EXPECT_TRUE(m_found.empty());
}

// A port whose instrument never answers keeps the search busy until Cancel aborts it.
TEST_F(ConnectionWizard, CancelDuringASearchAbortsItBeforeTheWizardCloses) {
  // A pseudo-terminal mapped to COM 33 with no instrument behind it, so the search never gets an
  // answer.
  Sim::CPtyLink silent;
  ASSERT_TRUE(silent.MapToComPort(33));
  bool searching = false;
  m_answers.AddModalDialogScript([&](CWnd& dialog) {
    auto& sheet = dynamic_cast<CDevSelectSheet&>(dialog);
    PumpMessages();
    sheet.GetActivePage()->CheckDlgButton(IDC_WIZARD_SCAN, BST_UNCHECKED);
    sheet.GetActivePage()->SetDlgItemInt(IDC_WIZARD_COM_PORT, 33, FALSE);
    sheet.PressButton(ID_WIZNEXT);
    // The page's activation, then the start of its search with the buttons it posts.
    PumpMessages();
    PumpMessages();
    // By now the search has begun and must still be running; Back is refused while it runs, and
    // Cancel is accepted.
    searching = sheet.GetFoundPage().IsSearching();
    EXPECT_FALSE(sheet.PressButton(ID_WIZBACK)) << "no Back while searching";
    EXPECT_TRUE(sheet.PressButton(IDCANCEL));
  });
  CDevSelectSheet sheet(0, nullptr, 2, 0);
  sheet.m_deviceType = Device::eTypeVexalon;
  sheet.m_portKind = Device::ePortSerial;
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_TRUE(searching);
  // The device thread is expected to be still alive after the wizard has closed, not to have
  // ended.
  EXPECT_EQ(Device::GetDeviceThreadExitCode(), STILL_ACTIVE) << "the search thread went idle within its wait";
  EXPECT_TRUE(m_answers.GetMessageBoxes().empty()) << "the aborted search reports no end";
}

// A shell script stands in as the shell's open command and appends each argument it gets as one
// line to a record file. Both F1 and the help button must open the port page's topic, so the same
// line is expected twice.
TEST_F(ConnectionWizard, F1AndTheHelpButtonOpenTheTopicOfThePage) {
  const std::string opener = TestPath("opener.sh");
  const std::string record = TestPath("opened.txt");
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record << "'\n";
  ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
  // Points the shell-open setting at the script, so that opening help runs it rather than a
  // viewer.
  ASSERT_TRUE(RegSetString(kShellSettingsKey, kShellOpenCommandValue, CString::FromUtf8(opener)));
  m_answers.AddModalDialogScript([](CWnd& dialog) {
    auto& sheet = dynamic_cast<CDevSelectSheet&>(dialog);
    PumpMessages();
    CWnd* scan = sheet.GetActivePage()->GetDlgItem(IDC_WIZARD_SCAN);
    scan->SetFocus();
    // A key-down followed by a key-up makes one whole F1 press on the focused Scan box.
    SimulateKey(scan, VK_F1, true, u"");
    SimulateKey(scan, VK_F1, false, u"");
    sheet.GetActivePage()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WIZARD_PORT_HELP, BN_CLICKED), 0);
    sheet.PressButton(IDCANCEL);
  });
  CDevSelectSheet sheet(0, nullptr, 2, 0);
  sheet.m_deviceType = Device::eTypeVexalon;
  sheet.DoModal();
  std::string opened;
  // The opener runs apart from the message loop, so the record is re-read after each pump for up
  // to 500 rounds, until two lines have come.
  for (int i = 0; i < 500 && std::count(opened.begin(), opened.end(), '\n') < 2; ++i) {
    PumpMessages(10);
    std::ifstream in(record);
    opened.assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_EQ(opened, "/DiVudodav.chm#topic=21003\n/DiVudodav.chm#topic=21003\n");
}

}  // namespace
