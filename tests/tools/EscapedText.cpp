/*
 * Escapes the UTF-8 form byte by byte, so multibyte characters pass through unchanged and only
 * backslash and the four control characters are rewritten.
 */
#include "tests/tools/EscapedText.h"

#include <cstdio>

std::string EscapedText(const CString& text) {
  std::string escaped;
  for (char ch : text.ToUtf8()) {
    if (ch == '\\')
      escaped += "\\\\";
    else if (ch == '\r')
      escaped += "\\r";
    else if (ch == '\n')
      escaped += "\\n";
    else if (ch == '\t')
      escaped += "\\t";
    else if (ch == '\v')
      escaped += "\\v";
    else
      escaped += ch;
  }
  return escaped;
}

void PrintText(const char* name, const CString& text) {
  std::printf("%s=%s\n", name, EscapedText(text).c_str());
}
