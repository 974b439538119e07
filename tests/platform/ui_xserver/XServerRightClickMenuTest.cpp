// Popup menus opened by the press of the right mouse button on a real X server, the pointer and
// its buttons driven through xdotool: a click of any length opens its menu, which stays open
// after the release even where it opened under the pointer, and waits for a click; a release
// chooses only once the pointer has moved onto an item since the menu appeared. And where a
// menu opened for a rectangle goes: below it, or above it where it does not fit below, never
// over it, and on the work area. On the bare server and under a window manager whose focus
// follows the pointer.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/SystemInfo.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/UiApplication.h"
#include "tests/platform/ui_xserver/WaitForCondition.h"

namespace {

constexpr int kItems = 5;

void RunXdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << "xdotool " << arguments;
}

std::string At(CPoint screen) { return std::to_string(screen.x) + " " + std::to_string(screen.y); }

HMENU FiveItems() {
  HMENU menu = CreatePopupMenu();
  for (UINT id = 1; id <= kItems; ++id)
    AppendMenuW(menu, MF_STRING, id, CString::FromUtf8("Choice " + std::to_string(id)));
  return menu;
}

// xdotool run from a thread of its own, for the window's handler of the press runs the menu.
class CPointerScript {
 public:
  explicit CPointerScript(const std::string& arguments)
      : m_thread([this, arguments] {
          m_succeeded = std::system(("xdotool " + arguments).c_str()) == 0;
          m_done = true;
        }) {}
  ~CPointerScript() { m_thread.join(); }
  bool Done() const { return m_done; }
  bool Succeeded() const { return m_succeeded; }

 private:
  std::atomic<bool> m_done{false};
  std::atomic<bool> m_succeeded{false};
  std::thread m_thread;
};

std::string RightClick(int holdMilliseconds) {
  if (holdMilliseconds == 0) return "click 3";
  return "mousedown 3 sleep " + std::to_string(holdMilliseconds / 1000.0) + " mouseup 3";
}

// A main window at the bottom of the screen whose right press opens a menu of five items at the
// pointer, the middle item under it, as a context menu opened where the user clicks may be.
// Its timer runs `duringMenu` inside the open menu's loop until that answers true.
class CContextMenuFrame : public CWnd {
 public:
  std::vector<UINT> chosen;  // each menu's answer
  std::function<bool()> duringMenu;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_RBUTTONDOWN) {
      CPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      ClientToScreen(&at);
      HMENU menu = FiveItems();
      SetTimer(1, 20);
      chosen.push_back(UINT(TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_VCENTERALIGN | TPM_RETURNCMD,
                                             at.x - 20, at.y, this, nullptr)));
      KillTimer(1);
      DestroyMenu(menu);
      return 0;
    }
    if (message == WM_TIMER) {
      if (duringMenu && duringMenu()) KillTimer(1);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The middle of the item at the position in the open menu, on the screen.
CPoint ItemCentre(const CRect& menu, int position) {
  const int frame = 3;
  const int height = (menu.Height() - 2 * frame) / kItems;
  return CPoint(menu.CenterPoint().x, menu.top + frame + height * position + height / 2);
}

class RightClickOnXServer : public ::testing::Test {
 protected:
  CUiApplication application;
  CContextMenuFrame frame;

  void SetUp() override {
    ASSERT_TRUE(frame.Create(nullptr, u"main", WS_OVERLAPPEDWINDOW, CRect(20, 250, 620, 470), nullptr, 0));
    frame.ShowWindow(SW_SHOW);
    // A window manager whose focus follows the pointer gives the window the keyboard.
    RunXdotool("mousemove " + At(InFrame(300, 20)));
    ASSERT_TRUE(WaitFor([&] { return CWnd::GetActiveWindow() == &frame; }));
  }
  CPoint InFrame(int x, int y) {
    CPoint point(x, y);
    frame.ClientToScreen(&point);
    return point;
  }
  // Runs the pointer script and, inside the menu it opens, `afterRelease` once the script has
  // ended and its release has reached the program (the menu still open then); waits for the
  // menu to close. False when the menu was no longer open after the release.
  bool OpenAndThen(const std::string& script,
                   const std::function<void(const SOpenPopupMenu&)>& afterRelease) {
    CPointerScript pointer(script);
    bool seen = false;
    frame.duringMenu = [&] {
      const bool released = pointer.Done() && !(QGuiApplication::mouseButtons() & Qt::RightButton);
      if (!released || GetOpenPopupMenus().size() != 1) return false;
      seen = true;
      afterRelease(GetOpenPopupMenus().front());
      return true;
    };
    const std::size_t menus = frame.chosen.size();
    WaitFor([&] { return frame.chosen.size() > menus; });
    WaitFor([&] { return pointer.Done(); });
    EXPECT_TRUE(pointer.Succeeded()) << "xdotool " << script;
    EXPECT_EQ(frame.chosen.size(), menus + 1) << "the menu closed";
    return seen;
  }
};

class RightClickHeld : public RightClickOnXServer, public ::testing::WithParamInterface<int> {};

TEST_P(RightClickHeld, OpensTheMenuUnderThePointerAndItsReleaseChoosesNothing) {
  const std::string script = "mousemove " + At(InFrame(300, 110)) + " " + RightClick(GetParam());
  EXPECT_TRUE(OpenAndThen(script, [](const SOpenPopupMenu&) { RunXdotool("key Escape"); }))
      << "the menu was no longer open once the click had ended";
  EXPECT_EQ(frame.chosen, std::vector<UINT>{0}) << "nothing chosen, Escape closed the menu";
}

// No hold (xdotool's click), a short one, and one long enough for the menu to show first.
INSTANTIATE_TEST_SUITE_P(For, RightClickHeld, ::testing::Values(0, 120, 700),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

TEST_F(RightClickOnXServer, FiveQuickClicksOpenFiveMenusEachStayingUntilEscape) {
  for (int click = 0; click < kItems; ++click) {
    const std::string script = "mousemove " + At(InFrame(150 + 60 * click, 110)) + " click 3";
    EXPECT_TRUE(OpenAndThen(script, [](const SOpenPopupMenu&) { RunXdotool("key Escape"); }))
        << "click " << click << ": the menu was no longer open once the click had ended";
  }
  EXPECT_EQ(frame.chosen, std::vector<UINT>(kItems, 0));
}

TEST_F(RightClickOnXServer, TheMenuLeftOpenByAQuickClickChoosesTheItemClickedNext) {
  const std::string script = "mousemove " + At(InFrame(300, 110)) + " click 3";
  EXPECT_TRUE(OpenAndThen(script, [](const SOpenPopupMenu& menu) {
    RunXdotool("mousemove " + At(ItemCentre(menu.place, 3)) + " click 1");
  }));
  EXPECT_EQ(frame.chosen, std::vector<UINT>{4});
}

TEST_F(RightClickOnXServer, TheReleaseChoosesTheItemThePointerMovedOntoWithTheButtonHeld) {
  CPointerScript press("mousemove " + At(InFrame(300, 110)) + " mousedown 3");
  frame.duringMenu = [&] {
    if (!press.Done() || GetOpenPopupMenus().size() != 1) return false;
    RunXdotool("mousemove " + At(ItemCentre(GetOpenPopupMenus().front().place, 0)) + " mouseup 3");
    return true;
  };
  ASSERT_TRUE(WaitFor([&] { return !frame.chosen.empty(); }));
  EXPECT_EQ(frame.chosen, std::vector<UINT>{1});
}

// Menus tracked for a rectangle, the way a grid opens one below a cell: where each opens on the
// 640 x 480 screen, for its size.
TEST_F(RightClickOnXServer, AMenuOpensBelowItsRectangleOrAboveItNeverOverItAndOnTheWorkArea) {
  const RECT area = GetWorkAreaRect();
  ASSERT_EQ(area.bottom, 480) << "the bare screen has no panels";
  const struct {
    const char* what;
    CRect cell;
    int x;
    UINT flags;
    std::function<CPoint(CSize)> corner;
  } cases[] = {
      {"fits below", CRect(100, 100, 180, 120), 140, TPM_CENTERALIGN,
       [](CSize size) { return CPoint(140 - size.cx / 2, 120); }},
      {"above where it does not fit below", CRect(100, 440, 180, 460), 140, TPM_CENTERALIGN,
       [](CSize size) { return CPoint(140 - size.cx / 2, 440 - size.cy); }},
      {"moved left onto the screen, above", CRect(590, 420, 640, 440), 615, TPM_CENTERALIGN,
       [](CSize size) { return CPoint(640 - size.cx, 420 - size.cy); }},
      {"left aligned past the right edge: on the point's left, below", CRect(600, 100, 640, 120), 630,
       TPM_LEFTALIGN, [](CSize size) { return CPoint(630 - size.cx, 120); }},
  };
  for (const auto& test : cases) {
    HMENU menu = FiveItems();
    CRect shown;
    frame.duringMenu = [&] {
      if (GetOpenPopupMenus().size() != 1) return false;
      shown = GetOpenPopupMenus().front().place;
      RunXdotool("key Escape");
      return true;
    };
    frame.SetTimer(1, 20);
    TrackPopupMenuEx(menu, test.flags | TPM_RETURNCMD, test.x, test.cell.bottom, &frame, test.cell);
    frame.KillTimer(1);
    DestroyMenu(menu);
    const CPoint expected = test.corner(shown.Size());
    EXPECT_EQ(shown.TopLeft(), expected) << test.what << ": the menu opened at " << shown.left << ", "
                                         << shown.top << ", not " << expected.x << ", " << expected.y;
    CRect overlap;
    EXPECT_FALSE(overlap.IntersectRect(&shown, &test.cell)) << test.what << ": the menu covers the rectangle";
  }
}

}  // namespace
