/*
 * Checks CString::FromUtf8 against a table of byte sequences and the UTF-16 units each must give.
 * The table covers well-formed one- to four-byte forms at the edges of their ranges. It also
 * covers ill-formed input: overlong forms, values past U+10FFFF, encoded surrogates, stray
 * continuation bytes, invalid lead bytes, and sequences cut short by the end, an ASCII byte or a
 * new lead byte. A single test walks the whole table and reports every mismatch under its case's
 * name.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/String.h"

namespace {

// One row of the table: the input bytes and the exact UTF-16 units the decoder must return for
// them.
struct SDecodeCase {
  // Streamed after a failed comparison, so it should tell the rows apart.
  const char* name;
  // A std::string counts embedded zero bytes only when the row builds it with an explicit length,
  // as the zero-unit row does. Built from a bare literal, it would stop at the first zero.
  std::string bytes;
  // A code point above U+FFFF appears here as its surrogate pair, and each ill-formed part as a
  // single U+FFFD.
  std::u16string units;
};

// The UTF-16 units of each byte sequence, worked out from the table of well-formed UTF-8 byte
// sequences: the ranges of each byte after the lead decide where an ill-formed part ends, and
// each such part is one U+FFFD.
const SDecodeCase kDecodeCases[] = {
    {"ascii", "A/z", u"A/z"},
    {"zero unit", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    {"two bytes", "\xC3\xA9", u"\u00E9"},
    {"lowest two-byte", "\xC2\x80", u"\u0080"},
    {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
    {"lowest three-byte", "\xE0\xA0\x80", u"\u0800"},
    {"last before the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
    {"first after the surrogates", "\xEE\x80\x80", u"\uE000"},
    {"highest three-byte", "\xEF\xBF\xBF", u"\uFFFF"},
    {"four bytes", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
    {"lowest four-byte", "\xF0\x90\x80\x80", u"\xD800\xDC00"},
    {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
    {"overlong slash", "\xC0\xAF", u"\xFFFD\xFFFD"},
    {"overlong zero", "\xC0\x80", u"\xFFFD\xFFFD"},
    {"overlong two-byte C1", "\xC1\xBF", u"\xFFFD\xFFFD"},
    {"overlong three-byte slash", "\xE0\x80\xAF", u"\xFFFD\xFFFD\xFFFD"},
    {"overlong three-byte top", "\xE0\x9F\xBF", u"\xFFFD\xFFFD\xFFFD"},
    {"overlong four-byte slash", "\xF0\x80\x80\xAF", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"overlong four-byte top", "\xF0\x8F\xBF\xBF", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"past U+10FFFF after F4", "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"past U+10FFFF lead F5", "\xF5\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"past U+10FFFF lead F7", "\xF7\xBF\xBF\xBF", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"five-byte form", "\xF8\x88\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"first high surrogate", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
    {"last low surrogate", "\xED\xBF\xBF", u"\xFFFD\xFFFD\xFFFD"},
    {"encoded pair", "\xED\xA0\xBD\xED\xB8\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"lone continuation", "\x80", u"\xFFFD"},
    {"two continuations", "\xBF\x80", u"\xFFFD\xFFFD"},
    {"FE and FF", "\xFE\xFF", u"\xFFFD\xFFFD"},
    {"cut at the end after two of three", "a\xE2\x82", u"a\xFFFD"},
    {"cut at the end after one of two", "a\xC3", u"a\xFFFD"},
    {"cut by ascii after three of four", "\xF0\x9F\x98\x41", u"\xFFFD\x41"},
    {"cut by ascii after two of four", "\xF0\x9F\x41", u"\xFFFD\x41"},
    {"cut by a lead byte", "\xE2\x82\xC3\xA9", u"\xFFFD\u00E9"},
    // The standard's own example of maximal ill-formed parts.
    {"mixed", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     u"a\xFFFD\xFFFD\xFFFD\x62\xFFFD\x63\xFFFD\xFFFD\x64"},
};

// EXPECT rather than ASSERT, so one failing row does not hide the ones after it.
TEST(Utf8Decode, EachIllFormedPartIsOneReplacementCharacter) {
  for (const SDecodeCase& c : kDecodeCases) {
    // str() yields the decoded std::u16string, so both the length and any embedded zero units take
    // part in the comparison.
    EXPECT_EQ(CString::FromUtf8(c.bytes).str(), c.units) << c.name;
  }
}

}  // namespace
