// The measurement page with many tests: the full fill of 10,000 tests against the document's
// open of the same project file (goal: at most 10 times as long), one page-down frame at
// 1280 x 800 with every row open against the 60 Hz budget (goal: at most one frame, 16.7 ms),
// and Expand all of 1,000 tests with the repaint that shows them, without comments and with a
// comment each that the row's height must lay out (goal: at most 200 ms each).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

#include "bench/MeasRecords.h"
#include "bench/RatioReporter.h"
#include "bench/TabGridHost.h"
#include "document/ZedoDoc.h"
#include "platform/ui/UiApplication.h"
#include "resources/ProgramResources.h"

namespace {

// A saved project of `count` tests in the temporary folder.
std::string ProjectFile(int count) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("zd-grid-page-bench-" + std::to_string(count) + ".jvd"))
          .string();
  CZedoDoc doc;
  const std::vector<BYTE> records = Records(count);
  doc.AddDownloadedData(records.data(), records.size(), nullptr);
  doc.SaveToPath(CString::FromUtf8(path));
  return path;
}

using SPage = STabGridHost;

void BM_OpenOf10000(benchmark::State& state) {
  const std::string path = ProjectFile(10000);
  for (auto _ : state) {
    CZedoDoc doc;
    if (!doc.OnFileOpen(CString::FromUtf8(path))) state.SkipWithError("open");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_OpenOf10000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FullFillOf10000(benchmark::State& state) {
  SPage page(10000);
  for (auto _ : state) page.page.FillGrid(-1);
}
BENCHMARK(BM_FullFillOf10000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every row open; each iteration scrolls one page down and paints it.
void BM_PageDownAllOpen(benchmark::State& state) {
  SPage page(10000);
  page.page.ExpandRows(true);
  page.Grid().UpdateWindow();
  for (auto _ : state) {
    page.Grid().SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    page.Grid().UpdateWindow();
  }
}
BENCHMARK(BM_PageDownAllOpen)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Each iteration opens every detail row and repaints the page; closing them again is not
// counted.
void ExpandAllAndRepaint(benchmark::State& state, SPage& page) {
  page.Grid().UpdateWindow();
  for (auto _ : state) {
    page.page.ExpandRows(true);
    page.Grid().UpdateWindow();
    state.PauseTiming();
    page.page.ExpandRows(false);
    page.Grid().UpdateWindow();
    state.ResumeTiming();
  }
}

void BM_ExpandAllOf1000(benchmark::State& state) {
  SPage page(1000);
  ExpandAllAndRepaint(state, page);
}
BENCHMARK(BM_ExpandAllOf1000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ExpandAllOf1000Commented(benchmark::State& state) {
  SPage page(1000);
  for (int i = 0; i < 1000; ++i) {
    CString comment;
    comment.Format(u"Test %d: north wall, second coat, disc glued with epoxy and cured for 24 h.", i + 1);
    page.doc.SetComment(i, comment);
  }
  ExpandAllAndRepaint(state, page);
}
BENCHMARK(BM_ExpandAllOf1000Commented)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  CUiApplication application;
  RegisterProgramResources(nullptr);
  return RunWithRatioReporter(argc, argv, [](RatioReporter& reporter) {
    if (const double ratio = reporter.Ratio("BM_FullFillOf10000", "BM_OpenOf10000"); ratio > 0)
      reporter.goals.AtMost("full fill / open of 10,000", ratio, 10);
    if (reporter.times.count("BM_PageDownAllOpen"))
      reporter.goals.AtMost("page-down frame, every row open / 60 Hz frame",
                            reporter.times["BM_PageDownAllOpen"] / (1000.0 / 60.0), 1.0);
    if (reporter.times.count("BM_ExpandAllOf1000"))
      reporter.goals.AtMost("expand all of 1,000 (ms)", reporter.times["BM_ExpandAllOf1000"], 200, 1);
    if (reporter.times.count("BM_ExpandAllOf1000Commented"))
      reporter.goals.AtMost("expand all of 1,000 commented (ms)",
                            reporter.times["BM_ExpandAllOf1000Commented"], 200, 1);
  });
}
