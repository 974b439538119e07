// Downloading a 50 MB installer from the local FTP server: a bare download with libcurl and
// POSIX calls against the update wizard from its start to the installer's start (the search, then
// from the press of Next the download page: connecting, the transfer into the temporary file
// beside the target with its progress shown, the rename and the start of the installer).
//
// Both sides do the same disk work: the bytes go into a new file beside the target, created
// exclusively and never through a link, which is then renamed over an earlier installer of that
// name, in writes of the same size (the wizard's pieces; the bare side gathers libcurl's blocks
// in a stdio buffer of that size).
//
// The bare download lasts about a tenth of a second, so one download of each side swings with
// whatever else the machine does at that moment, and the first download of a run also pays for
// what only the server's first connection costs. Each side therefore downloads kRepeats times,
// the two in turn so that a busy moment falls on both alike, and each side counts with the median
// of its downloads.
//
// Goals: the median wizard's time over the median bare download's at most 1.5; the longest a
// message posted to a window of the user-interface thread waited, from the press of Next until
// the installer has been started and the wizard has ended, at most 16 ms (one frame), in the
// median download.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/UiApplication.h"
#include "resources/ProgramResources.h"
#include "tests/support/FtpTestServer.h"
#include "update/AutoUpdate.h"
#include "update/InstallerTransfer.h"

namespace {

constexpr size_t kInstallerSize = 50u << 20;
constexpr const char* kInstallerName = "ZD-Zedo_V_99_0_0_0.exe";
constexpr UINT kProbeMessage = WM_APP + 1;
constexpr int kRepeats = 15;
constexpr double kRatioGoal = 1.5;
constexpr double kMessageWaitGoalMs = 16;
using Clock = std::chrono::steady_clock;

// A window that posts itself a message again each time it gets one, keeping the longest wait.
class CWaitProbe : public CWnd {
  DECLARE_MESSAGE_MAP()

 public:
  void Post() {
    m_posted = Clock::now();
    m_waiting = true;
    PostMessage(kProbeMessage);
  }
  // Posts no more; the message still on its way counts once it arrives.
  void Stop() { m_running = false; }
  bool IsWaiting() const { return m_waiting; }
  double m_maxWaitMs = 0;

 private:
  LRESULT OnProbe(WPARAM, LPARAM) {
    const double waited = std::chrono::duration<double, std::milli>(Clock::now() - m_posted).count();
    m_maxWaitMs = std::max(m_maxWaitMs, waited);
    m_waiting = false;
    if (m_running) Post();
    return 0;
  }
  Clock::time_point m_posted;
  bool m_waiting = false;
  bool m_running = true;
};

// clang-format off
BEGIN_MESSAGE_MAP(CWaitProbe, CWnd)
  .OnMessage(kProbeMessage, &CWaitProbe::OnProbe)
END_MESSAGE_MAP()
// clang-format on

// A folder of the run with the server's tree, the settings store, the program folder and the
// bare download's folder, the last two each holding an earlier installer for the first download
// to replace.
struct SDownloadSetup {
  std::filesystem::path folder;
  std::filesystem::path bareTarget;
  std::unique_ptr<CFtpTestServer> server;

  SDownloadSetup() {
    char name[] = "/tmp/zdbench.XXXXXX";
    folder = mkdtemp(name);
    const auto serverFolder = folder / "ftp/DiVudodav/ZD-Zedo";
    std::filesystem::create_directories(serverFolder);
    std::filesystem::create_directories(folder / "program");
    std::filesystem::create_directories(folder / "bare");
    bareTarget = folder / "bare" / kInstallerName;
    std::string data(kInstallerSize, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = char((i * 7 + i / 251) & 0xFF);
    for (const auto& path : {serverFolder / kInstallerName, folder / "program" / kInstallerName, bareTarget})
      std::ofstream(path, std::ios::binary) << data;
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    server = std::make_unique<CFtpTestServer>((folder / "ftp").string());
    RegSetString(kUpdateServerKey, kUpdateServerValue, CString::FromUtf8(server->Address()));
    RegSetString(kShellSettingsKey, kShellOpenCommandValue, u"/bin/true");
  }
  ~SDownloadSetup() {
    server.reset();
    std::filesystem::remove_all(folder);
  }
};

SDownloadSetup& Setup() {
  static SDownloadSetup setup;
  return setup;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The bare download's file, written through a stdio buffer as large as the wizard's pieces: the
// blocks libcurl hands over are gathered into writes of the wizard's size.
struct SBareFile {
  std::FILE* stream = nullptr;
  size_t written = 0;
};

size_t WriteBlock(char* data, size_t size, size_t count, void* context) {
  auto* file = static_cast<SBareFile*>(context);
  const size_t written = std::fwrite(data, size, count, file->stream) * size;
  file->written += written;
  return written;
}

// Milliseconds of one bare download of the installer into a new file beside the target, renamed
// over the earlier one, the end of its connection included; -1 when it arrived incomplete. The
// curl_ functions are those of the net layer's loader (platform/net/CurlOnDemand.cpp), which hands
// each call on to libcurl unchanged.
double BareDownloadMs(const SDownloadSetup& setup) {
  const std::string target = setup.bareTarget.string();
  const std::string partial = target + ".part";
  const std::string url = "ftp://" + setup.server->Address() + "/DiVudodav/ZD-Zedo/" + kInstallerName;
  // The buffer is the caller's: glibc takes a size only with a buffer.
  std::vector<char> buffer(CInstallerTransfer::kPieceSize);
  const auto start = Clock::now();
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  SBareFile file;
  file.stream = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (!file.stream) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  std::setvbuf(file.stream, buffer.data(), _IOFBF, buffer.size());
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_USERNAME, "jvcust");
  curl_easy_setopt(easy, CURLOPT_PASSWORD, "hantelKRB");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBlock);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &file);
  const CURLcode result = curl_easy_perform(easy);
  curl_easy_cleanup(easy);
  const bool closed = std::fclose(file.stream) == 0;
  const bool whole = result == CURLE_OK && closed && file.written == kInstallerSize;
  if (!whole || std::rename(partial.c_str(), target.c_str()) != 0) {
    std::remove(partial.c_str());
    return -1;
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct SWizardRun {
  double ms = -1;  // -1 when the wizard did not start the installer
  double maxMessageWaitMs = 0;
};

SWizardRun RunWizard(const SDownloadSetup& setup) {
  CWaitProbe probe;
  probe.CreateEx(0, nullptr, u"probe", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
  CScriptedAnswers answers;
  answers.AddModalDialogScript([&probe](CWnd& dialog) {
    auto& sheet = dynamic_cast<CAutoUpdate&>(dialog);
    while (!sheet.HasEnded() && !(sheet.GetWizardButtons() & kWizardNext)) PumpMessages(1);
    // The search has offered the installer: the probe watches the window from the press of
    // Next.
    probe.Post();
    sheet.PressButton(kWizardNext);
    // One pass of the queue at a time: the probe keeps the queue busy, so a pumping of a set
    // length would add up to its length to the time measured.
    while (!sheet.HasEnded()) PumpMessages(0);
    // The last message was posted before the wizard's final step: its wait covers the
    // installer's start.
    probe.Stop();
    while (probe.IsWaiting()) PumpMessages(0);
  });
  CAutoUpdate sheet(nullptr, CString::FromUtf8((setup.folder / "program").string()));
  const auto start = Clock::now();
  const bool started = sheet.Run(false, false, false);
  SWizardRun run;
  if (started) run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  run.maxMessageWaitMs = probe.m_maxWaitMs;
  probe.DestroyWindow();
  return run;
}

// An iteration is one bare download and one wizard download; the iteration's time is the wizard's.
void BM_InstallerDownload(benchmark::State& state) {
  SDownloadSetup& setup = Setup();
  CUiApplication application;
  RegisterProgramResources(nullptr);
  std::vector<double> bareMs, wizardMs, messageWaitMs;
  for (auto _ : state) {
    const double bare = BareDownloadMs(setup);
    const SWizardRun wizard = RunWizard(setup);
    if (bare < 0) {
      state.SkipWithError("the bare download did not write the installer");
      return;
    }
    if (wizard.ms < 0) {
      state.SkipWithError("the wizard did not download the installer");
      return;
    }
    state.SetIterationTime(wizard.ms / 1000);
    bareMs.push_back(bare);
    wizardMs.push_back(wizard.ms);
    messageWaitMs.push_back(wizard.maxMessageWaitMs);
  }
  state.counters["bare_ms"] = Median(bareMs);
  state.counters["wizard_ms"] = Median(wizardMs);
  state.counters["ratio"] = Median(wizardMs) / Median(bareMs);
  state.counters["max_message_wait_ms"] = Median(messageWaitMs);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kInstallerSize));
}

BENCHMARK(BM_InstallerDownload)->Iterations(kRepeats)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatioReporter(argc, argv, [](RatioReporter& reporter) {
    const std::string name = "BM_InstallerDownload";
    double bareMs = 0, wizardMs = 0, ratio = 0, wait = 0;
    if (!reporter.Counter(name, "ratio", ratio)) return;
    if (reporter.Counter(name, "bare_ms", bareMs) && reporter.Counter(name, "wizard_ms", wizardMs))
      std::printf("installer download of 50 MB (medians of %d): wizard %.1f ms, bare download %.1f ms\n",
                  kRepeats, wizardMs, bareMs);
    reporter.goals.AtMost("wizard / bare download of 50 MB", ratio, kRatioGoal);
    if (reporter.Counter(name, "max_message_wait_ms", wait))
      reporter.goals.AtMost("longest wait of a posted message (ms)", wait, kMessageWaitGoalMs, 1);
  });
}
