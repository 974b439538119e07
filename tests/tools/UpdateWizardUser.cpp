/*
 * Plays a scripted user through the update wizard. Whenever the sheet is idle, it prints the
 * active page as key=value lines: the visible title, status and message or progress, then the
 * enabled buttons. It then presses the next scripted button, or else Next, then Finish, then
 * Cancel. Line ends in texts are escaped so each value stays on one line.
 */
#include "tests/tools/UpdateWizardUser.h"

#include <cstdio>

#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/SimulatedInput.h"
#include "resources/ResourceIds.h"
#include "update/AutoUpdate.h"
#include "update/PageDownload.h"
#include "update/PageSearch.h"

namespace {

constexpr DWORD kWizardPollMs = 5;

// Hidden or absent controls print nothing, so only what the user could see appears.
void PrintVisibleText(CWnd& page, const char* name, int id) {
  CWnd* control = page.GetDlgItem(id);
  if (!control || !control->IsWindowVisible()) return;
  CString text;
  page.GetDlgItemText(id, text);
  std::printf("%s=%s\n", name, EscapedLineEnds(text).c_str());
}

void PrintWizardPage(CAutoUpdate& sheet) {
  CDialog* page = sheet.GetActivePage();
  if (!page) return;
  const bool search = page == &sheet.GetSearchPage();
  std::printf("page=%s\n", search ? "search" : "download");
  PrintVisibleText(*page, "title", search ? IDC_UPDATE_SEARCH_TITLE : IDC_UPDATE_DOWNLOAD_TITLE);
  PrintVisibleText(*page, "status", search ? IDC_UPDATE_SECOND_LINE : IDC_UPDATE_DOWNLOAD_STATUS);
  if (search) PrintVisibleText(*page, "message", IDC_UPDATE_MESSAGE);
  if (!search) {
    auto* progress = dynamic_cast<CProgressCtrl*>(page->GetDlgItem(IDC_UPDATE_PROGRESS));
    if (progress && progress->IsWindowVisible()) std::printf("progress=%d\n", progress->GetPos());
  }
  const DWORD buttons = sheet.GetWizardButtons();
  std::string names;
  if (buttons & kWizardBack) names += "back,";
  if (buttons & kWizardNext) names += "next,";
  if (buttons & kWizardFinish) names += "finish,";
  // Drops the trailing comma, giving for example "buttons=back,next"; no enabled buttons prints
  // "buttons=".
  if (!names.empty()) names.pop_back();
  std::printf("buttons=%s\n", names.c_str());
}

}  // namespace

// A CR LF pair becomes the four characters \r\n, which keeps a multi-line status on one printed
// line.
std::string EscapedLineEnds(const CString& text) {
  CString copy = text;
  copy.Replace(u"\r", u"\\r");
  copy.Replace(u"\n", u"\\n");
  return copy.ToUtf8();
}

void PlayUpdateWizardUser(CAutoUpdate& sheet, std::deque<DWORD> presses) {
  CDialog* printed = nullptr;
  while (!sheet.HasEnded()) {
    PumpMessages(kWizardPollMs);
    // HasEnded is checked again because pumping can end the sheet; a busy sheet is not printed or
    // pressed until its work settles.
    if (sheet.HasEnded() || sheet.IsBusy()) continue;
    PrintWizardPage(sheet);
    printed = sheet.GetActivePage();
    DWORD press = 0;
    if (!presses.empty()) {
      press = presses.front();
      presses.pop_front();
    } else if (sheet.GetWizardButtons() & kWizardNext) {
      press = kWizardNext;
    } else if (sheet.GetWizardButtons() & kWizardFinish) {
      press = kWizardFinish;
    } else {
      // With the script used up and neither Next nor Finish enabled, the user cancels.
      press = kUpdateWizardCancel;
    }
    // Cancel goes as an IDCANCEL command to the sheet, not through PressButton.
    if (press == kUpdateWizardCancel) {
      sheet.SendMessage(WM_COMMAND, IDCANCEL);
    } else {
      sheet.PressButton(press);
    }
    // Forgetting the printed page when a press moved to another one makes the final print below
    // show that page.
    if (printed != sheet.GetActivePage()) printed = nullptr;
  }
  if (printed != sheet.GetActivePage()) PrintWizardPage(sheet);
}
