/*
 * Turns the message boxes a run showed into "box=ICON|TEXT" lines on standard output, and turns
 * scripted answer words into button ids.
 */
#include "tests/tools/BoxLines.h"

#include <cstdio>
#include <utility>

#include "platform/ui/MessageBox.h"
#include "tests/tools/EscapedText.h"

namespace {

const char* IconName(UINT type) {
  // Only the icon bits are compared, so button and other flags make no difference, and any other
  // icon value prints as "none".
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
      return "error";
    case MB_ICONQUESTION:
      return "question";
    case MB_ICONEXCLAMATION:
      return "exclamation";
    case MB_ICONINFORMATION:
      return "information";
    default:
      return "none";
  }
}

}  // namespace

std::string BoxLine(UINT type, const CString& text) {
  return std::string("box=") + IconName(type) + "|" + EscapedText(text);
}

void PrintMessageBoxes(const std::vector<CScriptedAnswers::SShownMessageBox>& boxes) {
  for (const auto& box : boxes) std::printf("%s\n", BoxLine(box.type, box.text).c_str());
}

// The word must match exactly in lower case; on false, answer is left as it was.
bool ParseBoxAnswer(const std::string& word, int& answer) {
  static const std::pair<const char*, int> kWords[] = {
      {"yes", IDYES}, {"no", IDNO}, {"ok", IDOK}, {"cancel", IDCANCEL}, {"retry", IDRETRY}};
  for (const auto& [name, id] : kWords) {
    if (word == name) {
      answer = id;
      return true;
    }
  }
  return false;
}
