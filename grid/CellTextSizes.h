#pragma once
// CCellTextSizes: the sizes of cell texts as MeasureCellText gives them, remembered while a grid
// auto-sizes its columns. A column of a long grid repeats its texts (units, areas, rates), and
// each measure shapes the text anew; equal texts in the same font, format and margin are
// measured once.

#include <map>
#include <string>
#include <tuple>

#include "platform/base/String.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"

class CCellTextSizes {
 public:
  // The size MeasureCellText(dc, font, text, format, margin, escapement) gives. Every context
  // asked through one object must measure alike (the same window's contexts).
  CSize Size(CDC* dc, CFont* font, const CString& text, UINT format, int margin, int escapement);

 private:
  using SKey = std::tuple<CFont*, UINT, int, int, std::u16string>;
  std::map<SKey, CSize> m_sizes;
};
