#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageTap.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/UiApplication.h"
#include "resources/ResourceIds.h"
#include "tests/support/TestFiles.h"
#include "tests/update/UpdateServerFixture.h"
#include "update/AutoUpdate.h"
#include "update/PageDownload.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kInstallerName = "ZD-Zedo_V_9_1_2_0.exe";
constexpr const char* kServerFolder = "DiVudodav/ZD-Zedo/";

// Serves the window until `done` holds or `seconds` of real time have passed; whether it holds.
bool PumpUntil(const std::function<bool()>& done, int seconds = 30) {
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (Clock::now() > until) return false;
    PumpMessages(2);
  }
  return true;
}

CString TextOf(CWnd& page, int id) {
  CString text;
  page.GetDlgItemText(id, text);
  return text;
}

// The update wizard over a local server whose program folder offers version 9.1.2, with a
// desktop opener that records what it is handed. Each test drives the wizard from a dialog
// script: up to the press of Next, then as the test needs.
class DownloadPage : public UpdateServerTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(ProgramFolder());
    const std::string opener = TestPath("opener.sh");
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << RecordPath() << "'\n";
    chmod(opener.c_str(), 0755);
    RegSetString(kShellSettingsKey, kShellOpenCommandValue, CString::FromUtf8(opener));
  }

  static std::string ProgramFolder() { return TestPath("program"); }
  static std::string RecordPath() { return TestPath("opened.txt"); }
  static std::string ServerInstaller() { return ServerRoot() + "/" + kServerFolder + kInstallerName; }
  static std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    return names;
  }
  // What the opener recorded once its line is complete; empty when it did not run in time.
  static std::string RecordedOpen() {
    std::string recorded;
    PumpUntil(
        [&recorded] {
          recorded = ReadFileText(RecordPath());
          return !recorded.empty() && recorded.back() == '\n';
        },
        10);
    return recorded;
  }

  // Runs the wizard (folder `program`, messages as given); `afterSearch` gets the sheet once
  // the search offers Next. Returns what Run returned.
  bool RunWizard(const std::string& program, bool showMessages,
                 std::function<void(CAutoUpdate&)> afterSearch) {
    m_answers.AddModalDialogScript([this, afterSearch](CWnd& dialog) {
      auto& sheet = dynamic_cast<CAutoUpdate&>(dialog);
      m_bOffered =
          PumpUntil([&sheet] { return sheet.HasEnded() || (sheet.GetWizardButtons() & kWizardNext); });
      if (m_bOffered && !sheet.HasEnded()) afterSearch(sheet);
    });
    CAutoUpdate sheet(nullptr, CString::FromUtf8(program));
    const bool started = sheet.Run(false, showMessages, false);
    m_strStarted = sheet.GetStartedInstaller();
    return started;
  }

  // Presses Next, then serves the window until the wizard ends or waits for the user.
  static void DownloadAndWait(CAutoUpdate& sheet) {
    sheet.PressButton(kWizardNext);
    PumpUntil([&sheet] { return sheet.HasEnded() || !sheet.IsBusy(); });
  }
  static CDialog& DownloadPageOf(CAutoUpdate& sheet) { return *sheet.GetActivePage(); }

  CUiApplication m_ui;
  bool m_bOffered = false;
  CString m_strStarted;
};

// What the tap saw of the page's own messages, with the tick each arrived at.
struct SPageMessage {
  UINT message;
  WPARAM wParam;
  ULONGLONG tick;
};

TEST_F(DownloadPage, TheInstallerArrivesWholeWithItsProgressAndIsStartedOnce) {
  AddServerFile(std::string(kServerFolder) + kInstallerName, 3000000);
  StartServer();
  std::vector<SPageMessage> seen;
  CString status;
  int progress = -1;
  const bool started = RunWizard(ProgramFolder(), true, [&](CAutoUpdate& sheet) {
    const MessageTap previous = SetMessageTap([&seen](CWnd&, UINT message, WPARAM wParam, LPARAM) {
      if (message >= WM_UPDATE_OPEN && message <= WM_UPDATE_STEP_DONE)
        seen.push_back({message, wParam, GetTickCount64()});
    });
    DownloadAndWait(sheet);
    SetMessageTap(previous);
    CDialog& page = DownloadPageOf(sheet);
    status = TextOf(page, IDC_UPDATE_DOWNLOAD_STATUS);
    progress = dynamic_cast<CProgressCtrl&>(*page.GetDlgItem(IDC_UPDATE_PROGRESS)).GetPos();
  });
  ASSERT_TRUE(m_bOffered) << "the search offered nothing";
  EXPECT_TRUE(started);
  const std::string target = ProgramFolder() + "/" + kInstallerName;
  EXPECT_EQ(ReadFileBytes(target), ReadFileBytes(ServerInstaller()));
  EXPECT_EQ(FilesIn(ProgramFolder()), std::vector<std::string>{kInstallerName}) << "a partial file was left";
  EXPECT_EQ(m_strStarted, CString::FromUtf8(target));
  EXPECT_EQ(RecordedOpen(), target + "\n");
  // 3,000,000 bytes are 2.861 MB.
  EXPECT_EQ(status, CString(u"2.86 MB downloaded"));
  EXPECT_EQ(progress, 100);
  EXPECT_TRUE(m_answers.GetMessageBoxes().empty());

  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().message, WM_UPDATE_OPEN);
  int opened = 0;
  int progressPosts = 0;
  int installerRuns = 0;
  ULONGLONG openedTick = 0;
  ULONGLONG endTick = 0;
  for (const SPageMessage& message : seen) {
    if (message.message == WM_UPDATE_NEXT_BLOCK && message.wParam == 1) {
      ++opened;
      openedTick = message.tick;
    } else if (message.message == WM_UPDATE_NEXT_BLOCK) {
      ++progressPosts;
      EXPECT_EQ(opened, 1) << "progress before the server file was open";
      EXPECT_EQ(installerRuns, 0) << "progress after the download had ended";
    } else if (message.message == WM_UPDATE_RUN_INSTALLER) {
      ++installerRuns;
      endTick = message.tick;
    }
  }
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(installerRuns, 1);
  // At most one progress post a frame, whatever the number of pieces read.
  EXPECT_LE(ULONGLONG(progressPosts), (endTick - openedTick) / CPageDownload::kProgressFrameMs + 1);
}

// A server sending a few kilobytes a second: Cancel ends the read under way at once, and
// neither the partial download nor an error is left.
TEST_F(DownloadPage, CancelEndsASlowTransferAtOnceAndLeavesNothing) {
  AddServerFile(std::string(kServerFolder) + kInstallerName, 1000000);
  StartServer({}, 5000);
  std::chrono::duration<double> cancelTook{};
  bool partialSeen = false;
  const bool started = RunWizard(ProgramFolder(), true, [&](CAutoUpdate& sheet) {
    sheet.PressButton(kWizardNext);
    const std::string partial = ProgramFolder() + "/" + kInstallerName + ".part";
    // The count shows once the server file is open and the transfer runs.
    partialSeen = PumpUntil([&] {
      return std::filesystem::exists(partial) &&
             TextOf(DownloadPageOf(sheet), IDC_UPDATE_DOWNLOAD_STATUS) == u"0";
    });
    PumpMessages(200);
    const auto start = Clock::now();
    sheet.SendMessage(WM_COMMAND, IDCANCEL);
    cancelTook = Clock::now() - start;
  });
  ASSERT_TRUE(m_bOffered) << "the search offered nothing";
  EXPECT_TRUE(partialSeen) << "the transfer did not start";
  EXPECT_FALSE(started);
  // A piece of the transfer takes the server far longer than this.
  EXPECT_LT(cancelTook.count(), 10.0) << "Cancel waited for the transfer";
  EXPECT_TRUE(FilesIn(ProgramFolder()).empty()) << "the partial download was left";
  EXPECT_TRUE(m_strStarted.IsEmpty());
  EXPECT_TRUE(m_answers.GetMessageBoxes().empty()) << "the stopped transfer was shown as a failure";
  EXPECT_FALSE(std::filesystem::exists(RecordPath())) << "an installer was started";
}

// The program folder cannot be written: the save dialog offers the installer's name, and the
// download follows the user's choice.
TEST_F(DownloadPage, AnUnwritableProgramFolderAsksWhereTheInstallerGoes) {
  AddServerFile(std::string(kServerFolder) + kInstallerName, 20000);
  StartServer();
  const std::string unwritable = TestPath("missing/program");
  const std::string chosen = TestPath("chosen/setup.exe");
  std::filesystem::create_directories(TestPath("chosen"));
  struct Case {
    const char* name;
    std::string answer;
    bool started;
    const char16_t* title;
    DWORD buttons;
  };
  const Case cases[] = {
      {"chosen file", chosen, true, u"Downloading setup.exe", 0},
      {"cancelled dialog", "", false, u"Unknown error while downloading.", kWizardFinish},
      {"unwritable choice", TestPath("missing/setup.exe"), false, u"Downloading ZD-Zedo_V_9_1_2_0.exe", 0},
  };
  for (const Case& c : cases) {
    m_answers.AddFileDialogAnswer(CString::FromUtf8(c.answer));
    CString title;
    DWORD buttons = 0;
    const bool started = RunWizard(unwritable, true, [&](CAutoUpdate& sheet) {
      DownloadAndWait(sheet);
      title = TextOf(DownloadPageOf(sheet), IDC_UPDATE_DOWNLOAD_TITLE);
      buttons = sheet.GetWizardButtons();
      if (!sheet.HasEnded()) sheet.SendMessage(WM_COMMAND, IDCANCEL);
    });
    ASSERT_TRUE(m_bOffered) << c.name;
    EXPECT_EQ(started, c.started) << c.name;
    EXPECT_EQ(title, CString(c.title)) << c.name;
    EXPECT_EQ(buttons, c.buttons) << c.name;
    const auto dialogs = m_answers.GetFileDialogs();
    ASSERT_EQ(dialogs.size(), size_t(&c - cases + 1)) << c.name;
    EXPECT_FALSE(dialogs.back().open);
    EXPECT_EQ(dialogs.back().fileName, CString::FromUtf8(kInstallerName));
    EXPECT_EQ(dialogs.back().defaultExt, CString(u"exe"));
    EXPECT_EQ(dialogs.back().flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
  }
  EXPECT_TRUE(m_answers.GetMessageBoxes().empty());
  EXPECT_EQ(ReadFileBytes(chosen), ReadFileBytes(ServerInstaller()));
  EXPECT_EQ(FilesIn(TestPath("chosen")), std::vector<std::string>{"setup.exe"}) << "a partial file was left";
  EXPECT_EQ(RecordedOpen(), chosen + "\n") << "only the complete download is started";
}

// A link that someone else put under the partial download's name is not written through: the
// download cannot use that name and asks where the installer goes instead.
TEST_F(DownloadPage, ALinkUnderThePartialNameIsNotWrittenThrough) {
  AddServerFile(std::string(kServerFolder) + kInstallerName, 20000);
  StartServer();
  const std::string victim = TestPath("victim.txt");
  std::ofstream(victim, std::ios::binary) << "keep me";
  const std::string partial = ProgramFolder() + "/" + kInstallerName + ".part";
  std::filesystem::create_symlink(victim, partial);
  m_answers.AddFileDialogAnswer(CString());
  const bool started = RunWizard(ProgramFolder(), true, [&](CAutoUpdate& sheet) {
    DownloadAndWait(sheet);
    if (!sheet.HasEnded()) sheet.SendMessage(WM_COMMAND, IDCANCEL);
  });
  ASSERT_TRUE(m_bOffered) << "the search offered nothing";
  EXPECT_FALSE(started);
  EXPECT_EQ(ReadFileText(victim), "keep me") << "the download was written through the link";
  EXPECT_TRUE(std::filesystem::is_symlink(partial)) << "the link was taken as the download's own file";
  EXPECT_EQ(m_answers.GetFileDialogs().size(), 1u) << "the download did not ask where the installer goes";
}

// The server goes between the search and the download: the page shows the connection's error
// with Finish, and with messages on a box shows it first, on the window's thread.
TEST_F(DownloadPage, AServerGoneBeforeTheDownloadFailsWithTheConnectionsError) {
  AddServerFile(std::string(kServerFolder) + kInstallerName, 20000);
  StartServer();
  CString title;
  DWORD buttons = 0;
  const bool started = RunWizard(ProgramFolder(), true, [&](CAutoUpdate& sheet) {
    m_server.reset();
    DownloadAndWait(sheet);
    title = TextOf(DownloadPageOf(sheet), IDC_UPDATE_DOWNLOAD_TITLE);
    buttons = sheet.GetWizardButtons();
    sheet.PressButton(kWizardFinish);
  });
  ASSERT_TRUE(m_bOffered) << "the search offered nothing";
  EXPECT_FALSE(started);
  EXPECT_EQ(title.Right(13), CString(u"(Error 12029)")) << title.ToUtf8();
  EXPECT_EQ(buttons, kWizardFinish);
  const auto boxes = m_answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.Left(title.GetLength()), title);
  EXPECT_TRUE(boxes[0].onUiThread);
  EXPECT_TRUE(FilesIn(ProgramFolder()).empty());
}

}  // namespace
