/*
 * Drives the started main frame through its menu bar, tool bar, status bar, logo, window
 * placement, project opening and closing, progress dialog, help commands and keyboard, and checks
 * what the user would see and be asked. Each test calls Start, optionally with command-line file
 * names, and then reaches the frame through Frame(). The answers object takes queued message box,
 * file dialog, pop-up menu and modal dialog answers before a command and records what was shown,
 * so the tests read those records afterwards. Settings are written with RegSetDword and
 * RegSetString before Start so that the start-up reads them. LeafEntries, CFifoWatchdog, IsGrayed
 * and WriteProject are helpers shared by the tests.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "appbase/Registry.h"
#include "platform/base/SystemPath.h"
#include "platform/gdi/BitmapPng.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SystemInfo.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/IdleProcessing.h"
#include "platform/ui/MenuBarWnd.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/WindowImage.h"
#include "resources/ResourceIds.h"
#include "tests/app/ShellFixture.h"
#include "tests/document/MeasFixtures.h"
#include "tests/support/ui/EmulatedSystemOverride.h"
#include "tests/support/ui/KeyTypist.h"

namespace {

// One leaf of the menu bar: popup is the text of the top-level pop-up it lies under, id its
// command and text its label, kept with its & marks and tab-separated key hints.
struct SMenuEntry {
  CString popup;
  UINT id;
  CString text;
};

// The leaf entries of the menu bar in order, each with the top-level popup it lies in.
std::vector<SMenuEntry> LeafEntries(HMENU bar) {
  std::vector<SMenuEntry> entries;
  // The lambda takes itself as self because a lambda cannot name itself. Nested pop-ups are walked
  // in place, so their leaves keep their order and carry the top-level pop-up's text, not their
  // own.
  auto walk = [&](auto& self, HMENU menu, const CString& top) -> void {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      if (HMENU sub = GetSubMenu(menu, i)) {
        self(self, sub, top);
        continue;
      }
      const UINT id = GetMenuItemID(menu, i);
      // An id of 0 is skipped, so items without a command, such as separators, add no entry.
      if (id == 0) continue;
      CString text;
      GetMenuStringW(menu, UINT(i), text, MF_BYPOSITION);
      entries.push_back({top, id, text});
    }
  };
  // Only top-level items that open a pop-up are walked; a top-level command with no pop-up adds
  // nothing.
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    CString top;
    GetMenuStringW(bar, UINT(i), top, MF_BYPOSITION);
    if (HMENU sub = GetSubMenu(bar, i)) walk(walk, sub, top);
  }
  return entries;
}

// Opens both ends of a FIFO each time a generous bound passes until it is let go, so that an open
// that waits on the FIFO ends, late, instead of hanging the test; it tells whether it had to.
class CFifoWatchdog {
 public:
  // m_thread is declared last, so it starts only after m_path, the lock, the condition and both
  // flags are built; declaring it earlier would let Watch run on members not yet built.
  explicit CFifoWatchdog(std::string path) : m_path(std::move(path)), m_thread([this] { Watch(); }) {}
  // Destruction lets go as well, so the thread is joined before the members it uses are destroyed.
  // A LetGo after an earlier one finds the thread no longer joinable and only returns m_fired.
  ~CFifoWatchdog() { LetGo(); }
  // The running thread holds this object's address, so the watchdog cannot be copied.
  CFifoWatchdog(const CFifoWatchdog&) = delete;
  CFifoWatchdog& operator=(const CFifoWatchdog&) = delete;

  // Ends the watch; true when an open had to be ended by it.
  bool LetGo() {
    {
      // m_done is set under the lock so that the wait's predicate sees it. Without the lock, the
      // notify could fall between the check and the wait and leave the thread asleep for another
      // 20 seconds.
      const std::lock_guard lock(m_lock);
      m_done = true;
    }
    m_wake.notify_all();
    // join waits for any open that is under way, so m_fired is read after the thread's last write.
    if (m_thread.joinable()) m_thread.join();
    return m_fired;
  }

 private:
  void Watch() {
    std::unique_lock lock(m_lock);
    // wait_for with a predicate returns false only when 20 seconds pass with m_done still false.
    // Each such timeout marks the watch as fired, opens the FIFO and waits again. Letting go makes
    // the wait return true and ends the loop without an open.
    while (!m_wake.wait_for(lock, std::chrono::seconds(20), [this] { return m_done; })) {
      m_fired = true;
      // A reader waiting for a writer and a writer waiting for a reader both go on; the reader
      // then finds the end of the data, as the writer is gone.
      const int fd = ::open(m_path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      // The opened end is closed at once. A failed open, with fd below 0, is passed over, and the
      // next timeout tries again.
      if (fd >= 0) ::close(fd);
    }
  }

  const std::string m_path;
  std::mutex m_lock;
  std::condition_variable m_wake;
  // Watch reads and writes both flags under m_lock; LetGo reads m_fired only after the join.
  bool m_done = false;
  bool m_fired = false;
  std::thread m_thread;
};

// GetMenuState finds the command by id in nested pop-ups as well. For an id it cannot find it
// returns all ones, in which MF_GRAYED is set, so a missing command also counts as grayed.
bool IsGrayed(HMENU bar, UINT id) { return (GetMenuState(bar, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }

// A saved project with two measurements.
std::string WriteProject(const std::string& name) {
  CZedoDoc doc;
  // Records for slots 1 and 2 become the two measurements that the tests detect as GetCount() ==
  // 2.
  const auto raw = Concat({CRawRecord().Slot(1).Peak(5000), CRawRecord().Slot(2).Peak(6000)});
  const SMeasDeviceInfo device = DeviceBlock(16000);
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value; a
  // failure is recorded and the path is still returned.
  EXPECT_TRUE(doc.AddDownloadedData(raw.data(), raw.size(), &device));
  // TestPath puts the file in TestTempDir(), which the relative-name test below relies on.
  const std::string path = TestPath(name);
  EXPECT_TRUE(doc.SaveToPath(FromSystemPath(path)));
  return path;
}

TEST_F(ShellTest, TheMenuBarHoldsEveryEntryOfTheMainMenu) {
  Start();
  HMENU bar = Frame().GetMenu()->m_hMenu;
  std::vector<CString> tops;
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    CString text;
    GetMenuStringW(bar, UINT(i), text, MF_BYPOSITION);
    tops.push_back(text);
  }
  // Top-level texts keep their & marks, as GetMenuStringW returns them.
  EXPECT_EQ(tops, (std::vector<CString>{u"&File", u"&Device", u"&Edit", u"&Help"}));
  const std::vector<SMenuEntry> expected = {
      {u"&File", 57601, u"&Open project..."},
      {u"&File", 57602, u"&Close project"},
      {u"&File", 57603, u"&Save project"},
      {u"&File", 20, u"Save project &as..."},
      {u"&File", 5, u"Export measurements as graphic file(s)"},
      {u"&File", 16, u"Export measurements to CSV file(s)"},
      {u"&File", 33, u"&Print"},
      {u"&File", 1, u"Applica&tion settings"},
      {u"&File", 57665, u"E&xit"},
      {u"&Device", 11, u"&Download all measurement data from ZD-2"},
      {u"&Device", 9, u"Delete all measurement data on ZD-2"},
      {u"&Device", 35, u"&Update ZD-2 firmware"},
      {u"&Device", 28, u"&Live View"},
      {u"&Device", 2003, u"Calibrate adjustment"},
      {u"&Device", 2002, u"Calibration verification"},
      {u"&Device", 2004, u"Restore factory calibration"},
      {u"&Device", 2005, u"Restore last used calibration"},
      {u"&Device", 2008, u"Open calibration certificate template"},
      {u"&Device", 2009, u"Open calibration certificate example"},
      {u"&Edit", 15, u"Select &all\t(Ctrl+A)"},
      {u"&Edit", 4, u"&Copy\t(Ctrl+C)"},
      {u"&Edit", 32, u"&Paste\t(Ctrl+V)"},
      {u"&Edit", 14, u"&Delete\t(Delete)"},
      {u"&Help", 24, u"&Check for ZD-Zedo updates..."},
      {u"&Help", 57670, u"&Help ZD-Zedo"},
      {u"&Help", 2006, u"Help ZD-2 cali&bration"},
      {u"&Help", 27, u"Help &update ZD-2 firmware"},
      {u"&Help", 26, u"Product &Registration"},
      {u"&Help", 25, u"Customer &Feedback"},
      {u"&Help", 57664, u"&About ZD-Zedo..."},
  };
  const auto entries = LeafEntries(bar);
  // The count is asserted first, so the loop below never reads past the end of entries.
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Each field is checked on its own together with its index, so a failure names both the entry
    // and the part that differs.
    EXPECT_EQ(entries[i].popup, expected[i].popup) << "entry " << i;
    EXPECT_EQ(entries[i].id, expected[i].id) << "entry " << i;
    EXPECT_EQ(entries[i].text, expected[i].text) << "entry " << i;
  }
}

TEST_F(ShellTest, CommandsThatCannotRunAreShownDisabledInAnEmptyProject) {
  // Nothing to paste: an earlier test of the same process may have copied measurements.
  ASSERT_TRUE(OpenClipboard(nullptr) && EmptyClipboard() && CloseClipboard());
  Start();
  CMenu* bar = Frame().GetMenu();
  // The gray states are read only after this update has run the update handlers over the bar.
  Frame().UpdateMenuEntries(bar);
  // By the menu list above: Select all, Copy, Paste, Delete, both exports and Print have nothing
  // to act on in an empty project.
  for (UINT id : {15u, 4u, 32u, 14u, 5u, 16u, 33u})
    EXPECT_TRUE(IsGrayed(bar->m_hMenu, id)) << "command " << id;
  // Commands that need no project stay enabled, among them every device and calibration command.
  for (UINT id : {57601u, 1u,    57665u, 57670u, 2006u, 27u, 57664u, 11u,   9u,    35u,
                  28u,    2008u, 2009u,  26u,    25u,   24u, 2004u,  2005u, 2003u, 2002u})
    EXPECT_FALSE(IsGrayed(bar->m_hMenu, id)) << "command " << id;
  // The project commands follow the project.
  for (UINT id : {57602u, 57603u, 20u}) EXPECT_TRUE(IsGrayed(bar->m_hMenu, id)) << "command " << id;
}

TEST_F(ShellTest, TheCommandLineOpensTheProjectAndTheTitleShowsItsPath) {
  // The project holds two measurements, so a count of 2 shows it was opened from the command line.
  const std::string path = WriteProject("site.jvd");
  Start({CString::FromUtf8(path)});
  EXPECT_EQ(Frame().GetDocument().GetCount(), 2);
  EXPECT_EQ(Frame().GetWindowTextString(), u"Jovant ZD-Zedo - " + CString::FromUtf8(path));
  CMenu* bar = Frame().GetMenu();
  Frame().UpdateMenuEntries(bar);
  EXPECT_FALSE(IsGrayed(bar->m_hMenu, 57602));
  EXPECT_FALSE(IsGrayed(bar->m_hMenu, 20));
  EXPECT_TRUE(IsGrayed(bar->m_hMenu, 57603)) << "save waits for the first change";
  // SetModified is enough to enable Save project, once the entries are updated again as on the
  // next line.
  Frame().GetDocument().SetModified();
  Frame().UpdateMenuEntries(bar);
  EXPECT_FALSE(IsGrayed(bar->m_hMenu, 57603));
}

// A project named from its own folder, as "zd-zedo six.jvd" there: the title shows its full
// path, and Save project as proposes its name in its folder.
TEST_F(ShellTest, AProjectNamedRelativeToTheCurrentFolderIsKeptByItsFullPath) {
  WriteProject("six.jvd");
  // current_path is process-wide and Start resolves the relative name against it. It is restored
  // right after Start, before any assertion can end the test early and leave it changed.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(TestTempDir());
  // The expected full path is taken while TestTempDir() is still the current folder.
  const CString full = CString::FromUtf8(std::filesystem::current_path().string() + "/six.jvd");
  Start({u"six.jvd"});
  std::filesystem::current_path(before);
  EXPECT_EQ(Frame().GetDocument().GetCount(), 2);
  EXPECT_EQ(Frame().GetWindowTextString().ToUtf8(), (u"Jovant ZD-Zedo - " + full).ToUtf8());
  // Save project as is checked through the file dialog it shows, as answers records it.
  Frame().SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
  const auto dialogs = answers.GetFileDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_FALSE(dialogs[0].open);
  // The proposed name drops the extension; the initial folder joined with "/six.jvd" must give the
  // full path again.
  EXPECT_EQ(dialogs[0].fileName.ToUtf8(), "six");
  EXPECT_EQ((dialogs[0].initialDir + u"/six.jvd").ToUtf8(), full.ToUtf8());
}

TEST_F(ShellTest, ADroppedProjectFileOpensAndOtherFilesAreIgnored) {
  // The upper-case .JVD extension still counts as a project file.
  const std::string project = WriteProject("Project.JVD");
  const std::string text = TestPath("Project.txt");
  WriteText(text, "not a project");
  Start();
  // A text file alone opens nothing, and the project stays empty.
  SimulateDropFiles(&Frame(), {CString::FromUtf8(text)});
  PumpMessages();
  EXPECT_EQ(Frame().GetDocument().GetCount(), 0);
  // When a project is among the dropped files, it is opened even though a text file follows it.
  SimulateDropFiles(&Frame(), {CString::FromUtf8(project), CString::FromUtf8(text)});
  PumpMessages();
  EXPECT_EQ(Frame().GetDocument().GetCount(), 2);
  EXPECT_EQ(Frame().GetWindowTextString(), u"Jovant ZD-Zedo - " + CString::FromUtf8(project));
}

// A FIFO that nobody writes, named on the command line or dropped, is no project: each open says
// so at once and the empty project stays, instead of waiting for a writer for ever.
TEST_F(ShellTest, AFifoNamedOrDroppedIsNoProjectAndIsNotWaitedOn) {
  const std::string fifo = TestPath("pipe.jvd");
  // mkfifo makes a FIFO that has no writer; a plain blocking open of it for reading would wait for
  // one.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  // The watchdog starts before Start, so an open that gets stuck during start-up is freed as well.
  CFifoWatchdog watchdog(fifo);
  Start({CString::FromUtf8(fifo)});
  SimulateDropFiles(&Frame(), {CString::FromUtf8(fifo)});
  PumpMessages();
  // LetGo returns true only if a 20-second bound passed and the watchdog had to open the FIFO;
  // refusals that come at once finish well before that.
  EXPECT_FALSE(watchdog.LetGo()) << "an open waited on the FIFO";
  EXPECT_EQ(Frame().GetDocument().GetCount(), 0);
  const CString notAProject = u"This is not a ZD-Zedo project file or there was an error while reading.";
  // One box comes from the command-line name and one from the drop, both with the same text.
  EXPECT_EQ(answers.GetMessageBoxTexts(), (std::vector<CString>{notAProject, notAProject}));
}

// A file name is the system's bytes, UTF-8 or not: the dropped project opens, and saving it
// writes that very name, not one with U+FFFD in its place.
TEST_F(ShellTest, AProjectWhoseNameIsNotUtf8OpensAndIsSavedUnderItsOwnName) {
  // The byte 0xFF is never valid in UTF-8, so any conversion of the name through UTF-8 would
  // change it.
  const std::string project = WriteProject("bad\xFFname.jvd");
  Start();
  // FromSystemPath carries the name's raw bytes into the drop instead of a UTF-8 reading of it.
  SimulateDropFiles(&Frame(), {FromSystemPath(project)});
  PumpMessages();
  ASSERT_EQ(Frame().GetDocument().GetCount(), 2);
  // Truncating the file to 0 bytes first means that a size above 0 after the save proves this very
  // file was written again.
  ASSERT_EQ(::truncate(project.c_str(), 0), 0);
  Frame().GetDocument().SetModified();
  // 57603 is the command that the menu test lists as Save project.
  Frame().SendMessage(WM_COMMAND, 57603);
  struct stat saved {};
  ASSERT_EQ(::stat(project.c_str(), &saved), 0);
  EXPECT_GT(saved.st_size, 0) << "the project is saved under its own name";
  // The name with a replacement character in place of the byte must not have been created.
  EXPECT_NE(::access(TestPath("bad\xEF\xBF\xBDname.jvd").c_str(), F_OK), 0) << "and under no other";
}

TEST_F(ShellTest, ClosingAModifiedProjectAsksAndCancelKeepsTheWindow) {
  Start({CString::FromUtf8(WriteProject("site.jvd"))});
  Frame().GetDocument().SetModified();
  Frame().MoveWindow(40, 30, 700, 500);
  // A queued answer is taken by the next message box, which here is the save question.
  answers.AddMessageBoxAnswer(IDCANCEL);
  Frame().SendMessage(WM_CLOSE);
  const auto boxes = answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Would you like to save changes in your Project?");
  EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
  EXPECT_TRUE(Frame().IsWindow()) << "Cancel keeps the window open";
  DWORD left = 0;
  // The position keys are written on the close attempt, even though Cancel keeps the window.
  EXPECT_TRUE(RegGetDword(kSettingsKey, u"MainFrmLeft", left)) << "the position is stored all the same";

  // No closes without saving, and the window is destroyed.
  answers.AddMessageBoxAnswer(IDNO);
  Frame().SendMessage(WM_CLOSE);
  EXPECT_FALSE(Frame().IsWindow());
}

// The picture export opens every detail row for its picture and closes them again: the project
// opened from its file is as unchanged as before, and Exit asks nothing.
TEST_F(ShellTest, ExitAfterAPictureExportOfAnUnchangedProjectAsksNothing) {
  Start({CString::FromUtf8(WriteProject("site.jvd"))});
  // The export settings are stored before the command so that its dialog starts from them; the
  // script below then presses OK.
  RegSetString(kSettingsKey, u"ImgExpSource", u"2");
  RegSetString(kSettingsKey, u"ImgExpTarget", u"5");
  RegSetString(kSettingsKey, u"ImgExpSelection", u"3");
  answers.AddModalDialogScript([](CWnd& dialog) { dialog.SendMessage(WM_COMMAND, IDOK, 0); });
  const std::string picture = TestPath("site.png");
  // The file dialog answer supplies the picture path, and the file existing there shows that the
  // export ran.
  answers.AddFileDialogAnswer(CString::FromUtf8(picture));
  Frame().SendMessage(WM_COMMAND, ID_EXPORT_GRAPHIC, 0);
  PumpMessages();
  ASSERT_TRUE(std::filesystem::exists(picture)) << "the export ran";
  // The export must leave the modified flag as it found it, or the close below would raise the
  // save question.
  EXPECT_FALSE(Frame().GetDocument().IsModified());
  Frame().SendMessage(WM_CLOSE);
  EXPECT_TRUE(answers.GetMessageBoxTexts().empty());
  EXPECT_FALSE(Frame().IsWindow());
}

TEST_F(ShellTest, TheWindowPositionIsRestoredAtTheNextStartWithinTheScreen) {
  Start();
  Frame().MoveWindow(40, 30, 700, 500);
  CRect before;
  Frame().GetWindowRect(before);
  Frame().SendMessage(WM_CLOSE);
  // ExitInstance after the close ends the program as on exit, so the next Start reads the stored
  // position again.
  app->ExitInstance();
  Start();
  CRect after;
  Frame().GetWindowRect(after);
  EXPECT_EQ(after, before);

  Frame().SendMessage(WM_CLOSE);
  app->ExitInstance();
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The stored rectangle lies wholly below and to the right of the screen; the start must move it
  // back and shrink it to fit.
  RegSetDword(kSettingsKey, u"MainFrmLeft", DWORD(screenWidth + 500));
  RegSetDword(kSettingsKey, u"MainFrmTop", DWORD(screenHeight + 400));
  RegSetDword(kSettingsKey, u"MainFrmRight", DWORD(screenWidth + 5000));
  RegSetDword(kSettingsKey, u"MainFrmBottom", DWORD(screenHeight + 5000));
  Start();
  Frame().GetWindowRect(after);
  EXPECT_LT(after.left, screenWidth);
  EXPECT_LT(after.top, screenHeight);
  EXPECT_LE(after.Width(), screenWidth);
  EXPECT_LE(after.Height(), screenHeight);
}

// The pinned 1920 x 1080 screen has a work area of 1920 x 1050. A stored window is cut to the
// work area where it is larger, and keeps its size everywhere else.
TEST_F(ShellTest, AStoredWindowIsCutOnlyWhereItIsLargerThanTheWorkArea) {
  // The override pins the emulated screen for this test only, and the 1050-pixel work area height
  // comes from it.
  CEmulatedSystemOverride system;
  SetScreenSize(1920, 1080);
  struct SCase {
    const char* what;
    RECT stored;
    RECT placed;
  };
  // Worked cases: a stored bottom of 1060 is above the work area's 1050, so the bottom becomes
  // 1050 and the top stays 0; width 2500 is cut to 1920 while height 800 is kept.
  const SCase cases[] = {
      {"fits the work area", {10, 10, 1010, 1040}, {10, 10, 1010, 1040}},
      {"as high as the work area", {0, 0, 638, 1050}, {0, 0, 638, 1050}},
      {"higher than the work area, lower than the screen", {0, 0, 1000, 1060}, {0, 0, 1000, 1050}},
      {"wider than the screen", {0, 0, 2500, 800}, {0, 0, 1920, 800}},
  };
  for (const SCase& c : cases) {
    RegSetDword(kSettingsKey, u"MainFrmLeft", DWORD(c.stored.left));
    RegSetDword(kSettingsKey, u"MainFrmTop", DWORD(c.stored.top));
    RegSetDword(kSettingsKey, u"MainFrmRight", DWORD(c.stored.right));
    RegSetDword(kSettingsKey, u"MainFrmBottom", DWORD(c.stored.bottom));
    Start();
    CRect placed;
    Frame().GetWindowRect(placed);
    // Comparing the edges as arrays shows all four in a failure message.
    const auto edges = [](const RECT& r) { return std::array<LONG, 4>{r.left, r.top, r.right, r.bottom}; };
    EXPECT_EQ(edges(placed), edges(c.placed)) << c.what;
    // Each case ends the program, so the next Start is a fresh start that reads the newly stored
    // keys.
    app->ExitInstance();
  }
}

TEST_F(ShellTest, NewVersionsBuildTheNewVersionMenu) {
  Start();
  HMENU bar = Frame().GetMenu()->m_hMenu;
  // plain is the number of top-level items before any version message.
  const int plain = GetMenuItemCount(bar);
  Frame().SendMessage(WM_NEW_PROGRAM_VERSION, 0x00080001, 0x00000004);
  EXPECT_EQ(Frame().GetNewestProgramVersion().Format(4), u"1.8.4.0");
  // A newer program version adds one pop-up at the end of the bar, at index plain.
  ASSERT_EQ(GetMenuItemCount(bar), plain + 1);
  CString text;
  GetMenuStringW(bar, UINT(plain), text, MF_BYPOSITION);
  EXPECT_EQ(text, u"New version available!");
  HMENU popup = GetSubMenu(bar, plain);
  ASSERT_EQ(GetMenuItemCount(popup), 1);
  EXPECT_EQ(GetMenuItemID(popup, 0), 31u);
  GetMenuStringW(popup, 0, text, MF_BYPOSITION);
  EXPECT_EQ(text, u"Update ZD-Zedo to version 1.8.4");

  Frame().SendMessage(WM_NEW_FIRMWARE_VERSION, 0x00020001, 0x00070003);
  ASSERT_EQ(GetMenuItemCount(bar), plain + 1) << "one pop-up holds both entries";
  popup = GetSubMenu(bar, plain);
  ASSERT_EQ(GetMenuItemCount(popup), 2);
  EXPECT_EQ(GetMenuItemID(popup, 1), 35u);
  GetMenuStringW(popup, 1, text, MF_BYPOSITION);
  EXPECT_EQ(text, u"Update ZD-2 firmware to version 1.2.3");

  // Zero for both versions means nothing newer, and once both are cleared the pop-up is removed.
  Frame().SendMessage(WM_NEW_PROGRAM_VERSION, 0, 0);
  Frame().SendMessage(WM_NEW_FIRMWARE_VERSION, 0, 0);
  EXPECT_EQ(GetMenuItemCount(bar), plain) << "nothing newer: no pop-up";
}

TEST_F(ShellTest, ProgressMessagesShowMoveAndHideTheProgressDialog) {
  Start();
  CProgressDlg& progress = Frame().GetProgressDlg();
  EXPECT_FALSE(progress.IsWindowVisible());
  // The show flag makes the dialog visible but does not move the bar, which stays at 0 despite the
  // 77.
  Frame().PostMessage(WM_DOWNLOAD_PROGRESS, 77, kShowProgress);
  PumpMessages();
  EXPECT_TRUE(progress.IsWindowVisible());
  EXPECT_EQ(progress.GetPos(), 0) << "showing leaves the bar";
  // OnProgress reaches the dialog through a WM_DOWNLOAD_PROGRESS message with the percentage in
  // wParam, so the messages are pumped before the position is read.
  Frame().OnProgress(42, 1, 0);
  PumpMessages();
  EXPECT_EQ(progress.GetPos(), 42);
  CString text;
  progress.GetDlgItemText(IDC_PROGRESS_TEXT, text);
  EXPECT_EQ(text, u"Please wait while downloading...");
  Frame().PostMessage(WM_DOWNLOAD_PROGRESS, 0, kHideProgress);
  PumpMessages();
  EXPECT_FALSE(progress.IsWindowVisible());
}

TEST_F(ShellTest, TheToolBarFollowsTheMainMenuOrderWithTheLogoAtItsRightEnd) {
  Start();
  CToolBarExt& toolBar = Frame().GetToolBar();
  std::vector<UINT> ids;
  for (int i = 0; i < toolBar.GetCount(); ++i) ids.push_back(toolBar.GetItemID(i));
  // Zeros are separators. In the list below, images count up across the buttons and are -1 on
  // separators.
  EXPECT_EQ(ids, (std::vector<UINT>{11, 35, 28, 0, 57601, 57603, 0, 5, 16, 33, 0, 57670}));
  std::vector<int> images;
  for (int i = 0; i < toolBar.GetCount(); ++i) images.push_back(toolBar.GetButtonImage(i));
  EXPECT_EQ(images, (std::vector<int>{0, 1, 2, -1, 3, 4, -1, 5, 6, 7, -1, 8}));
  CRect button;
  toolBar.GetItemRect(0, button);
  EXPECT_EQ(button.Width(), 39) << "32-pixel pictures";

  Frame().MoveWindow(0, 0, 900, 600);
  PumpMessages();
  CLogo& logo = Frame().GetLogo();
  ASSERT_TRUE(logo.IsWindow());
  EXPECT_TRUE(logo.IsWindowVisible());
  CRect dock;
  CRect logoRect;
  CRect barRect;
  Frame().GetDockBar()->GetWindowRect(dock);
  logo.GetWindowRect(logoRect);
  toolBar.GetWindowRect(barRect);
  // The logo's right edge sits one system edge width inside the dock bar's right edge, and the
  // tool bar ends to the left of the logo.
  EXPECT_EQ(logoRect.right, dock.right - GetSystemMetrics(SM_CXEDGE));
  EXPECT_LT(barRect.right, logoRect.left);
  EXPECT_EQ(Frame().GetStatusBar()->GetCount(), 3);
  EXPECT_EQ(Frame().GetStatusBar()->GetPaneText(0), u"Ready");
}

TEST_F(ShellTest, TheToolBarButtonsAreEnabledByTheirCommands) {
  Start();
  // The enabled states are read only after this update has run the command update handlers over
  // the tool bar.
  Frame().UpdateControlBars();
  CToolBarExt& toolBar = Frame().GetToolBar();
  EXPECT_TRUE(toolBar.IsButtonEnabled(toolBar.CommandToIndex(57601)));
  EXPECT_TRUE(toolBar.IsButtonEnabled(toolBar.CommandToIndex(57670)));
  for (UINT id : {11u, 35u, 28u})
    EXPECT_TRUE(toolBar.IsButtonEnabled(toolBar.CommandToIndex(id))) << "command " << id;
  // With no project, Save project, both exports and Print are disabled, as they are in the menu.
  for (UINT id : {57603u, 5u, 16u, 33u})
    EXPECT_FALSE(toolBar.IsButtonEnabled(toolBar.CommandToIndex(id))) << "command " << id;
}

// While the program idles, the main frame runs the program's idle handler with a count from 0,
// and the framework's idle processing it runs puts the tool bar back in line with the commands.
TEST_F(ShellTest, IdleProcessingRunsTheProgramsHandlerWhichUpdatesTheToolBar) {
  Start();
  std::vector<LONG> counts;
  // SetIdleHandler returns the handler it replaces, so installing an empty one fetches the
  // program's. The wrapper then records each count and forwards it, which leaves the outcome to
  // the program.
  const IdleHandler program = SetIdleHandler({});
  ASSERT_TRUE(program) << "the program installs its handler at start-up";
  SetIdleHandler([&](LONG count) {
    counts.push_back(count);
    return program(count);
  });
  CToolBarExt& toolBar = Frame().GetToolBar();
  const int save = toolBar.CommandToIndex(57603);
  // The save button is forced on so that the idle update has something to undo; it can only go off
  // again through the update handlers.
  toolBar.SetButtonEnabled(save, true);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls for up to five seconds, sleeping 10 ms between pumps so that the program has idle time.
  while (toolBar.IsButtonEnabled(save) && std::chrono::steady_clock::now() < deadline) {
    PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(toolBar.IsButtonEnabled(save));
  ASSERT_FALSE(counts.empty());
  EXPECT_EQ(counts.front(), 0);
  EXPECT_EQ(counts.back(), 0) << "the program asks for no more idle time";
}

TEST_F(ShellTest, HelpFilesOpenThroughTheDesktopOpener) {
  // The returned file is where the recording opener writes each path it is given, one per line.
  const std::string record = InstallRecordingOpener();
  WriteText(ProgramFolder() + "/ZD-Zedo_ENU.pdf", "%PDF-1.4\n");
  WriteText(ProgramFolder() + "/ZD-2_Calibration_ENU.pdf", "%PDF-1.4\n");
  Start();
  Frame().SendMessage(WM_COMMAND, ID_HELP_FINDER);
  Frame().SendMessage(WM_COMMAND, ID_HELP_CALIBRATION);
  std::string opened;
  // The opener may run later, so the record is read again every 10 ms for up to 500 rounds, about
  // five seconds, until the calibration file appears in it.
  for (int i = 0; i < 500 && opened.find("Calibration") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream file(record);
    opened.assign(std::istreambuf_iterator<char>(file), {});
  }
  EXPECT_NE(opened.find(ProgramFolder() + "/ZD-Zedo_ENU.pdf\n"), std::string::npos) << opened;
  EXPECT_NE(opened.find(ProgramFolder() + "/ZD-2_Calibration_ENU.pdf\n"), std::string::npos) << opened;
}

// A help file that is not there is named in a box with the path looked for; the opener, which
// would fail out of sight, is not run.
TEST_F(ShellTest, AMissingHelpFileIsReportedWithItsPath) {
  const std::string record = InstallRecordingOpener();
  Start();
  Frame().SendMessage(WM_COMMAND, ID_HELP_FINDER);
  const auto boxes = answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  const CString path = CString::FromUtf8(ProgramFolder()) + u"/ZD-Zedo_ENU.pdf";
  EXPECT_EQ(boxes[0].text, u"The help file was not found:\n" + path);
  EXPECT_EQ(boxes[0].caption, u"Jovant ZD-Zedo");
  // Messages are pumped first, so an opener started late would have had time to make its record.
  PumpMessages(200);
  EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(ShellTest, TheMainWindowRendersWithMenuBarToolBarAndStatusBar) {
  Start();
  Frame().MoveWindow(0, 0, 900, 600);
  Frame().SendMessage(WM_NEW_PROGRAM_VERSION, 0x00080001, 0x00000004);
  PumpMessages();
  const std::string picture = TestPath("main-window.png");
  ASSERT_TRUE(SaveWindowImage(&Frame(), CString::FromUtf8(picture)));
  // A PNG larger than 1000 bytes shows that the picture holds something drawn.
  EXPECT_GT(std::filesystem::file_size(picture), 1000u);
  // The pictures are kept for a look when asked for.
  if (const char* keep = std::getenv("ZD_SCREENSHOT_DIR")) {
    std::filesystem::copy_file(picture, std::string(keep) + "/main-window.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Each pop-up of the menu bar as it opens, its entries updated first.
  HMENU bar = Frame().GetMenu()->m_hMenu;
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    HMENU popup = GetSubMenu(bar, i);
    // Each pop-up is updated before rendering, as it would be on opening, so its disabled entries
    // are drawn grayed.
    Frame().UpdateMenuEntries(CMenu::FromHandle(popup));
    SRenderedPopupMenu rendered = RenderPopupMenu(popup, &Frame(), -1);
    ASSERT_NE(rendered.bitmap, nullptr);
    EXPECT_EQ(int(rendered.items.size()), GetMenuItemCount(popup));
    const std::string name = TestPath("menu-" + std::to_string(i) + ".png");
    EXPECT_TRUE(SaveBitmapAsPng(rendered.bitmap, CString::FromUtf8(name)));
    // The caller owns the rendered bitmap, so it is deleted once saved.
    DeleteObject(rendered.bitmap);
    if (const char* keep = std::getenv("ZD_SCREENSHOT_DIR"))
      std::filesystem::copy_file(name, std::string(keep) + "/menu-" + std::to_string(i) + ".png",
                                 std::filesystem::copy_options::overwrite_existing);
  }
  CMenuBarWnd* menuBar = Frame().GetMenuBar();
  ASSERT_NE(menuBar, nullptr);
  EXPECT_TRUE(menuBar->IsWindowVisible());
  CRect menuRect;
  CRect dockRect;
  CRect statusRect;
  menuBar->GetWindowRect(menuRect);
  Frame().GetDockBar()->GetWindowRect(dockRect);
  Frame().GetStatusBar()->GetWindowRect(statusRect);
  // Placement is checked through screen rectangles: the menu bar above the dock bar, and the
  // status bar below it.
  EXPECT_LE(menuRect.bottom, dockRect.top) << "menu bar above the tool bar";
  EXPECT_GT(statusRect.top, dockRect.bottom) << "status bar at the bottom";
}

}  // namespace

namespace {

TEST_F(ShellTest, AChosenMenuCommandReachesTheApplicationsAboutBox) {
  Start();
  CFileVersionInfo program;
  program.CreateFromModule(nullptr);
  CString version;
  // The expected text joins product version parts 3 and 2, in that order.
  version.Format(u"%d.%d", int(program.GetProductVersionPart(3)), int(program.GetProductVersionPart(2)));
  // The queued answer chooses the About command in the pop-up that the click opens.
  answers.AddPopupMenuAnswer(ID_APP_ABOUT);
  answers.AddModalDialogScript([&](CWnd& about) {
    CString text;
    about.GetDlgItemText(IDC_ABOUT_VERSION, text);
    EXPECT_EQ(text, version);
    about.GetDlgItemText(IDC_ABOUT_DESCRIPTION, text);
    EXPECT_EQ(text, u"ZD-Zedo");
    about.GetDlgItemText(IDC_ABOUT_COPYRIGHT, text);
    EXPECT_EQ(text, program.GetLegalCopyright());
  });
  CMenuBarWnd* menuBar = Frame().GetMenuBar();
  // Item 3 of the bar is the Help pop-up, by the top-level order &File, &Device, &Edit, &Help.
  const CRect help = menuBar->GetItemRect(3);
  SimulateClick(menuBar, help.CenterPoint());
  PumpMessages();
  const auto popups = answers.GetPopupMenus();
  ASSERT_EQ(popups.size(), 1u);
  ASSERT_FALSE(popups[0].items.empty());
  EXPECT_EQ(popups[0].items[0].text, u"&Check for ZD-Zedo updates...");
  // items counts the separators too, so Product Registration is at index 6 although it is the
  // fifth leaf of the Help pop-up in the menu test.
  ASSERT_GE(popups[0].items.size(), 7u);
  EXPECT_EQ(popups[0].items[6].text, u"Product &Registration");
  const auto dialogs = answers.GetModalDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].templateId, IDD_ABOUTBOX);
}

TEST_F(ShellTest, APopUpShowsItsEntriesAsUpdatedBeforeItOpens) {
  Start();
  // Answer 0 chooses no command; only the entries as shown are checked.
  answers.AddPopupMenuAnswer(0);
  // Item 2 of the bar is the Edit pop-up.
  SimulateClick(Frame().GetMenuBar(), Frame().GetMenuBar()->GetItemRect(2).CenterPoint());
  PumpMessages();
  const auto popups = answers.GetPopupMenus();
  ASSERT_EQ(popups.size(), 1u);
  ASSERT_FALSE(popups[0].items.empty());
  EXPECT_EQ(popups[0].items[0].text, u"Select &all\t(Ctrl+A)");
  EXPECT_TRUE(popups[0].items[0].state & MF_GRAYED) << "without a project there is nothing to select";
}

// The user at the keyboard: the menus show and follow the keys; the dialogs are scripted.
class CKeyboardUser : public CScriptedAnswers {
 public:
  // Instead of taking a queued answer, request.show() runs the pop-up itself, so that the typed
  // keys move through it and make the choice.
  UINT OnPopupMenu(const SPopupMenuRequest& request) override { return request.show(); }
};

TEST_F(ShellTest, ThePictureExportIsReachedFromTheKeyboardAlone) {
  Start({CString::FromUtf8(WriteProject("site.jvd"))});
  CKeyboardUser user;
  const std::vector<std::pair<const char*, std::vector<SKeyStroke>>> ways = {
      // Open project, then Close project, Save project (grayed), Save project as and Export.
      {"arrows",
       {KeyStroke('F', SIMULATED_ALT), KeyStroke(VK_DOWN), KeyStroke(VK_DOWN), KeyStroke(VK_DOWN),
        KeyStroke(VK_DOWN), KeyStroke(VK_RIGHT), KeyStroke(VK_RETURN)}},
      {"mnemonics", {KeyStroke('F', SIMULATED_ALT), KeyStroke('E'), KeyStroke(VK_RETURN)}},
      // Up from the first item wraps to Exit, then passes the separators to Export.
      {"Alt alone, then arrows",
       {KeyStroke(VK_MENU), KeyStroke(VK_DOWN), KeyStroke(VK_UP), KeyStroke(VK_UP), KeyStroke(VK_UP),
        KeyStroke(VK_UP), KeyStroke(VK_RIGHT), KeyStroke(VK_RETURN)}},
  };
  for (const auto& [way, strokes] : ways) {
    SCOPED_TRACE(way);
    // Dialogs add up across the ways, so the count from before the keys lets each way be checked
    // for exactly one new dialog.
    const std::size_t shown = user.GetModalDialogs().size();
    EXPECT_TRUE(TypeKeyStrokes(strokes));
    PumpMessages();
    const auto dialogs = user.GetModalDialogs();
    ASSERT_EQ(dialogs.size(), shown + 1) << "the chosen command opened one dialog";
    EXPECT_EQ(dialogs.back().templateId, IDD_EXPORT_BMP);
    // After the command the menu bar must be out of its selected state, so the next way starts
    // from a plain window.
    EXPECT_FALSE(Frame().GetMenuBar()->IsSelected());
  }
}

TEST_F(ShellTest, TheLogoGivesWayWhenTheWindowIsTooNarrowForIt) {
  Start();
  CLogo& logo = Frame().GetLogo();
  // At 300 pixels wide the logo is hidden, and at 900 it shows again, so hiding it is undone when
  // there is room.
  Frame().MoveWindow(0, 0, 300, 400);
  PumpMessages();
  EXPECT_FALSE(logo.IsWindowVisible());
  Frame().MoveWindow(0, 0, 900, 400);
  PumpMessages();
  EXPECT_TRUE(logo.IsWindowVisible());
}

}  // namespace
