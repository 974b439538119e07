/*
 * Converts between a name's system bytes and a CString. FromSystemPath decodes UTF-8 and carries
 * each byte of an ill-formed sequence as U+DC00 plus that byte; ToSystemPath encodes back to UTF-8
 * and turns those units into their bytes again. ToSystemPath then decodes its own result and
 * compares it with the input, so it returns bytes only for a text that FromSystemPath would give
 * back exactly.
 */
#include "platform/base/SystemPath.h"

#include "platform/base/Utf8.h"

namespace {

// Only bytes 0x80..0xFF can be carried: a byte below 0x80 is always well-formed UTF-8.
constexpr char16_t kCarriedFirst = 0xDC80;
constexpr char16_t kCarriedLast = 0xDCFF;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// Every ill-formed byte becomes its own unit, so the text is never shorter in units than it takes
// in bytes. The reserve is only a first guess.
CString FromSystemPath(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const SUtf8Sequence sequence = ReadUtf8Sequence(bytes);
    if (sequence.wellFormed) {
      AppendUtf16(out, sequence.codePoint);
    } else {
      for (std::size_t i = 0; i < sequence.length; ++i)
        out += char16_t(0xDC00 + static_cast<unsigned char>(bytes[i]));
    }
    bytes.remove_prefix(sequence.length);
  }
  return CString(std::move(out));
}

std::string ToSystemPath(const CString& path) {
  const std::u16string& text = path.str();
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit == 0) return std::string();
    if (IsHighSurrogate(unit)) {
      if (i + 1 >= text.size() || !IsLowSurrogate(text[i + 1])) return std::string();
      AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[++i] - 0xDC00));
    } else if (unit >= kCarriedFirst && unit <= kCarriedLast) {
      // Writes the byte back. A run of these may happen to form valid UTF-8, which the final round
      // trip catches.
      out += char(unit - 0xDC00);
    } else if (IsLowSurrogate(unit)) {
      return std::string();
    } else {
      AppendUtf8(out, unit);
    }
  }
  // Carried bytes that form a character together would come back as that character: the text
  // is not the name these bytes are.
  if (FromSystemPath(out) != path) return std::string();
  return out;
}
