#pragma once
// Message boxes as zdtool prints them, one a line: "box=ICON|TEXT", ICON one of error,
// question, exclamation, information or none, and the text escaped as EscapedText writes it;
// and the answers that zdtool's scripted users give them.

#include <string>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/WinTypes.h"
#include "platform/ui/ScriptedAnswers.h"

std::string BoxLine(UINT type, const CString& text);
void PrintMessageBoxes(const std::vector<CScriptedAnswers::SShownMessageBox>& boxes);
// The button id of an answer word: yes, no, ok, cancel or retry; false for any other word.
bool ParseBoxAnswer(const std::string& word, int& answer);
