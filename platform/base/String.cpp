/*
 * Implements CString over a std::u16string of UTF-16 units, with conversions to and from
 * Windows-1252 (Latin-1 plus a table for bytes 0x80 to 0x9F) and UTF-8, and the search, slicing,
 * trimming and case methods. Positions and counts out of range are clamped or give -1 or an empty
 * result. Case changes and the comparison without case work one UTF-16 unit at a time.
 */
#include "platform/base/String.h"

#include <cwctype>

#include "platform/base/Utf8.h"

namespace {

// Windows-1252 characters 0x80 to 0x9F; the rest of the code page equals Latin-1.
// Unassigned positions map to themselves, as the platform's conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Case is mapped per UTF-16 unit through the C library in its current locale, so a character
// outside the basic plane is never mapped as a whole.
char16_t ToUpperUnit(char16_t c) { return char16_t(std::towupper(wint_t(c))); }
char16_t ToLowerUnit(char16_t c) { return char16_t(std::towlower(wint_t(c))); }

// A null set holds nothing, and a set ends at its first zero unit, so zero itself is never found
// in it.
bool InSet(char16_t c, const char16_t* set) {
  for (; set && *set; ++set)
    if (*set == c) return true;
  return false;
}

// Space and the control characters tab through carriage return (9 to 13).
bool IsSpaceUnit(char16_t c) { return c == ' ' || (c >= 9 && c <= 13); }

}  // namespace

char16_t AnsiToWide(unsigned char ch) {
  // Bytes 0x80 to 0x9F are looked up by their offset from 0x80 (0x85 reads entry 5); every other
  // byte is the character of the same number.
  return (ch >= 0x80 && ch < 0xA0) ? kCp1252High[ch - 0x80] : char16_t(ch);
}

bool WideToAnsi(char16_t ch, unsigned char& out) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
    out = static_cast<unsigned char>(ch);
    return true;
  }
  // The table is searched in reverse: a character found at entry i gives the byte 0x80 + i. A
  // character in neither range has no byte, and ToAnsi writes '?' for it.
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] == ch) {
      out = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

int WideLength(const char16_t* text) {
  int n = 0;
  while (text && text[n]) ++n;
  return n;
}

// A null pointer makes an empty string.
CString::CString(const char* ansi) : m_s(FromAnsi(ansi ? ansi : "").m_s) {}

CString CString::FromAnsi(std::string_view ansi) {
  std::u16string out;
  out.reserve(ansi.size());
  for (char c : ansi) out += AnsiToWide(static_cast<unsigned char>(c));
  return CString(std::move(out));
}

std::string CString::ToAnsi() const {
  std::string out;
  out.reserve(m_s.size());
  for (char16_t c : m_s) {
    unsigned char b;
    out += WideToAnsi(c, b) ? char(b) : '?';
  }
  return out;
}

CString CString::FromUtf8(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    // A sequence that is not well formed becomes one U+FFFD and is skipped by the length
    // ReadUtf8Sequence reports for it.
    const SUtf8Sequence sequence = ReadUtf8Sequence(utf8);
    AppendUtf16(out, sequence.wellFormed ? sequence.codePoint : char32_t(0xFFFD));
    utf8.remove_prefix(sequence.length);
  }
  return CString(std::move(out));
}

std::string CString::ToUtf8() const {
  std::string out;
  for (size_t i = 0; i < m_s.size(); ++i) {
    char32_t cp = m_s[i];
    // A high surrogate followed by a low one is joined: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600. An unpaired half goes to AppendUtf8 as it is.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < m_s.size() && m_s[i + 1] >= 0xDC00 && m_s[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (m_s[++i] - 0xDC00);
    }
    AppendUtf8(out, cp);
  }
  return out;
}

// Grows the string to minLength units and never shrinks it; the caller writes through the pointer
// and then calls ReleaseBuffer.
char16_t* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_s.resize(size_t(minLength));
  return m_s.data();
}

void CString::ReleaseBuffer(int newLength) {
  // A negative length takes the length up to the first zero unit written; a given length can only
  // shorten the string, never grow it.
  if (newLength < 0) newLength = WideLength(m_s.c_str());
  m_s.resize(size_t(std::min(newLength, GetLength())));
}

int CString::Delete(int index, int count) {
  // An index outside the string or a count of 0 or less deletes nothing; a count running past the
  // end is cut at the end by erase.
  if (index >= 0 && index < GetLength() && count > 0) m_s.erase(size_t(index), size_t(count));
  return GetLength();
}

// n is clamped to 0 to the length, so Left(-1) is empty and Left(99) of "abc" is "abc"; Right
// clamps the same way.
CString CString::Left(int n) const { return CString(m_s.substr(0, size_t(std::clamp(n, 0, GetLength())))); }

CString CString::Right(int n) const {
  n = std::clamp(n, 0, GetLength());
  return CString(m_s.substr(size_t(GetLength() - n)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// first is clamped into the string, and count to what is left after it: Mid(2, 10) of "abcde" is
// "cde", and Mid(9) is empty.
CString CString::Mid(int first, int count) const {
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(m_s.substr(size_t(first), size_t(count)));
}

CString CString::SpanIncluding(const char16_t* set) const {
  int n = 0;
  while (n < GetLength() && InSet(m_s[size_t(n)], set)) ++n;
  return Left(n);
}

// start is where the scan begins and becomes -1 once no token is left; runs of delimiters are
// skipped, so "a,,b" with "," gives "a" (start 2), then "b" (start 5), then empty (start -1).
CString CString::Tokenize(const char16_t* delimiters, int& start) const {
  if (start < 0) return CString();
  int i = start;
  while (i < GetLength() && InSet(m_s[size_t(i)], delimiters)) ++i;
  if (i >= GetLength()) {
    start = -1;
    return CString();
  }
  int end = i;
  while (end < GetLength() && !InSet(m_s[size_t(end)], delimiters)) ++end;
  start = end + 1;
  return Mid(i, end - i);
}

int CString::Find(char16_t ch, int start) const {
  // A start equal to the length is accepted and finds nothing.
  if (start < 0 || start > GetLength()) return -1;
  size_t p = m_s.find(ch, size_t(start));
  return p == std::u16string::npos ? -1 : int(p);
}

int CString::Find(const char16_t* sub, int start) const {
  if (!sub || start < 0 || start > GetLength()) return -1;
  size_t p = m_s.find(sub, size_t(start));
  return p == std::u16string::npos ? -1 : int(p);
}

int CString::ReverseFind(char16_t ch) const {
  size_t p = m_s.rfind(ch);
  return p == std::u16string::npos ? -1 : int(p);
}

int CString::FindOneOf(const char16_t* set) const {
  for (int i = 0; i < GetLength(); ++i)
    if (InSet(m_s[size_t(i)], set)) return i;
  return -1;
}

int CString::Replace(char16_t oldCh, char16_t newCh) {
  int n = 0;
  for (auto& c : m_s)
    if (c == oldCh) c = newCh, ++n;
  return n;
}

int CString::Replace(const char16_t* oldText, const char16_t* newText) {
  int oldLen = WideLength(oldText);
  // An empty search text replaces nothing, so the loop cannot run without end; the search goes on
  // behind the inserted text, so a replacement that contains the old text is never replaced again.
  if (oldLen == 0) return 0;
  std::u16string_view repl(newText ? newText : u"");
  int n = 0;
  size_t p = 0;
  while ((p = m_s.find(oldText, p, size_t(oldLen))) != std::u16string::npos) {
    m_s.replace(p, size_t(oldLen), repl);
    p += repl.size();
    ++n;
  }
  return n;
}

int CString::Remove(char16_t ch) {
  size_t before = m_s.size();
  std::erase(m_s, ch);
  return int(before - m_s.size());
}

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_s.size() && IsSpaceUnit(m_s[i])) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  while (!m_s.empty() && IsSpaceUnit(m_s.back())) m_s.pop_back();
  return *this;
}

CString& CString::TrimLeft(const char16_t* set) {
  size_t i = 0;
  while (i < m_s.size() && InSet(m_s[i], set)) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimRight(const char16_t* set) {
  while (!m_s.empty() && InSet(m_s.back(), set)) m_s.pop_back();
  return *this;
}

CString& CString::TrimLeft(char16_t ch) {
  const char16_t set[2] = {ch, 0};
  return TrimLeft(set);
}

CString& CString::TrimRight(char16_t ch) {
  const char16_t set[2] = {ch, 0};
  return TrimRight(set);
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char16_t ch) { return TrimRight(ch).TrimLeft(ch); }

CString& CString::MakeUpper() {
  for (auto& c : m_s) c = ToUpperUnit(c);
  return *this;
}

CString& CString::MakeLower() {
  for (auto& c : m_s) c = ToLowerUnit(c);
  return *this;
}

// Lowered units are compared until the first difference or the common end; a null other counts as
// empty, and a string sorts before a longer one it begins, since its ending zero is lower.
int CString::CompareNoCase(const char16_t* other) const {
  const char16_t* a = m_s.c_str();
  const char16_t* b = other ? other : u"";
  for (;; ++a, ++b) {
    char16_t x = ToLowerUnit(*a), y = ToLowerUnit(*b);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}
