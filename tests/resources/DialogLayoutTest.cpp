/*
 * Creates each program dialog from its template and checks it against the layout rules and the
 * rule for where the focus starts. ProgramDialogIds finds the dialog ids in the .dialog files of
 * ZD_DIALOG_FOLDER. SetUp registers the program's resources and the fault dialogs, so FaultsOf can
 * create any of them and return what FindLayoutFaults reports. The focus test runs each dialog
 * modally with a scripted answer that waits for it to activate, then compares the focus with the
 * first usable tab stop in its template. The parameterized cases create deliberately faulty
 * dialogs and check that the expected messages come back in order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/UiApplication.h"
#include "resources/ProgramResources.h"
#include "tests/platform/ui_xserver/WaitForCondition.h"
#include "tests/resources/DialogLayoutRules.h"

// Called in SetUp after the program's resources are registered, so that FaultsOf can create the
// dialogs 9001 to 9003 named by the parameterized cases.
void RegisterLayoutFaultDialogs(HMODULE module);

namespace {

std::vector<UINT> ProgramDialogIds() {
  std::vector<UINT> ids;
  for (const auto& entry : std::filesystem::directory_iterator(ZD_DIALOG_FOLDER)) {
    // A file named "123.dialog" gives id 123 from its stem, and other extensions are skipped;
    // std::stoul throws on a stem that is not a number, which fails the test.
    if (entry.path().extension() == ".dialog") ids.push_back(UINT(std::stoul(entry.path().stem().string())));
  }
  // Sorted so dialogs are checked and reported in id order, since directory iteration order is
  // unspecified.
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  // Each fault goes on its own indented line of the failure message; no lines give an empty
  // string.
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

class DialogMadeFromItsTemplate : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramResources(nullptr);
    RegisterLayoutFaultDialogs(nullptr);
  }
  std::vector<std::string> FaultsOf(UINT id) {
    CDialog dialog(id);
    // A page (a child dialog) is checked inside a window of its own size, as its sheet shows it.
    CWnd host;
    const auto dialogTemplate = LoadDialogTemplate(id);
    CWnd* parent = nullptr;
    // The template size is in dialog units, so MapDialogRect converts it to pixels before the
    // popup host is made at that size; dialogs without WS_CHILD are created with no parent.
    if (dialogTemplate && (dialogTemplate->style & WS_CHILD)) {
      CRect rect(0, 0, dialogTemplate->cx, dialogTemplate->cy);
      dialog.MapDialogRect(rect);
      host.CreateEx(0, nullptr, u"host", WS_POPUP, rect, nullptr, 0);
      parent = &host;
    }
    // A failed creation becomes one fault message, so the loop goes on to the other dialogs.
    if (!dialog.Create(id, parent)) return {"dialog " + std::to_string(id) + " could not be made"};
    std::vector<std::string> faults = FindLayoutFaults(dialog);
    // Destroyed here because host, declared later, is destroyed first at scope exit, and a page
    // must not outlive its parent.
    dialog.DestroyWindow();
    return faults;
  }
  CUiApplication app;
  CScriptedAnswers answers;
};

TEST_F(DialogMadeFromItsTemplate, EveryProgramDialogKeepsTheLayoutRules) {
  const std::vector<UINT> ids = ProgramDialogIds();
  // Needing at least five ids makes an empty or wrong folder fail instead of passing with nothing
  // checked.
  ASSERT_GE(ids.size(), 5u) << "the dialogs are found in " << ZD_DIALOG_FOLDER;
  for (UINT id : ids) {
    const std::vector<std::string> faults = FaultsOf(id);
    EXPECT_TRUE(faults.empty()) << "dialog " << id << ":" << Joined(faults);
  }
}

// The template's first control with the tab-stop style that is neither hidden nor disabled; 0
// where there is none.
int FirstTabStopOfTemplate(UINT id) {
  const auto dialogTemplate = LoadDialogTemplate(id);
  // -1 marks a template that could not be loaded, which the caller's ASSERT_GE turns into a
  // failure; 0 means no control qualifies.
  if (!dialogTemplate) return -1;
  for (const DialogTemplateFormat::SControl& control : dialogTemplate->controls) {
    if ((control.style & WS_TABSTOP) && (control.style & WS_VISIBLE) && !(control.style & WS_DISABLED))
      return control.id;
  }
  return 0;
}

// Each dialog, run alone (a page as a window of its own), opens with the focus on its template's
// first tab stop, or on itself where it has none: never on a control the template leaves out of
// the tab order.
TEST_F(DialogMadeFromItsTemplate, EveryProgramDialogOpensWithTheFocusOnItsFirstTabStop) {
  for (UINT id : ProgramDialogIds()) {
    const int expected = FirstTabStopOfTemplate(id);
    ASSERT_GE(expected, 0) << "dialog " << id;
    CDialog dialog(id);
    answers.AddModalDialogScript([&](CWnd& shown) {
      ASSERT_TRUE(WaitFor([&] { return CWnd::GetActiveWindow() == &shown; }))
          << "dialog " << id << " never became active";
      // With an expected value of 0, the dialog window itself should hold the focus.
      CWnd* const wanted = expected ? shown.GetDlgItem(expected) : &shown;
      // The wait's result is ignored; the EXPECT below reports where the focus actually is.
      WaitFor([&] { return CWnd::GetFocus() == wanted; });
      const CWnd* focus = CWnd::GetFocus();
      EXPECT_TRUE(focus == wanted) << "dialog " << id << " opened with the focus on "
                                   << (focus == &shown ? "the dialog itself"
                                       : focus         ? "control " + std::to_string(focus->GetDlgCtrlID())
                                                       : std::string("no window"))
                                   << ", not on "
                                   << (expected ? "control " + std::to_string(expected) : "itself");
    });
    dialog.DoModal();
  }
}

struct SLayoutFaultCase {
  UINT dialog;
  std::vector<std::string> faults;
};

class LayoutFaultsAreFound : public DialogMadeFromItsTemplate,
                             public ::testing::WithParamInterface<SLayoutFaultCase> {};

TEST_P(LayoutFaultsAreFound, EachFaultIsNamed) {
  const std::vector<std::string> found = FaultsOf(GetParam().dialog);
  // The counts must match before the loop, or faults[i] could be read past its end.
  ASSERT_EQ(found.size(), GetParam().faults.size()) << Joined(found);
  for (std::size_t i = 0; i < found.size(); ++i)
    EXPECT_EQ(found[i].substr(0, GetParam().faults[i].size()), GetParam().faults[i]) << Joined(found);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LayoutFaultsAreFound,
                         ::testing::Values(
                             // The label runs from 10 to 100 pixels, the edit box starts at 75; OK ends at
                             // 208 where Cancel starts at 180.
                             SLayoutFaultCase{9001,
                                              {"static -1 \"Name:\" overlaps edit 10 \"\"",
                                               "button 1 \"OK\" overlaps button 2 \"Cancel\""}},
                             // 40 dialog units of list are 65 pixels (11 to 76), over the label at 48.
                             SLayoutFaultCase{9002,
                                              {"combobox 20 \"\" overlaps static -1 \"Below it\"",
                                               "combobox 20 \"\" is 65 pixels high, not one line"}},
                             SLayoutFaultCase{
                                 9003,
                                 {"button 1 \"OK\" reaches outside the client area",
                                  "static -1 \"Measurement comment:\" needs",
                                  "checkbox 30 \"Show all rows\" needs", "button 31 \"Cancel\" needs"}}),
                         [](const ::testing::TestParamInfo<SLayoutFaultCase>& info) {
                           // The test names become, for example, "Dialog9001".
                           return "Dialog" + std::to_string(info.param.dialog);
                         });

}  // namespace
