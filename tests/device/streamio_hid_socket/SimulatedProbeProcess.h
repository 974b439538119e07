#pragma once
// instrument-sim playing the Calvera 3 as a HID probe in a process of its own, reached through
// its Unix socket as the system's HID service. Every feature report the PC writes is kept, so
// that a test can read the mailbox messages as they went out.

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/io/HidBackend.h"
#include "tests/sim/HidSocketClient.h"

class CSimulatedProbeProcess : public CHidBackend {
 public:
  // Starts the simulator answering "@ID@" with `identity`; Started() tells whether it came up
  // and this back end stands in for the system's.
  explicit CSimulatedProbeProcess(const std::string& identity);
  ~CSimulatedProbeProcess() override;
  CSimulatedProbeProcess(const CSimulatedProbeProcess&) = delete;
  CSimulatedProbeProcess& operator=(const CSimulatedProbeProcess&) = delete;

  bool Started() const { return m_started; }
  // The probe's device path, as the simulator printed it.
  const std::string& DevicePath() const { return m_devicePath; }
  std::vector<std::vector<BYTE>> WrittenReports() const { return m_written; }
  // Ends the simulator and returns the items it logged, one for each command received.
  std::vector<std::string> StopAndReadLog();

  int List(WORD vendorId, std::vector<std::string>& paths) override;
  int Open(const std::string& path, bool inputOnly, int& handle) override;
  int Close(int handle) override;
  int GetCaps(int handle, SHidCaps& caps) override;
  int GetFeature(int handle, BYTE* report, int length) override;
  int SetFeature(int handle, const BYTE* report, int length) override;
  int ReadInput(int handle, BYTE* report, int length, int timeoutMs, CWakeSignal& wake,
                int& received) override;

 private:
  // Reads the simulator's output up to its "hid=" line, which it prints once it listens.
  bool ReadDevicePath(int output);

  Sim::CHidSocketClient m_client;
  pid_t m_process = -1;
  std::string m_logPath;
  std::string m_devicePath;
  bool m_started = false;
  std::vector<std::vector<BYTE>> m_written;
};
