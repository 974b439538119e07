// The frame's redraws that follow a stream of changes: the download's progress and the status
// texts of a long task come faster than a frame of the screen, and each burst is drawn once.

#include <chrono>
#include <vector>

#include "platform/ui/MessageTap.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/StatusBar.h"
#include "resources/ResourceIds.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/TimeScaleOverride.h"

namespace {

// The layer's clock slowed so far that a frame of the screen (17 ms of it) lasts two seconds of
// real time: changes made one after the other always fall within one frame.
constexpr double kTwoSecondFrames = 17.0 / 2000.0;

class FrameRedrawPaceTest : public ShellTest {
 protected:
  // Counts the paints of the window from now on.
  void CountPaints(CWnd& window) {
    previousTap = SetMessageTap([this, &window](CWnd& painted, UINT message, WPARAM wParam, LPARAM lParam) {
      if (&painted == &window && message == WM_PAINT) ++paints;
      if (message == WM_DOWNLOAD_PROGRESS) progress.push_back({wParam, lParam});
    });
    tapped = true;
  }
  ~FrameRedrawPaceTest() override {
    if (tapped) SetMessageTap(std::move(previousTap));
  }

  // Runs the messages until the condition holds, for at most ten seconds.
  template <typename Condition>
  static void PumpUntil(Condition condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition() && std::chrono::steady_clock::now() < giveUp) PumpMessages(1);
  }

  MessageTap previousTap;
  bool tapped = false;
  int paints = 0;
  std::vector<std::pair<WPARAM, LPARAM>> progress;
};

TEST_F(FrameRedrawPaceTest, ABurstOfProgressMessagesArrivesWholeAndIsDrawnOncePerFrame) {
  Start();
  CProgressDlg& dialog = Frame().GetProgressDlg();
  Frame().PostMessage(WM_DOWNLOAD_PROGRESS, 2, 0);
  Frame().PostMessage(WM_DOWNLOAD_PROGRESS, 0, kShowProgress);
  PumpMessages();
  ASSERT_TRUE(dialog.IsWindowVisible());
  CTimeScaleOverride slowClock(kTwoSecondFrames);
  CountPaints(dialog);
  std::vector<std::pair<WPARAM, LPARAM>> posted;
  for (int percent = 3; percent <= 100; ++percent) {
    Frame().OnProgress(percent, 1, 0);
    posted.push_back({WPARAM(percent), 0});
  }
  PumpMessages();
  EXPECT_EQ(progress, posted) << "every percentage reaches the frame, in order";
  EXPECT_EQ(dialog.GetPos(), 100);
  EXPECT_LE(paints, 1) << "at most one redraw within the frame";
  auto* bar = static_cast<CProgressCtrl*>(dialog.GetDlgItem(IDC_PROGRESS));
  PumpUntil([&] { return bar->GetPos() == 100; });
  EXPECT_EQ(bar->GetPos(), 100) << "the bar shows the last percentage once the frame is over";
  EXPECT_LE(paints, 2);
}

TEST_F(FrameRedrawPaceTest, StatusTextsWithinAFrameRedrawTheBarOnceAndTheNewestShowsWithTheNextPaint) {
  Start();
  CStatusBar& bar = *Frame().GetStatusBar();
  CTimeScaleOverride slowClock(kTwoSecondFrames);
  CountPaints(bar);
  CString text;
  for (int i = 1; i <= 20; ++i) {
    text.Format(u"Updating: %d", i);
    Frame().SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    EXPECT_EQ(bar.GetPaneText(0), text) << "the pane holds each text at once";
  }
  const int withinTheFrame = paints;
  EXPECT_LE(withinTheFrame, 1) << "at most one redraw at once within the frame";
  PumpMessages();
  EXPECT_GT(paints, withinTheFrame) << "the newest text is drawn with the next paint";
  EXPECT_EQ(bar.GetPaneText(0), u"Updating: 20");
}

}  // namespace
