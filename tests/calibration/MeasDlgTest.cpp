#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "appbase/Registry.h"
#include "calibration/LiveLog.h"
#include "calibration/MeasDlg.h"
#include "calibration/MeasPlotDlg.h"
#include "calibration/MeasThread.h"
#include "connection/VexalonConnection.h"
#include "platform/base/Clock.h"
#include "platform/base/LocalTime.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/UiApplication.h"
#include "resources/ProgramResources.h"
#include "resources/ResourceIds.h"
#include "tests/calibration/LiveFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TimeScaleOverride.h"
#include "tests/views/FileSizeLimit.h"

namespace {

constexpr char16_t kBufferFull[] =
    u"Buffer size was too small to hold data.\nNew measurements will no longer be displayed.";

// The Live View dialog with no instrument to connect (the wizard is cancelled), driven by the
// reader's messages as they would arrive.
class LiveViewWithoutInstrument : public ::testing::Test {
 protected:
  CTimeScaleOverride timeScale{10};
  CUiApplication application;
  CScriptedAnswers answers;

  void SetUp() override { RegisterProgramResources(nullptr); }

  // Runs the dialog modally with the steps in place of the user; with `diagnostic` each test
  // writes its log.
  void Run(std::function<void(CMeasDlg&)> steps, bool diagnostic = false) {
    answers.AddModalDialogScript([](CWnd&) {});  // the connection wizard, cancelled
    answers.AddModalDialogScript([&steps](CWnd& dialog) { steps(static_cast<CMeasDlg&>(dialog)); });
    CMeasDlg dialog(nullptr, nullptr);
    dialog.SetDiagnosticMode(diagnostic);
    dialog.DoModal();
  }
  int BoxesWith(const CString& text) const {
    const auto boxes = answers.GetMessageBoxes();
    return int(std::count_if(boxes.begin(), boxes.end(), [&](const auto& box) { return box.text == text; }));
  }
  static void Reader(CMeasDlg& dialog, WPARAM code) { dialog.SendMessage(CMeasDlg::kReaderMessage, code, 0); }
};

TEST_F(LiveViewWithoutInstrument, AFullBufferIsReportedOncePerTest) {
  Run([](CMeasDlg& dialog) {
    for (int test = 0; test < 2; ++test) {
      Reader(dialog, CMeasThread::kTestStarted);
      for (int frame = 0; frame < 3; ++frame) Reader(dialog, CMeasThread::kBufferFull);
    }
  });
  EXPECT_EQ(BoxesWith(kBufferFull), 2);
}

TEST_F(LiveViewWithoutInstrument, ALostConnectionStopsTheSamplingBeforeItsBox) {
  int pointsAtLoss = -1;
  int pointsLater = -1;
  Run([&](CMeasDlg& dialog) {
    Reader(dialog, CMeasThread::kTestStarted);
    PumpMessages(300);
    Reader(dialog, CMeasThread::kConnectionLost);
    const CMeasPlotDlg& plot = *dialog.GetPlotWindows().back();
    pointsAtLoss = plot.GetPointCount();
    PumpMessages(2000);
    pointsLater = plot.GetPointCount();
  });
  EXPECT_GT(pointsAtLoss, 0);
  EXPECT_EQ(pointsLater, pointsAtLoss) << "the sampling timer went on after the connection was lost";
  EXPECT_EQ(BoxesWith(u"Connection to the device has been lost. You may need to restart the device prior to "
                      u"starting Live View again."),
            1);
}

// A stored sampling period whose text holds no number that fits leaves the period at its
// default, as a missing one does.
TEST_F(LiveViewWithoutInstrument, AStoredPeriodThatHoldsNoNumberLeavesTheDefault) {
  for (const CString& stored : {CString(u"99999999999"), CString(u"abc"), CString(u"12abc")}) {
    ASSERT_TRUE(RegSetString(kSettingsKey, u"SampleRate", stored));
    CString shown;
    Run([&](CMeasDlg& dialog) { dialog.GetDlgItem(IDC_MEAS_PERIOD)->GetWindowText(shown); });
    EXPECT_EQ(shown, u"500") << stored.ToUtf8();
  }
}

// The two radio groups, "Max Y-Axis" and "Graphic Display", each keep one checked button:
// as the dialog opens with the stored choices, and through clicks on either group. The
// choices the clicks made are the ones stored on exit.
std::vector<int> CheckedRadioButtons(CMeasDlg& dialog) {
  std::vector<int> checked;
  for (int id : {IDC_MEAS_AXIS_AUTO, IDC_MEAS_AXIS_LOAD_LIMIT, IDC_MEAS_SAME_WINDOW, IDC_MEAS_OWN_WINDOW}) {
    if (dialog.IsDlgButtonChecked(id) == BST_CHECKED) checked.push_back(id);
  }
  return checked;
}

TEST_F(LiveViewWithoutInstrument, EachRadioGroupKeepsOneCheckedButton) {
  struct SOpening {
    const char16_t* ownWindow;
    const char16_t* yAxisAuto;
    std::vector<int> checked;
  };
  const SOpening openings[] = {
      {u"0", u"1", {IDC_MEAS_AXIS_AUTO, IDC_MEAS_SAME_WINDOW}},
      {u"1", u"0", {IDC_MEAS_AXIS_LOAD_LIMIT, IDC_MEAS_OWN_WINDOW}},
  };
  for (const SOpening& opening : openings) {
    ASSERT_TRUE(RegSetString(kSettingsKey, u"bOwnWindow", opening.ownWindow));
    ASSERT_TRUE(RegSetString(kSettingsKey, u"bYAxisAuto", opening.yAxisAuto));
    std::vector<int> shown;
    Run([&](CMeasDlg& dialog) { shown = CheckedRadioButtons(dialog); });
    EXPECT_EQ(shown, opening.checked) << "stored own window " << CString(opening.ownWindow).ToUtf8();
  }

  struct SClick {
    int clicked;
    std::vector<int> checked;
  };
  const SClick clicks[] = {
      {IDC_MEAS_OWN_WINDOW, {IDC_MEAS_AXIS_LOAD_LIMIT, IDC_MEAS_OWN_WINDOW}},
      {IDC_MEAS_AXIS_AUTO, {IDC_MEAS_AXIS_AUTO, IDC_MEAS_OWN_WINDOW}},
      {IDC_MEAS_SAME_WINDOW, {IDC_MEAS_AXIS_AUTO, IDC_MEAS_SAME_WINDOW}},
      {IDC_MEAS_AXIS_LOAD_LIMIT, {IDC_MEAS_AXIS_LOAD_LIMIT, IDC_MEAS_SAME_WINDOW}},
      {IDC_MEAS_OWN_WINDOW, {IDC_MEAS_AXIS_LOAD_LIMIT, IDC_MEAS_OWN_WINDOW}},
  };
  Run([&](CMeasDlg& dialog) {
    for (const SClick& click : clicks) {
      CWnd* button = dialog.GetDlgItem(click.clicked);
      ASSERT_TRUE(button->IsWindowEnabled()) << click.clicked;
      CRect client;
      button->GetClientRect(client);
      SimulateClick(button, client.CenterPoint());
      EXPECT_EQ(CheckedRadioButtons(dialog), click.checked) << "after a click on " << click.clicked;
    }
  });
  CString ownWindow, yAxisAuto;
  ASSERT_TRUE(RegGetString(kSettingsKey, u"bOwnWindow", ownWindow));
  ASSERT_TRUE(RegGetString(kSettingsKey, u"bYAxisAuto", yAxisAuto));
  EXPECT_EQ(ownWindow, u"1");
  EXPECT_EQ(yAxisAuto, u"0");
}

// The log of a test on a full disk, which a limit of no bytes on the size of the process's files
// stands in for: every row is lost. The user is told when the test ends, and the file is neither
// listed as a log written nor left under its name; the next test's log, on a disk with room, is.
TEST_F(LiveViewWithoutInstrument, ALogThatCannotBeWrittenIsReportedAndNotListed) {
  PinTimeZone("Europe/Berlin");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(TestTempDir());
  std::vector<CString> logs;
  Run(
      [&](CMeasDlg& dialog) {
        // 2026-07-01 10:20:30 UTC is 12:20:30 in Berlin.
        PinCurrentTimeStamp(1782901230);
        {
          CFileSizeLimit full(0);
          Reader(dialog, CMeasThread::kTestStarted);
          PumpMessages(300);
          // The next test closes the log while the disk is still full.
          PinCurrentTimeStamp(1782901290);
          Reader(dialog, CMeasThread::kTestStarted);
        }
        PumpMessages(300);
        Reader(dialog, CMeasThread::kTestEnded);
        logs = dialog.GetLogNames();
      },
      true);
  PinCurrentTimeStamp(-1);
  std::filesystem::current_path(before);
  EXPECT_EQ(logs, std::vector<CString>{u"VexalonLog_20260701_122130.csv"});
  EXPECT_EQ(BoxesWith(u"Failed to write the file VexalonLog_20260701_122030.csv."), 1);
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::symlink_status(TestPath("VexalonLog_20260701_122030.csv"))));
  EXPECT_GT(std::filesystem::file_size(TestPath("VexalonLog_20260701_122130.csv")), 0u);
}

// Links under the names of a test's log, which whoever may write the folder can plant there
// before the test starts: to a file of the user's, and to no file yet. The log is not opened
// through either: the test does not start, the user is told that the file cannot be opened, and
// the file the link names keeps its bytes (or is not made); the next test's log is written.
TEST_F(LiveViewWithoutInstrument, ALinkUnderTheLogsNameIsNotFollowed) {
  PinTimeZone("Europe/Berlin");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(TestTempDir());
  const std::string victim = TestPath("settings.txt");
  WriteFileBytes(victim, {'k', 'e', 'p', 't'});
  std::filesystem::create_symlink(victim, "VexalonLog_20260701_122030.csv");
  std::filesystem::create_symlink(TestPath("made-through-a-link"), "VexalonLog_20260701_122130.csv");
  std::vector<CString> logs;
  int testsStarted = 0;
  Run(
      [&](CMeasDlg& dialog) {
        for (const std::int64_t stamp : {1782901230, 1782901290, 1782901350}) {
          PinCurrentTimeStamp(stamp);
          Reader(dialog, CMeasThread::kTestStarted);
          PumpMessages(100);
        }
        Reader(dialog, CMeasThread::kTestEnded);
        logs = dialog.GetLogNames();
        testsStarted = dialog.GetTestNumber();
      },
      true);
  PinCurrentTimeStamp(-1);
  std::filesystem::current_path(before);
  EXPECT_EQ(BoxesWith(u"Failed to open the file for writing."), 2);
  EXPECT_EQ(testsStarted, 1);
  EXPECT_EQ(logs, std::vector<CString>{u"VexalonLog_20260701_122230.csv"});
  EXPECT_EQ(ReadFileText(victim), "kept");
  EXPECT_FALSE(std::filesystem::exists(TestPath("made-through-a-link")));
  EXPECT_TRUE(std::filesystem::is_symlink(TestPath("VexalonLog_20260701_122030.csv")));
}

// A disk already full when a test starts, which a limit of no bytes on the size of the
// process's files stands in for: the log's file is made, but not a line reaches it. When the
// test ends the user is told and no empty file stays behind.
TEST_F(LiveViewWithoutInstrument, ALogThatNothingReachedLeavesNoEmptyFile) {
  PinTimeZone("Europe/Berlin");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(TestTempDir());
  const std::string name = "VexalonLog_20260701_122030.csv";
  std::error_code missing;
  std::uintmax_t sizeWhileRunning = 1;
  std::vector<CString> logs;
  Run(
      [&](CMeasDlg& dialog) {
        PinCurrentTimeStamp(1782901230);
        CFileSizeLimit full(0);
        Reader(dialog, CMeasThread::kTestStarted);
        PumpMessages(300);
        sizeWhileRunning = std::filesystem::file_size(name, missing);
        Reader(dialog, CMeasThread::kTestEnded);
        logs = dialog.GetLogNames();
      },
      true);
  PinCurrentTimeStamp(-1);
  std::filesystem::current_path(before);
  ASSERT_FALSE(missing) << "the log's file was not made";
  EXPECT_EQ(sizeWhileRunning, 0u);
  EXPECT_TRUE(logs.empty());
  EXPECT_EQ(BoxesWith(u"Failed to write the file " + CString::FromUtf8(name) + u"."), 1);
  EXPECT_FALSE(std::filesystem::exists(TestPath(name)));
}

// A disk that fills during a test, which a limit on the size of the process's files stands in
// for: the rows that reached the log stay, cut back to the last whole one, the log stays listed,
// and the user is told that it could not be written whole.
TEST_F(LiveViewWithoutInstrument, ALogCutByAFullDiskKeepsItsWholeRows) {
  constexpr std::size_t kRoom = 200;
  PinTimeZone("Europe/Berlin");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(TestTempDir());
  const std::string name = "VexalonLog_20260701_122030.csv";
  std::vector<CString> logs;
  Run(
      [&](CMeasDlg& dialog) {
        PinCurrentTimeStamp(1782901230);
        CFileSizeLimit cut(kRoom);
        Reader(dialog, CMeasThread::kTestStarted);
        // The header and one row fit; the rows past them must have been sampled, however late
        // a busy machine runs the sampling timer.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (dialog.GetPlotWindows().back()->GetPointCount() < 3 && std::chrono::steady_clock::now() < end)
          PumpMessages(10);
        Reader(dialog, CMeasThread::kTestEnded);
        logs = dialog.GetLogNames();
      },
      true);
  PinCurrentTimeStamp(-1);
  std::filesystem::current_path(before);
  const std::string header = std::string(CLiveLog::kHeader) + "\r\n";
  const std::string kept = ReadFileText(TestPath(name));
  EXPECT_EQ(kept.rfind(header, 0), 0u) << kept;
  EXPECT_GT(kept.size(), header.size()) << "no row is kept";
  EXPECT_LT(kept.size(), kRoom) << "the cut row is kept";
  EXPECT_EQ(kept.substr(kept.size() - 2), "\r\n") << kept;
  EXPECT_EQ(logs, std::vector<CString>{CString::FromUtf8(name)});
  EXPECT_EQ(BoxesWith(u"Failed to write the file " + CString::FromUtf8(name) + u"."), 1);
}

// The Live View dialog with the simulated ZD-2 held by the connection holder.
class LiveViewWithInstrument : public LiveFixture {};

TEST_P(LiveViewWithInstrument, TheAutomaticFirstStartOnlyConnects) {
  RegisterProgramResources(nullptr);
  Connect();
  TheConnection().Adopt(std::move(m_device));
  CScriptedAnswers answers;
  bool running = true, readerHeld = true, streaming = true;
  CString deviceLine;
  answers.AddModalDialogScript([&](CWnd& window) {
    auto& dialog = static_cast<CMeasDlg&>(window);
    running = dialog.IsRunning();
    readerHeld = CMeasThread::Instance().IsThreadHeld();
    streaming = m_zd2.InDebugProtocol();
    dialog.GetDlgItem(IDC_MEAS_DEVICE_INFO1)->GetWindowText(deviceLine);
  });
  {
    CMeasDlg dialog(nullptr, nullptr);
    dialog.DoModal();
  }
  TheConnection().Disconnect();
  EXPECT_FALSE(running);
  EXPECT_FALSE(readerHeld);
  EXPECT_FALSE(streaming) << "the instrument was switched to its debug protocol";
  EXPECT_EQ(deviceLine.ToUtf8(), "ZD-2: Serial No.: VN02-123-4567  Firmware Version: 1.6.2");
  EXPECT_TRUE(answers.GetMessageBoxes().empty());
}

// The Samples field of each row of the CSV log.
std::vector<int> SamplesPerRow(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<int> samples;
  std::istringstream rows(text);
  std::string row;
  std::getline(rows, row);  // the header
  while (std::getline(rows, row)) {
    std::istringstream fields(row);
    std::string field;
    for (int i = 0; i <= 11; ++i) std::getline(fields, field, ';');
    samples.push_back(std::stoi(field));
  }
  return samples;
}

TEST_P(LiveViewWithInstrument, ACutLinkEndsTheLogWithItsLastFramesHoweverLateTheDialogHearsOfIt) {
  RegisterProgramResources(nullptr);
  // A test from 0.3 s on that lasts 30 s, cut while it is sampled.
  m_zd2.AddLiveTest({300, 3000, 100});
  Connect();
  TheConnection().Adopt(std::move(m_device));
  const std::filesystem::path folder = std::filesystem::current_path();
  std::filesystem::current_path(TestTempDir());  // where the log goes
  CScriptedAnswers answers;
  std::vector<CString> logs;
  answers.AddModalDialogScript([&](CWnd& window) {
    auto& dialog = static_cast<CMeasDlg&>(window);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MEAS_START, BN_CLICKED), 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (dialog.GetLogNames().empty() && std::chrono::steady_clock::now() < end) PumpMessages(10);
    m_zd2.SetLiveCut(m_zd2.FramesSent() + 100);
    // The user-interface thread is kept busy while the link is cut, for five sampling periods
    // after the reader has seen the loss, as a loaded machine may keep it.
    while (!CMeasThread::Instance().HasLostConnection() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(5 * ScaledDuration(250));
    PumpMessages(100);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MEAS_STOP, BN_CLICKED), 0);
    logs = dialog.GetLogNames();
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  {
    CMeasDlg dialog(nullptr, nullptr);
    dialog.SetDiagnosticMode(true);
    dialog.DoModal();
  }
  TheConnection().Disconnect();
  std::filesystem::current_path(folder);
  ASSERT_EQ(logs.size(), 1u);
  const std::vector<int> samples = SamplesPerRow(TestPath(logs[0].ToUtf8()));
  ASSERT_FALSE(samples.empty());
  EXPECT_GT(samples.back(), 0) << "empty rows after the cut: " << ::testing::PrintToString(samples);
  EXPECT_EQ(answers.GetMessageBoxes().size(), 1u);
}

LIVE_ON_BOTH_LINKS(LiveViewWithInstrument);

}  // namespace
