/*
 * Converts between plain text and the entity forms of ampersand, tab, double quote and line break;
 * escaping is done in a single scan and unescaping by replacement.
 */
#include "drivers/EscapeMarkup.h"

CString EscapeMarkup(const CString& text, bool escape) {
  if (escape) {
    CString out;
    AppendEscapedMarkup(out, text);
    return out;
  }
  CString out = text;
  out.Replace(u"&#9", u"\t");
  out.Replace(u"&quot", u"\"");
  out.Replace(u"&#13", u"\r\n");
  // The "&amp" entity is turned back last so an escaped literal comes back intact: "&#9" escapes
  // to "&amp#9", which the first three replacements leave alone and this one restores to "&#9".
  out.Replace(u"&amp", u"&");
  return out;
}

void AppendEscapedMarkup(CString& out, const CString& text) {
  const int length = text.GetLength();
  const char16_t* const chars = text.GetString();
  // Runs without a character to escape are copied whole.
  int runStart = 0;
  for (int i = 0; i < length; ++i) {
    const char16_t ch = chars[i];
    const char16_t* replacement = nullptr;
    int consumed = 1;
    switch (ch) {
      case u'&':
        replacement = u"&amp";
        break;
      case u'\r':
        // A lone carriage return stays; with its line feed it is one line break.
        if (i + 1 < length && chars[i + 1] == u'\n') {
          replacement = u"&#13";
          consumed = 2;
        }
        break;
      case u'\n':
        replacement = u"&#13";
        break;
      case u'"':
        replacement = u"&quot";
        break;
      case u'\t':
        replacement = u"&#9";
        break;
      default:
        break;
    }
    if (!replacement) continue;
    out.Append(chars + runStart, i - runStart);
    out += replacement;
    // Skips the line feed of a CR LF pair so it is not escaped a second time.
    i += consumed - 1;
    runStart = i + 1;
  }
  out.Append(chars + runStart, length - runStart);
}
