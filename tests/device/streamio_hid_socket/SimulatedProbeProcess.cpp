/*
 * Starts instrument-sim as a child process with a HID socket and log file, learns the device path
 * from its standard output, connects a client to the socket, and only then installs itself as the
 * HID backend. Each backend call is forwarded to that client unchanged. SetFeature also keeps a
 * copy of every report written, which tests read through WrittenReports. StopAndReadLog ends the
 * child and returns its log one line per item; the destructor first removes the backend and then
 * calls it.
 */
#include "tests/device/streamio_hid_socket/SimulatedProbeProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "tests/support/TestEnvironment.h"

extern char** environ;

namespace {

// Long enough for a loaded machine running the sanitizer build to start the simulator.
constexpr auto kStartLimit = std::chrono::seconds(30);

}  // namespace

CSimulatedProbeProcess::CSimulatedProbeProcess(const std::string& identity) : m_logPath(TestPath("sim.log")) {
  const std::string socketPath = TestPath("probe.sock");
  int output[2];
  // If the pipe cannot be made, the constructor returns before spawning, so no process is started
  // and the backend is not installed.
  if (::pipe2(output, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child gets the pipe's write end as its standard output; dup2 clears close-on-exec on the
  // new descriptor, while the original pipe ends close on exec.
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  const char* arguments[] = {INSTRUMENT_SIM, "--type",         "5",          "--hid", socketPath.c_str(), "--identity",
                             identity.c_str(), "--log", m_logPath.c_str(), nullptr};
  if (posix_spawn(&m_process, INSTRUMENT_SIM, &actions, nullptr, const_cast<char**>(arguments), environ) != 0)
    m_process = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  // Short-circuit order: the path is read only if the spawn succeeded, and the socket is connected
  // only once the path has arrived.
  m_started = m_process > 0 && ReadDevicePath(output[0]) && m_client.Connect(socketPath);
  ::close(output[0]);
  if (m_started) SetHidBackend(this);
}

CSimulatedProbeProcess::~CSimulatedProbeProcess() {
  SetHidBackend(nullptr);
  StopAndReadLog();
}

bool CSimulatedProbeProcess::ReadDevicePath(int output) {
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  std::string text;
  for (;;) {
    const size_t hid = text.find("hid=");
    const size_t port = text.find("port=");
    // Waits until the "hid=" line is complete and "port=" has appeared; the device path is the
    // text after "port=" up to the next newline, so "port=/p\n" yields "/p" (5 skips "port=").
    if (hid != std::string::npos && text.find('\n', hid) != std::string::npos && port != std::string::npos) {
      m_devicePath = text.substr(port + 5, text.find('\n', port) - port - 5);
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd readable{output, POLLIN, 0};
    // The remaining time is recomputed on each pass, so all reads together stay within
    // kStartLimit; a poll timeout or error gives up.
    if (left.count() <= 0 || ::poll(&readable, 1, int(left.count())) != 1) return false;
    char block[256];
    const ssize_t got = ::read(output, block, sizeof block);
    // 0 means the simulator closed its output or exited before reporting the path.
    if (got <= 0) return false;
    text.append(block, size_t(got));
  }
}

std::vector<std::string> CSimulatedProbeProcess::StopAndReadLog() {
  // m_process is set to -1 below, so a second call (the destructor after a test's own call) sends
  // no signal and returns an empty list.
  if (m_process <= 0) return {};
  ::kill(m_process, SIGTERM);
  int status = 0;
  ::waitpid(m_process, &status, 0);
  m_process = -1;
  std::vector<std::string> items;
  std::ifstream log(m_logPath);
  for (std::string line; std::getline(log, line);) items.push_back(line);
  return items;
}

int CSimulatedProbeProcess::List(WORD vendorId, std::vector<std::string>& paths) {
  return m_client.List(vendorId, paths);
}

int CSimulatedProbeProcess::Open(const std::string& path, bool inputOnly, int& handle) {
  return m_client.Open(path, inputOnly, handle);
}

int CSimulatedProbeProcess::Close(int handle) { return m_client.Close(handle); }

int CSimulatedProbeProcess::GetCaps(int handle, SHidCaps& caps) { return m_client.GetCaps(handle, caps); }

int CSimulatedProbeProcess::GetFeature(int handle, BYTE* report, int length) {
  return m_client.GetFeature(handle, report, length);
}

int CSimulatedProbeProcess::SetFeature(int handle, const BYTE* report, int length) {
  // The report is recorded before it is forwarded, so it is kept even if the client then fails.
  m_written.emplace_back(report, report + length);
  return m_client.SetFeature(handle, report, length);
}

int CSimulatedProbeProcess::ReadInput(int handle, BYTE* report, int length, int timeoutMs, CWakeSignal& wake,
                                      int& received) {
  return m_client.ReadInput(handle, report, length, timeoutMs, wake, received);
}
