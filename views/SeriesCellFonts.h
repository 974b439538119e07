#pragma once
// The three fonts of every series cell in the process: made once, at the first drawing, from
// the font then selected in the context, and kept until the process ends, so that later font
// changes of the grid do not reach them.

#include <optional>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"

struct SSeriesCellFonts {
  // The text height of each font on a context compatible with the screen.
  struct SHeights {
    int normal;
    int underlined;
    int bold;
  };

  CFont normal;
  CFont underlined;
  CFont bold;
  bool made = false;

  static SSeriesCellFonts& Shared();
  // Makes the fonts from the context's current font unless they exist already.
  void MakeFrom(CDC* dc);
  // Measured once, after the fonts were made; the fonts never change afterwards.
  const SHeights& ScreenHeights();

 private:
  std::optional<SHeights> m_screenHeights;
};
