#include "grid/CellTextSizes.h"

#include <algorithm>
#include <functional>

#include "grid/CellMeasure.h"

namespace {

// Each pair is measured as a run this long: a difference of 1/64 pixel per pair, the finest the
// text layout keeps, adds up to a whole pixel and shows in the rounded width.
constexpr int kRunLength = 64;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int RunWidth(CDC* dc, const std::u16string& unit) {
  std::u16string run;
  for (int i = 0; i < kRunLength; ++i) run += unit;
  return int(dc->GetTextExtent(CString(run)).cx);
}

// Whether the text goes through MeasureCellText as one line measured whole.
bool MeasuredAsOneLine(UINT format) { return (format & (DT_WORDBREAK | DT_SINGLELINE)) != DT_WORDBREAK; }

// Selects the font into the context for as long as it lives.
class CMeasureFontScope {
 public:
  CMeasureFontScope(CDC* dc, CFont* font) : m_dc(dc), m_old(font ? dc->SelectObject(font) : nullptr) {}
  ~CMeasureFontScope() {
    if (m_old) m_dc->SelectObject(m_old);
  }
  CMeasureFontScope(const CMeasureFontScope&) = delete;
  CMeasureFontScope& operator=(const CMeasureFontScope&) = delete;

 private:
  CDC* m_dc;
  CFont* m_old;
};

}  // namespace

CSize CCellTextSizes::Size(CDC* dc, CFont* font, LPCTSTR text, UINT format, int margin, int escapement) {
  const std::u16string_view chars = text ? std::u16string_view(text) : std::u16string_view();
  const bool shared = MeasuredAsOneLine(format) && DigitsInterchangeable(dc, font, chars);
  // The key is built in the probe, whose text keeps its storage from one text to the next; only
  // a text not measured before is copied into the store.
  SKey& key = m_probe;
  key.font = font;
  key.format = format;
  key.margin = margin;
  key.escapement = escapement;
  key.digitsAsZeros = shared;
  key.text.assign(chars);
  if (shared) std::replace_if(key.text.begin(), key.text.end(), IsDigit, u'0');
  const auto found = m_sizes.find(key);
  if (found != m_sizes.end()) return found->second;
  const CSize size = MeasureCellText(dc, font, CString(chars), format, margin, escapement);
  m_sizes.emplace(key, size);
  return size;
}

size_t CCellTextSizes::SKeyHash::operator()(const SKey& key) const {
  size_t hash = std::hash<std::u16string>()(key.text);
  for (const size_t part : {std::hash<CFont*>()(key.font), size_t(key.format), size_t(key.margin),
                            size_t(key.escapement), size_t(key.digitsAsZeros)})
    hash = hash * 31 + part;
  return hash;
}

CCellTextSizes::SFontDigits& CCellTextSizes::DigitsOf(CDC* dc, CFont* font) {
  if (m_lastDigits && m_lastFont == font) return *m_lastDigits;
  m_lastFont = font;
  const auto found = m_fonts.find(font);
  if (found != m_fonts.end()) return *(m_lastDigits = &found->second);
  SFontDigits digits;
  CMeasureFontScope scope(dc, font);
  const int zeros = RunWidth(dc, u"0");
  digits.equalDigits = true;
  for (char16_t d = u'1'; d <= u'9' && digits.equalDigits; ++d)
    digits.equalDigits = RunWidth(dc, {d}) == zeros;
  // Two digits side by side: each pair as wide as "00".
  const int zeroPairs = RunWidth(dc, u"00");
  for (char16_t a = u'0'; a <= u'9' && digits.equalDigits; ++a)
    for (char16_t b = u'0'; b <= u'9' && digits.equalDigits; ++b)
      digits.equalDigits = RunWidth(dc, {a, b}) == zeroPairs;
  m_lastDigits = &m_fonts.emplace(font, std::move(digits)).first->second;
  return *m_lastDigits;
}

bool CCellTextSizes::DigitsInterchangeable(CDC* dc, CFont* font, std::u16string_view text) {
  // One pass: a digit calls for the font's digits, looked at once the text shows the first one
  // (a text without digits has nothing to share); a character beside a digit must also keep
  // the width whichever digit stands beside it.
  SFontDigits* fontDigits = nullptr;
  const size_t length = text.size();
  for (size_t i = 0; i < length; ++i) {
    const char16_t c = text[i];
    const bool digit = IsDigit(c);
    if (!digit && !(i > 0 && IsDigit(text[i - 1])) && !(i + 1 < length && IsDigit(text[i + 1]))) continue;
    if (!fontDigits) {
      fontDigits = &DigitsOf(dc, font);
      if (!fontDigits->equalDigits) return false;
    }
    if (digit) continue;
    SFontDigits& digits = *fontDigits;
    if (!digits.checkedNeighbours[c]) {
      digits.checkedNeighbours.set(c);
      // The neighbour beside each digit, before it and after it, as beside '0'.
      CMeasureFontScope scope(dc, font);
      const int before = RunWidth(dc, {c, u'0'});
      const int after = RunWidth(dc, {u'0', c});
      bool same = true;
      for (char16_t d = u'1'; d <= u'9' && same; ++d)
        same = RunWidth(dc, {c, d}) == before && RunWidth(dc, {d, c}) == after;
      digits.sameNeighbours.set(c, same);
    }
    if (!digits.sameNeighbours[c]) return false;
  }
  return fontDigits != nullptr;
}
