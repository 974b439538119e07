// Windows printf conventions on UTF-16 text, numbers in the C locale.

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/base/String.h"

namespace {

// Integer width named by a length modifier. Default and Long both cut the value to 32 bits; only
// LongLong keeps all 64.
enum class Size { Default, Char, Short, Long, LongLong };

// The parsed parts of one conversion. Width and precision are -1 when none was given, and the
// flags are kept as text so CoreSpec can rebuild a C format from them.
struct Spec {
  std::string flags;
  int width = -1;
  int precision = -1;
  Size size = Size::Default;
  bool wideStr = false;    // %ls / %ws / %lc
  bool narrowStr = false;  // %hs / %hc
  char conv = 0;
};

// Hands out the captured arguments in order. Past the last one it returns null, which AsSigned and
// AsReal read as 0 and TextArg as "(null)". The count excludes the extra FormatArg(0) that Format
// appends.
class ArgReader {
 public:
  ArgReader(const FormatArg* args, int count) : m_args(args), m_count(count) {}
  const FormatArg* Next() { return m_next < m_count ? &m_args[m_next++] : nullptr; }

 private:
  const FormatArg* m_args;
  int m_count;
  int m_next = 0;
};

// A real number is cut toward zero, so 2.9 gives 2. Text and pointer kinds give the address held
// in the union as a number.
std::int64_t AsSigned(const FormatArg* a) {
  if (!a) return 0;
  switch (a->kind) {
    case FormatArg::Kind::Signed: return a->i;
    case FormatArg::Kind::Unsigned: return std::int64_t(a->u);
    case FormatArg::Kind::Real: return std::int64_t(a->d);
    default: return std::int64_t(reinterpret_cast<std::intptr_t>(a->p));
  }
}

// Text and pointer arguments give 0.
double AsReal(const FormatArg* a) {
  if (!a) return 0;
  switch (a->kind) {
    case FormatArg::Kind::Real: return a->d;
    case FormatArg::Kind::Signed: return double(a->i);
    case FormatArg::Kind::Unsigned: return double(a->u);
    default: return 0;
  }
}

// Keeps the bits of the named size, with the sign. For example, 300 with hh gives 44, and
// 0x1FFFFFFFF with no modifier gives -1.
std::int64_t SizedSigned(std::int64_t v, Size s) {
  switch (s) {
    case Size::Char: return static_cast<signed char>(v);
    case Size::Short: return static_cast<short>(v);
    case Size::LongLong: return v;
    default: return static_cast<std::int32_t>(v);  // int and long are 32 bits on Windows
  }
}

// For example, -1 gives 4294967295 with no modifier and 65535 with h.
std::uint64_t SizedUnsigned(std::int64_t v, Size s) {
  switch (s) {
    case Size::Char: return static_cast<unsigned char>(v);
    case Size::Short: return static_cast<unsigned short>(v);
    case Size::LongLong: return std::uint64_t(v);
    default: return static_cast<std::uint32_t>(v);
  }
}

// Each byte becomes one unit. The C-locale number output passed here is ASCII.
std::u16string Widen(const std::string& s) {
  return std::u16string(s.begin(), s.end());
}

// The width counts UTF-16 units and the fill is always spaces. The '-' flag puts the fill on the
// right: width 5 turns "ab" into "   ab", or into "ab   " with '-'.
std::u16string Pad(std::u16string body, const Spec& spec) {
  if (spec.width > int(body.size())) {
    std::u16string fill(size_t(spec.width) - body.size(), u' ');
    body = spec.flags.find('-') != std::string::npos ? body + fill : fill + body;
  }
  return body;
}

// Numbers go through the C library in the C locale, whatever the process locale is.
std::string CNumber(const std::string& fmt, std::int64_t iv, double dv, bool real) {
  // Made once and shared. uselocale changes only the calling thread, and the old locale is put
  // back after each call.
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  locale_t old = uselocale(cLocale);
  char buf[512];
  int n = real ? std::snprintf(buf, sizeof buf, fmt.c_str(), dv)
               : std::snprintf(buf, sizeof buf, fmt.c_str(), static_cast<long long>(iv));
  uselocale(old);
  // A failed snprintf (negative n) gives an empty text. Output longer than the buffer is first cut
  // to what fit.
  std::string out(buf, size_t(std::max(0, std::min(n, int(sizeof buf) - 1))));
  // Only a real number is redone at full length: "%.600f" of 1.0 needs 602 characters, so it is
  // written again into a buffer of n+1.
  if (real && n >= int(sizeof buf)) {
    std::string big(size_t(n) + 1, '\0');
    old = uselocale(cLocale);
    std::snprintf(big.data(), big.size(), fmt.c_str(), dv);
    uselocale(old);
    big.resize(size_t(n));
    out = big;
  }
  return out;
}

// Rebuilds the C conversion with the value's own modifier and letter. For example, flags "-",
// width 8, precision 2 and "lld" give "%-8.2lld". The value is already sized by SizedSigned or
// SizedUnsigned.
std::string CoreSpec(const Spec& s, const char* lengthAndConv) {
  std::string f = "%" + s.flags;
  if (s.width >= 0) f += std::to_string(s.width);
  if (s.precision >= 0) f += "." + std::to_string(s.precision);
  return f + lengthAndConv;
}

// A null or non-text argument prints "(null)". 8-bit text goes through CString(const char*), which
// reads it as Windows-1252. The precision cuts UTF-16 units before the padding.
std::u16string TextArg(const FormatArg* a, const Spec& spec, bool wantWide) {
  std::u16string text;
  if (!a || (a->kind != FormatArg::Kind::Wide && a->kind != FormatArg::Kind::Narrow) ||
      (a->kind == FormatArg::Kind::Wide ? a->w == nullptr : a->n == nullptr)) {
    text = u"(null)";
  } else if (a->kind == FormatArg::Kind::Wide) {
    text = a->w;
  } else {
    text = CString(a->n).str();
  }
  (void)wantWide;  // the argument's captured type decides, which also covers a mismatched %S
  if (spec.precision >= 0 && int(text.size()) > spec.precision) text.resize(size_t(spec.precision));
  return Pad(text, spec);
}

// Takes one argument for every conversion letter, including letters it does not know, which print
// nothing. A '*' width or precision has already taken its own argument before this.
std::u16string FormatOne(const Spec& spec, ArgReader& args) {
  const FormatArg* a = args.Next();
  switch (spec.conv) {
    case 'd':
    case 'i':
      return Widen(CNumber(CoreSpec(spec, "lld"), SizedSigned(AsSigned(a), spec.size), 0, false));
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
      // For example, "llx" for %x.
      const char conv[] = {'l', 'l', spec.conv, 0};
      return Widen(CNumber(CoreSpec(spec, conv), std::int64_t(SizedUnsigned(AsSigned(a), spec.size)), 0, false));
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': {
      const char conv[] = {spec.conv, 0};
      return Widen(CNumber(CoreSpec(spec, conv), 0, AsReal(a), true));
    }
    case 'c':
    case 'C': {
      // Only the low 16 bits are kept.
      char16_t ch = char16_t(AsSigned(a));
      // With h, or with %C without l, the low byte is read as a Windows-1252 character.
      bool narrow = spec.narrowStr || (spec.conv == 'C' && !spec.wideStr);
      if (narrow) ch = AnsiToWide(static_cast<unsigned char>(ch));
      Spec plain = spec;
      // A precision means nothing for one character, so it must not cut it.
      plain.precision = -1;
      return Pad(std::u16string(1, ch), plain);
    }
    case 's':
    case 'S':
      return TextArg(a, spec, spec.conv == 's' ? !spec.narrowStr : spec.wideStr);
    case 'p': {
      Spec ptr = spec;
      ptr.flags = "0";
      // Any flags and width given are replaced, so a pointer is always zero-padded uppercase hex:
      // 16 digits where pointers are 8 bytes.
      ptr.width = int(2 * sizeof(void*));
      return Widen(CNumber(CoreSpec(ptr, "llX"), AsSigned(a), 0, false));
    }
    default:
      return {};
  }
}

// Widens each byte into one unit at the end of out, growing it once.
void AppendAsciiTo(std::u16string& out, const char* first, const char* last) {
  const std::size_t at = out.size();
  out.resize(at + std::size_t(last - first));
  std::copy(first, last, out.begin() + std::ptrdiff_t(at));
}

}  // namespace

// Matches "%0*d". For -42 with width 5, the sign is written and the width drops to 4; the digits
// "42" are 2 long, so two zeros go between, giving "-0042". 24 bytes hold the longest long long,
// which is 20 characters.
void CString::AppendInteger(long long value, int width) {
  char digits[24];
  const char* const last = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const char* first = digits;
  if (*first == '-') {
    m_s += u'-';
    ++first;
    --width;
  }
  if (width > last - first) m_s.append(std::size_t(width - (last - first)), u'0');
  AppendAsciiTo(m_s, first, last);
}

void CString::AppendFixed(double value, int decimals) {
  // A negative precision counts as none given, as in printf.
  if (decimals < 0) decimals = 6;
  // to_chars rounds the exact binary value as printf does and knows no locale; only a number
  // too long for the buffer takes the formatting path.
  char digits[400];
  // A double has at most 309 digits before the point, so to_chars fails here only when a large
  // decimals pushes the text past 400 characters.
  const auto [last, error] =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) {
    // This goes through FormatList and CNumber, which retry at full length.
    AppendFormat(u"%.*f", decimals, value);
    return;
  }
  AppendAsciiTo(m_s, digits, last);
}

// Copies units until a '%'. Each conversion is then read in this order: flags, width, precision,
// length modifiers, letter. A format that ends inside a conversion stops there, with no output for
// it.
std::u16string CString::FormatList(const char16_t* format, const FormatArg* argList, int count) {
  std::u16string out;
  if (!format) return out;
  ArgReader args(argList, count);
  for (const char16_t* p = format; *p;) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    ++p;
    // "%%" writes one '%' and takes no argument.
    if (*p == '%') {
      out += *p++;
      continue;
    }
    Spec spec;
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') spec.flags += char(*p++);
    // The width is taken from the next argument, before the value. A negative width means
    // left-justify: -6 becomes the '-' flag with width 6.
    if (*p == '*') {
      spec.width = int(AsSigned(args.Next()));
      if (spec.width < 0) spec.flags += '-', spec.width = -spec.width;
      ++p;
    } else {
      while (*p >= '0' && *p <= '9') spec.width = std::max(spec.width, 0) * 10 + (*p++ - '0');
    }
    if (*p == '.') {
      ++p;
      // A '.' with no digits means precision 0.
      spec.precision = 0;
      if (*p == '*') {
        // A negative '*' precision stays negative, so the later checks treat it as none given.
        spec.precision = int(AsSigned(args.Next()));
        ++p;
      } else {
        while (*p >= '0' && *p <= '9') spec.precision = spec.precision * 10 + (*p++ - '0');
      }
    }
    // Modifiers may follow one another. The last one sets the size, but wideStr and narrowStr,
    // once set, stay set.
    for (;;) {
      if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
        spec.size = Size::LongLong, p += 3;
      } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
        spec.size = Size::Long, p += 3;
      } else if (p[0] == 'I') {
        spec.size = sizeof(void*) == 8 ? Size::LongLong : Size::Long, ++p;
      } else if (p[0] == 'l' && p[1] == 'l') {
        spec.size = Size::LongLong, p += 2;
      } else if (p[0] == 'h' && p[1] == 'h') {
        spec.size = Size::Char, spec.narrowStr = true, p += 2;
      } else if (p[0] == 'h') {
        spec.size = Size::Short, spec.narrowStr = true, ++p;
      } else if (p[0] == 'l' || p[0] == 'w') {
        spec.size = Size::Long, spec.wideStr = true, ++p;
      } else if (p[0] == 'L' || p[0] == 'z' || p[0] == 't' || p[0] == 'j') {
        spec.size = Size::LongLong, ++p;
      } else {
        break;
      }
    }
    // The format ended before a conversion letter.
    if (!*p) break;
    spec.conv = char(*p++);
    out += FormatOne(spec, args);
  }
  return out;
}
