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
  // The font's digits are looked at once the text shows its first digit; a text without digits
  // has nothing to share.
  SFontDigits* fontDigits = nullptr;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsDigit(text[i])) continue;
    if (!fontDigits) {
      fontDigits = &DigitsOf(dc, font);
      if (!fontDigits->equalDigits) return false;
    }
    SFontDigits& digits = *fontDigits;
    for (const size_t j : {i - 1, i + 1}) {
      if (j >= text.size() || IsDigit(text[j])) continue;
      const char16_t neighbour = text[j];
      if (!digits.checkedNeighbours[neighbour]) {
        digits.checkedNeighbours.set(neighbour);
        // The neighbour beside each digit, before it and after it, as beside '0'.
        CMeasureFontScope scope(dc, font);
        const int before = RunWidth(dc, {neighbour, u'0'});
        const int after = RunWidth(dc, {u'0', neighbour});
        bool same = true;
        for (char16_t d = u'1'; d <= u'9' && same; ++d)
          same = RunWidth(dc, {neighbour, d}) == before && RunWidth(dc, {d, neighbour}) == after;
        digits.sameNeighbours.set(neighbour, same);
      }
      if (!digits.sameNeighbours[neighbour]) return false;
    }
  }
  return fontDigits != nullptr;
}
