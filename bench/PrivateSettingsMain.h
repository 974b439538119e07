#pragma once
// The main of a benchmark that maps a pseudo-terminal to a COM number: the mapping goes into a
// settings store of the benchmark's own, removed when the benchmarks end.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/RatioReporter.h"

// Runs the benchmarks with the private store and then `report`, which checks their figures
// against the goals; returns 1 when a goal was missed.
inline int RunBenchmarksWithPrivateSettings(int argc, char** argv, const std::string& name,
                                            const std::function<void(RatioReporter&)>& report) {
  const std::filesystem::path settings =
      std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(settings);
  setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
  const int result = RunWithRatioReporter(argc, argv, report);
  std::filesystem::remove_all(settings);
  return result;
}
