// The program's download of all measurement data against the bare download it rests on: 255
// stored tests (61,200 bytes on the wire, the most the instrument's header can announce) from
// the simulated ZD-2 on a pseudo-terminal, throttled to 11,520 bytes per second, on the layer's
// clock at ten times real speed.
//
// BM_BareDownload attaches a ZD-2 device object and calls DownloadMeasurements alone.
// BM_ProgramDownload runs command 11 of the main frame with the connection holder's device:
// the identity check, the two queries, the download thread, the progress messages and the
// project document's refill with a view registered; the thread's fixed pause of 1000 ms after
// the transfer is taken off its time. Both report ms_per_download in the layer's time (goal: the
// program path at most 1.10 times the bare one). While the program downloads, the
// user-interface thread runs its event loop, as the program's does, and max_ui_wait_ms is the
// longest that a message posted to the frame waited for that thread, from the command to the
// end of the refill and repaint after the download (goal: at most 16 ms, one frame at 60 Hz).
// A wait counts what the thread itself did meanwhile (see CUiProbe). Each benchmark downloads
// three times (see kDownloads).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/MainFrame.h"
#include "app/VexaZedoApp.h"
#include "bench/RatioReporter.h"
#include "connection/DevFoundPage.h"
#include "connection/DevSelectSheet.h"
#include "connection/VexalonConnection.h"
#include "device/Stopwatch.h"
#include "device/VexalonDevice.h"
#include "device/streamio/Rs232Stream.h"
#include "device/streamio/StreamIO.h"
#include "platform/base/Clock.h"
#include "platform/ui/MessageTap.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/UiApplication.h"
#include "resources/ProgramResources.h"
#include "resources/ResourceIds.h"
#include "tests/sim/Peer.h"
#include "tests/sim/PtyLink.h"
#include "tests/sim/zd2/Zd2Simulator.h"

namespace {

constexpr int kRecords = 255;
constexpr int kRecordSize = 238;
constexpr int kLinkBytesPerSecond = 11520;
constexpr int kComNumber = 15;
constexpr double kTimeScale = 10;
constexpr double kDonePauseMs = 1000;
// A message of our own that a probe thread posts to the frame with the probe's number.
constexpr UINT kProbeMessage = WM_APP + 0x3F0;
constexpr auto kProbeInterval = std::chrono::milliseconds(5);
// While the probes settle, the user-interface thread's messages run in slices of this many
// scaled ms.
constexpr DWORD kPumpSliceMs = 1;
constexpr double kUiWaitGoalMs = 16;
constexpr double kProgramOverBareGoal = 1.10;

// Each benchmark downloads this many times. What the program does comes back in every
// download; a moment when the machine is busy elsewhere (other processes, the host of a
// virtual machine) does not, and it only ever adds time. So a download's time is the fastest
// of them, in which the simulated link kept its pace best, and the longest wait the median of
// the downloads' longest waits.
constexpr int kDownloads = 3;

double Fastest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::vector<BYTE> Records() {
  std::vector<BYTE> records(size_t(kRecords) * kRecordSize);
  for (int i = 0; i < kRecords; ++i) {
    BYTE* record = records.data() + size_t(i) * kRecordSize;
    record[0] = BYTE(kRecordSize);
    for (int j = 2; j < kRecordSize; ++j) record[j] = BYTE(i * 7 + j);
  }
  return records;
}

struct SSimulatedZd2 {
  Sim::CZd2Simulator zd2;
  std::unique_ptr<Sim::CPeer> peer;

  bool Start() {
    zd2.SetRecords(Records());
    auto link = std::make_unique<Sim::CPtyLink>();
    if (!link->MapToComPort(kComNumber)) return false;
    peer = std::make_unique<Sim::CPeer>(std::move(link));
    peer->SetByteRate(kLinkBytesPerSecond);
    peer->Start([this](Sim::CPeer& p) { zd2.Run(p); });
    return true;
  }
  ~SSimulatedZd2() {
    if (peer) peer->Stop();
  }
};

void BM_BareDownload(benchmark::State& state) {
  SetTimeScale(kTimeScale);
  StreamIO::InitStreamIO();
  {
    SSimulatedZd2 simulated;
    auto device = std::make_unique<Device::CVexalonDevice>();
    std::unique_ptr<StreamIO::CIoStream> stream;
    if (simulated.Start())
      stream = std::make_unique<StreamIO::CRs232Stream>(
          kComNumber, StreamIO::OPEN_READ | StreamIO::OPEN_WRITE, device->GetSerialSettings());
    if (!stream || !device->Attach(stream, Device::ePortSerial)) {
      state.SkipWithError("the simulated ZD-2 could not be reached");
    } else {
      std::vector<BYTE> buffer(64 * 1024);
      std::vector<double> scaledMs;
      for (auto _ : state) {
        int size = int(buffer.size());
        int count = 0;
        ULONGLONG start = 0, end = 0;
        QueryTimestamp(start);
        const int result = device->DownloadMeasurements(buffer.data(), size, count);
        QueryTimestamp(end);
        if (result != 0 || count != kRecords) {
          state.SkipWithError("the download failed");
          break;
        }
        scaledMs.push_back(double(GetElapsedMs(start, end)));
      }
      state.counters["ms_per_download"] = Fastest(scaledMs);
    }
    device.reset();
  }
  StreamIO::ExitStreamIO();
}

// What a thread has had of the machine so far: its processor time, and the time it stood ready
// to run while the machine ran other threads (the kernel's scheduling statistics; 0 where the
// kernel keeps none). Made on the thread it reads; read from any thread.
class CThreadTimes {
 public:
  struct SNow {
    std::int64_t runUs = 0;
    std::int64_t readyUs = 0;
  };

  CThreadTimes() : m_statistics("/proc/self/task/" + std::to_string(gettid()) + "/schedstat") {
    if (pthread_getcpuclockid(pthread_self(), &m_clock) != 0) m_clock = CLOCK_THREAD_CPUTIME_ID;
  }

  SNow Read() const {
    SNow now;
    timespec run{};
    if (clock_gettime(m_clock, &run) == 0)
      now.runUs = std::int64_t(run.tv_sec) * 1000000 + run.tv_nsec / 1000;
    const int file = open(m_statistics.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return now;
    char text[128] = {};
    const ssize_t length = read(file, text, sizeof text - 1);
    close(file);
    // "<ns on the processor> <ns ready in the run queue> <time slices>"
    unsigned long long runNs = 0, readyNs = 0;
    if (length > 0 && std::sscanf(text, "%llu %llu", &runNs, &readyNs) == 2)
      now.readyUs = std::int64_t(readyNs / 1000);
    return now;
  }

 private:
  std::string m_statistics;
  clockid_t m_clock = CLOCK_THREAD_CPUTIME_ID;
};

// Posts a probe to the frame every 5 ms while it lives and keeps, for each, how long it waited
// for the user-interface thread. Made on that thread.
//
// On a loaded machine a wait also holds time that is nobody's doing in the program: the probe
// thread may be held up between taking its time and posting, and the user-interface thread may
// stand ready while the machine runs other work. A probe whose post took longer than 1 ms is
// therefore left out (the next one, 5 ms later, sees the same wait), and the time the
// user-interface thread stood ready is taken off a wait, though never below the processor time
// the thread used meanwhile (the kernel books a stretch of waiting when it ends, so a stretch
// that began before the post may be booked within the wait).
class CUiProbe {
 public:
  explicit CUiProbe(CMainFrame& frame) : m_frame(frame) {
    m_previousTap = SetMessageTap([this](CWnd& window, UINT message, WPARAM wParam, LPARAM) {
      if (&window != &m_frame || message != kProbeMessage) return;
      const std::int64_t arrived = Now();
      const CThreadTimes::SNow ui = m_uiTimes.Read();
      std::lock_guard lock(m_lock);
      if (SSample* sample = Find(std::uint64_t(wParam))) {
        sample->arrivedUs = arrived;
        sample->uiAtArrival = ui;
      }
    });
    m_thread = std::thread([this] {
      while (!m_stop) {
        Post();
        std::this_thread::sleep_for(kProbeInterval);
      }
    });
  }
  ~CUiProbe() {
    m_stop = true;
    m_thread.join();
    SetMessageTap(std::move(m_previousTap));
  }

  // Forgets the probes posted so far.
  void Reset() {
    std::lock_guard lock(m_lock);
    m_first += m_samples.size();
    m_samples.clear();
  }

  // Runs the user-interface thread's messages until every probe posted so far has arrived.
  void Settle() {
    std::uint64_t last = 0;
    {
      std::lock_guard lock(m_lock);
      last = m_first + m_samples.size();
    }
    const auto giveUp = std::chrono::steady_clock::now() + kSettleLimit;
    while (!HaveArrived(last) && std::chrono::steady_clock::now() < giveUp) PumpMessages(kPumpSliceMs);
  }

  double LongestMs() const {
    std::lock_guard lock(m_lock);
    std::int64_t longest = 0;
    for (const SSample& sample : m_samples) {
      if (sample.arrivedUs < 0 || sample.postedAfterUs < 0) continue;
      if (sample.postedAfterUs - sample.postedUs > kPostSlackUs) continue;
      const std::int64_t waited = sample.arrivedUs - sample.postedUs;
      const std::int64_t used = sample.uiAtArrival.runUs - sample.uiAtPost.runUs;
      const std::int64_t ready = sample.uiAtArrival.readyUs - sample.uiAtPost.readyUs;
      longest = std::max(longest, std::min(waited, std::max(waited - ready, used)));
    }
    return double(longest) / 1000.0;
  }

 private:
  struct SSample {
    std::int64_t postedUs = 0;        // just before the post
    std::int64_t postedAfterUs = -1;  // when the post returned
    std::int64_t arrivedUs = -1;
    CThreadTimes::SNow uiAtPost;
    CThreadTimes::SNow uiAtArrival;
  };

  static std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  void Post() {
    const CThreadTimes::SNow ui = m_uiTimes.Read();
    std::uint64_t number = 0;
    {
      std::lock_guard lock(m_lock);
      number = m_first + m_samples.size();
      m_samples.push_back({Now(), -1, -1, ui, {}});
    }
    m_frame.PostMessage(kProbeMessage, WPARAM(number), 0);
    const std::int64_t after = Now();
    std::lock_guard lock(m_lock);
    if (SSample* sample = Find(number)) sample->postedAfterUs = after;
  }

  SSample* Find(std::uint64_t number) {
    if (number < m_first || number - m_first >= m_samples.size()) return nullptr;
    return &m_samples[number - m_first];
  }

  bool HaveArrived(std::uint64_t last) const {
    std::lock_guard lock(m_lock);
    for (std::uint64_t number = m_first; number < last && number - m_first < m_samples.size(); ++number)
      if (m_samples[number - m_first].arrivedUs < 0) return false;
    return true;
  }

  static constexpr std::int64_t kPostSlackUs = 1000;
  static constexpr auto kSettleLimit = std::chrono::seconds(10);

  CMainFrame& m_frame;
  const CThreadTimes m_uiTimes;
  MessageTap m_previousTap;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_lock;
  std::deque<SSample> m_samples;
  std::uint64_t m_first = 0;  // the number of the first sample kept
};

void ConnectThroughTheWizard(CScriptedAnswers& answers) {
  answers.AddModalDialogScript([](CWnd& dialog) {
    auto& sheet = dynamic_cast<CDevSelectSheet&>(dialog);
    PumpMessages();
    sheet.GetActivePage()->CheckDlgButton(IDC_WIZARD_SCAN, BST_UNCHECKED);
    sheet.GetActivePage()->SetDlgItemInt(IDC_WIZARD_COM_PORT, kComNumber, FALSE);
    sheet.PressButton(ID_WIZNEXT);
    PumpMessages();
    while (sheet.GetFoundPage().IsSearching()) PumpMessages(20);
    PumpMessages();
    if (!sheet.PressButton(ID_WIZFINISH)) sheet.PressButton(IDCANCEL);
  });
  TheConnection().Connect(false);
}

void BM_ProgramDownload(benchmark::State& state) {
  SetTimeScale(kTimeScale);
  CUiApplication ui;
  RegisterProgramResources(nullptr);
  CScriptedAnswers answers;
  SSimulatedZd2 simulated;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zd-bench-prog-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    CVexaZedoApp app(CString::FromUtf8((folder / "zd-zedo").string()));
    if (!simulated.Start() || !app.InitInstance()) {
      state.SkipWithError("the program or the simulated ZD-2 could not be started");
    } else {
      CMainFrame& frame = *app.GetMainFrame();
      ConnectThroughTheWizard(answers);
      if (!TheConnection().GetDevice()) state.SkipWithError("the wizard found no instrument");
      CUiProbe probe(frame);
      std::vector<double> scaledMs;
      std::vector<double> longestWaitMs;
      for (auto _ : state) {
        if (!TheConnection().GetDevice()) break;
        // The project of the run before is not saved.
        answers.AddMessageBoxAnswer(IDNO);
        probe.Reset();
        ULONGLONG start = 0, end = 0;
        QueryTimestamp(start);
        frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_DOWNLOAD_ALL, 0), 0);
        // The user-interface thread runs its event loop while the program downloads, as the
        // program's does, until the download has ended and the messages it posted are handled.
        std::thread watcher([&frame, &end] {
          frame.WaitForDownload();
          QueryTimestamp(end);
          CUiApplication::Quit(0);
        });
        ui.Run();
        watcher.join();
        // The refill after the download, then the repaint and the probes posted meanwhile.
        probe.Settle();
        probe.Settle();
        if (frame.GetDocument().GetCount() != kRecords) {
          state.SkipWithError("the download failed");
          break;
        }
        scaledMs.push_back(double(GetElapsedMs(start, end)) - kDonePauseMs);
        longestWaitMs.push_back(probe.LongestMs());
      }
      state.counters["ms_per_download"] = Fastest(scaledMs);
      state.counters["max_ui_wait_ms"] = Median(longestWaitMs);
    }
    app.ExitInstance();
  }
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_BareDownload)->Iterations(kDownloads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramDownload)->Iterations(kDownloads)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The pseudo-terminal's COM number and the program's settings go into a store of the
  // benchmark's own.
  const std::filesystem::path settings =
      std::filesystem::temp_directory_path() / ("zd-connection-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(settings);
  setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const int status = RunWithRatioReporter(argc, argv, [](RatioReporter& reporter) {
    double bare = 0, program = 0, uiWait = 0;
    if (reporter.Counter("BM_BareDownload", "ms_per_download", bare) &&
        reporter.Counter("BM_ProgramDownload", "ms_per_download", program) && bare > 0)
      reporter.goals.AtMost("program / bare ms_per_download", program / bare, kProgramOverBareGoal);
    if (reporter.Counter("BM_ProgramDownload", "max_ui_wait_ms", uiWait))
      reporter.goals.AtMost("max_ui_wait_ms", uiWait, kUiWaitGoalMs, 1);
  });
  std::filesystem::remove_all(settings);
  return status;
}
