// zdtool grid SCRIPT: runs a script (a file, or "-" for standard input) against one extended
// grid with control id 100 that fills a host window titled "zdtool grid". One command a line;
// the first failing line is reported as "line N: TEXT" on standard error and ends the run.
//
// Build: new R C FR FC [W H] [virtual]; fill; load FILE.jvd; rows, cols, fixed-rows,
//   fixed-cols N; height ROWS PX; width COLS PX; text|copytext R C "T"; back|textcolor R C
//   0xBBGGRR; state|format R C 0xHH; range R FIRST LAST; type R C text|gradient|multibmp|bar;
//   set R C NAME V...; option NAME V; reply CODE V; log CODE,...|all|none.
// Act: vscroll|hscroll CODE [POS]; wheel DELTA X Y; select|deselect R1 C1 R2 C2;
//   select-rows R C [additive]; select-all; clear-selection; focus R C; ensure-visible R C;
//   autosize column C|row R|columns.
// Input: mouse press|release|move|dblclick|rpress|rrelease X Y [shift] [ctrl] (a pressed button
//   stays held until released); key NAME [shift] [ctrl]; type "T" (keys and typing go to the
//   window with the keyboard focus; with three words `type` sets a cell type); subarea R C L,T,R,B|- "TITLE"
//   "TEXT".
// Look: facts; cell R C; heights A-B; widths A-B; at X Y; editor; tip; render FILE.png;
//   paint FILE.png (the grid's own drawing); window FILE.png (with the editor and tips over
//   it); pixel render|paint X Y.
// Drag and drop: drag-to X Y [ctrl] (where the grid's next drag is dropped); drop-text X Y "T"
//   [ctrl] (outside text dropped on the grid; prints drop_effect=N, the answer to the over).
// Clipboard: clip-put-ansi HEX puts the bytes as a CF_TEXT block only.
// Print: print [cancel] [selection] [group N] [record "..."] [page W H DPI] [pdf FILE] [now T]
//   (GridPrintCommand.h).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "document/ZedoDoc.h"
#include "grid/BarRangeCell.h"
#include "grid/CellEdit.h"
#include "grid/CellGrid.h"
#include "grid/GradientCell.h"
#include "grid/MultiBmpCell.h"
#include "grid/TextCell.h"
#include "platform/base/SystemPath.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/OleDropTarget.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/ScriptedAnswers.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/WindowImage.h"
#include "tests/tools/CmdProjectSupport.h"
#include "tests/tools/GridHost.h"
#include "tests/tools/GridPrintCommand.h"
#include "tests/tools/GridScriptInput.h"
#include "tests/tools/GridScriptLine.h"
#include "tests/tools/ScriptInput.h"
#include "tests/tools/ZdTool.h"
#include "toolkit/ImageObj.h"

namespace {

// Control id given to the grid when it is created inside the host window.
constexpr UINT kGridId = 100;

// The only error type that RunGrid catches; it prints the message as "line N: TEXT" and ends the
// run. Every argument check, failed grid call and unknown word throws it.
struct SScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The pixels of a picture, top row first, as red, green and blue bytes.
struct SPicture {
  // Width and height in pixels; both stay 0 until a picture is read, so a pixel command with no
  // picture fails its bounds check.
  int width = 0;
  int height = 0;
  // Holds width * height * 3 bytes, rows back to back with no padding.
  std::vector<BYTE> rgb;
};

// Computes the standard reflected CRC-32 one bit at a time. It starts from all ones and inverts
// the result at the end. Printed next to a picture's size, it lets scripts compare pictures
// without opening the PNG files.
DWORD Crc32(const std::vector<BYTE>& data) {
  DWORD crc = 0xFFFFFFFF;
  for (BYTE byte : data) {
    crc ^= byte;
    // The mask 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
    // polynomial is XORed in only after a 1 bit is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Reads each pixel as four bytes with blue first and drops the fourth byte. Rows lie bmWidthBytes
// apart, so any padding at a row's end is skipped. A picture 3 pixels wide gives 9 rgb bytes per
// row.
SPicture ReadPicture(CBitmap& bitmap) {
  BITMAP info{};
  bitmap.GetBitmap(&info);
  SPicture picture{int(info.bmWidth), int(info.bmHeight), {}};
  // Sized from the bitmap's own stride times its height, so that GetBitmapBits has room for the
  // whole block.
  std::vector<BYTE> bits(std::size_t(info.bmWidthBytes) * std::size_t(info.bmHeight));
  bitmap.GetBitmapBits(DWORD(bits.size()), bits.data());
  picture.rgb.reserve(std::size_t(picture.width) * std::size_t(picture.height) * 3);
  for (int y = 0; y < picture.height; ++y) {
    const BYTE* row = bits.data() + std::size_t(y) * std::size_t(info.bmWidthBytes);
    for (int x = 0; x < picture.width; ++x) {
      // Bytes 2, 1 and 0 of each four-byte pixel give red, green and blue, in that order.
      picture.rgb.push_back(row[x * 4 + 2]);
      picture.rgb.push_back(row[x * 4 + 1]);
      picture.rgb.push_back(row[x * 4]);
    }
  }
  return picture;
}

// Encodes the bitmap as PNG in memory, then writes it to the path. An encoder failure throws the
// image object's last error text. A write failure is seen afterwards through the stream state.
void SavePng(CBitmap& bitmap, const std::string& path) {
  CImageObj image;
  BYTE* png = nullptr;
  std::int32_t size = 0;
  if (!image.CreateFromHBITMAP(bitmap) || !image.EncodeToMemory(png, size, IMAGE_TYPE_PNG))
    throw SScriptError(image.GetLastError());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png), size);
  // The encoded buffer is released with std::free as soon as it has been written, so an error
  // thrown afterwards does not hold it.
  std::free(png);
  if (!out) throw SScriptError(path + " could not be written");
}

// Keeps at most one host window with one grid, and maps each script word to a command. A command
// reads its arguments from m_args, which each Run replaces.
class CGridScript {
 public:
  // The command table is filled once, before any line runs.
  CGridScript() { BuildCommands(); }
  // Takes down any grid and host left at the end of the script.
  ~CGridScript() { Close(); }

  // Takes the first word as the command name and the remaining words as its arguments. After the
  // command it pumps messages, so posted work such as repaints and notices is done before the next
  // line.
  void Run(const std::vector<SGridScriptWord>& words) {
    auto command = m_commands.find(words[0].text);
    if (command == m_commands.end()) throw SScriptError("unknown command " + words[0].text);
    m_args.assign(words.begin() + 1, words.end());
    command->second();
    PumpMessages();
  }

 private:
  using Command = std::function<void()>;

  // ---- arguments
  void Expect(std::size_t count) const {
    // Only a lower bound: extra words are left to each command to use or ignore.
    if (m_args.size() < count) throw SScriptError("missing arguments");
  }
  // Reads the word at i as a whole number. Base 0 accepts decimal, 0x hex and leading-0 octal, so
  // "0xFF" gives 255. The whole word must be used up, so "12a" fails with "not a number".
  long long Number(std::size_t i) const {
    Expect(i + 1);
    try {
      std::size_t used = 0;
      const long long value = std::stoll(m_args[i].text, &used, 0);
      if (used != m_args[i].text.size()) throw std::invalid_argument("trailing");
      return value;
    } catch (const std::exception&) {
      throw SScriptError("not a number: " + m_args[i].text);
    }
  }
  // Narrows the parsed value to int with no range check.
  int Int(std::size_t i) const { return int(Number(i)); }
  // Any decimal form that std::stod takes is accepted; text after the number is ignored.
  double Real(std::size_t i) const {
    Expect(i + 1);
    try {
      return std::stod(m_args[i].text);
    } catch (const std::exception&) {
      throw SScriptError("not a number: " + m_args[i].text);
    }
  }
  // Returns the word's value (quotes removed and escapes resolved by the line splitter), not its
  // raw text.
  const CString& Text(std::size_t i) const {
    Expect(i + 1);
    return m_args[i].value;
  }
  // A number or a range A-B.
  std::pair<int, int> Span(std::size_t i) const {
    // Searches for the dash from position 1, so a leading minus belongs to the first number. "4"
    // gives 4-4, "2-5" gives 2-5 and "-1-3" gives -1 to 3.
    Expect(i + 1);
    const std::string& word = m_args[i].text;
    const std::size_t dash = word.find('-', 1);
    try {
      if (dash == std::string::npos) return {std::stoi(word), std::stoi(word)};
      return {std::stoi(word.substr(0, dash)), std::stoi(word.substr(dash + 1))};
    } catch (const std::exception&) {
      throw SScriptError("not a range: " + word);
    }
  }
  // Every command that touches the grid passes through this check, so those commands fail with
  // this message until "new" has run.
  CCellGrid& Grid() const {
    if (!m_grid) throw SScriptError("no grid: use new first");
    return *m_grid;
  }
  template <class Cell>
  Cell& CellAs(int row, int col) const {
    // A cell that is missing or of another class both fail with the same message.
    auto* cell = dynamic_cast<Cell*>(Grid().GetCell(row, col));
    if (!cell) throw SScriptError("the cell has not that type");
    return *cell;
  }
  // Runs a command kept in a source of its own, reporting its failure as the script's.
  template <class F>
  static void Rethrown(F&& command) {
    // Keeps an SScriptError as it is and turns any other std::runtime_error into one, so RunGrid
    // reports it with the line number. Other exceptions pass through unchanged.
    try {
      command();
    } catch (const SScriptError&) {
      throw;
    } catch (const std::runtime_error& failure) {
      throw SScriptError(failure.what());
    }
  }
  // Turns a FALSE result from a grid or window call into a script error with the given text.
  static void Check(BOOL ok, const char* what) {
    if (!ok) throw SScriptError(what);
  }

  // ---- building
  void Close() {
    // The grid's window goes first, so that its last notices find no owner to print them.
    if (m_grid) m_grid->DestroyWindow();
    // Destroying the window and then freeing the object leaves no pointer to a dead window for a
    // later command.
    m_grid.reset();
    // The host goes after the grid because the grid is its child.
    if (m_host) m_host->DestroyWindow();
    m_host.reset();
  }

  // Arguments are R C FR FC [W H] [virtual], and the host is 640x480 unless W H are given. For
  // "new 10 5 1 1 virtual" the fifth word is "virtual", so the size stays at its default. "new 10
  // 5 1 1 800 600 virtual" gives an 800x600 host in virtual mode.
  void New() {
    Expect(4);
    int width = 640, height = 480;
    std::size_t next = 4;
    if (m_args.size() >= 6 && m_args[4].text != "virtual") {
      width = Int(4);
      height = Int(5);
      next = 6;
    }
    const bool isVirtual = m_args.size() > next && m_args[next].text == "virtual";
    // Any earlier grid and host are destroyed first, so each "new" starts fresh.
    Close();
    m_host = std::make_unique<CGridHost>();
    Check(m_host->CreateEx(0, nullptr, u"zdtool grid", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height),
                           nullptr, 0),
          "the host window cannot be made");
    CRect client;
    m_host->GetClientRect(client);
    m_grid = std::make_unique<CCellGrid>();
    // Virtual mode is set before Create so that the grid is built in that mode.
    if (isVirtual) m_grid->SetVirtualMode(TRUE);
    Check(m_grid->Create(client, m_host.get(), kGridId, WS_CHILD | WS_VISIBLE), "the grid cannot be made");
    // The && chain stops at the first count that cannot be set, and the counts after it keep their
    // defaults.
    Check(m_grid->SetRowCount(Int(0)) && m_grid->SetColumnCount(Int(1)) && m_grid->SetFixedRowCount(Int(2)) &&
              m_grid->SetFixedColumnCount(Int(3)),
          "the counts cannot be set");
    // With the focus on the grid, key and type commands reach it through FocusTarget until an
    // editor takes the focus.
    m_grid->SetFocus();
    // A new grid has no pressed buttons, so the held-button bits start empty again.
    m_heldButtons = 0;
  }

  // Labels every cell, fixed ones included, with its own address: row 2, column 3 reads "R2C3".
  void Fill() {
    CCellGrid& grid = Grid();
    for (int r = 0; r < grid.GetRowCount(); ++r)
      for (int c = 0; c < grid.GetColumnCount(); ++c) {
        CString text;
        text.Format(u"R%dC%d", r, c);
        grid.SetCellText(r, c, text);
      }
    grid.RefreshWindow();
  }

  // Fills the grid from a .jvd project. There are 7 columns, one fixed heading row and one row per
  // record, so record i sits on row i + 1. The fixed column count is left as it was.
  void Load() {
    Expect(1);
    CProjectSession session;
    CZedoDoc doc;
    // The path is turned into the platform's form before the document opens it.
    Check(doc.OnFileOpen(FromSystemPath(m_args[0].text)), "the project cannot be read");
    CCellGrid& grid = Grid();
    static const char16_t* const kHeading[] = {u"slot", u"id",       u"date_time", u"peak_load",
                                               u"area", u"diameter", u"load_rate"};
    Check(grid.SetColumnCount(7) && grid.SetRowCount(doc.GetCount() + 1) && grid.SetFixedRowCount(1),
          "the counts cannot be set");
    for (int c = 0; c < 7; ++c) grid.SetCellText(0, c, kHeading[c]);
    // Joins a value and its unit with one space, or gives the value alone when the unit is empty:
    // "12.5" and "kN" give "12.5 kN".
    auto pair = [](const CString& value, const CString& unit) {
      return unit.IsEmpty() ? value : value + u" " + unit;
    };
    for (int i = 0; i < doc.GetCount(); ++i) {
      const int row = i + 1;
      CString text, value, unit;
      text.Format(u"%u", unsigned(doc.GetSlotId(i)));
      grid.SetCellText(row, 0, text);
      text.Format(u"%u", doc.GetId(i));
      grid.SetCellText(row, 1, text);
      doc.GetDateTimeText(i, text);
      grid.SetCellText(row, 2, text);
      // Passed as 1 to GetPeakLoad by reference.
      BYTE converted = 1;
      doc.GetPeakLoad(i, converted, value, unit);
      grid.SetCellText(row, 3, pair(value, unit));
      doc.GetAreaText(i, value, unit);
      grid.SetCellText(row, 4, pair(value, unit));
      doc.GetDiameterText(i, value, unit);
      grid.SetCellText(row, 5, pair(value, unit));
      doc.GetLoadRateText(i, value, unit);
      grid.SetCellText(row, 6, pair(value, unit));
    }
  }

  // "height 2-4 30" sets rows 2, 3 and 4 to 30 px. The first index that fails stops the loop, and
  // the rows before it keep their new size.
  void Sizes(bool rows) {
    const auto [first, last] = Span(0);
    const int px = Int(1);
    for (int i = first; i <= last; ++i)
      Check(rows ? Grid().SetRowHeight(i, px) : Grid().SetColumnWidth(i, px), "no such row or column");
  }

  // "type R C KIND" replaces the cell at R C with a cell of the named class; kinds outside the
  // four listed fail.
  void CellType() {
    static const std::map<std::string, const CRuntimeClass*> kTypes = {
        {"text", RUNTIME_CLASS(CTextCell)},
        {"gradient", RUNTIME_CLASS(CGradientCell)},
        {"multibmp", RUNTIME_CLASS(CMultiBmpCell)},
        {"bar", RUNTIME_CLASS(CBarRangeCell)}};
    Expect(3);
    auto type = kTypes.find(m_args[2].text);
    if (type == kTypes.end()) throw SScriptError("unknown cell type " + m_args[2].text);
    Check(Grid().SetCellType(Int(0), Int(1), type->second), "the cell type cannot be set");
  }

  // "set R C NAME V..." reads its values from the fourth word onward. The cell must exist. Bar
  // names need a CBarRangeCell and "corners" needs a CGradientCell. draw_selected, frame_focus and
  // margin work on any cell.
  void SetCellValue() {
    Expect(4);
    const int row = Int(0), col = Int(1);
    const std::string& name = m_args[2].text;
    CCellBase* cell = Grid().GetCell(row, col);
    if (!cell) throw SScriptError("no such cell");
    auto bar = [&]() -> CBarRangeCell& { return CellAs<CBarRangeCell>(row, col); };
    // Colours go through Number, so they can be written as 0xBBGGRR.
    auto color = [&](std::size_t i) { return COLORREF(Number(i)); };
    if (name == "corners") {
      // Needs four colours, words 3 to 6; Expect(4) checks only the first, and Number reports any
      // later one that is missing.
      auto& gradient = CellAs<CGradientCell>(row, col);
      gradient.SetTopLeftColor(color(3));
      gradient.SetTopRightColor(color(4));
      gradient.SetBottomLeftColor(color(5));
      gradient.SetBottomRightColor(color(6));
    } else if (name == "min") {
      bar().SetMinValue(Real(3));
    } else if (name == "max") {
      bar().SetMaxValue(Real(3));
    } else if (name == "marker") {
      bar().SetMarkerValue(Real(3));
    } else if (name == "marker_hidden") {
      bar().SetMarkerHidden(Int(3));
    } else if (name == "a_low") {
      bar().SetRangeALow(Real(3));
    } else if (name == "a_high") {
      bar().SetRangeAHigh(Real(3));
    } else if (name == "a_hidden") {
      bar().SetRangeAHidden(Int(3));
    } else if (name == "b_low") {
      bar().SetRangeBLow(Real(3));
    } else if (name == "b_high") {
      bar().SetRangeBHigh(Real(3));
    } else if (name == "b_hidden") {
      bar().SetRangeBHidden(Int(3));
    } else if (name == "a_colors") {
      bar().SetRangeAColors(color(3), color(4));
    } else if (name == "b_colors") {
      bar().SetRangeBColors(color(3), color(4));
    } else if (name == "overlap_colors") {
      bar().SetOverlapColors(color(3), color(4));
    } else if (name == "draw_selected") {
      cell->SetDrawSelected(Int(3));
    } else if (name == "frame_focus") {
      cell->SetFrameFocus(Int(3));
    } else if (name == "margin") {
      cell->SetMargin(UINT(Int(3)));
    } else {
      throw SScriptError("unknown cell setter " + name);
    }
  }

  // "option NAME V" looks the name up in a fixed table and hands V to the matching grid setter,
  // then repaints the grid so the change shows.
  void Option() {
    Expect(2);
    CCellGrid& grid = Grid();
    const std::string& name = m_args[0].text;
    const int v = Int(1);
    // The table is built once, on the first option command.
    static const std::map<std::string, std::function<void(CCellGrid&, int)>> kOptions = {
        {"whole_row_scrolling", [](CCellGrid& g, int v) { g.SetWholeRowScrolling(v); }},
        {"whole_row_selection", [](CCellGrid& g, int v) { g.SetWholeRowSelection(v); }},
        {"single_row_selection", [](CCellGrid& g, int v) { g.SetSingleRowSelection(v); }},
        {"selection", [](CCellGrid& g, int v) { g.EnableSelection(v); }},
        {"editable", [](CCellGrid& g, int v) { g.SetEditable(v); }},
        {"drag_drop", [](CCellGrid& g, int v) { g.SetDragAndDrop(v); }},
        {"grid_lines", [](CCellGrid& g, int v) { g.SetGridLines(v); }},
        {"grid_line_color", [](CCellGrid& g, int v) { g.SetGridLineColor(COLORREF(v)); }},
        {"background_color", [](CCellGrid& g, int v) { g.SetGridBkColor(COLORREF(v)); }},
        {"header_sort", [](CCellGrid& g, int v) { g.SetHeaderSort(v); }},
        {"copy_header", [](CCellGrid& g, int v) { g.SetCopyHeader(v); }},
        {"wheel_lines", [](CCellGrid& g, int v) { g.SetWheelScrollLines(v); }},
        {"double_buffering", [](CCellGrid& g, int v) { g.SetDoubleBuffering(v); }},
        {"frame_focus_cell", [](CCellGrid& g, int v) { g.SetFrameFocusCell(v); }},
        {"allow_draw", [](CCellGrid& g, int v) { g.SetRedraw(v, TRUE); }},
        {"use_alt_colors", [](CCellGrid& g, int v) { g.SetUseAltColors(v); }},
        {"fixed_column_selection", [](CCellGrid& g, int v) { g.SetFixedColumnSelection(v); }},
        {"fixed_row_selection", [](CCellGrid& g, int v) { g.SetFixedRowSelection(v); }},
        {"handle_tab", [](CCellGrid& g, int v) { g.SetHandleTabKey(v); }},
        {"auto_size_style", [](CCellGrid& g, int v) { g.SetAutoSizeStyle(v); }},
        {"row_resize", [](CCellGrid& g, int v) { g.SetRowResize(v); }},
        {"column_resize", [](CCellGrid& g, int v) { g.SetColumnResize(v); }},
        {"sort_column", [](CCellGrid& g, int v) { g.SetSortColumn(v); }},
        {"sort_ascending", [](CCellGrid& g, int v) { g.SetSortAscending(v); }},
        {"mouse_mode", [](CCellGrid& g, int v) { g.SetMouseMode(v); }},
        {"print_at_screen_size", [](CCellGrid& g, int v) { g.SetPrintAtScreenSize(v); }},
    };
    auto option = kOptions.find(name);
    if (option == kOptions.end()) throw SScriptError("unknown option " + name);
    option->second(grid, v);
    grid.RefreshWindow();
  }

  // "all" logs every notice and "none" passes an empty set. Otherwise the word is a comma list:
  // "3,7,12" logs only codes 3, 7 and 12. Any item that is not a number fails.
  void Log() {
    Expect(1);
    const std::string& word = m_args[0].text;
    if (word == "all") return m_host->LogAll(true);
    if (word == "none") return m_host->LogOnly({});
    std::set<int> codes;
    std::stringstream list(word);
    for (std::string code; std::getline(list, code, ',');) {
      try {
        codes.insert(std::stoi(code));
      } catch (const std::exception&) {
        throw SScriptError("not a code: " + code);
      }
    }
    m_host->LogOnly(codes);
  }

  // ---- acting
  void Scroll(int bar) {
    // Scroll words map to the SB_ codes of a WM_VSCROLL or WM_HSCROLL message.
    static const std::map<std::string, UINT> kCodes = {{"lineup", SB_LINEUP},
                                                       {"linedown", SB_LINEDOWN},
                                                       {"pageup", SB_PAGEUP},
                                                       {"pagedown", SB_PAGEDOWN},
                                                       {"top", SB_TOP},
                                                       {"bottom", SB_BOTTOM},
                                                       {"thumbtrack", SB_THUMBTRACK},
                                                       {"thumbposition", SB_THUMBPOSITION},
                                                       {"endscroll", SB_ENDSCROLL}};
    Expect(1);
    auto code = kCodes.find(m_args[0].text);
    if (code == kCodes.end()) throw SScriptError("unknown scroll code " + m_args[0].text);
    // The position is optional and defaults to 0.
    const int pos = m_args.size() > 1 ? Int(1) : 0;
    // endscroll is sent straight to the grid as a bare message, with no position.
    if (code->second == SB_ENDSCROLL) {
      Grid().SendMessage(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, SB_ENDSCROLL);
      return;
    }
    // With a position given, thumbposition is preceded by a thumbtrack to the same place. "vscroll
    // thumbposition 40" sends THUMBTRACK 40 and then THUMBPOSITION 40.
    if (code->second == SB_THUMBPOSITION && m_args.size() > 1)
      SimulateScrollBar(&Grid(), bar, SB_THUMBTRACK, pos);
    SimulateScrollBar(&Grid(), bar, code->second, pos);
  }

  // "autosize columns" takes no number; "column C" and "row R" read the index from the second
  // word.
  void Autosize() {
    Expect(1);
    const std::string& what = m_args[0].text;
    if (what == "columns") return Grid().AutoSizeColumns();
    if (what == "column") return Check(Grid().AutoSizeColumn(Int(1)), "the column cannot be auto-sized");
    if (what == "row") return Check(Grid().AutoSizeRow(Int(1)), "the row cannot be auto-sized");
    throw SScriptError("autosize column C, row R or columns");
  }

  // ---- input
  // The MK_SHIFT and MK_CONTROL words after the first `from` arguments.
  UINT Modifiers(std::size_t from) const {
    // Any word other than shift or ctrl fails. "shift ctrl" gives MK_SHIFT | MK_CONTROL.
    UINT modifiers = 0;
    for (std::size_t i = from; i < m_args.size(); ++i) {
      if (m_args[i].text == "shift")
        modifiers |= MK_SHIFT;
      else if (m_args[i].text == "ctrl")
        modifiers |= MK_CONTROL;
      else
        throw SScriptError("not a modifier: " + m_args[i].text);
    }
    return modifiers;
  }

  // Each action names its simulated event, the button and the MK_ bit that the button holds.
  void Mouse() {
    struct SAction {
      SimulatedMouseAction action;
      UINT button;
      UINT heldAfter;  // MK_ bits added (press) or, negated, taken away (release)
      bool press;
    };
    static const std::map<std::string, SAction> kActions = {
        {"press", {SimulatedMouseAction::Press, VK_LBUTTON, MK_LBUTTON, true}},
        {"release", {SimulatedMouseAction::Release, VK_LBUTTON, MK_LBUTTON, false}},
        {"dblclick", {SimulatedMouseAction::DoubleClick, VK_LBUTTON, MK_LBUTTON, true}},
        {"rpress", {SimulatedMouseAction::Press, VK_RBUTTON, MK_RBUTTON, true}},
        {"rrelease", {SimulatedMouseAction::Release, VK_RBUTTON, MK_RBUTTON, false}},
        {"move", {SimulatedMouseAction::Move, 0, 0, true}}};
    Expect(3);
    auto action = kActions.find(m_args[0].text);
    if (action == kActions.end()) throw SScriptError("unknown mouse action " + m_args[0].text);
    const SAction& a = action->second;
    // The held bits change before the event is sent, so a press already reports its own button as
    // held and a release reports it as gone. A press and then an rpress give MK_LBUTTON |
    // MK_RBUTTON; a release then leaves MK_RBUTTON. move adds 0, leaving the bits as they were.
    m_heldButtons = a.press ? (m_heldButtons | a.heldAfter) : (m_heldButtons & ~a.heldAfter);
    SimulateMouse(&Grid(), a.action, a.button, CPoint(Int(1), Int(2)), Modifiers(3), m_heldButtons);
  }

  // Whichever window has the keyboard focus, for example an open cell editor, or the grid when no
  // window has it.
  CWnd* FocusTarget() {
    CWnd* focus = CWnd::GetFocus();
    return focus ? focus : &Grid();
  }

  void Key() {
    Expect(1);
    UINT key = 0;
    if (!KeyByName(m_args[0].text, key)) throw SScriptError("unknown key " + m_args[0].text);
    const UINT modifiers = Modifiers(1);
    // The text that the key produces with these modifiers goes with both the down and the up
    // events.
    const CString text = KeyText(key, modifiers);
    SimulateKey(FocusTarget(), key, true, text, modifiers);
    // Messages are pumped between key down and key up, and the target is read again. If the down
    // moves the focus, for example by opening an editor, the up goes to the new window.
    PumpMessages();
    SimulateKey(FocusTarget(), key, false, text, modifiers);
  }

  // One character at a time with a pump after each, so that an editor opened by the first
  // character receives the rest.
  void Type() {
    const CString& text = Text(0);
    for (int i = 0; i < text.GetLength(); ++i) {
      TypeCharacter(FocusTarget(), text[i]);
      PumpMessages();
    }
  }

  // "subarea R C L,T,R,B|- TITLE TEXT": "-" passes no rectangle, while "2,2,20,10" passes that
  // rectangle.
  void SubArea() {
    Expect(5);
    CCellBase* cell = Grid().GetCell(Int(0), Int(1));
    if (!cell) throw SScriptError("no such cell");
    CRect area;
    // Any other word must hold exactly four comma-separated integers.
    const bool whole = m_args[2].text == "-";
    if (!whole && std::sscanf(m_args[2].text.c_str(), "%d,%d,%d,%d", &area.left, &area.top, &area.right,
                              &area.bottom) != 4)
      throw SScriptError("not a rectangle: " + m_args[2].text);
    Check(cell->AddSubArea(whole ? nullptr : &area, Text(3), Text(4)), "the sub-area cannot be added");
  }

  // ---- looking
  void Editor() {
    // Reports only a CCellEdit editor of the focus cell that has a live window; anything else
    // prints editor=none.
    CCellGrid& grid = Grid();
    const CCellAddr focus = grid.GetFocusCell();
    CCellBase* cell = grid.GetCell(focus.row, focus.col);
    auto* editor = cell ? dynamic_cast<CCellEdit*>(cell->GetEditor()) : nullptr;
    if (!editor || !editor->GetSafeHwnd()) {
      std::printf("editor=none\n");
      return;
    }
    DWORD start = 0, end = 0;
    // EM_GETSEL fills the start and end of the selection through the two pointers.
    editor->SendMessage(EM_GETSEL, WPARAM(&start), LPARAM(&end));
    CRect rect;
    editor->GetWindowRect(rect);
    // The editor's screen rectangle is given in the grid's client coordinates, the same space as
    // the cell rectangles.
    grid.ScreenToClient(rect);
    std::printf("editor=open row=%d col=%d text=%s sel=%u,%u rect=%d,%d,%d,%d\n", editor->GetRow(),
                editor->GetColumn(), Quote(editor->GetWindowTextString()).c_str(), unsigned(start),
                unsigned(end), int(rect.left), int(rect.top), int(rect.right), int(rect.bottom));
  }

  void Tip() {
    CCellGrid& grid = Grid();
    // A tip counts as set when either its text or its title is non-empty; shown= is empty when the
    // grid has no tooltip control.
    if (grid.GetTipText().IsEmpty() && grid.GetTipTitle().IsEmpty()) {
      std::printf("tip=none\n");
      return;
    }
    const CRect& rect = grid.GetTipRect();
    CToolTipCtrl* tips = grid.GetToolTip();
    std::printf("tip=set title=%s text=%s rect=%d,%d,%d,%d shown=%s\n", Quote(grid.GetTipTitle()).c_str(),
                Quote(grid.GetTipText()).c_str(), int(rect.left), int(rect.top), int(rect.right),
                int(rect.bottom), Quote(tips ? tips->GetShownText() : CString()).c_str());
  }

  void Facts() {
    CCellGrid& grid = Grid();
    const CCellAddr topLeft = grid.GetTopLeftScrollCell();
    const CCellBlock visible = grid.GetVisibleCellRange();
    const CCellAddr focus = grid.GetFocusCell();
    const CCellBlock selected = grid.GetSelectedCellRange();
    std::printf("rows=%d\ncols=%d\nfixed_rows=%d\nfixed_cols=%d\n", grid.GetRowCount(), grid.GetColumnCount(),
                grid.GetFixedRowCount(), grid.GetFixedColumnCount());
    std::printf("vpos=%d\nhpos=%d\nvmax=%d\nhmax=%d\n", grid.ReadScrollPosition(SB_VERT),
                grid.ReadScrollPosition(SB_HORZ), grid.GetScrollMaximum(SB_VERT),
                grid.GetScrollMaximum(SB_HORZ));
    // Bit 0x02 of the grid's scroll bar state is printed as the vertical bar and bit 0x01 as the
    // horizontal one.
    std::printf("vbar=%d\nhbar=%d\n", (grid.GetScrollBarState() & 0x02) ? 1 : 0,
                (grid.GetScrollBarState() & 0x01) ? 1 : 0);
    std::printf("top_left=%d,%d\ntop_row_offset=%d\n", topLeft.row, topLeft.col, grid.GetTopRowOffset());
    std::printf("visible=%d,%d,%d,%d\nfocus=%d,%d\n", visible.minRow, visible.minCol, visible.maxRow,
                visible.maxCol, focus.row, focus.col);
    std::printf("selected_count=%d\nselected_range=%d,%d,%d,%d\n", grid.GetSelectedCount(), selected.minRow,
                selected.minCol, selected.maxRow, selected.maxCol);
    std::printf("sort_column=%d\nsort_ascending=%d\n", grid.GetSortColumn(), grid.GetSortAscending() ? 1 : 0);
  }

  // The block holds UTF-16 units with a closing null, and the null is dropped from the text. For
  // "ab" the block is 6 bytes, giving 3 units, text "ab" and clip_units=3. An empty block prints
  // empty text with 0 units.
  static void PrintClipboard() {
    std::vector<BYTE> block;
    GetClipboardData(CF_UNICODETEXT, block);
    const std::size_t units = block.size() / sizeof(char16_t);
    const auto* text = reinterpret_cast<const char16_t*>(block.data());
    std::printf("clip=%s clip_units=%zu\n", Quote(CString(text, units ? int(units - 1) : 0)).c_str(), units);
  }

  void PutClipboardText(const CString& text) { PutClipboardBlock(CF_UNICODETEXT, MakeTextBlock(CF_UNICODETEXT, text)); }

  // The clipboard is emptied first, so the given block is the only format it offers.
  void PutClipboardBlock(UINT format, std::vector<BYTE> block) {
    if (!OpenClipboard(&Grid())) throw SScriptError("the clipboard cannot be opened");
    EmptyClipboard();
    SetClipboardData(format, std::move(block));
    CloseClipboard();
  }

  // Needs an even number of hex digits; "414200" puts the three bytes 0x41, 0x42 and 0x00. No
  // terminator is added, and no Unicode form is offered.
  void PutClipboardAnsi(const std::string& hex) {
    if (hex.size() % 2 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      throw SScriptError("not hex bytes: " + hex);
    std::vector<BYTE> block;
    for (std::size_t i = 0; i < hex.size(); i += 2) block.push_back(BYTE(std::stoi(hex.substr(i, 2), nullptr, 16)));
    PutClipboardBlock(CF_TEXT, std::move(block));
  }

  // True only when the word at i is exactly "ctrl"; a missing word gives false.
  bool ControlAt(std::size_t i) const { return m_args.size() > i && m_args[i].text == "ctrl"; }

  // The answer object is made on first use and kept past this command, so it is still in place
  // when the grid later starts a drag.
  void DragTo() {
    const CPoint point(Int(0), Int(1));
    if (!m_dragAnswers) m_dragAnswers = std::make_unique<CScriptedAnswers>();
    m_dragAnswers->AddDragDropAnswer(&Grid(), point, ControlAt(2) ? MK_CONTROL : 0);
  }

  // "drop-text X Y T [ctrl]": the text is offered as both a Unicode and an ANSI block, like text
  // dragged in from another program.
  void DropText() {
    const CString& text = Text(2);
    const OleDataBlocks blocks{{CF_UNICODETEXT, MakeTextBlock(CF_UNICODETEXT, text)},
                               {CF_TEXT, MakeTextBlock(CF_TEXT, text)}};
    const SSimulatedDrop drop =
        SimulateOleDrop(&Grid(), blocks, CPoint(Int(0), Int(1)), ControlAt(3) ? MK_CONTROL : 0);
    // Prints the effect that the grid answered while the drop was over it.
    std::printf("drop_effect=%lu\n", static_cast<unsigned long>(drop.over));
  }

  // Wraps the UTF-8 text in quotes, puts a backslash before " and \, and writes newline, carriage
  // return and tab as \n, \r and \t. For example, a"b prints as "a\"b".
  static std::string Quote(const CString& text) {
    std::string out = "\"";
    for (char ch : text.ToUtf8()) {
      if (ch == '"' || ch == '\\') out += '\\';
      if (ch == '\n')
        out += "\\n";
      else if (ch == '\r')
        out += "\\r";
      else if (ch == '\t')
        out += "\\t";
      else
        out += ch;
    }
    return out + "\"";
  }

  void Cell() {
    const int row = Int(0), col = Int(1);
    CCellBase* cell = Grid().GetCell(row, col);
    if (!cell) throw SScriptError("no such cell");
    const CString text = cell->GetText();
    const DWORD state = cell->GetState();
    const COLORREF back = cell->GetBackColor();
    const COLORREF textColor = cell->GetTextColor();
    // Preset to -1 on all sides; GetCellRect's result is not checked, so these values print
    // whenever the call leaves the rectangle unchanged.
    CRect rect(-1, -1, -1, -1);
    Grid().GetCellRect(row, col, rect);
    std::printf("cell=%d,%d text=%s state=0x%02X back=0x%08X textcolor=0x%08X rect=%d,%d,%d,%d\n", row, col,
                Quote(text).c_str(), unsigned(state), unsigned(back), unsigned(textColor), int(rect.left),
                int(rect.top), int(rect.right), int(rect.bottom));
  }

  // "widths 0-2" prints "widths=" and then the three widths separated by commas. A range whose
  // first index is above its last prints nothing after the "=".
  void ListSizes(bool rows) {
    const auto [first, last] = Span(0);
    std::printf("%s=", rows ? "heights" : "widths");
    for (int i = first; i <= last; ++i)
      std::printf("%s%d", i == first ? "" : ",", rows ? Grid().GetRowHeight(i) : Grid().GetColumnWidth(i));
    std::printf("\n");
  }

  // Draws the grid into a bitmap through RenderToBitmap and saves it as PNG. The picture is also
  // kept for "pixel render", and its size and CRC are printed.
  void Render() {
    Expect(1);
    CBitmap bitmap;
    Check(Grid().RenderToBitmap(&bitmap), "the grid cannot be rendered");
    SavePng(bitmap, m_args[0].text);
    m_render = ReadPicture(bitmap);
    std::printf("render=%dx%d crc=%08X\n", m_render.width, m_render.height, unsigned(Crc32(m_render.rgb)));
  }

  void Paint() {
    Expect(1);
    CCellGrid& grid = Grid();
    // Invalidating and then updating makes the grid run its own paint code now, before the screen
    // contents are copied.
    grid.Invalidate();
    grid.UpdateWindow();
    CRect client;
    grid.GetClientRect(client);
    CClientDC window(&grid);
    CDC memory;
    memory.CreateCompatibleDC(&window);
    CBitmap bitmap;
    Check(bitmap.CreateCompatibleBitmap(&window, client.Width(), client.Height()),
          "no picture of the window");
    CBitmap* old = memory.SelectObject(&bitmap);
    // Copies the grid's client area from the window DC into the memory bitmap.
    memory.BitBlt(0, 0, client.Width(), client.Height(), &window, 0, 0, SRCCOPY);
    // The bitmap is selected back out of the memory DC before it is encoded and read.
    memory.SelectObject(old);
    SavePng(bitmap, m_args[0].text);
    m_paint = ReadPicture(bitmap);
    std::printf("paint=%dx%d crc=%08X\n", m_paint.width, m_paint.height, unsigned(Crc32(m_paint.rgb)));
  }

  // The grid as the screen shows it, with the editor and, beside it, an open tip.
  void Window() {
    // The first file gets the host window. A second file name, when given, gets the tooltip, but
    // only while the tooltip is visible.
    Expect(1);
    CCellGrid& grid = Grid();
    Check(SaveWindowImage(m_host.get(), CString::FromUtf8(m_args[0].text)), "no picture of the window");
    CToolTipCtrl* tips = grid.GetToolTip();
    if (tips && tips->IsWindowVisible() && m_args.size() > 1)
      Check(SaveWindowImage(tips, CString::FromUtf8(m_args[1].text)), "no picture of the tip");
    std::printf("window=%s\n", m_args[0].text.c_str());
  }

  // The word "render" picks the last render picture and any other word picks the last paint
  // picture. The index is (y * width + x) * 3: in a picture 100 wide, point 3,2 starts at byte
  // 609.
  void Pixel() {
    Expect(3);
    const SPicture& picture = m_args[0].text == "render" ? m_render : m_paint;
    const int x = Int(1), y = Int(2);
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
      throw SScriptError("outside the picture");
    const BYTE* p = &picture.rgb[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3];
    std::printf("pixel=%d,%d rgb=%02X%02X%02X\n", x, y, p[0], p[1], p[2]);
  }

  // Each script word maps to a lambda on this object. The lambdas read m_args only when they run,
  // so one table serves every line.
  void BuildCommands() {
    auto& c = m_commands;
    c["new"] = [this] { New(); };
    c["fill"] = [this] { Fill(); };
    c["load"] = [this] { Load(); };
    c["rows"] = [this] { Check(Grid().SetRowCount(Int(0)), "the row count cannot be set"); };
    c["cols"] = [this] { Check(Grid().SetColumnCount(Int(0)), "the column count cannot be set"); };
    c["fixed-rows"] = [this] { Check(Grid().SetFixedRowCount(Int(0)), "the fixed rows cannot be set"); };
    c["fixed-cols"] = [this] {
      Check(Grid().SetFixedColumnCount(Int(0)), "the fixed columns cannot be set");
    };
    c["height"] = [this] { Sizes(true); };
    c["width"] = [this] { Sizes(false); };
    c["text"] = [this] { Check(Grid().SetCellText(Int(0), Int(1), Text(2)), "the text cannot be set"); };
    c["copytext"] = [this] {
      CCellBase* cell = Grid().GetCell(Int(0), Int(1));
      Check(cell != nullptr, "no such cell");
      cell->SetCopyText(Text(2));
    };
    c["back"] = [this] {
      Check(Grid().SetCellBackColor(Int(0), Int(1), COLORREF(Number(2))), "no such cell");
    };
    c["textcolor"] = [this] {
      CCellBase* cell = Grid().GetCell(Int(0), Int(1));
      Check(cell != nullptr, "no such cell");
      cell->SetTextColor(COLORREF(Number(2)));
    };
    c["state"] = [this] { Check(Grid().SetCellState(Int(0), Int(1), UINT(Number(2))), "no such cell"); };
    c["format"] = [this] { Check(Grid().SetCellFormat(Int(0), Int(1), UINT(Number(2))), "no such cell"); };
    c["range"] = [this] {
      Check(Grid().SetCellColumnRange(Int(0), Int(1), Int(2)), "the range cannot be set");
    };
    // `type R C KIND` sets a cell's type; `type "T"` types the text.
    c["type"] = [this] { m_args.size() >= 3 ? CellType() : Type(); };
    c["set"] = [this] { SetCellValue(); };
    c["option"] = [this] { Option(); };
    c["reply"] = [this] {
      // Grid() is called first so that, with no "new" yet, the command fails with "no grid" before
      // m_host is used; the host and the grid are made together.
      Grid();
      m_host->SetReply(Int(0), LRESULT(Number(1)));
    };
    c["log"] = [this] {
      // As with reply, the Grid() call makes a missing grid fail cleanly before Log uses the host.
      Grid();
      Log();
    };
    c["vscroll"] = [this] { Scroll(SB_VERT); };
    c["hscroll"] = [this] { Scroll(SB_HORZ); };
    c["wheel"] = [this] { SimulateWheel(&Grid(), Int(0), CPoint(Int(1), Int(2)), 0); };
    c["select"] = [this] { Grid().SetSelectedRange(Int(0), Int(1), Int(2), Int(3), FALSE, TRUE); };
    c["deselect"] = [this] { Grid().SetSelectedRange(Int(0), Int(1), Int(2), Int(3), FALSE, FALSE); };
    c["select-rows"] = [this] {
      const bool additive = m_args.size() > 2 && m_args[2].text == "additive";
      Grid().SelectRows(CCellAddr(Int(0), Int(1)), FALSE, TRUE, additive);
    };
    c["select-all"] = [this] { Grid().OnEditSelectAll(); };
    c["sort"] = [this] {
      // Needs a second word through at(). Any word other than "desc" sorts ascending. Prints
      // sort=1 when SortByColumn succeeds.
      std::printf("sort=%d\n", Grid().SortByColumn(Int(0), m_args.at(1).text != "desc") ? 1 : 0);
    };
    c["copy"] = [this] {
      // Copy and cut print the clipboard afterwards, so the script sees the text they produced.
      Grid().OnEditCopy();
      PrintClipboard();
    };
    c["cut"] = [this] {
      Grid().OnEditCut();
      PrintClipboard();
    };
    c["paste"] = [this] { Grid().OnEditPaste(); };
    c["clip-put-text"] = [this] { PutClipboardText(Text(0)); };
    c["clip-put-ansi"] = [this] { PutClipboardAnsi(m_args.at(0).text); };
    c["drag-to"] = [this] { DragTo(); };
    c["drop-text"] = [this] { DropText(); };
    c["clear-selection"] = [this] { Grid().ClearSelection(); };
    c["focus"] = [this] { Grid().SetFocusCell(Int(0), Int(1)); };
    c["ensure-visible"] = [this] { Grid().EnsureVisible(Int(0), Int(1)); };
    c["autosize"] = [this] { Autosize(); };
    c["facts"] = [this] { Facts(); };
    c["cell"] = [this] { Cell(); };
    c["heights"] = [this] { ListSizes(true); };
    c["widths"] = [this] { ListSizes(false); };
    c["at"] = [this] {
      // Prints the row and column of the cell under the client point.
      const CCellAddr cell = Grid().GetCellAtPoint(CPoint(Int(0), Int(1)), TRUE);
      std::printf("at=%d,%d\n", cell.row, cell.col);
    };
    c["mouse"] = [this] { Mouse(); };
    c["key"] = [this] { Key(); };
    c["subarea"] = [this] { SubArea(); };
    c["editor"] = [this] { Editor(); };
    c["tip"] = [this] { Tip(); };
    c["window"] = [this] { Window(); };
    // The print command lives in GridPrintCommand; Rethrown turns its runtime errors into script
    // errors.
    c["print"] = [this] { Rethrown([this] { RunGridPrint(Grid(), m_args); }); };
    c["render"] = [this] { Render(); };
    c["paint"] = [this] { Paint(); };
    c["pixel"] = [this] { Pixel(); };
  }

  // Keyed by the first word of a line; an unknown word fails in Run.
  std::map<std::string, Command> m_commands;
  // The words after the command name on the line being run.
  std::vector<SGridScriptWord> m_args;
  // The top-level window that holds the grid, logs its notices and gives the set replies.
  std::unique_ptr<CGridHost> m_host;
  // Where the grid's drags are dropped, once a script says so.
  std::unique_ptr<CScriptedAnswers> m_dragAnswers;
  // Child of m_host; it exists exactly when m_host does.
  std::unique_ptr<CCellGrid> m_grid;
  // The MK_ bits of the buttons pressed by the script and not yet released; they are sent with
  // every mouse event.
  UINT m_heldButtons = 0;
  // The last pictures made by render and paint, kept for the pixel command.
  SPicture m_render;
  SPicture m_paint;
};

// Exits with 2 on bad usage, 1 on an unreadable script or the first failing line, and 0 when every
// line has run.
int RunGrid(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: zdtool grid SCRIPT\n");
    return 2;
  }
  std::ifstream file;
  std::istream* in = OpenScriptInput(args[0], file);
  if (!in) {
    std::fprintf(stderr, "%s cannot be read\n", args[0].c_str());
    return 1;
  }
  // The UI application object comes before the script, so that every window is made and destroyed
  // while it exists.
  CUiApplication application;
  CGridScript script;
  std::string line;
  // Every line is counted, blank ones included, so the reported number matches the line in the
  // file.
  for (int number = 1; std::getline(*in, line); ++number) {
    std::vector<SGridScriptWord> words;
    std::string error;
    try {
      if (!SplitGridScriptLine(line, words, error)) throw SScriptError(error);
      // Lines that split into no words are skipped.
      if (words.empty()) continue;
      script.Run(words);
      std::fflush(stdout);
    } catch (const SScriptError& failure) {
      // Standard output is flushed before the error is written, so the command's earlier output
      // comes first when both streams go to one place.
      std::fflush(stdout);
      std::fprintf(stderr, "line %d: %s\n", number, failure.what());
      return 1;
    }
  }
  return 0;
}

// Registers the "grid" command with its usage text and entry point while static objects are set
// up.
const ZdCommandRegistrar kGridRegistrar({"grid", "SCRIPT", &RunGrid});

}  // namespace
