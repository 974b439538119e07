#pragma once
// A console reporter that keeps each benchmark's real time per iteration and its counters, so
// that a benchmark program can check its figures against their goals after the run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The goals of one benchmark program. Each figure is printed with its goal; a missed goal is
// printed with "MISSED" at the start of its line, so that a reader sees it at a glance, and makes
// the program exit with status 1.
class CGoalReport {
 public:
  void AtMost(const char* figure, double value, double goal, int decimals = 2) {
    Print(figure, value, "<=", goal, decimals, value <= goal);
  }
  void AtLeast(const char* figure, double value, double goal, int decimals = 2) {
    Print(figure, value, ">=", goal, decimals, value >= goal);
  }
  // A run that stopped with an error reached no figure at all: that misses its goals too.
  void Failed(const std::string& run, const std::string& error) {
    ++m_missed;
    std::printf("MISSED %s: %s\n", run.c_str(), error.c_str());
  }
  int Missed() const { return m_missed; }

 private:
  void Print(const char* figure, double value, const char* sense, double goal, int decimals, bool met) {
    if (!met) ++m_missed;
    std::printf("%s%s: %.*f (goal %s %g)\n", met ? "" : "MISSED ", figure, decimals, value, sense, goal);
  }
  int m_missed = 0;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Without colours: a colour's reset code would otherwise stand before the goals' first line.
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) failures.emplace_back(run.benchmark_name(), run.error_message);
      if (run.run_type != Run::RT_Iteration) continue;
      times[run.run_name.function_name] = run.GetAdjustedRealTime();
      for (const auto& [name, counter] : run.counters) counters[run.benchmark_name()][name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // The time of the first over the second; 0 when either did not run.
  double Ratio(const std::string& first, const std::string& second) {
    const double a = times[first], b = times[second];
    return a > 0 && b > 0 ? a / b : 0;
  }
  // Checks `counter` of every run whose full name (arguments included) starts with `run`;
  // runs that the command line left out are not checked.
  void CounterAtMost(const std::string& run, const std::string& counter, double goal, int decimals = 2) {
    ForEachCounter(run, counter, [&](const std::string& figure, double value) {
      goals.AtMost(figure.c_str(), value, goal, decimals);
    });
  }
  void CounterAtLeast(const std::string& run, const std::string& counter, double goal, int decimals = 2) {
    ForEachCounter(run, counter, [&](const std::string& figure, double value) {
      goals.AtLeast(figure.c_str(), value, goal, decimals);
    });
  }
  std::map<std::string, double> times;
  // Whether a run whose full name starts with `run` reported `counter`, which it then stores in
  // `value` (the first such run's).
  bool Counter(const std::string& run, const std::string& counter, double& value) const {
    bool found = false;
    ForEachCounter(run, counter, [&](const std::string&, double figure) {
      if (!found) value = figure;
      found = true;
    });
    return found;
  }
  // Counters by the run's full name.
  std::map<std::string, std::map<std::string, double>> counters;
  // The runs that stopped with an error, and the error.
  std::vector<std::pair<std::string, std::string>> failures;
  CGoalReport goals;

 private:
  template <class Check>
  void ForEachCounter(const std::string& run, const std::string& counter, Check check) const {
    for (const auto& [name, values] : counters) {
      const auto found = values.find(counter);
      if (Names(run, name) && found != values.end()) check(name + " " + counter, found->second);
    }
  }
  // Whether `run` is the whole name or its part up to a '/': "BM_Page" names "BM_Page/8" but
  // not "BM_Pages".
  static bool Names(const std::string& run, const std::string& name) {
    if (name.rfind(run, 0) != 0) return false;
    return name.size() == run.size() || run.back() == '/' || name[run.size()] == '/';
  }
};

// Runs the benchmarks the command line names with the reporter, then hands the reporter to
// `report`, which checks the program's figures against their goals through `reporter.goals`.
// Returns 1 when a goal was missed.
inline int RunWithRatioReporter(int argc, char** argv, const std::function<void(RatioReporter&)>& report) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  report(reporter);
  for (const auto& [run, error] : reporter.failures) reporter.goals.Failed(run, error);
  benchmark::Shutdown();
  return reporter.goals.Missed() > 0 ? 1 : 0;
}
