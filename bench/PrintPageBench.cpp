// Printing an A4 page of text and lines at 600 dpi: into a PDF file, drawn as vector
// graphics and text, against the memory printer, which makes the page a picture (136 MB in
// 32-bit colour) and hands it on; its sink takes every pixel, band by band, as a printer's
// driver would, and counts the inked ones. Beside them the extended grid of the measurement
// page printed the same way on A4 at 300 dpi, as 5 and as 50 pages.
//
// Each reports how far the process's peak memory rose above its resident memory while it ran:
// the peak is reset before each run, since the benchmark library runs each function more than
// once and an earlier run's peak would hide a later one's. The goals: the picture's page grows
// the peak by at most 64 MB, and so does the printout of 50 pages, which grows it by no more
// than 8 MB over the printout of 5 (a page's pixels would be 35 MB).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/GridBenchPage.h"
#include "bench/PeakGrowth.h"
#include "bench/RatioReporter.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PrintTarget.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/UiApplication.h"

namespace {

constexpr int kDpi = 600;
constexpr int kA4Width = 4961;   // 210 mm
constexpr int kA4Height = 7016;  // 297 mm
constexpr int kPrintoutDpi = 300;
constexpr int kPrintoutWidth = 2480;
constexpr int kPrintoutHeight = 3508;
constexpr int kTestsPerPage = 62;

// A measurement table: 45 rows of five cells with grid lines, in tenths of millimetres.
void DrawTable(CDC& dc) {
  dc.SetMapMode(MM_LOMETRIC);
  LOGFONT lf{};
  lf.lfHeight = -30;
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"DejaVu Sans", 12);
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* oldFont = dc.SelectObject(&font);
  CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&pen);
  for (int row = 0; row <= 45; ++row) {
    const int y = -200 - row * 55;
    dc.MoveTo(150, y);
    dc.LineTo(1950, y);
    if (row == 45) break;
    for (int column = 0; column < 5; ++column) {
      CString cell;
      cell.Format(u"%d.%02d MPa", row + column, (row * 7 + column) % 100);
      dc.TextOut(170 + column * 360, y - 10, cell, cell.GetLength());
    }
  }
  for (int column = 0; column <= 5; ++column) {
    dc.MoveTo(150 + column * 360, -200);
    dc.LineTo(150 + column * 360, -200 - 45 * 55);
  }
  dc.SelectObject(oldPen);
  dc.SelectObject(oldFont);
}

// Takes each page's pixels band by band and counts the inked ones.
class CInkCounter : public IPrintedPageSink {
 public:
  bool TakePage(const CPrintedPage& page) override {
    ++pages;
    return page.ForEachBand([this](const SPrintedRows& rows) {
      for (int y = 0; y < rows.height; ++y) {
        const DWORD* row = rows.pixels + std::size_t(y) * std::size_t(rows.stride);
        for (int x = 0; x < rows.width; ++x) inked += row[x] != 0xFFFFFFFF;
      }
      return true;
    });
  }
  int pages = 0;
  long long inked = 0;
};

void PrintOnePage(CDC& dc) {
  dc.StartDoc(u"Measurements");
  dc.StartPage();
  DrawTable(dc);
  dc.EndPage();
  dc.EndDoc();
}

void BM_PrintPageToPdf(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "zd-print-bench.pdf").string();
  const CPeakGrowth peak;
  for (auto _ : state) {
    CDC pdf;
    pdf.Attach(CreatePdfDC(CString::FromUtf8(path), kA4Width, kA4Height, kDpi));
    PrintOnePage(pdf);
  }
  state.counters["peak_growth_MB"] = peak.Megabytes();
  state.counters["file_KB"] = double(std::filesystem::file_size(path)) / 1024.0;
  std::filesystem::remove(path);
}
BENCHMARK(BM_PrintPageToPdf)->Unit(benchmark::kMillisecond);

void BM_PrintPageAsPicture(benchmark::State& state) {
  const CPeakGrowth peak;
  CInkCounter sink;
  for (auto _ : state) {
    CDC printer;
    printer.Attach(CreateMemoryPrinterDC(kA4Width, kA4Height, kDpi, sink));
    PrintOnePage(printer);
  }
  state.counters["peak_growth_MB"] = peak.Megabytes();
  state.counters["inked_per_page"] = double(sink.inked) / std::max(1, sink.pages);
}
BENCHMARK(BM_PrintPageAsPicture)->Unit(benchmark::kMillisecond);

// The grid of the measurement page with tests for the given number of pages, printed through
// the print dialog in groups of two rows.
void PrintGrid(benchmark::State& state, int pages) {
  const std::unique_ptr<SGridPage> page = MakeGridPage(pages * kTestsPerPage);
  const CPeakGrowth peak;
  CInkCounter sink;
  for (auto _ : state) {
    CDC printer;
    printer.Attach(CreateMemoryPrinterDC(kPrintoutWidth, kPrintoutHeight, kPrintoutDpi, sink));
    CScriptedAnswers answers;
    answers.AddPrintDialogAnswer(printer);
    page->grid.Print(nullptr, nullptr, 2);
  }
  state.counters["peak_growth_MB"] = peak.Megabytes();
  state.counters["pages"] = double(sink.pages) / double(state.iterations());
  page->grid.DestroyWindow();
  page->host.DestroyWindow();
}

void BM_GridPrintoutOf5Pages(benchmark::State& state) { PrintGrid(state, 5); }
BENCHMARK(BM_GridPrintoutOf5Pages)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GridPrintoutOf50Pages(benchmark::State& state) { PrintGrid(state, 50); }
BENCHMARK(BM_GridPrintoutOf50Pages)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  CUiApplication application;
  return RunWithRatioReporter(argc, argv, [](RatioReporter& reporter) {
    double growth = 0;
    if (reporter.Counter("BM_PrintPageAsPicture", "peak_growth_MB", growth))
      reporter.goals.AtMost("peak growth of one 600-dpi page as a picture, MB", growth, 64, 1);
    double five = 0, fifty = 0;
    const bool both = reporter.Counter("BM_GridPrintoutOf5Pages", "peak_growth_MB", five) &&
                      reporter.Counter("BM_GridPrintoutOf50Pages", "peak_growth_MB", fifty);
    if (both) {
      reporter.goals.AtMost("peak growth of the grid printout of 50 pages at 300 dpi, MB", fifty, 64, 1);
      reporter.goals.AtMost("peak growth of 50 pages over 5 pages, MB", fifty - five, 8, 1);
    }
  });
}
