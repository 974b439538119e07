// The calibration dialog left with Escape pressed twice at the X server while a run stops
// against an instrument that is slow to answer: the first Escape asks, is answered Yes and
// waits for the run thread; the second, typed during that wait, must neither enter Exit again
// (which would take the wait's only signal and leave the first Exit waiting for ever) nor ask
// once more after the dialog has ended. The dialog closes and its owner is enabled again. The
// keys come from the X server itself (through xdotool).

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "appbase/Registry.h"
#include "calibration/TestStepDlg.h"
#include "calibration/VexalonDoc.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/UiApplication.h"
#include "resources/ProgramResources.h"
#include "resources/ResourceIds.h"
#include "tests/calibration/TestStepDialogDriving.h"
#include "tests/calibration/Zd2OnComPort.h"
#include "tests/support/TimeScaleOverride.h"

namespace {

constexpr int kCom = 62;
constexpr char kIdentity16kN[] = "ZD-2;2;VN02-123-4567;0C000102;1.6.3";

// The instrument stops answering while held: everything it receives waits until released.
struct SSlowInstrument {
  std::mutex mutex;
  std::condition_variable released;
  bool holding = false;

  void Hold() {
    std::lock_guard lock(mutex);
    holding = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex);
      holding = false;
    }
    released.notify_all();
  }
  void WaitWhileHeld() {
    std::unique_lock lock(mutex);
    released.wait_for(lock, std::chrono::seconds(60), [&] { return !holding; });
  }
};

using namespace test_step_dialog;

class CalibrationExitKeys : public ::testing::Test {
 protected:
  CTimeScaleOverride timeScale{10};
  CUiApplication application;
  CScriptedAnswers answers;
  CZd2OnComPort instrument{kCom};
  std::shared_ptr<SSlowInstrument> slow = std::make_shared<SSlowInstrument>();

  void SetUp() override {
    RegisterProgramResources(nullptr);
    ASSERT_TRUE(instrument.StartLayers());
    instrument.zd2.SetIdentity(kIdentity16kN);
    instrument.zd2.SetFrameRate(20);
    instrument.zd2.SetReceiveSink([slow = slow](const BYTE*, int) { slow->WaitWhileHeld(); });
    CRegistry(kSettingsKey).WriteBool(u"ST_bPause", false);
    ASSERT_TRUE(instrument.StartSimulator());
  }
  void TearDown() override {
    slow->Release();
    instrument.StopAll();
  }
};

TEST_F(CalibrationExitKeys, EscapeTwiceWhileARunStopsClosesTheDialogOnce) {
  CWnd owner;
  ASSERT_TRUE(owner.Create(nullptr, u"owner", WS_OVERLAPPEDWINDOW, CRect(20, 20, 700, 560), nullptr, 0));
  owner.ShowWindow(SW_SHOW);
  answers.AddMessageBoxAnswer(IDYES);
  answers.AddMessageBoxAnswer(IDYES);  // for an Exit entered a second time, which must not happen
  // Were Exit entered from within its own wait, the first Exit would never return: the test
  // would then end here rather than at the run's time limit.
  std::thread watchdog;
  std::mutex watchdogMutex;
  std::condition_variable watchdogWake;
  bool closed = false;
  answers.AddModalDialogScript([&](CWnd& shown) {
    auto& dialog = static_cast<CTestStepDlg&>(shown);
    dialog.SetDlgItemText(IDC_TESTSTEP_PORT, u"62");
    dialog.SetDlgItemText(IDC_TESTSTEP_CYCLES, u"1");
    for (int attempt = 0; attempt < 3 && !IsEnabled(dialog, IDC_TESTSTEP_START); ++attempt) ConnectOnce(dialog);
    ASSERT_TRUE(IsEnabled(dialog, IDC_TESTSTEP_START)) << LogOf(dialog).ToUtf8();
    Click(dialog, IDC_TESTSTEP_START);
    ASSERT_TRUE(PumpUntil([&] { return LogOf(dialog).Find(u"Next step: ") >= 0; })) << LogOf(dialog).ToUtf8();
    // The step grid opened beside the dialog with the keyboard; the user clicks the dialog's
    // empty corner to type there.
    CRect area;
    dialog.GetWindowRect(area);
    const std::string click = "xdotool mousemove --sync " + std::to_string(area.right - 4) + " " +
                              std::to_string(area.bottom - 4) + " click 1";
    std::thread clicking([click] { EXPECT_EQ(std::system(click.c_str()), 0) << click; });
    const bool active = PumpUntil([&] { return CWnd::GetActiveWindow() == &dialog; }, 10);
    clicking.join();
    ASSERT_TRUE(active) << "the dialog did not take the keyboard";
    slow->Hold();
    watchdog = std::thread([&] {
      std::unique_lock lock(watchdogMutex);
      if (!watchdogWake.wait_for(lock, std::chrono::seconds(60), [&] { return closed; })) {
        std::fprintf(stderr, "the dialog's Exit never returned: it was entered again from within its wait\n");
        std::_Exit(1);
      }
    });
    std::thread keys([slow = slow] {
      const std::string command = "xdotool key Escape Escape";
      EXPECT_EQ(std::system(command.c_str()), 0) << command;
      // The instrument stays silent a moment longer, so that the second key arrives while the
      // first Exit still waits for the run thread.
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      slow->Release();
    });
    // Exit has run to its end once the dialog let go of the instrument after asking.
    EXPECT_TRUE(PumpUntil(
        [&] { return !answers.GetMessageBoxTexts().empty() && dialog.GetConnection() == nullptr; }, 30))
        << answers.GetMessageBoxTexts().size() << " boxes; the log:\n"
        << LogOf(dialog).ToUtf8();
    keys.join();
    // Whatever the keys left queued is handled now.
    PumpMessages(200);
  });
  CVexalonDoc doc;
  EXPECT_EQ(CTestStepDlg(false, false, &doc, &owner).DoModal(), IDCANCEL);
  {
    std::lock_guard lock(watchdogMutex);
    closed = true;
  }
  watchdogWake.notify_all();
  if (watchdog.joinable()) watchdog.join();
  const std::vector<CString> boxes = answers.GetMessageBoxTexts();
  EXPECT_EQ(boxes.size(), 1u) << "Exit asked " << boxes.size() << " times";
  if (!boxes.empty()) {
    EXPECT_EQ(boxes[0].ToUtf8(), "The testing has not been completed.\nAre you sure you want to abort?");
  }
  EXPECT_TRUE(owner.IsWindowEnabled()) << "the owner stays disabled";
}

}  // namespace
