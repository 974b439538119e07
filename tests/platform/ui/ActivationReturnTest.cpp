// A top-level window that goes while it has the activation hands it back, with the keyboard:
// to its owner, else to the window that had it before, else to the main window; one that no
// longer has it leaves it where it is.

#include <gtest/gtest.h>

#include "platform/ui/Edit.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/Wnd.h"

namespace {

class ActivationReturn : public ::testing::Test {
 protected:
  CUiApplication application;
  CWnd frame;
  CEdit edit;
  CWnd other;

  void SetUp() override {
    ASSERT_TRUE(
        frame.Create(nullptr, u"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 34), &frame, 1001));
    ASSERT_TRUE(other.Create(nullptr, u"other", WS_OVERLAPPEDWINDOW, CRect(420, 0, 620, 200), nullptr, 0));
    edit.SetFocus();
    PumpMessages();
    ASSERT_EQ(CWnd::GetActiveWindow(), &frame);
    ASSERT_EQ(CWnd::GetFocus(), &edit);
  }
  // A captioned top-level window, shown at once with the activation.
  static void ShowActive(CWnd& window, CWnd* owner) {
    ASSERT_TRUE(window.Create(nullptr, u"working", WS_POPUP | WS_CAPTION, CRect(40, 40, 240, 120), owner, 0));
    window.ShowWindow(SW_SHOW);
    PumpMessages();
    ASSERT_EQ(CWnd::GetActiveWindow(), &window);
  }
  void ExpectFrameAndEditHaveItBack(const char* what) {
    PumpMessages();
    EXPECT_EQ(CWnd::GetActiveWindow(), &frame) << what;
    EXPECT_EQ(CWnd::GetFocus(), &edit) << what;
  }
};

TEST_F(ActivationReturn, AnUnownedWindowHidOrDestroyedGivesItBackToTheWindowItCameFrom) {
  CWnd hidden;
  ShowActive(hidden, nullptr);
  hidden.ShowWindow(SW_HIDE);
  ExpectFrameAndEditHaveItBack("hidden");

  CWnd destroyed;
  ShowActive(destroyed, nullptr);
  destroyed.DestroyWindow();
  ExpectFrameAndEditHaveItBack("destroyed");
}

TEST_F(ActivationReturn, AnOwnedWindowGivesItToItsOwnerWhereverItCameFrom) {
  other.ShowWindow(SW_SHOW);
  PumpMessages();
  ASSERT_EQ(CWnd::GetActiveWindow(), &other);
  CWnd owned;
  ShowActive(owned, &frame);
  owned.DestroyWindow();
  ExpectFrameAndEditHaveItBack("owned by the frame, shown from the other window");
}

TEST_F(ActivationReturn, TheMainWindowTakesItWhenTheWindowItCameFromIsGone) {
  AfxSetMainWnd(&frame);
  other.ShowWindow(SW_SHOW);
  PumpMessages();
  CWnd hidden;
  ShowActive(hidden, nullptr);
  other.DestroyWindow();
  hidden.ShowWindow(SW_HIDE);
  ExpectFrameAndEditHaveItBack("the window it came from was destroyed");
  AfxSetMainWnd(nullptr);
}

TEST_F(ActivationReturn, AWindowThatLostItLeavesItWhereItIs) {
  CWnd hidden;
  ShowActive(hidden, &frame);
  other.ShowWindow(SW_SHOW);
  PumpMessages();
  ASSERT_EQ(CWnd::GetActiveWindow(), &other);
  hidden.ShowWindow(SW_HIDE);
  PumpMessages();
  EXPECT_EQ(CWnd::GetActiveWindow(), &other);
}

}  // namespace
