#pragma once
// CCellTextSizes: the sizes of cell texts as MeasureCellText gives them, remembered while a grid
// auto-sizes its columns. A column of a long grid repeats its texts (units, areas, rates), and
// each measure shapes the text anew; equal texts in the same font, format and margin are
// measured once. Texts that differ only in their digits (IDs, dates, values) share one measure
// where the font shows that a digit's place never changes a line's width: every digit as wide as
// '0', and every pair of a digit with its neighbours as wide as the pair with '0' instead.

#include <bitset>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/String.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"

class CCellTextSizes {
 public:
  // The size MeasureCellText(dc, font, text, format, margin, escapement) gives. Every context
  // asked through one object must measure alike (the same window's contexts).
  // The text is copied only when it was not measured before.
  CSize Size(CDC* dc, CFont* font, LPCTSTR text, UINT format, int margin, int escapement);

 private:
  // What one font has shown of its digits so far.
  struct SFontDigits {
    bool equalDigits = false;
    std::bitset<0x10000> checkedNeighbours;
    std::bitset<0x10000> sameNeighbours;
  };

  // A text as measured: its digits as '0' where they may be.
  struct SKey {
    CFont* font;
    UINT format;
    int margin;
    int escapement;
    bool digitsAsZeros;
    std::u16string text;
    bool operator==(const SKey&) const = default;
  };
  struct SKeyHash {
    size_t operator()(const SKey& key) const;
  };

  SFontDigits& DigitsOf(CDC* dc, CFont* font);
  bool DigitsInterchangeable(CDC* dc, CFont* font, std::u16string_view text);

  std::unordered_map<CFont*, SFontDigits> m_fonts;
  CFont* m_lastFont = nullptr;
  SFontDigits* m_lastDigits = nullptr;
  std::unordered_map<SKey, CSize, SKeyHash> m_sizes;
  SKey m_probe{};
};
