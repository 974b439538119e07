/*
 * Checks that FromSystemPath and ToSystemPath carry a system path's bytes through a CString and
 * back. Well-formed UTF-8 becomes its UTF-16 units, and each byte of an ill-formed part becomes
 * U+DC00 plus the byte. ToSystemPath gives back the exact bytes, and gives an empty string for any
 * text that no byte string reads as.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/SystemPath.h"

namespace {

// One case: a label for failure messages, the bytes as the system gives them, and the units they
// must become.
struct SNameCase {
  const char* name;
  std::string bytes;
  std::u16string units;
};

// Names as the system gives them and the units they are carried as: UTF-8 read as text, each
// byte of an ill-formed part as U+DC00 plus the byte.
const SNameCase kNameCases[] = {
    {"plain", "/tmp/a.jvd", u"/tmp/a.jvd"},
    {"utf-8", "/tmp/\xC3\xA9t\xC3\xA9.jvd", u"/tmp/\u00E9t\u00E9.jvd"},
    {"four bytes", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
    {"pair that ends in a carried unit's value", "\xF0\x90\x82\x80", u"\xD800\xDC80"},
    {"latin-1 byte", "bad\xFFname.jvd", u"bad\xDCFFname.jvd"},
    {"overlong slash stays two bytes", "a\xC0\xAF\x62", u"a\xDCC0\xDCAF\x62"},
    {"encoded surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
    {"cut at the end", "x\xE2\x82", u"x\xDCE2\xDC82"},
    {"cut by ascii", "\xE2\x82/", u"\xDCE2\xDC82/"},
    {"latin-1 text", "caf\xE9", u"caf\xDCE9"},
};

// Each case is checked in both directions, so the mapping has to be exact both ways.
TEST(SystemPath, NamesAreCarriedAsTheirBytes) {
  for (const SNameCase& c : kNameCases) {
    EXPECT_EQ(FromSystemPath(c.bytes).str(), c.units) << c.name;
    EXPECT_EQ(ToSystemPath(CString(c.units)), c.bytes) << c.name;
  }
}

// A lone byte from 0x80 to 0xFF is never a complete UTF-8 character, so each is carried; for
// example, 0xFF becomes the unit 0xDCFF.
TEST(SystemPath, EveryHighByteAloneAndInsideTextComesBack) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const char b = char(byte);
    const char16_t carried = char16_t(0xDC00 + byte);
    const std::string alone(1, b);
    EXPECT_EQ(FromSystemPath(alone).str(), std::u16string(1, carried)) << byte;
    EXPECT_EQ(ToSystemPath(FromSystemPath(alone)), alone) << byte;

    const std::string inside = std::string("a\xC3\xA9") + b + "z";
    EXPECT_EQ(FromSystemPath(inside).str(), std::u16string(u"a\u00E9") + carried + u"z") << byte;
    EXPECT_EQ(ToSystemPath(FromSystemPath(inside)), inside) << byte;

    // Continuation bytes (0x80–0xBF) and lead bytes never overlap, so the same byte twice never
    // forms a character; only the round trip behind a three-byte character is checked.
    const std::string doubled = std::string("/d\xE2\x82\xAC/") + b + b + ".jvd";
    EXPECT_EQ(ToSystemPath(FromSystemPath(doubled)), doubled) << byte;
  }
}

// A text that is no name of the system has no bytes, rather than the bytes of another name.
TEST(SystemPath, TextThatNoNameReadsAsHasNoBytes) {
  // The carried pair DCC3 DCA9 would give the bytes C3 A9, which read back as é rather than as
  // those units, so that text has no bytes either.
  const struct {
    const char* name;
    std::u16string text;
  } cases[] = {
      {"high surrogate alone", u"a\xD800"},
      {"high surrogate before a letter", u"\xD83D\x62"},
      {"low surrogate below the carried ones", u"a\xDC41"},
      {"low surrogate above the carried ones", u"\xDD00"},
      {"carried bytes that are a character", u"\xDCC3\xDCA9"},
      {"zero unit", std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(ToSystemPath(CString(c.text)), "") << c.name;
  EXPECT_EQ(ToSystemPath(CString()), "");
}

}  // namespace
