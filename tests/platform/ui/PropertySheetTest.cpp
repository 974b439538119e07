#include <gtest/gtest.h>

#include <vector>

#include "platform/res/ResourceLookup.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"
#include "platform/ui/IPAddressCtrl.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/UiApplication.h"

void RegisterUiTestResources(HMODULE module);

namespace {

constexpr UINT kFirstPage = 131, kSecondPage = 132;
constexpr int kNumber = 1101, kAddress = 1102;

// A page that records what the sheet asked of it and answers as the test sets.
class CRecordingPage : public CPropertyPage {
 public:
  CRecordingPage(UINT id, std::vector<std::string>& log) : CPropertyPage(id), m_log(log) {}
  BOOL OnSetActive() override {
    m_log.push_back("active " + std::to_string(GetTemplateId()));
    GetSheet()->SetWizardButtons(buttons);
    return TRUE;
  }
  LRESULT OnWizardNext() override { return nextAnswer; }
  BOOL OnWizardFinish() override {
    ++finishes;
    return finishAnswer;
  }
  void OnCancel() override { m_log.push_back("cancel " + std::to_string(GetTemplateId())); }
  DWORD buttons = PSWIZB_NEXT;
  LRESULT nextAnswer = 0;
  BOOL finishAnswer = TRUE;
  int finishes = 0;

 private:
  std::vector<std::string>& m_log;
};

// The first page takes a COM number of 1 to 9999.
class CNumberPage : public CRecordingPage {
 public:
  using CRecordingPage::CRecordingPage;
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kNumber, number);
    DDV_MinMaxUInt(dx, number, 1, 9999);
  }
  UINT number = 5;
};

class WizardSheet : public ::testing::Test {
 protected:
  WizardSheet() : first(kFirstPage, log), second(kSecondPage, log) {
    RegisterUiTestResources(nullptr);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.SetWizardMode();
  }
  // Runs the sheet modally with the script working it.
  INT_PTR Run(std::function<void(CPropertySheet&)> script) {
    answers.AddModalDialogScript([this, script](CWnd&) {
      PumpMessages();
      script(sheet);
    });
    return sheet.DoModal();
  }
  static bool Shown(CPropertySheet& sheet, UINT id) { return sheet.GetDlgItem(int(id))->IsWindowVisible(); }
  static bool Enabled(CPropertySheet& sheet, UINT id) { return sheet.GetDlgItem(int(id))->IsWindowEnabled(); }

  CUiApplication application;
  CScriptedAnswers answers;
  std::vector<std::string> log;
  CNumberPage first;
  CRecordingPage second;
  CPropertySheet sheet{u"Wizard"};
};

TEST_F(WizardSheet, NextFinishAndTheButtonsThePagesAskFor) {
  second.buttons = PSWIZB_BACK | PSWIZB_DISABLEDFINISH;
  const INT_PTR result = Run([this](CPropertySheet& s) {
    EXPECT_TRUE(Shown(s, ID_WIZNEXT));
    EXPECT_FALSE(Shown(s, ID_WIZFINISH));
    EXPECT_FALSE(Enabled(s, ID_WIZBACK));
    EXPECT_FALSE(s.PressButton(ID_WIZBACK)) << "a disabled button cannot be pressed";
    EXPECT_TRUE(s.PressButton(ID_WIZNEXT));
    PumpMessages();
    EXPECT_EQ(s.GetActivePage(), &second);
    EXPECT_FALSE(Shown(s, ID_WIZNEXT)) << "Finish takes the place of Next";
    EXPECT_TRUE(Shown(s, ID_WIZFINISH));
    EXPECT_FALSE(s.PressButton(ID_WIZFINISH)) << "a disabled Finish cannot end the wizard";
    s.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    PumpMessages();
    EXPECT_TRUE(s.PressButton(ID_WIZFINISH));
  });
  EXPECT_EQ(result, INT_PTR(ID_WIZFINISH));
  EXPECT_EQ(log, (std::vector<std::string>{"active 131", "active 132"}));
  EXPECT_FALSE(first.IsWindow()) << "the pages go with the sheet";
}

TEST_F(WizardSheet, APageThatRefusesKeepsTheWizardWhereItIs) {
  first.nextAnswer = -1;
  second.finishAnswer = FALSE;
  const INT_PTR result = Run([this](CPropertySheet& s) {
    s.PressButton(ID_WIZNEXT);
    EXPECT_EQ(s.GetActivePage(), &first);
    first.nextAnswer = kSecondPage;
    s.PressButton(ID_WIZNEXT);
    EXPECT_EQ(s.GetActivePage(), &second);
    s.SetWizardButtons(PSWIZB_FINISH);
    PumpMessages();
    s.PressButton(ID_WIZFINISH);
    EXPECT_EQ(s.GetActivePage(), &second);
    s.PressButton(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(log.back(), "cancel 132") << "Cancel reaches the active page first";
}

TEST_F(WizardSheet, ANumberOutOfRangeKeepsThePageWithTheRangeMessage) {
  Run([this](CPropertySheet& s) {
    s.GetActivePage()->SetDlgItemText(kNumber, u"0");
    s.PressButton(ID_WIZNEXT);
    EXPECT_EQ(s.GetActivePage(), &first);
    s.GetActivePage()->SetDlgItemText(kNumber, u"10000");
    s.PressButton(ID_WIZNEXT);
    EXPECT_EQ(s.GetActivePage(), &first);
    s.GetActivePage()->SetDlgItemText(kNumber, u"9999");
    s.PressButton(ID_WIZNEXT);
    EXPECT_EQ(s.GetActivePage(), &second);
    s.PressButton(IDCANCEL);
  });
  EXPECT_EQ(first.number, 9999u);
  const auto boxes = answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, CString(u"Enter a whole number from 1 to 9999."));
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
}

// A field that asks for every key, as the grid's cell editor does, and counts the Enter keys
// it gets.
class CAllKeysField : public CEdit {
 public:
  int enterKeys = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    if (message == WM_KEYDOWN && wParam == VK_RETURN) ++enterKeys;
    return CEdit::WindowProc(message, wParam, lParam);
  }
};

// Enter typed in the field, which has the focus as a field has when the user types in it.
void Enter(CWnd* wnd) {
  wnd->SetFocus();
  SimulateTyping(wnd, VK_RETURN, u"\r");
  PumpMessages();
}

TEST_F(WizardSheet, EnterInAPageFieldPressesTheSheetsDefaultButtonWhileItIsEnabled) {
  first.buttons = 0;
  second.buttons = PSWIZB_BACK | PSWIZB_DISABLEDFINISH;
  const INT_PTR result = Run([this](CPropertySheet& s) {
    CWnd* number = first.GetDlgItem(kNumber);
    first.SetDlgItemText(kNumber, u"12");
    Enter(number);
    EXPECT_EQ(s.GetActivePage(), &first) << "Enter pressed the disabled Next";
    s.SetWizardButtons(PSWIZB_NEXT);
    PumpMessages();
    Enter(number);
    ASSERT_EQ(s.GetActivePage(), &second) << "Enter did not press Next";
    EXPECT_EQ(first.number, 12u) << "the page was left as Next leaves it";
    CWnd* text = second.GetWindow(GW_CHILD);
    Enter(text);
    EXPECT_EQ(second.finishes, 0) << "Enter pressed the disabled Finish";
    s.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    PumpMessages();
    Enter(text);
  });
  EXPECT_EQ(second.finishes, 1);
  EXPECT_EQ(result, INT_PTR(ID_WIZFINISH)) << "Enter pressed Finish";
}

// Back, Next and Cancel with the focus are each the default button while they have it: Enter
// presses the one it is on, and in the page's field Next again.
TEST_F(WizardSheet, EnterOnAFocusedButtonOfTheWizardPressesThatButton) {
  second.buttons = PSWIZB_BACK | PSWIZB_FINISH;
  const INT_PTR result = Run([this](CPropertySheet& s) {
    auto enterOn = [&s](UINT id) {
      CWnd* button = s.GetDlgItem(int(id));
      button->SetFocus();
      PumpMessages();
      EXPECT_EQ(button->GetStyle() & BS_TYPEMASK, DWORD(BS_DEFPUSHBUTTON)) << id << " has no default border";
      SimulateKeyStroke(VK_RETURN);
      PumpMessages();
    };
    enterOn(ID_WIZNEXT);
    ASSERT_EQ(s.GetActivePage(), &second) << "Enter on Next did not go on";
    enterOn(ID_WIZBACK);
    ASSERT_EQ(s.GetActivePage(), &first) << "Enter on Back did not go back";
    EXPECT_EQ(s.GetDlgItem(int(ID_WIZBACK))->GetStyle() & BS_TYPEMASK, DWORD(BS_PUSHBUTTON))
        << "Back, disabled on the first page, kept the default border";
    Enter(first.GetDlgItem(kNumber));
    ASSERT_EQ(s.GetActivePage(), &second) << "Enter in the field did not press Next";
    enterOn(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL) << "Enter on Cancel did not cancel the wizard";
  EXPECT_EQ(second.finishes, 0) << "Enter on Cancel pressed Finish";
}

TEST_F(WizardSheet, EscapeInAPageCancelsTheWizard) {
  const INT_PTR result = Run([this](CPropertySheet&) {
    SimulateTyping(first.GetDlgItem(kNumber), VK_ESCAPE, u"\x1b");
    PumpMessages();
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(log, (std::vector<std::string>{"active 131", "cancel 131"}))
      << "the key cancelled the wizard once";
}

// The id of the control with the focus after each of `count` Tab strokes (with Shift in
// `modifiers`), 0 where the focus is on no control.
std::vector<int> TabStrokes(UINT modifiers, int count) {
  std::vector<int> focused;
  for (int stroke = 0; stroke < count; ++stroke) {
    SimulateKeyStroke(VK_TAB, modifiers);
    PumpMessages();
    focused.push_back(CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0);
  }
  return focused;
}

int FocusedId() { return CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0; }

// The wizard opens with the focus in its page, and every page that Next or Back brings up gets
// it: its first tab stop, else Next or Finish where the page has none or its controls are
// disabled. Tab goes round the page's tab stops and the sheet's buttons in use (Back, Next or
// Finish, Cancel, Help), Shift+Tab the other way.
TEST_F(WizardSheet, TabGoesThroughThePageAndTheSheetsButtonsOnEveryPage) {
  first.buttons = PSWIZB_BACK | PSWIZB_NEXT;
  second.buttons = PSWIZB_BACK | PSWIZB_FINISH;
  Run([this](CPropertySheet& s) {
    EXPECT_EQ(FocusedId(), kNumber) << "the wizard opened with the focus outside its page";
    EXPECT_EQ(TabStrokes(0, 6),
              (std::vector<int>{kAddress, ID_WIZBACK, ID_WIZNEXT, IDCANCEL, IDHELP, kNumber}));
    EXPECT_EQ(TabStrokes(MK_SHIFT, 3), (std::vector<int>{IDHELP, IDCANCEL, ID_WIZNEXT}));

    s.PressButton(ID_WIZNEXT);
    PumpMessages();
    ASSERT_EQ(s.GetActivePage(), &second);
    EXPECT_EQ(FocusedId(), ID_WIZFINISH) << "a page without tab stops left the focus off Finish";
    EXPECT_EQ(TabStrokes(0, 4), (std::vector<int>{IDCANCEL, IDHELP, ID_WIZBACK, ID_WIZFINISH}));
    EXPECT_EQ(TabStrokes(MK_SHIFT, 2), (std::vector<int>{ID_WIZBACK, IDHELP}));

    first.GetDlgItem(kNumber)->EnableWindow(FALSE);
    first.GetDlgItem(kAddress)->EnableWindow(FALSE);
    s.PressButton(ID_WIZBACK);
    PumpMessages();
    ASSERT_EQ(s.GetActivePage(), &first);
    EXPECT_EQ(FocusedId(), ID_WIZNEXT) << "a page with its controls disabled left the focus off Next";
    EXPECT_EQ(TabStrokes(0, 4), (std::vector<int>{IDCANCEL, IDHELP, ID_WIZBACK, ID_WIZNEXT}));
  });
}

// Every page that Next or Back brings up with the focus on the button that brought it gets the
// focus on its first tab stop: the number of the first page, Back taken from a page without tab
// stops, and of a page like it that Next brings up.
TEST_F(WizardSheet, NextAndBackPutTheFocusOnThePagesFirstTabStop) {
  CNumberPage third(kFirstPage, log);
  sheet.AddPage(&third);
  first.buttons = second.buttons = third.buttons = PSWIZB_BACK | PSWIZB_NEXT;
  Run([this, &third](CPropertySheet& s) {
    auto enterOn = [&s](UINT id) {
      s.GetDlgItem(int(id))->SetFocus();
      PumpMessages();
      SimulateKeyStroke(VK_RETURN);
      PumpMessages();
    };
    enterOn(ID_WIZNEXT);
    ASSERT_EQ(s.GetActivePage(), &second);
    enterOn(ID_WIZNEXT);
    ASSERT_EQ(s.GetActivePage(), &third);
    EXPECT_EQ(CWnd::GetFocus(), third.GetDlgItem(kNumber)) << "Next left the focus off the page";
    enterOn(ID_WIZBACK);
    ASSERT_EQ(s.GetActivePage(), &second);
    enterOn(ID_WIZBACK);
    ASSERT_EQ(s.GetActivePage(), &first);
    EXPECT_EQ(CWnd::GetFocus(), first.GetDlgItem(kNumber)) << "Back left the focus off the page";
    s.PressButton(IDCANCEL);
  });
}

// A control that asks for Tab, as a grid does to go from cell to cell, gets Tab and Shift+Tab
// and keeps the focus; the dialog moves the focus from the controls that do not.
class CTabTaker : public CWnd {
 public:
  int tabKeys = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_GETDLGCODE) return DLGC_WANTTAB | DLGC_WANTARROWS;
    if (message == WM_KEYDOWN && wParam == VK_TAB) ++tabKeys;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(WizardSheet, AControlThatAsksForTabKeepsIt) {
  Run([this](CPropertySheet& s) {
    CTabTaker field;
    ASSERT_TRUE(field.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 40, 100, 60),
                               &first, 1192));
    field.SetFocus();
    PumpMessages();
    EXPECT_EQ(TabStrokes(0, 2), (std::vector<int>{1192, 1192})) << "Tab left the field that asks for it";
    EXPECT_EQ(TabStrokes(MK_SHIFT, 1), (std::vector<int>{1192})) << "Shift+Tab left the field";
    EXPECT_EQ(field.tabKeys, 3) << "the field did not get the keys";
    first.GetDlgItem(kAddress)->SetFocus();
    PumpMessages();
    EXPECT_EQ(TabStrokes(0, 1), (std::vector<int>{1192})) << "Tab did not reach the field";
    s.PressButton(IDCANCEL);
  });
}

// Alt with the underlined letter presses the sheet's button, wherever the focus is in the
// wizard: Alt+N Next, Alt+B Back; a disabled button's letter does nothing.
TEST_F(WizardSheet, AltNAndAltBPressNextAndBack) {
  second.buttons = PSWIZB_BACK | PSWIZB_DISABLEDFINISH;
  Run([this](CPropertySheet& s) {
    EXPECT_EQ(s.GetDlgItem(int(ID_WIZBACK))->GetWindowTextString(), CString(u"< &Back"));
    EXPECT_EQ(s.GetDlgItem(int(ID_WIZNEXT))->GetWindowTextString(), CString(u"&Next >"));
    SimulateKeyStroke('B', SIMULATED_ALT);
    PumpMessages();
    EXPECT_EQ(s.GetActivePage(), &first) << "Alt+B went back from the first page";
    SimulateKeyStroke('N', SIMULATED_ALT);
    PumpMessages();
    ASSERT_EQ(s.GetActivePage(), &second) << "Alt+N did not press Next";
    SimulateKeyStroke('B', SIMULATED_ALT);
    PumpMessages();
    EXPECT_EQ(s.GetActivePage(), &first) << "Alt+B did not press Back";
    s.PressButton(IDCANCEL);
  });
  EXPECT_EQ(log, (std::vector<std::string>{"active 131", "active 132", "active 131", "cancel 131"}));
}

TEST_F(WizardSheet, FieldsThatWantEnterKeepItInAPage) {
  Run([this](CPropertySheet& s) {
    CAllKeysField editor;
    ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 100, 60), &first, 1190));
    CEdit lines;
    ASSERT_TRUE(lines.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, CRect(110, 40, 200, 80),
                             &first, 1191));
    for (CWnd* field : {static_cast<CWnd*>(&editor), static_cast<CWnd*>(&lines)}) {
      field->SetFocus();
      PumpMessages();
      ASSERT_EQ(CWnd::GetFocus(), field);
      Enter(field);
      EXPECT_EQ(s.GetActivePage(), &first) << "Enter in field " << field->GetDlgCtrlID() << " pressed Next";
    }
    EXPECT_EQ(editor.enterKeys, 1) << "the field that asks for every key got Enter";
    EXPECT_EQ(lines.GetWindowTextString(), CString(u"\r\n")) << "the field that wants Return took it";
    s.PressButton(IDCANCEL);
  });
}

TEST_F(WizardSheet, TheSheetHoldsItsLargestPageWithTheButtonsBelow) {
  Run([this](CPropertySheet& s) {
    CRect client, page, next;
    s.GetClientRect(client);
    s.GetActivePage()->GetWindowRect(page);
    s.GetDlgItem(int(ID_WIZNEXT))->GetWindowRect(next);
    s.ScreenToClient(page);
    s.ScreenToClient(next);
    // The pages (at most 180 × 90 dialog units) are narrower than the button row of four
    // buttons of 50 with three gaps of 7; 7 around them and a row of 14 below.
    EXPECT_EQ(client.Width(), (4 * 50 + 3 * 7 + 14) * 6 / 4);
    EXPECT_EQ(client.Height(), (90 + 14 + 14 + 7) * 13 / 8);
    EXPECT_GE(next.top, page.top + 90 * 13 / 8);
    s.PressButton(IDCANCEL);
  });
}

TEST_F(WizardSheet, TheAddressFieldGivesCompleteDottedDecimal) {
  Run([](CPropertySheet& s) {
    auto* address = dynamic_cast<CIPAddressCtrl*>(s.GetActivePage()->GetDlgItem(kAddress));
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->GetAddressText(), CString(u"0.0.0.0"));
    address->SetAddressText(u"192.168.0.20");
    EXPECT_EQ(address->GetAddressText(), CString(u"192.168.0.20"));
    address->SetAddressText(u"10.300");
    EXPECT_EQ(address->GetAddressText(), CString(u"10.255.0.0"));
    s.PressButton(IDCANCEL);
  });
}

}  // namespace

namespace {

// A sheet made with Create: a child window with one tab per page, pages made when first shown.
class TabbedSheet : public ::testing::Test {
 protected:
  TabbedSheet() : first(kFirstPage, log), second(kSecondPage, log) {
    RegisterUiTestResources(nullptr);
    host.CreateEx(0, nullptr, u"host", WS_POPUP, CRect(0, 0, 600, 400), nullptr, 0);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    EXPECT_EQ(sheet.SendMessage(PSM_GETTABCONTROL), 0) << "no tab control before the window";
    EXPECT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT));
    sheet.MoveWindow(0, 0, 600, 400);
    sheet.GetTabControl()->MoveWindow(0, 0, 600, 400);
    host.ShowWindow(SW_SHOW);
  }
  ~TabbedSheet() override {
    sheet.DestroyWindow();
    host.DestroyWindow();
  }

  CUiApplication application;
  CScriptedAnswers answers;
  std::vector<std::string> log;
  CWnd host;
  CRecordingPage first;
  CRecordingPage second;
  CPropertySheet sheet{u"Tabs"};
};

TEST_F(TabbedSheet, EachPageHasATabAndATabClickShowsItsPage) {
  auto* tabs = reinterpret_cast<CTabCtrl*>(sheet.SendMessage(PSM_GETTABCONTROL));
  ASSERT_EQ(tabs, sheet.GetTabControl());
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->GetItemCount(), 2);
  EXPECT_EQ(tabs->GetItemText(0), u"First") << "the page's caption";
  EXPECT_EQ(tabs->GetItemText(1), u"Second");
  EXPECT_EQ(sheet.GetActivePage(), &first);
  EXPECT_TRUE(first.IsWindow());
  EXPECT_FALSE(second.IsWindow()) << "made when first shown";
  EXPECT_TRUE(sheet.GetStyle() & WS_CHILD);

  CRect tab;
  ASSERT_TRUE(tabs->GetItemRect(1, tab));
  SimulateClick(tabs, tab.CenterPoint());
  PumpMessages();
  EXPECT_EQ(sheet.GetActivePage(), &second);
  EXPECT_EQ(tabs->GetCurSel(), 1);
  EXPECT_TRUE(second.IsWindowVisible());
  EXPECT_FALSE(first.IsWindowVisible());
  CRect page;
  second.GetWindowRect(page);
  sheet.ScreenToClient(page);
  EXPECT_GT(page.top, tab.bottom - 4) << "the page lies below the tabs";
  EXPECT_EQ(log, (std::vector<std::string>{"active 131", "active 132"}));
}

// The keys show another page as a click on its tab does: Left and Right on the tabs, Ctrl+Tab and
// Ctrl+Shift+Tab anywhere in the sheet, going round. The arrows leave the keyboard on the tabs;
// Ctrl+Tab gives it to the first tab stop of the page it shows, and a page without one leaves it
// where it was, or on the tabs where it was on the page that went. The tabs are the first tab
// stop, Tab goes on into the page. The page shown is always the one whose tab is selected.
TEST_F(TabbedSheet, TheKeysShowThePageOfTheTabTheySelect) {
  CTabCtrl* tabs = sheet.GetTabControl();
  auto shows = [&](int index, const std::string& after) {
    CPropertyPage* page = sheet.GetPage(index);
    EXPECT_EQ(sheet.GetActivePage(), page) << after;
    EXPECT_EQ(tabs->GetCurSel(), index) << after << ": another tab is selected";
    EXPECT_TRUE(page->IsWindowVisible()) << after;
    EXPECT_FALSE(sheet.GetPage(1 - index)->IsWindow() && sheet.GetPage(1 - index)->IsWindowVisible()) << after;
  };
  struct SStep {
    const char* what;
    UINT key;
    UINT modifiers;
    int page;
    int focus;  // the control with the keyboard afterwards; 0 for the tabs
  };
  const SStep steps[] = {{"Right", VK_RIGHT, 0, 1, 0},
                         {"Right on the last tab", VK_RIGHT, 0, 1, 0},
                         {"Left", VK_LEFT, 0, 0, 0},
                         {"Ctrl+Tab to a page without tab stops", VK_TAB, MK_CONTROL, 1, 0},
                         {"Ctrl+Tab on the last page", VK_TAB, MK_CONTROL, 0, kNumber},
                         {"Ctrl+Shift+Tab on the first page", VK_TAB, MK_CONTROL | MK_SHIFT, 1, 0},
                         {"Ctrl+Shift+Tab", VK_TAB, MK_CONTROL | MK_SHIFT, 0, kNumber}};
  tabs->SetFocus();
  PumpMessages();
  for (const SStep& step : steps) {
    SimulateKeyStroke(step.key, step.modifiers);
    PumpMessages();
    shows(step.page, step.what);
    CWnd* const wanted = step.focus ? sheet.GetPage(step.page)->GetDlgItem(step.focus) : tabs;
    EXPECT_EQ(CWnd::GetFocus(), wanted) << step.what << " left the keyboard on control " << FocusedId();
  }
  tabs->SetFocus();
  PumpMessages();
  EXPECT_EQ(TabStrokes(0, 2), (std::vector<int>{kNumber, kAddress})) << "Tab did not go into the page";
  EXPECT_EQ(TabStrokes(0, 1), (std::vector<int>{int(tabs->GetDlgCtrlID())})) << "Tab did not go round";
  first.GetDlgItem(kNumber)->SetFocus();
  SimulateKeyStroke(VK_TAB, MK_CONTROL);
  PumpMessages();
  shows(1, "Ctrl+Tab in the page");
  EXPECT_EQ(CWnd::GetFocus(), tabs) << "the keyboard stayed on the hidden page";
  EXPECT_EQ(log, (std::vector<std::string>{"active 131", "active 132", "active 131", "active 132", "active 131",
                                           "active 132", "active 131", "active 132"}));
}

TEST_F(TabbedSheet, TabTextsChangeByMessageAndPagesCanBeRemoved) {
  CTabCtrl* tabs = sheet.GetTabControl();
  CString text = u"Renamed";
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = text.GetBuffer();
  EXPECT_TRUE(tabs->SendMessage(TCM_SETITEM, 1, reinterpret_cast<LPARAM>(&item)));
  text.ReleaseBuffer();
  EXPECT_EQ(tabs->GetItemText(1), u"Renamed");

  sheet.RemovePage(&first);
  EXPECT_FALSE(first.IsWindow());
  EXPECT_EQ(sheet.GetPageCount(), 1);
  EXPECT_EQ(tabs->GetItemCount(), 1);
  EXPECT_EQ(sheet.GetActivePage(), &second) << "the next page takes the removed one's place";
  EXPECT_TRUE(second.IsWindowVisible());
}

}  // namespace
