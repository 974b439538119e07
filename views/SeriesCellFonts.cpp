/*
 * Makes the three shared series-cell fonts (normal, underlined, bold) once, copying whatever font
 * the first context has selected. It also measures each font's text height once on a
 * screen-compatible context, so row heights can be worked out without a drawing context.
 */
#include "views/SeriesCellFonts.h"

namespace {

constexpr LONG kBoldWeight = 800;

int TextHeight(CDC& dc, CFont& font) {
  dc.SelectObject(&font);
  return dc.GetTextExtent(CString(u"A")).cy;
}

}  // namespace

SSeriesCellFonts& SSeriesCellFonts::Shared() {
  // Never freed: every series cell of the process uses them to its end.
  static SSeriesCellFonts* fonts = new SSeriesCellFonts;
  return *fonts;
}

void SSeriesCellFonts::MakeFrom(CDC* dc) {
  if (made) return;
  LOGFONT logFont{};
  dc->GetCurrentFont()->GetLogFont(&logFont);
  normal.CreateFontIndirect(&logFont);
  LOGFONT changed = logFont;
  changed.lfUnderline = 1;
  underlined.CreateFontIndirect(&changed);
  changed = logFont;
  changed.lfWeight = kBoldWeight;
  bold.CreateFontIndirect(&changed);
  made = true;
}

const SSeriesCellFonts::SHeights& SSeriesCellFonts::ScreenHeights() {
  if (!m_screenHeights) {
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CFont* old = screen.GetCurrentFont();
    m_screenHeights =
        SHeights{TextHeight(screen, normal), TextHeight(screen, underlined), TextHeight(screen, bold)};
    // TextHeight leaves the last measured font selected, so the original one goes back in before
    // the context is destroyed.
    screen.SelectObject(old);
  }
  return *m_screenHeights;
}
