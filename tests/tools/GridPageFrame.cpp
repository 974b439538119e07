/*
 * Drives the program's main frame for the measurement-page subcommands. CProjectFrame starts the
 * application in a temporary folder with the project on its command line, sizes the client area
 * and waits for the grid's rows to settle. The free functions then act on the grid through
 * simulated mouse and key input, pumping messages after each step so that the effects are visible
 * before the caller reads the grid.
 */
#include "tests/tools/GridPageFrame.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <utility>

#include "app/ChildView.h"
#include "platform/base/SystemPath.h"
#include "platform/ui/SimulatedInput.h"
#include "views/TabSheet.h"

namespace {

// A row animation ends within this many paints.
constexpr int kMostPaints = 1000;

}  // namespace

// The random suffix gives each run its own folder, so runs at the same time do not share program
// files.
CProjectFrame::CProjectFrame()
    : m_folder(std::filesystem::temp_directory_path() /
               ("zdtool-project-frame-" + std::to_string(std::random_device{}()))) {
  std::filesystem::create_directories(m_folder);
  m_app = std::make_unique<CVexaZedoApp>(CString::FromUtf8((m_folder / "zd-zedo").string()));
}

// ExitInstance runs only after a successful InitInstance. The application is destroyed before its
// folder is removed, and the error_code keeps a failed removal from throwing in a destructor.
CProjectFrame::~CProjectFrame() {
  if (m_bStarted) m_app->ExitInstance();
  m_app.reset();
  std::error_code ignored;
  std::filesystem::remove_all(m_folder, ignored);
}

// The command line must be set before InitInstance reads it. Sizing comes before the page switch
// and the wait, so the rows settle at the final size.
bool CProjectFrame::Open(const std::string& project, int width, int height) {
  m_app->SetCommandLine({FromSystemPath(project)});
  if (!m_app->InitInstance()) return false;
  m_bStarted = true;
  SizeClientArea(Frame(), width, height);
  Frame().GetChildView()->GetTabSheet()->SetActivePage(0);
  WaitForRows(Page().GetGrid());
  return true;
}

// A directory or a missing path both fail, because only a regular file counts.
bool IsProjectFile(const std::string& path) {
  if (std::filesystem::is_regular_file(path)) return true;
  std::fprintf(stderr, "%s: no such project file\n", path.c_str());
  return false;
}

// Empty text gives an empty list and true. "1,,2", "3a" and "-1" fail, because of the empty item,
// the trailing characters and the negative value.
bool ParseIndexList(const std::string& text, std::vector<int>& list) {
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    char* end = nullptr;
    const long value = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || *end || value < 0) return false;
    list.push_back(int(value));
  }
  return true;
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

// Adds the frame's border to the wanted size. For example, a 1300x860 window with a 1280x800
// client has a 20x60 border, so a 1024x768 client needs a 1044x828 window.
void SizeClientArea(CMainFrame& frame, int width, int height) {
  CRect window, client;
  frame.GetWindowRect(window);
  frame.GetClientRect(client);
  frame.MoveWindow(0, 0, width + window.Width() - client.Width(), height + window.Height() - client.Height());
  PumpMessages();
}

// Returns once two paints in a row give the same heights; a grid with no rows matches the empty
// starting list after one paint. After kMostPaints paints it returns without a match.
void WaitForRows(CCellGrid& grid) {
  std::vector<int> last;
  for (int paint = 0; paint < kMostPaints; ++paint) {
    grid.RedrawWindow();
    PumpMessages();
    std::vector<int> heights;
    for (int row = 0; row < grid.GetRowCount(); ++row) heights.push_back(grid.GetRowHeight(row));
    if (heights == last) return;
    last = std::move(heights);
  }
}

// The cell is scrolled into view first so that its rectangle is on screen. A cell with no
// rectangle gets no click.
void CtrlClick(CCellGrid& grid, int row, int col) {
  grid.EnsureVisible(row, col);
  CRect cell;
  if (!grid.GetCellRect(row, col, cell)) return;
  const CPoint at = cell.CenterPoint();
  SimulateMouse(&grid, SimulatedMouseAction::Press, VK_LBUTTON, at, MK_CONTROL, MK_LBUTTON | MK_CONTROL);
  SimulateMouse(&grid, SimulatedMouseAction::Release, VK_LBUTTON, at, MK_CONTROL, 0);
  PumpMessages();
}

// The key events go to whichever window has the focus at that moment, so the editor opened by the
// first character receives the rest. Each UTF-16 unit is one key, sent down and then up with a
// message pump after each.
void TypeIntoCell(CCellGrid& grid, int row, int col, const CString& text) {
  grid.EnsureVisible(row, col);
  grid.SetFocusCell(row, col);
  grid.SetFocus();
  PumpMessages();
  const auto press = [](UINT key, const CString& typed) {
    for (bool down : {true, false}) {
      if (CWnd* focus = CWnd::GetFocus()) SimulateKey(focus, key, down, typed, 0);
      PumpMessages();
    }
  };
  for (int i = 0; i < text.GetLength(); ++i) press(UINT(text[i]), CString(text[i], 1));
  press(VK_RETURN, u"\r");
}
