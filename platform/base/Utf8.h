#pragma once
// UTF-8 one character at a time, for the conversions between CString and 8-bit text: the
// general text conversion and the conversion of file names.

#include <cstddef>
#include <string>
#include <string_view>

// What starts a UTF-8 text: a well-formed character of `length` bytes, or an ill-formed part
// of `length` bytes (the longest start of a well-formed character found there, or one byte),
// which a reader replaces as a whole.
struct SUtf8Sequence {
  std::size_t length;
  bool wellFormed;
  char32_t codePoint;  // only when well-formed
};

// Reads the start of a non-empty text. Only shortest forms of the characters up to U+10FFFF,
// surrogates excepted, are well-formed.
SUtf8Sequence ReadUtf8Sequence(std::string_view bytes);

// Appends the code point (up to U+10FFFF) in its shortest form.
void AppendUtf8(std::string& out, char32_t codePoint);

// Appends the code point to UTF-16 text, as a surrogate pair above U+FFFF.
void AppendUtf16(std::u16string& out, char32_t codePoint);
