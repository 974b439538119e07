// The keyboard comes back to the window that had it when a window, a message box or a file
// dialog shown over it ends, on a real X server: bare, where no one but the program moves the
// server's focus, and under a window manager whose focus follows the pointer, which stays in
// the main window all along. The keys come from the X server itself (through xdotool).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/ui/Edit.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiApplication.h"
#include "tests/platform/ui_xserver/WaitForCondition.h"

namespace {

void RunXdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << "xdotool " << arguments;
}

// Once the window of the title is on the screen, gives it the keyboard, as the user's click
// would, and presses the key. Its timer runs inside the toolkit dialog's own loop.
class CKeyForWindow : public CWnd {
 public:
  CKeyForWindow(std::string title, std::string key) : m_title(std::move(title)), m_key(std::move(key)) {}
  bool Start() {
    return CWnd::Create(nullptr, u"key", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0) && SetTimer(1, 50);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_TIMER) return CWnd::WindowProc(message, wParam, lParam);
    KillTimer(1);
    RunXdotool("search --sync --onlyvisible --name '" + m_title + "' windowfocus --sync key " + m_key);
    return 0;
  }

 private:
  std::string m_title;
  std::string m_key;
};

class KeyboardBackOnXServer : public ::testing::Test {
 protected:
  CUiApplication application;
  CWnd frame;
  CEdit edit;

  void SetUp() override {
    ASSERT_TRUE(frame.Create(nullptr, u"main", WS_OVERLAPPEDWINDOW, CRect(20, 20, 420, 320), nullptr, 0));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 250, 34), &frame, 1001));
    AfxSetMainWnd(&frame);
    frame.ShowWindow(SW_SHOW);
    CPoint inside(200, 200);
    frame.ClientToScreen(&inside);
    RunXdotool("mousemove " + std::to_string(inside.x) + " " + std::to_string(inside.y));
    edit.SetFocus();
    ASSERT_TRUE(WaitFor([&] { return CWnd::GetActiveWindow() == &frame && CWnd::GetFocus() == &edit; }));
  }
  void TearDown() override { AfxSetMainWnd(nullptr); }
  // The frame is active with the edit focused, and keys typed at the server reach the edit.
  void ExpectKeysReachTheEdit(const char* what) {
    EXPECT_TRUE(WaitFor([&] { return CWnd::GetActiveWindow() == &frame && CWnd::GetFocus() == &edit; }))
        << what << ": the main window's edit did not get the focus back";
    edit.SetWindowText(u"");
    RunXdotool("type zd");
    EXPECT_TRUE(WaitFor([&] { return edit.GetWindowTextString() == CString(u"zd"); }))
        << what << ": the edit holds '" << edit.GetWindowTextString().ToUtf8() << "'";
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
  CKeyForWindow answer("Box over the edit", "Return");
  ASSERT_TRUE(answer.Start());
  EXPECT_EQ(MessageBox(&frame, u"The download has ended.", u"Box over the edit", MB_OK), IDOK);
  ExpectKeysReachTheEdit("message box");
}

TEST_F(KeyboardBackOnXServer, AFileDialogLeftWithEscapeGivesItBack) {
  CKeyForWindow answer("Open a project here", "Escape");
  ASSERT_TRUE(answer.Start());
  CFileDialog dialog(TRUE, u"jvd", nullptr, 0, u"Projects (*.jvd)|*.jvd||", &frame);
  dialog.m_ofn.lpstrTitle = u"Open a project here";
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ExpectKeysReachTheEdit("file dialog");
}

}  // namespace
