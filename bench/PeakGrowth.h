#pragma once
// How far the process's peak memory rises above its resident memory while a benchmark runs:
// the peak is reset when the tracker is made, since the benchmark library runs each function
// more than once and an earlier run's peak would hide a later one's.

#include <malloc.h>

#include <fstream>
#include <string>

class CPeakGrowth {
 public:
  // Memory an earlier run freed and the allocator still holds would count as resident and hide
  // what this run needs: it goes back to the system first.
  CPeakGrowth() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    m_baseKb = StatusKb("VmRSS:");
  }
  double Megabytes() const { return double(StatusKb("VmHWM:") - m_baseKb) / 1024.0; }

 private:
  // A figure of /proc/self/status in kB: VmRSS (resident now) or VmHWM (the peak).
  static long StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    return 0;
  }

  long m_baseKb = 0;
};
