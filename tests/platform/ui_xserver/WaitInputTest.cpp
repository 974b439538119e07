// A wait on the user-interface thread on a real X server: calls handed over from a worker run
// during it, but keys typed at the server while it waits stay queued and reach their window
// after it, in the order they were typed. The keys come from the X server (through xdotool).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/kernel/Event.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/UiCall.h"
#include "tests/platform/ui_xserver/WaitForCondition.h"

namespace {

TEST(WaitOnTheUiThread, HoldsTheKeysTypedDuringItUntilItEnds) {
  CUiApplication application;
  CWnd frame;
  CEdit edit;
  ASSERT_TRUE(frame.Create(nullptr, u"waiting", WS_OVERLAPPEDWINDOW, CRect(20, 20, 420, 220), nullptr, 0));
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 250, 34), &frame, 1001));
  frame.ShowWindow(SW_SHOW);
  edit.SetFocus();
  ASSERT_TRUE(WaitFor([&] { return CWnd::GetActiveWindow() == &frame && CWnd::GetFocus() == &edit; }));

  CEvent done;
  CString duringTheWait = u"not asked";
  std::thread typist([&] {
    EXPECT_EQ(std::system("xdotool type --delay 30 zedo"), 0);
    // The keys reach the program while it still waits: a wait that ran them would show them in
    // the edit by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    duringTheWait = CallOnUiThread([&] { return edit.GetWindowTextString(); });
    done.SetEvent();
  });
  EXPECT_EQ(WaitForSingleObject(done, INFINITE), WAIT_OBJECT_0);
  typist.join();
  EXPECT_EQ(duringTheWait.ToUtf8(), "") << "keys were handled during the wait";
  EXPECT_TRUE(WaitFor([&] { return edit.GetWindowTextString() == CString(u"zedo"); }))
      << "after the wait the edit holds '" << edit.GetWindowTextString().ToUtf8() << "'";
}

}  // namespace
