/*
 * Drives the dialog classes through scripted answers. Each DoModal runs the next script queued on
 * CScriptedAnswers while the dialog is open; the script works the controls by id with simulated
 * clicks and keys. DoModal's result, the members the data exchange filled and the counters the
 * dialogs keep then show what happened. CSettingsDlg covers data exchange, owners, threads and
 * placement. CFindDlg and CChoicesDlg count the commands they receive, which tells which button
 * Enter, Space or Tab reached. Controls are gone once DoModal returns, so anything about them must
 * be read inside the script. The last test checks that the template reader refuses every truncated
 * byte string.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "platform/gdi/SystemInfo.h"
#include "platform/kernel/Thread.h"
#include "platform/res/DialogTemplateFormat.h"
#include "platform/res/ResourceLookup.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/UiThread.h"
#include "tests/support/ui/ControlFrame.h"

void RegisterUiTestResources(HMODULE module);

namespace {

constexpr UINT kSettingsDialog = 130;
// Ids of the name field, the Remember check box and the drop-down list in the settings template.
constexpr int kName = 1001, kRemember = 1002, kChoice = 1003;

class CSettingsDlg : public CDialog {
 public:
  CSettingsDlg() : CDialog(kSettingsDialog) {}
  // Starts as "unchanged" so that a test can see when a closed dialog wrote nothing back.
  CString m_name = u"unchanged";
  int m_remember = 0;
  // Stays -1 until a saving exchange copies the list's selection index into it.
  int m_choice = -1;
  bool initOnUiThread = false;
  CComboBox m_combo;

  BOOL OnInitDialog() override {
    // Recorded before the base call, so the worker-thread test can tell on which thread the dialog
    // was initialised.
    initOnUiThread = IsUiThread();
    // The base call runs the data exchange, whose DDX_Control attaches m_combo to the template's
    // list; the strings below therefore go into the list that is shown.
    CDialog::OnInitDialog();
    m_combo.AddString(u"COM1:");
    m_combo.AddString(u"COM7:");
    m_combo.SetCurSel(0);
    return TRUE;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, kChoice, m_combo);
    DDX_Text(dx, kName, m_name);
    DDX_Check(dx, kRemember, m_remember);
    // The selection is copied only on the saving pass, so the exchange at opening leaves m_choice
    // at -1.
    if (dx->m_bSaveAndValidate) m_choice = m_combo.GetCurSel();
  }
};

class DialogTest : public ::testing::Test {
 protected:
  // Registered anew for each test, before any dialog looks up its template.
  void SetUp() override { RegisterUiTestResources(nullptr); }
  CUiApplication application;
  // Holds the queued scripts and records every dialog that runs; a DoModal with no script left
  // ends cancelled.
  CScriptedAnswers answers;
};

// The centre in client coordinates, which is the form SimulateClick takes.
CPoint Middle(CWnd* wnd) {
  CRect rect;
  wnd->GetClientRect(rect);
  return rect.CenterPoint();
}

TEST_F(DialogTest, ScriptDrivesTheModalDialogByControlIds) {
  answers.AddModalDialogScript([](CWnd& dialog) {
    dialog.SetDlgItemText(kName, u"Anna");
    auto* remember = dynamic_cast<CButton*>(dialog.GetDlgItem(kRemember));
    ASSERT_NE(remember, nullptr);
    // A click in the middle of the check box ticks it, so the saving exchange stores 1 in
    // m_remember.
    SimulateClick(remember, Middle(remember));
    static_cast<CComboBox*>(dialog.GetDlgItem(kChoice))->SetCurSel(1);
    // Clicking OK ends the dialog with IDOK and runs the saving exchange.
    SimulateClick(dialog.GetDlgItem(IDOK), Middle(dialog.GetDlgItem(IDOK)));
  });
  CSettingsDlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_name, CString(u"Anna"));
  EXPECT_EQ(dialog.m_remember, 1);
  EXPECT_EQ(dialog.m_choice, 1) << "the member control took the template's place";
  EXPECT_FALSE(dialog.IsWindow());
  // Each recorded run carries the dialog's template id and its caption.
  const auto shown = answers.GetModalDialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].templateId, kSettingsDialog);
  EXPECT_EQ(shown[0].caption, CString(u"Settings"));
}

TEST_F(DialogTest, OwnerIsDisabledWhileTheDialogRunsAndTheDialogStillWorks) {
  CWnd owner;
  ASSERT_TRUE(owner.Create(nullptr, u"ZD-Zedo", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
  bool ownerEnabledDuring = true;
  answers.AddModalDialogScript([&](CWnd& dialog) {
    // Read while the dialog runs, because the owner is enabled again once DoModal returns.
    ownerEnabledDuring = owner.IsWindowEnabled() != FALSE;
    EXPECT_TRUE(dialog.IsWindowEnabled());
    SimulateClick(dialog.GetDlgItem(kRemember), Middle(dialog.GetDlgItem(kRemember)));
    SimulateClick(dialog.GetDlgItem(IDOK), Middle(dialog.GetDlgItem(IDOK)));
  });
  CSettingsDlg dialog;
  // m_pParentWnd makes this window the owner, which DoModal disables for the length of the run.
  dialog.m_pParentWnd = &owner;
  EXPECT_EQ(dialog.DoModal(), IDOK) << "the toolkit took the clicks: the dialog was enabled";
  EXPECT_EQ(dialog.m_remember, 1);
  EXPECT_FALSE(ownerEnabledDuring);
  EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(DialogTest, TheOwnerGetsTheActivationAndItsFocusBackWhenTheDialogEnds) {
  CWnd owner;
  ASSERT_TRUE(owner.Create(nullptr, u"ZD-Zedo", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 34), &owner, 1));
  edit.SetFocus();
  PumpMessages();
  ASSERT_EQ(CWnd::GetFocus(), &edit);
  bool dialogActive = false;
  answers.AddModalDialogScript([&](CWnd& dialog) {
    // Pumps in short rounds, at most 200, until the dialog holds the activation; the click on OK
    // comes afterwards either way.
    for (int round = 0; round < 200 && !dialogActive; ++round) {
      PumpMessages(10);
      dialogActive = CWnd::GetActiveWindow() == &dialog;
    }
    SimulateClick(dialog.GetDlgItem(IDOK), Middle(dialog.GetDlgItem(IDOK)));
  });
  CSettingsDlg dialog;
  dialog.m_pParentWnd = &owner;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialogActive) << "the dialog had the activation while it ran";
  // Returning the activation and focus to the owner goes through queued messages, so they are
  // pumped before the checks.
  PumpMessages();
  EXPECT_EQ(CWnd::GetActiveWindow(), &owner);
  EXPECT_EQ(CWnd::GetFocus(), &edit) << "the keys go where they went before the dialog";
}

TEST_F(DialogTest, DialogWithoutScriptIsCancelledAndKeepsItsMembers) {
  CSettingsDlg dialog;
  // Without a script the run is cancelled, so no saving exchange reaches m_name.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.m_name, CString(u"unchanged"));
}

TEST_F(DialogTest, EnterInAnEditPressesOkAndEscapeCancels) {
  answers.AddModalDialogScript([](CWnd& dialog) {
    CWnd* name = dialog.GetDlgItem(kName);
    dialog.SetDlgItemText(kName, u"Bo");
    // Enter in the edit presses the default OK, and the typed name is saved.
    SimulateTyping(name, VK_RETURN, u"\r");
  });
  // Scripts are used in queue order, one for each DoModal: the first script goes to the first
  // dialog, this one to the second.
  answers.AddModalDialogScript(
      [](CWnd& dialog) { SimulateTyping(dialog.GetDlgItem(kRemember), VK_ESCAPE, u"\x1b"); });
  CSettingsDlg first;
  EXPECT_EQ(first.DoModal(), IDOK);
  EXPECT_EQ(first.m_name, CString(u"Bo"));
  CSettingsDlg second;
  EXPECT_EQ(second.DoModal(), IDCANCEL);
}

// Enter in the closed drop-down list presses OK as well, unless OK is disabled.
TEST_F(DialogTest, EnterInAClosedListPressesOkWhileOkIsEnabled) {
  for (const bool enabled : {false, true}) {
    answers.AddModalDialogScript([enabled](CWnd& dialog) {
      // With OK disabled, Enter presses nothing; the dialog is still open when the script returns
      // and ends with IDCANCEL.
      dialog.GetDlgItem(IDOK)->EnableWindow(enabled);
      SimulateTyping(dialog.GetDlgItem(kChoice), VK_RETURN, u"\r");
    });
    CSettingsDlg dialog;
    EXPECT_EQ(dialog.DoModal(), enabled ? IDOK : IDCANCEL) << (enabled ? "enabled" : "disabled") << " OK";
  }
}

// A dialog whose template makes Find its default push button.
class CFindDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 135;
  static constexpr int kText = 1501, kFind = 1502;
  CFindDlg() : CDialog(kTemplate) {}
  // Close is the cancel button, so pressing it runs OnCancel and adds to cancels.
  static constexpr int kClose = IDCANCEL;
  int finds = 0;
  int cancels = 0;
  void OnCancel() override {
    ++cancels;
    CDialog::OnCancel();
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The command id is in the low word of wParam; Find is counted before the base handles the
    // command, and pressing it leaves the dialog open.
    if (LOWORD(DWORD(wParam)) == kFind) ++finds;
    return CDialog::OnCommand(wParam, lParam);
  }
};

TEST_F(DialogTest, EnterPressesTheTemplatesDefaultButtonRatherThanOk) {
  CFindDlg dialog;
  answers.AddModalDialogScript([](CWnd& shown) {
    SimulateTyping(shown.GetDlgItem(CFindDlg::kText), VK_RETURN, u"\r");
    PumpMessages();
  });
  // Enter in the text field pressed Find, which does not close the dialog, so the run ends
  // cancelled after the script with finds at 1.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "Enter pressed OK, which the dialog does not have";
  EXPECT_EQ(dialog.finds, 1);
}

// BS_TYPEMASK keeps only the button-type bits, so other style bits such as WS_VISIBLE do not
// affect the result.
bool HasDefaultStyle(CWnd* button) { return (button->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }

// Tab from where the focus is until it reaches the control.
bool TabTo(CWnd* control) {
  // Gives up after 4 strokes, so a control that Tab never reaches makes it return false instead of
  // looping.
  for (int stroke = 0; stroke < 4 && CWnd::GetFocus() != control; ++stroke) {
    SimulateKeyStroke(VK_TAB);
    PumpMessages();
  }
  return CWnd::GetFocus() == control;
}

// The default button follows the keyboard focus: a push button with the focus has the default
// button's border and is the button Enter presses; once the focus is on a control that is no
// push button, the dialog's default button (its template's, or the one SetDefID names) has
// both again.
class DefaultButton : public DialogTest {
 protected:
  // Runs the Find dialog with the script working it.
  void Run(const std::function<void(CWnd& shown)>& script) {
    answers.AddModalDialogScript([script](CWnd& shown) {
      // Pumps first so that the opening focus and default button are settled before the script
      // looks at them.
      PumpMessages();
      script(shown);
    });
    // The result is ignored; each script closes the dialog itself, or the run ends cancelled after
    // it.
    dialog.DoModal();
  }

  // One dialog object per test, so scripts read its counters through this.
  CFindDlg dialog;
};

TEST_F(DefaultButton, TheBorderGoesToTheFocusedPushButtonAndBackWhenTheFocusLeavesTheButtons) {
  Run([](CWnd& shown) {
    CWnd* text = shown.GetDlgItem(CFindDlg::kText);
    CWnd* find = shown.GetDlgItem(CFindDlg::kFind);
    CWnd* close = shown.GetDlgItem(CFindDlg::kClose);
    ASSERT_EQ(CWnd::GetFocus(), text);
    const std::vector<DWORD> withBorder = ControlFrame(find);
    const std::vector<DWORD> withoutBorder = ControlFrame(close);
    // At opening Find has the default border and Close does not; if the two pictures were equal,
    // the later comparisons would prove nothing.
    ASSERT_NE(withBorder, withoutBorder) << "the default button looks like any other";
    EXPECT_TRUE(HasDefaultStyle(find));
    EXPECT_FALSE(HasDefaultStyle(close));

    ASSERT_TRUE(TabTo(close));
    EXPECT_TRUE(HasDefaultStyle(close)) << "Close has the focus but not the default style";
    EXPECT_FALSE(HasDefaultStyle(find)) << "Find kept the default style";
    // Once Close has the focus, its frame must match the picture Find showed at opening.
    EXPECT_EQ(ControlFrame(close), withBorder) << "Close has the focus but not the default border";
    EXPECT_EQ(ControlFrame(find), withoutBorder) << "Find kept the default border";

    ASSERT_TRUE(TabTo(text));
    EXPECT_TRUE(HasDefaultStyle(find)) << "the border did not go back to Find";
    EXPECT_FALSE(HasDefaultStyle(close));
    EXPECT_EQ(ControlFrame(find), withBorder);
    EXPECT_EQ(ControlFrame(close), withoutBorder);
    // Sends the cancel command directly, so the dialog ends from inside the script.
    shown.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
}

TEST_F(DefaultButton, EnterAndSpacePressTheFocusedPushButton) {
  struct SCase {
    int focused;
    UINT key;
    int finds;
    int cancels;
  };
  // Close counts as a cancel and ends the dialog; Find counts as a find and leaves the dialog
  // open.
  const SCase cases[] = {
      {CFindDlg::kClose, VK_RETURN, 0, 1},
      {CFindDlg::kFind, VK_RETURN, 1, 0},
      {CFindDlg::kClose, VK_SPACE, 0, 1},
      {CFindDlg::kFind, VK_SPACE, 1, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.focused << ", key " << c.key);
    // Reset for each case, because the same dialog object runs all four.
    dialog.finds = 0;
    dialog.cancels = 0;
    Run([&](CWnd& shown) {
      ASSERT_TRUE(TabTo(shown.GetDlgItem(c.focused)));
      SimulateKeyStroke(c.key);
      PumpMessages();
      EXPECT_EQ(dialog.finds, c.finds);
      EXPECT_EQ(dialog.cancels, c.cancels);
    });
  }
}

TEST_F(DefaultButton, SetDefIdNamesTheButtonTheFocusGoesBackTo) {
  Run([this](CWnd& shown) {
    CWnd* text = shown.GetDlgItem(CFindDlg::kText);
    CWnd* find = shown.GetDlgItem(CFindDlg::kFind);
    CWnd* close = shown.GetDlgItem(CFindDlg::kClose);
    // SetDefID moves the default style to Close at once, while the focus is still in the text
    // field.
    dialog.SetDefID(CFindDlg::kClose);
    EXPECT_TRUE(HasDefaultStyle(close)) << "SetDefID left the border where it was";
    EXPECT_FALSE(HasDefaultStyle(find));
    ASSERT_TRUE(TabTo(find));
    EXPECT_TRUE(HasDefaultStyle(find));
    EXPECT_FALSE(HasDefaultStyle(close));
    ASSERT_TRUE(TabTo(text));
    EXPECT_TRUE(HasDefaultStyle(close)) << "the border went back to the template's button";
    EXPECT_FALSE(HasDefaultStyle(find));
    // With the focus in the text field, Enter presses the button SetDefID named; that button is
    // Close, so cancels becomes 1.
    SimulateKeyStroke(VK_RETURN);
    PumpMessages();
    EXPECT_EQ(dialog.cancels, 1) << "Enter in the field did not press Close";
    EXPECT_EQ(dialog.finds, 0);
  });
}

TEST_F(DefaultButton, ADisabledDefaultButtonIsNotPressedAndTheFocusedOneStillIs) {
  Run([this](CWnd& shown) {
    // Find stays the default button but is disabled, so Enter in the text field presses nothing.
    shown.GetDlgItem(CFindDlg::kFind)->EnableWindow(FALSE);
    SimulateKeyStroke(VK_RETURN);
    PumpMessages();
    EXPECT_EQ(dialog.finds, 0) << "Enter pressed the disabled Find";
    // Once Close has the focus, Enter presses Close even though the default button is disabled.
    ASSERT_TRUE(TabTo(shown.GetDlgItem(CFindDlg::kClose)));
    SimulateKeyStroke(VK_RETURN);
    PumpMessages();
    EXPECT_EQ(dialog.cancels, 1);
  });
}

// A control with the focus that is disabled or hidden gives the focus to its dialog, not to the
// next control: the focus does not land on Close unasked, and Enter still presses Find.
TEST_F(DefaultButton, AFocusedControlThatGoesOutOfUseLeavesTheFocusWithTheDialog) {
  // Runs the same script twice: once disabling the focused field and once hiding it.
  for (const bool hide : {false, true}) {
    SCOPED_TRACE(hide ? "hidden" : "disabled");
    dialog.finds = 0;
    dialog.cancels = 0;
    Run([this, hide](CWnd& shown) {
      CWnd* text = shown.GetDlgItem(CFindDlg::kText);
      ASSERT_EQ(CWnd::GetFocus(), text);
      if (hide) {
        text->ShowWindow(SW_HIDE);
      } else {
        text->EnableWindow(FALSE);
      }
      PumpMessages();
      // The focus should rest on the dialog window itself; the message names the control that got
      // it instead.
      EXPECT_EQ(CWnd::GetFocus(), &shown) << "the focus went to control " << CWnd::GetFocus()->GetDlgCtrlID();
      EXPECT_TRUE(HasDefaultStyle(shown.GetDlgItem(CFindDlg::kFind)));
      SimulateKeyStroke(VK_RETURN);
      PumpMessages();
      EXPECT_EQ(dialog.finds, 1);
      EXPECT_EQ(dialog.cancels, 0);
    });
  }
}

// A dialog whose first tab stop is a list it subclasses, above a Reset button and OK, its default.
constexpr UINT kFocusDialog = 136;
constexpr int kFocusReadOnly = 1601, kFocusList = 1602, kFocusName = 1603, kFocusReset = 1604;

// The dialog with its list subclassed; the initialisation of each case runs after the base's.
class CChoicesDlg : public CDialog {
 public:
  // The callback runs after the base initialisation, and its result becomes OnInitDialog's result,
  // so FALSE tells the dialog that the callback placed the focus.
  explicit CChoicesDlg(std::function<BOOL(CDialog&)> initialise)
      : CDialog(kFocusDialog), m_initialise(std::move(initialise)) {}
  BOOL OnInitDialog() override {
    // The base call attaches m_choice to the template's list first; SetCurSel(1) then selects
    // "second".
    CDialog::OnInitDialog();
    m_choice.AddString(u"first");
    m_choice.AddString(u"second");
    m_choice.SetCurSel(1);
    return m_initialise(*this);
  }
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kFocusList, m_choice); }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // Counts presses of Reset, so a test can tell Reset from OK.
    if (LOWORD(DWORD(wParam)) == kFocusReset) ++resets;
    return CDialog::OnCommand(wParam, lParam);
  }

  CComboBox m_choice;
  int resets = 0;

 private:
  std::function<BOOL(CDialog&)> m_initialise;
};

// Where the focus is as a dialog opens, and what Return then presses: the first control of the
// template with the tab-stop style that shows and is enabled, unless the dialog's initialisation
// puts the focus elsewhere and says so by returning FALSE; a control the dialog subclasses keeps
// its place in the order of the controls.
using DialogFocusAtOpening = DialogTest;

struct SFocusCase {
  const char* name;
  std::function<BOOL(CDialog&)> initialise;
  // The id of the control expected to hold the focus once the dialog has opened.
  int focused;
};

TEST_F(DialogFocusAtOpening, TheFirstTabStopOrWhereTheInitialisationPutsIt) {
  const SFocusCase cases[] = {
      {"the list, subclassed, is the first tab stop", [](CDialog&) { return TRUE; }, kFocusList},
      {"the list disabled",
       [](CDialog& d) {
         // A disabled list is passed over, so the focus goes to the name field, the next tab stop.
         d.GetDlgItem(kFocusList)->EnableWindow(FALSE);
         return TRUE;
       },
       kFocusName},
      {"the list hidden",
       [](CDialog& d) {
         d.GetDlgItem(kFocusList)->ShowWindow(SW_HIDE);
         return TRUE;
       },
       kFocusName},
      {"the initialisation focuses Reset and says so",
       [](CDialog& d) {
         d.GetDlgItem(kFocusReset)->SetFocus();
         // FALSE keeps the focus where the callback put it, on Reset.
         return FALSE;
       },
       kFocusReset},
      {"the initialisation focuses Reset but leaves the focus to the dialog",
       [](CDialog& d) {
         d.GetDlgItem(kFocusReset)->SetFocus();
         // TRUE lets the dialog set the focus to its first tab stop, which overrides the
         // callback's SetFocus and lands on the list.
         return TRUE;
       },
       kFocusList},
  };
  for (const SFocusCase& c : cases) {
    // A new dialog for each case; one script is queued for each round and used by that round's
    // DoModal.
    CChoicesDlg dialog(c.initialise);
    // The id is read while the dialog is open: its controls are gone once DoModal returns.
    int focused = 0;
    // Captures focused by reference; this is safe because the script runs during DoModal, while
    // focused is still in scope.
    answers.AddModalDialogScript([&](CWnd&) {
      PumpMessages();
      const CWnd* focus = CWnd::GetFocus();
      // 0 when nothing holds the focus.
      focused = focus ? focus->GetDlgCtrlID() : 0;
    });
    dialog.DoModal();
    EXPECT_EQ(focused, c.focused) << c.name;
  }
}

// Return with the focus on the list presses OK, which ends the dialog, and not Reset, the first
// push button: the fields are out of use, so that only the list comes before the buttons.
TEST_F(DialogFocusAtOpening, ReturnPressesTheDefaultButton) {
  CChoicesDlg dialog([](CDialog& d) {
    // With the read-only field hidden and the name field disabled, the focused list is followed
    // directly by Reset, then OK.
    d.GetDlgItem(kFocusReadOnly)->ShowWindow(SW_HIDE);
    d.GetDlgItem(kFocusName)->EnableWindow(FALSE);
    return TRUE;
  });
  answers.AddModalDialogScript([](CWnd&) {
    PumpMessages();
    SimulateKeyStroke(VK_RETURN);
    PumpMessages();
  });
  // IDOK together with no reset shows that Return pressed the default OK and not the push button
  // that comes first.
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.resets, 0);
}

// The subclassed list lies where its template put it, between the read-only field and the name
// field among the dialog's children, and so in the Tab key's order.
TEST_F(DialogFocusAtOpening, ASubclassedControlKeepsItsPlace) {
  CChoicesDlg dialog([](CDialog&) { return TRUE; });
  answers.AddModalDialogScript([](CWnd& shown) {
    std::vector<int> order;
    // GetChildren lists the children in creation order, and the Tab key follows the same order.
    for (const CWnd* child : shown.GetChildren()) order.push_back(child->GetDlgCtrlID());
    EXPECT_EQ(order, (std::vector<int>{kFocusReadOnly, kFocusList, kFocusName, kFocusReset, IDOK, IDCANCEL}));
    PumpMessages();
    shown.GetDlgItem(kFocusList)->SetFocus();
    std::vector<int> tabbed;
    // Four Tabs from the list reach name, Reset, OK and Cancel in turn.
    for (int stroke = 0; stroke < 4; ++stroke) {
      SimulateKeyStroke(VK_TAB);
      PumpMessages();
      tabbed.push_back(CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0);
    }
    EXPECT_EQ(tabbed, (std::vector<int>{kFocusName, kFocusReset, IDOK, IDCANCEL}));
  });
  dialog.DoModal();
}

// Tab and Shift+Tab go round the controls with the tab-stop style only: the read-only field at
// the top, which has none, is never reached.
TEST_F(DialogFocusAtOpening, TabPassesOverAReadOnlyFieldWithoutTheTabStopStyle) {
  CChoicesDlg dialog([](CDialog&) { return TRUE; });
  std::vector<int> forward, backward;
  answers.AddModalDialogScript([&](CWnd&) {
    PumpMessages();
    // Six Tabs from the opening focus on the list, then six Shift+Tabs starting where the forward
    // run ended, on the name field.
    for (auto [modifiers, focused] : {std::pair{0u, &forward}, std::pair{UINT(MK_SHIFT), &backward}}) {
      for (int stroke = 0; stroke < 6; ++stroke) {
        SimulateKeyStroke(VK_TAB, modifiers);
        PumpMessages();
        focused->push_back(CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0);
      }
    }
  });
  dialog.DoModal();
  // From the list: name, Reset, OK, Cancel, then round past the read-only field back to the list
  // and on to name; the backward run walks the same ring the other way.
  EXPECT_EQ(forward, (std::vector<int>{kFocusName, kFocusReset, IDOK, IDCANCEL, kFocusList, kFocusName}));
  EXPECT_EQ(backward, (std::vector<int>{kFocusList, IDCANCEL, IDOK, kFocusReset, kFocusName, kFocusList}));
}

TEST_F(DialogTest, ModalDialogFromAWorkerRunsOnTheUserInterfaceThread) {
  answers.AddModalDialogScript(
      [](CWnd& dialog) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); });
  CSettingsDlg dialog;
  std::atomic<INT_PTR> result{0};
  CThread worker;
  // DoModal is called from a worker thread; initOnUiThread shows that the dialog was still built
  // on the user-interface thread.
  worker.Start([&] {
    result = dialog.DoModal();
    return DWORD(0);
  });
  // A five-second limit turns a hung dialog into a failure instead of a blocked test.
  ASSERT_EQ(WaitForSingleObject(worker, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(result.load(), IDOK);
  EXPECT_TRUE(dialog.initOnUiThread);
}

TEST_F(DialogTest, MissingTemplateFailsWithMinusOne) {
  CDialog dialog(999);
  // No template 999 is registered, so DoModal returns -1 and records no dialog run.
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_TRUE(answers.GetModalDialogs().empty());
}

TEST_F(DialogTest, ModelessDialogPlacesControlsInDialogUnits) {
  CSettingsDlg dialog;
  ASSERT_TRUE(dialog.Create(kSettingsDialog));
  auto* name = dynamic_cast<CEdit*>(dialog.GetDlgItem(kName));
  ASSERT_NE(name, nullptr);
  CRect rect, dialogRect;
  name->GetWindowRect(rect);
  dialog.GetWindowRect(dialogRect);
  // Dialog units of 8-point Tahoma: x * 6 / 4, y * 13 / 8.
  EXPECT_EQ(rect.left - dialogRect.left, 105);
  EXPECT_EQ(rect.top - dialogRect.top, 8);
  EXPECT_EQ(rect.Width(), 150);
  EXPECT_EQ(rect.Height(), 22);
  EXPECT_EQ(dialog.GetDlgItem(kRemember)->GetWindowTextString(), CString(u"Remember"));
  // The controls use the template's font: 8 points at 96 dpi are 11 pixels.
  ASSERT_NE(name->GetFont(), nullptr);
  LOGFONT font{};
  name->GetFont()->GetLogFont(&font);
  // 8 points at 96 dpi is 8 * 96 / 72 = 10.67 pixels, rounded to 11; the negative sign asks for
  // character height rather than cell height.
  EXPECT_EQ(font.lfHeight, -11);
  EXPECT_EQ(CString(font.lfFaceName), CString(u"MS Shell Dlg"));
  // Create opens the dialog without taking a script or recording it.
  EXPECT_EQ(answers.GetModalDialogs().size(), 0u) << "modeless dialogs do not ask the sink";
}

// Dialog 130 is 300 x 162 pixels; the pinned 640 x 480 screen leaves a 640 x 450 work area.
struct SOwnerCase {
  const char* where;
  CRect owner;
  CPoint dialog;
};

class DialogOnTheWorkArea : public DialogTest, public ::testing::WithParamInterface<SOwnerCase> {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Pins the screen so the work area, and with it every expected position below, is fixed.
    SetScreenSize(640, 480);
  }
  void TearDown() override { SetScreenSize(0, 0); }
};

TEST_P(DialogOnTheWorkArea, ADialogCentredOnItsOwnerStaysOnTheWorkArea) {
  CWnd owner;
  // The owner is created without WS_VISIBLE; only its rectangle matters for centring.
  ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_OVERLAPPEDWINDOW, GetParam().owner, nullptr, 0));
  CSettingsDlg dialog;
  ASSERT_TRUE(dialog.Create(kSettingsDialog, &owner));
  CRect placed;
  dialog.GetWindowRect(placed);
  // The dialog is centred on the owner's rectangle and then pushed back inside the work area.
  EXPECT_EQ(placed.TopLeft(), GetParam().dialog) << GetParam().where;
  EXPECT_EQ(placed.Size(), CSize(300, 162));
}

// Worked cases: an owner at 100..500 x 100..400 has centre (300, 250), so the 300 x 162 dialog
// goes to (150, 169). An owner at 600..700 x 400..480 would put it at (500, 359), which is clamped
// to (640 - 300, 450 - 162) = (340, 288). An owner above the screen gives a top of -281, which is
// clamped to 0.
INSTANTIATE_TEST_SUITE_P(
    Owners, DialogOnTheWorkArea,
    ::testing::Values(SOwnerCase{"centred where it fits", CRect(100, 100, 500, 400), CPoint(150, 169)},
                      SOwnerCase{"a narrow owner at the left edge", CRect(0, 10, 100, 210), CPoint(0, 29)},
                      SOwnerCase{"an owner partly off the left", CRect(-100, 10, 0, 210), CPoint(0, 29)},
                      SOwnerCase{"an owner at the bottom right", CRect(600, 400, 700, 480), CPoint(340, 288)},
                      SOwnerCase{"an owner above the screen", CRect(200, -300, 400, -100), CPoint(150, 0)}));

TEST_F(DialogTest, ModelessDialogsTurnRunsTheNextScriptOnItAndLeavesItOpen) {
  CSettingsDlg dialog;
  ASSERT_TRUE(dialog.Create(kSettingsDialog));
  dialog.ShowWindow(SW_SHOW);
  answers.AddModalDialogScript([](CWnd& shown) { shown.SetDlgItemText(kName, u"typed"); });
  // AwaitUser runs the next queued script on the open modeless dialog and returns with the dialog
  // still shown.
  dialog.AwaitUser();
  EXPECT_EQ(dialog.GetDlgItem(kName)->GetWindowTextString(), CString(u"typed"));
  EXPECT_TRUE(dialog.IsWindowVisible());
  const auto shown = answers.GetModalDialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].templateId, kSettingsDialog);
  EXPECT_TRUE(shown[0].modeless);
  // With no script left, the turn is still recorded, and the dialog is left open and unchanged.
  dialog.AwaitUser();
  EXPECT_EQ(answers.GetModalDialogs().size(), 2u) << "a turn without a script is recorded and left alone";
  EXPECT_TRUE(dialog.IsWindowVisible());
}

TEST(DialogTemplateFormatTest, TruncatedTemplatesAreRefused) {
  DialogTemplateFormat::SDialog dialog;
  dialog.caption = u"Cap";
  DialogTemplateFormat::SControl control;
  control.kind = DialogTemplateFormat::kEdit;
  control.id = 7;
  control.text = u"x";
  dialog.controls.push_back(control);
  // The written template must read back; after that, every prefix from 0 bytes up to one byte
  // short must fail to read.
  const std::vector<std::uint8_t> bytes = DialogTemplateFormat::Write(dialog);
  ASSERT_TRUE(DialogTemplateFormat::Read(bytes.data(), bytes.size()).has_value());
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(DialogTemplateFormat::Read(bytes.data(), size).has_value());
  }
  std::vector<std::uint8_t> wrongVersion = bytes;
  // Byte 0 set to 2 gives a version that Read refuses, even though every other byte is valid.
  wrongVersion[0] = 2;
  EXPECT_FALSE(DialogTemplateFormat::Read(wrongVersion.data(), wrongVersion.size()).has_value());
}

}  // namespace
