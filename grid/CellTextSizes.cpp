#include "grid/CellTextSizes.h"

#include "grid/CellMeasure.h"

CSize CCellTextSizes::Size(CDC* dc, CFont* font, const CString& text, UINT format, int margin,
                           int escapement) {
  SKey key(font, format, margin, escapement, text.str());
  const auto found = m_sizes.find(key);
  if (found != m_sizes.end()) return found->second;
  const CSize size = MeasureCellText(dc, font, text, format, margin, escapement);
  m_sizes.emplace(std::move(key), size);
  return size;
}
