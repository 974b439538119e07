#include <gtest/gtest.h>

#include "login/CloudAnswer.h"

namespace {

// One input text and its expected result, for table-driven checks.
struct STextCase {
  const char16_t* text;
  const char16_t* expected;
};

TEST(CloudAnswer, ADescriptionOfEscapesKeepsOnlyTheEscapedCharacters) {
  const STextCase cases[] = {
      {u"\\u0041\\u0042", u"AB"},
      {u"Plain text", u"Plain text"},
      {u"x\\u0041", u"x\\u0041"},            // only a text that begins with the escape is rebuilt
      {u"\\u0041 and \\u0042!", u"AB"},      // plain characters between escapes go
      {u"\\u00e4\\u00DF", u"\u00e4\u00df"},  // either case of hexadecimal digit
      {u"\\u00411", u"A"},                   // four digits at most; the fifth is a plain character
      {u"\\u41\\u", u"A"},                   // fewer digits read what is there; a bare escape adds nothing
      {u"\\u\\u0042", u"B"},
      {u"\\uzz", u""},
  };
  // Compared as UTF-8 so a failure prints readable text.
  for (const STextCase& c : cases)
    EXPECT_EQ(UnescapeDescription(CString(c.text)).ToUtf8(), CString(c.expected).ToUtf8())
        << CString(c.text).ToUtf8();
}

TEST(CloudAnswer, TheTokenIsTheStringOfTheAnswersOwnAccessTokenMember) {
  CString token;
  EXPECT_TRUE(FindAccessToken(u"{\"access_token\":\"t.1-2\",\"expires_in\":3600}", token));
  EXPECT_EQ(token, CString(u"t.1-2"));
  EXPECT_FALSE(FindAccessToken(u"{\"access_token\":5,\"scope\":\"all\"}", token)) << "a number is no token";
  EXPECT_FALSE(FindAccessToken(u"{\"token\":\"t\"}", token));
  EXPECT_TRUE(FindAccessToken(u"{\"access_token\": \"t\"}", token)) << "a blank after the colon";
  EXPECT_EQ(token, CString(u"t"));
  EXPECT_FALSE(FindAccessToken(u"{\"access_token\":\"t", token)) << "no closing quote";
  EXPECT_FALSE(FindAccessToken(u"{\"access_token\":\"\"}", token)) << "an empty token";
  EXPECT_TRUE(FindAccessToken(u"{\"access_token\":\"t\xE4\U0001F600\"}", token)) << "characters beyond ASCII";
  EXPECT_EQ(token, CString(u"t\xE4\U0001F600"));
  // A replacement character and lone or reversed surrogates each make the token be refused.
  for (const char16_t* garbled : {u"\xFFFD", u"\xD800", u"\xDC00", u"\xD800x", u"\xDC00\xD800"})
    EXPECT_FALSE(FindAccessToken(u"{\"access_token\":\"t" + CString(garbled) + u"\"}", token))
        << "a character that stands for what was not UTF-8 " << int(garbled[0]);
  // Escaped and raw control characters, DEL and NEL among them, each make the token be refused.
  for (const char16_t* control : {u"\\r\\n", u"\\t", u"\x7F", u"\x85", u"\\u0000"})
    EXPECT_FALSE(FindAccessToken(u"{\"access_token\":\"t" + CString(control) + u"x\"}", token))
        << "a control character " << CString(control).ToUtf8();
}

TEST(CloudAnswer, AnErrorAnswerNamesItsCodeAndDescription) {
  const CString answer = u"{\"status\":\"error\",\"code\":\"E1\",\"error_description\":\"\\u0048\\u0069\"}";
  EXPECT_TRUE(IsErrorAnswer(answer));
  EXPECT_EQ(FindErrorCode(answer), CString(u"E1"));
  CString description;
  EXPECT_TRUE(FindErrorDescription(answer, description));
  EXPECT_EQ(description, CString(u"Hi"));
  // With blanks after the colons, this answer is not recognised as an error.
  EXPECT_FALSE(IsErrorAnswer(u"{\"status\": \"error\", \"code\": \"E1\"}"));
  EXPECT_FALSE(FindErrorDescription(u"{\"status\":\"error\",\"code\":\"E1\"}", description));
}

}  // namespace
