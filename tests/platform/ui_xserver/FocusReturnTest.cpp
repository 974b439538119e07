// The keyboard comes back to the control that had it when a window, a message box, a modal
// dialog or a file dialog shown over it ends, on a real X server: bare, where no one but the
// program moves the server's focus and keys left without a focus go to the window under the
// pointer, and under a window manager whose focus follows the pointer, which stays in the main
// window all along and leaves keys without a focus unread. The keys come from the X server
// itself (through xdotool); the pointer is never moved after the start.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/kernel/Thread.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/UiApplication.h"
#include "tests/platform/ui_xserver/WaitForCondition.h"

void RegisterFocusReturnResources(HMODULE module);

namespace {

constexpr UINT kNameDialog = 140, kCommentPage = 141;
constexpr int kNameField = 1401, kCommentField = 1411;

void RunXdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << "xdotool " << arguments;
}

// The title of the window that has the X server's focus, empty when none of the program's has.
std::string FocusedWindowTitle() {
  std::string title;
  if (FILE* out = popen("xdotool getwindowfocus getwindowname 2>/dev/null", "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) title += buffer;
    pclose(out);
  }
  while (!title.empty() && title.back() == '\n') title.pop_back();
  return title;
}

// Presses a key at the X server once the window of the title has the server's focus, as the
// user types at the window that came up (with no key, only does the work given); its timer runs inside the
// toolkit's own loops (a message box's, a file dialog's, a wait's). A window that does not take the focus
// within a few seconds is given it, as the user's click would, and the key goes to it then.
class CKeyAtServer : public CWnd {
 public:
  CKeyAtServer(std::string title, std::string key) : m_title(std::move(title)), m_key(std::move(key)) {}
  bool Start() {
    return CWnd::Create(nullptr, u"key", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0) && SetTimer(1, 50);
  }
  // Whether the window took the server's focus itself when it came up.
  bool TookTheFocus() const { return m_tookTheFocus; }
  // Work done once the window is up, before the key is pressed.
  void BeforeTheKey(std::function<void()> work) { m_beforeTheKey = std::move(work); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_TIMER) return CWnd::WindowProc(message, wParam, lParam);
    if (FocusedWindowTitle() == m_title) {
      KillTimer(1);
      m_tookTheFocus = true;
      if (m_beforeTheKey) m_beforeTheKey();
      if (!m_key.empty()) RunXdotool("key " + m_key);
    } else if (++m_rounds == kRoundsBeforeClick) {
      KillTimer(1);
      if (m_beforeTheKey) m_beforeTheKey();
      RunXdotool("search --sync --onlyvisible --name '^" + m_title + "$' windowfocus --sync key " + m_key);
    }
    return 0;
  }

 private:
  static constexpr int kRoundsBeforeClick = 100;
  std::string m_title;
  std::string m_key;
  std::function<void()> m_beforeTheKey;
  int m_rounds = 0;
  bool m_tookTheFocus = false;
};

// A dialog or a property page that does the given work once it is up.
template <class Base>
class CWorkWhenUp : public Base {
 public:
  template <class... Arguments>
  explicit CWorkWhenUp(std::function<void(CWorkWhenUp&)> work, Arguments... arguments)
      : Base(arguments...), m_work(std::move(work)) {}
  BOOL OnInitDialog() override {
    Base::OnInitDialog();
    Base::SetTimer(kWorkTimer, 50);
    return TRUE;
  }
  // Presses Escape at the server to leave the dialog, where the keyboard came back to it. A key
  // that goes elsewhere would leave the dialog waiting for ever, and the cases after it unrun:
  // so `end` ends the dialog at once where the keyboard is not back (the case has failed on
  // that already), and after a few seconds, failing the case, where Escape does not end it.
  void LeaveWithEscape(bool keyboardBack, std::function<void()> end, std::string what) {
    if (!keyboardBack) {
      end();
      return;
    }
    m_end = std::move(end);
    m_what = std::move(what);
    Base::SetTimer(kEndTimer, kEndWaitMs);
    RunXdotool("key Escape");
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_TIMER || (wParam != kWorkTimer && wParam != kEndTimer))
      return Base::WindowProc(message, wParam, lParam);
    Base::KillTimer(wParam);
    if (wParam == kWorkTimer) {
      m_work(*this);
    } else {
      ADD_FAILURE() << m_what << ": Escape did not end the dialog within " << kEndWaitMs << " ms";
      m_end();
    }
    return 0;
  }

 private:
  static constexpr UINT_PTR kWorkTimer = 1, kEndTimer = 2;
  static constexpr UINT kEndWaitMs = 5000;
  std::function<void(CWorkWhenUp&)> m_work;
  std::function<void()> m_end;
  std::string m_what;
};

class KeyboardBackOnXServer : public ::testing::Test {
 protected:
  CUiApplication application;
  CWnd frame;
  CEdit edit;

  void SetUp() override {
    RegisterFocusReturnResources(nullptr);
    ASSERT_TRUE(frame.Create(nullptr, u"main", WS_OVERLAPPEDWINDOW, CRect(20, 20, 420, 320), nullptr, 0));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 250, 34), &frame, 1001));
    AfxSetMainWnd(&frame);
    frame.ShowWindow(SW_SHOW);
    // The pointer rests in the main window, below the windows that come up over it.
    CPoint inside(380, 280);
    frame.ClientToScreen(&inside);
    RunXdotool("mousemove " + std::to_string(inside.x) + " " + std::to_string(inside.y));
    edit.SetFocus();
    ASSERT_TRUE(WaitFor([&] { return CWnd::GetActiveWindow() == &frame && CWnd::GetFocus() == &edit; }));
  }
  void TearDown() override { AfxSetMainWnd(nullptr); }
  // The window is active with the control focused, and keys typed at the server reach it;
  // whether the control had the focus back (keys typed without it would go elsewhere, so none
  // are then).
  static bool ExpectKeysReach(CWnd& window, CWnd& control, const std::string& what) {
    if (!WaitFor([&] { return CWnd::GetActiveWindow() == &window && CWnd::GetFocus() == &control; })) {
      ADD_FAILURE() << what << ": the control did not get the focus back";
      return false;
    }
    control.SetWindowText(u"");
    RunXdotool("type zd");
    EXPECT_TRUE(WaitFor([&] { return control.GetWindowTextString() == CString(u"zd"); }))
        << what << ": the control holds '" << control.GetWindowTextString().ToUtf8() << "'";
    return true;
  }
  void ExpectKeysReachTheEdit(const std::string& what) { ExpectKeysReach(frame, edit, what); }
  // Shows a box answered with Return at the server.
  static void AnswerBoxWithReturn(CWnd* owner, const char* title, const std::string& what) {
    CKeyAtServer answer(title, "Return");
    ASSERT_TRUE(answer.Start());
    EXPECT_EQ(MessageBox(owner, u"The download has ended.", CString(title), MB_OK), IDOK) << what;
    EXPECT_TRUE(answer.TookTheFocus()) << what << ": the box did not take the keyboard as it came up";
  }
};

// A window of its own that takes the keyboard while it shows, as the download's progress does,
// away from the pointer.
TEST_F(KeyboardBackOnXServer, AWindowThatShowedWithTheKeyboardGivesItBackWhenHidden) {
  CWnd progress;
  ASSERT_TRUE(
      progress.Create(nullptr, u"Working", WS_POPUP | WS_CAPTION, CRect(440, 60, 620, 140), nullptr, 0));
  progress.ShowWindow(SW_SHOW);
  ASSERT_TRUE(WaitFor([&] { return CWnd::GetActiveWindow() == &progress; }));
  progress.ShowWindow(SW_HIDE);
  ExpectKeysReachTheEdit("hidden");
  progress.ShowWindow(SW_SHOW);
  ASSERT_TRUE(WaitFor([&] { return CWnd::GetActiveWindow() == &progress; }));
  progress.DestroyWindow();
  ExpectKeysReachTheEdit("destroyed");
}

TEST_F(KeyboardBackOnXServer, AMessageBoxAnsweredByTheKeyboardGivesItBack) {
  AnswerBoxWithReturn(&frame, "Box over the edit", "message box");
  ExpectKeysReachTheEdit("message box");
}

// A box over a modal dialog gives the keyboard back to the dialog's field, and the dialog left
// with Escape to the main window's field; so does a box that the main window, disabled under the
// dialog, owns, and a dialog that ends as soon as its box is answered, as a wizard whose
// question is answered with Cancel, while the dialog's activation is still on its way back.
TEST_F(KeyboardBackOnXServer, ABoxOverAModalDialogAndTheDialogGiveItBack) {
  struct SCase {
    const char* what;
    bool ownedByTheMainWindow;
    bool endsWithTheBox;
  };
  for (const SCase& test : {SCase{"dialog left with Escape", false, false},
                            SCase{"box of the main window under the dialog", true, false},
                            SCase{"dialog ended by its box's answer", false, true}}) {
    const std::string what = test.what;
    CWorkWhenUp<CDialog> dialog(
        [&](CWorkWhenUp<CDialog>& up) {
          CWnd& field = *up.GetDlgItem(kNameField);
          ExpectKeysReach(up, field, what + ", as it came up");
          AnswerBoxWithReturn(test.ownedByTheMainWindow ? &frame : &up, "Box over the dialog",
                              what + ", its box");
          if (test.endsWithTheBox) {
            up.EndDialog(IDOK);
            return;
          }
          const bool keyboardBack = ExpectKeysReach(up, field, what + ", after its box");
          up.LeaveWithEscape(
              keyboardBack, [&] { up.EndDialog(IDCANCEL); }, what);
        },
        kNameDialog, &frame);
    EXPECT_EQ(dialog.DoModal(), test.endsWithTheBox ? IDOK : IDCANCEL) << what;
    ExpectKeysReachTheEdit(what);
  }
}

// The same over a property sheet, whose field lies on its page.
TEST_F(KeyboardBackOnXServer, ABoxOverAPropertySheetAndTheSheetGiveItBack) {
  CPropertySheet sheet(u"Sheet of the test", &frame);
  CWorkWhenUp<CPropertyPage> page(
      [&](CWorkWhenUp<CPropertyPage>& up) {
        CWnd& field = *up.GetDlgItem(kCommentField);
        field.SetFocus();
        ExpectKeysReach(sheet, field, "the sheet as it came up");
        AnswerBoxWithReturn(&up, "Box over the sheet", "box over the sheet");
        const bool keyboardBack = ExpectKeysReach(sheet, field, "box over the sheet");
        up.LeaveWithEscape(
            keyboardBack, [&] { sheet.EndDialog(IDCANCEL); }, "box over the sheet");
      },
      kCommentPage);
  sheet.AddPage(&page);
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  ExpectKeysReachTheEdit("property sheet");
}

// As after Open of a file that is not a project: the box comes up as the file dialog goes,
// while the main window's activation is still on its way.
TEST_F(KeyboardBackOnXServer, ABoxRightAfterAFileDialogGivesItBack) {
  CKeyAtServer leave("Open a project here", "Escape");
  ASSERT_TRUE(leave.Start());
  CFileDialog dialog(TRUE, u"jvd", nullptr, 0, u"Projects (*.jvd)|*.jvd||", &frame);
  dialog.m_ofn.lpstrTitle = u"Open a project here";
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  AnswerBoxWithReturn(nullptr, "Box after the file dialog", "box after the file dialog");
  ExpectKeysReachTheEdit("box after the file dialog");
}

// A box of no owner that comes up as a file dialog over a window of its own goes, while that
// window's activation is still on its way back: the keyboard goes back to the window's field,
// not to the main window, which the window does not block.
TEST_F(KeyboardBackOnXServer, ABoxOfNoOwnerRightAfterAFileDialogOverAWindowGivesItToTheWindow) {
  const std::string what = "box of no owner after a file dialog over a window";
  CWnd tool;
  CEdit field;
  ASSERT_TRUE(tool.Create(nullptr, u"Tool", WS_POPUP | WS_CAPTION, CRect(440, 60, 700, 140), &frame, 0));
  ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 240, 34), &tool, 1002));
  tool.ShowWindow(SW_SHOW);
  ASSERT_TRUE(WaitFor([&] { return CWnd::GetActiveWindow() == &tool; }));
  field.SetFocus();
  ExpectKeysReach(tool, field, what + ", as the window came up");
  CKeyAtServer leave("Pick a file here", "Escape");
  ASSERT_TRUE(leave.Start());
  CFileDialog files(TRUE, u"jvd", nullptr, 0, u"Projects (*.jvd)|*.jvd||", &tool);
  files.m_ofn.lpstrTitle = u"Pick a file here";
  EXPECT_EQ(files.DoModal(), IDCANCEL);
  AnswerBoxWithReturn(nullptr, "Box after the file dialog", what);
  ExpectKeysReach(tool, field, what);
  tool.DestroyWindow();
  ExpectKeysReachTheEdit(what + ", the window gone");
}

// A worker's box, handed to the user-interface thread while that thread waits for the worker.
TEST_F(KeyboardBackOnXServer, ABoxOfAWorkerThreadGivesItBack) {
  CKeyAtServer answer("Box of a worker", "Return");
  ASSERT_TRUE(answer.Start());
  CThread worker;
  int answered = 0;
  ASSERT_TRUE(worker.Start([&]() -> DWORD {
    answered = MessageBox(&frame, u"The download has ended.", u"Box of a worker", MB_OK);
    return 0;
  }));
  ASSERT_EQ(WaitForSingleObject(worker, 60000), WAIT_OBJECT_0);
  EXPECT_EQ(answered, IDOK);
  EXPECT_TRUE(answer.TookTheFocus()) << "the worker's box did not take the keyboard as it came up";
  ExpectKeysReachTheEdit("box of a worker");
}

// A box whose owner went before it came up, or goes while it is up, gives the keyboard to the
// owner's owner; a box that goes with its owner answers as Escape would.
TEST_F(KeyboardBackOnXServer, ABoxWhoseOwnerWentGivesItToTheOwnersOwner) {
  for (const bool whileUp : {false, true}) {
    const std::string what = whileUp ? "box whose owner went while it was up" : "box whose owner went before";
    CWnd tool;
    ASSERT_TRUE(tool.Create(nullptr, u"Tool", WS_POPUP | WS_CAPTION, CRect(440, 60, 620, 140), &frame, 0));
    tool.ShowWindow(SW_SHOW);
    ASSERT_TRUE(WaitFor([&] { return CWnd::GetActiveWindow() == &tool; })) << what;
    if (whileUp) {
      CKeyAtServer closeOwner("Box of the tool", "");
      closeOwner.BeforeTheKey([&] { tool.DestroyWindow(); });
      ASSERT_TRUE(closeOwner.Start());
      EXPECT_EQ(MessageBox(&tool, u"The tool is closing.", u"Box of the tool", MB_OKCANCEL), IDCANCEL)
          << what;
    } else {
      tool.DestroyWindow();
      AnswerBoxWithReturn(&tool, "Box of the tool", what);
    }
    ExpectKeysReachTheEdit(what);
  }
}

}  // namespace
