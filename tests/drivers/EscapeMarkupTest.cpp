/*
 * Tests EscapeMarkup in both directions and checks that AppendEscapedMarkup appends exactly what
 * EscapeMarkup returns.
 */
#include <gtest/gtest.h>

#include "drivers/EscapeMarkup.h"

namespace {

TEST(EscapeMarkup, EscapesAndRestoresCommentTexts) {
  const CString text = u"Coat \"B\" &\tprimer\r\nline two\nthree";
  const CString escaped = EscapeMarkup(text, true);
  // Entities carry no semicolon, and a lone line feed also becomes the carriage-return entity, so
  // unescaping turns it into CR LF.
  EXPECT_EQ(escaped, u"Coat &quotB&quot &amp&#9primer&#13line two&#13three");
  EXPECT_EQ(EscapeMarkup(escaped, false), u"Coat \"B\" &\tprimer\r\nline two\r\nthree");
  // An existing entity is not recognised: its ampersand is escaped again, and unescaping undoes
  // just that one step.
  EXPECT_EQ(EscapeMarkup(u"&amp;", true), u"&ampamp;");
  EXPECT_EQ(EscapeMarkup(u"&ampamp;", false), u"&amp;");
}

TEST(EscapeMarkup, AppendsTheEscapedFormBehindWhatIsThere) {
  const struct {
    const char16_t* text;
    const char16_t* expected;
  } cases[] = {
      {u"", u"pre|"},
      {u"plain words", u"pre|plain words"},
      {u"a\r\r\nb", u"pre|a\r&#13b"},  // only the carriage return before a line feed goes
      {u"\n\r", u"pre|&#13\r"},
      {u"x\r", u"pre|x\r"},
      {u"&#13", u"pre|&amp#13"},
      {u"\"\t\"", u"pre|&quot&#9&quot"},
      {u"SN;7\tB & C", u"pre|SN;7&#9B &amp C"},
  };
  for (const auto& c : cases) {
    CString out = u"pre|";
    AppendEscapedMarkup(out, c.text);
    EXPECT_EQ(out, c.expected) << CString(c.text).ToUtf8();
    EXPECT_EQ(u"pre|" + EscapeMarkup(c.text, true), c.expected) << CString(c.text).ToUtf8();
  }
}

}  // namespace
