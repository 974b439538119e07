#include "platform/base/Utf8.h"

namespace {

// The bytes that may follow a lead byte as its first continuation byte; the others follow any
// lead as 80..BF. The narrower ranges keep out longer forms than needed (after E0 and F0), the
// encoded surrogates (after ED) and code points past U+10FFFF (after F4).
struct SLeadRule {
  std::size_t length;
  unsigned char low;
  unsigned char high;
};

SLeadRule RuleOf(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

SUtf8Sequence ReadUtf8Sequence(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {1, true, lead};
  const SLeadRule rule = RuleOf(lead);
  if (rule.length == 0) return {1, false, 0};
  char32_t codePoint = lead & (0x7F >> rule.length);
  for (std::size_t i = 1; i < rule.length; ++i) {
    if (i >= bytes.size()) return {i, false, 0};
    const auto next = static_cast<unsigned char>(bytes[i]);
    const unsigned char low = i == 1 ? rule.low : 0x80;
    const unsigned char high = i == 1 ? rule.high : 0xBF;
    if (next < low || next > high) return {i, false, 0};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return {rule.length, true, codePoint};
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += char16_t(cp);
    return;
  }
  cp -= 0x10000;
  out += char16_t(0xD800 + (cp >> 10));
  out += char16_t(0xDC00 + (cp & 0x3FF));
}
