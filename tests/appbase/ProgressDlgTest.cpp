#include <gtest/gtest.h>

#include <chrono>

#include "appbase/ProgressDlg.h"
#include "platform/ui/MessageTap.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/UiApplication.h"
#include "resources/ProgramResources.h"
#include "resources/ResourceIds.h"
#include "tests/support/TimeScaleOverride.h"

namespace {

// The layer's clock slowed so far that a frame of the screen (17 ms of it) lasts two seconds of
// real time: positions set one after the other always fall within one frame.
constexpr double kTwoSecondFrames = 17.0 / 2000.0;

class ProgressDlgTest : public ::testing::Test {
 protected:
  ProgressDlgTest() {
    RegisterProgramResources(nullptr);
    dialog.Create(IDD_PROGRESS);
    dialog.ShowWindow(SW_SHOW);
    PumpMessages();
    previousTap = SetMessageTap([this](CWnd& window, UINT message, WPARAM, LPARAM) {
      if (&window == &dialog && message == WM_PAINT) ++paints;
      if (&window == &other && message == WM_PAINT) ++otherPaints;
    });
  }
  ~ProgressDlgTest() override {
    SetMessageTap(std::move(previousTap));
    dialog.DestroyWindow();
  }

  // The position the bar shows.
  int Bar() { return static_cast<CProgressCtrl*>(dialog.GetDlgItem(IDC_PROGRESS))->GetPos(); }

  CTimeScaleOverride slowClock{kTwoSecondFrames};
  CUiApplication app;
  CProgressDlg dialog;
  // Another window of the program, such as the page under the dialog.
  CWnd other;
  MessageTap previousTap;
  int paints = 0;
  int otherPaints = 0;
};

TEST_F(ProgressDlgTest, PositionsThatComeWithinAFrameAreDrawnOnceWhenItIsOver) {
  dialog.SetPosPaced(10);
  const int onePaint = paints;
  EXPECT_GT(onePaint, 0) << "the first position is drawn at once";
  EXPECT_EQ(Bar(), 10);

  for (int percent = 11; percent <= 40; ++percent) dialog.SetPosPaced(percent);
  EXPECT_EQ(dialog.GetPos(), 40) << "the newest position is known at once";
  EXPECT_EQ(Bar(), 10) << "the bar waits for the end of the frame";
  EXPECT_EQ(paints, onePaint) << "nothing is drawn within the frame";

  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Bar() != 40 && std::chrono::steady_clock::now() < giveUp) PumpMessages(1);
  EXPECT_EQ(Bar(), 40) << "the newest position once the frame is over";
  EXPECT_EQ(paints, 2 * onePaint) << "one redraw for all positions of the frame";
}

TEST_F(ProgressDlgTest, SetPosDrawsEveryPositionAtOnce) {
  dialog.SetPosPaced(10);
  for (int percent : {20, 30}) {
    dialog.SetPos(percent);
    EXPECT_EQ(Bar(), percent);
    EXPECT_EQ(dialog.GetPos(), percent);
  }
}

// Work that reports each of its steps sets the same position many times: the bar is redrawn, and
// the waiting windows painted, only where it moves, however long ago the last frame was.
TEST_F(ProgressDlgTest, SetPosAtTheBarsPositionPaintsNothing) {
  slowClock.Set(1000.0);
  ASSERT_TRUE(other.CreateEx(0, nullptr, u"page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  dialog.SetPos(30);
  const int before = otherPaints;
  other.Invalidate();
  for (int step = 0; step < 100; ++step) dialog.SetPos(30);
  EXPECT_EQ(otherPaints, before) << "the waiting window was painted for a bar that did not move";
  dialog.SetPos(31);
  EXPECT_EQ(otherPaints, before + 1) << "the waiting window was not painted when the bar moved";
  other.DestroyWindow();
}

// The work that sets the progress holds up the event loop: the dialog paints the program's other
// windows that wait to be painted, at most once a frame.
TEST_F(ProgressDlgTest, AChangePaintsTheWindowsThatWaitAtMostOnceAFrame) {
  ASSERT_TRUE(other.CreateEx(0, nullptr, u"page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  PumpMessages();
  const int before = otherPaints;
  other.Invalidate();
  dialog.SetPos(50);
  EXPECT_EQ(otherPaints, before + 1) << "the waiting window was not painted";
  other.Invalidate();
  dialog.SetText(u"Creating ...");
  dialog.SetPos(60);
  EXPECT_EQ(otherPaints, before + 1) << "painted again within the frame";
  other.DestroyWindow();
}

}  // namespace
