/*
 * Checks that CCellTextSizes, a store of text sizes, answers with exactly what MeasureCellText
 * returns for the same text measured alone. The check runs over four DejaVu font settings, two
 * alignment formats, margins 0 and 3, and a vertical setting. SetUp makes a memory DC and the
 * parameter's font. Each test asks one store for every text in turn, so later texts are answered
 * while earlier ones are already held.
 */
#include <gtest/gtest.h>

#include <vector>

#include "grid/CellMeasure.h"
#include "grid/CellTextSizes.h"
#include "platform/gdi/Font.h"

namespace {

// One font setting: a negative height is a character height in the CreateFont convention, and
// italic is 0 or 1.
struct SFontCase {
  const char16_t* face;
  int height;
  int weight;
  BYTE italic;
};

// Texts of the shapes a grid's columns hold, with digits beside letters and signs that kern in
// the usual fonts ("T7", "Y1", "7."), asked so that each text sharing a digit pattern with an
// earlier one is answered from the store.
const std::vector<CString>& Texts() {
  // The list is built once and shared by every parameter case.
  static const std::vector<CString> texts = {u"",
                                             u"0",
                                             u"1",
                                             u"17",
                                             u"71",
                                             u"11.11.2021 07:04",
                                             u"28.12.2025 23:59",
                                             u"00000001",
                                             u"00009999",
                                             u"T7",
                                             u"T1",
                                             u"Y1",
                                             u"Y7",
                                             u"7.",
                                             u"1.",
                                             u"4.5 MPa",
                                             u"7.7 MPa",
                                             u"1963 mm²",
                                             u"7114 mm²",
                                             u"A1/B2",
                                             u"A7/B4",
                                             u"-1",
                                             u"-7",
                                             u"1\n22\n333",
                                             u"7\n44\n111",
                                             u"L1 L2 L3 wide words wrap",
                                             u"L7 L4 L1 wide words wrap"};
  return texts;
}

class CellTextSizesTest : public testing::TestWithParam<SFontCase> {
 protected:
  void SetUp() override {
    // Without a DC nothing can be measured, so the test stops here.
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    const SFontCase& c = GetParam();
    font.CreateFont(c.height, 0, 0, 0, c.weight, c.italic, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, c.face);
  }

  CDC dc;
  CFont font;
};

TEST_P(CellTextSizesTest, EveryTextMeasuresAsMeasuredAlone) {
  // One store serves every format and margin in this test, so the answers it holds for earlier
  // arguments are present when later ones are asked.
  CCellTextSizes sizes;
  for (const UINT format : {UINT(DT_LEFT | DT_SINGLELINE), UINT(DT_RIGHT | DT_WORDBREAK)}) {
    for (const int margin : {0, 3}) {
      for (const CString& text : Texts()) {
        // The measurement made alone is the reference, and the stored answer must equal it
        // exactly, not just approximately.
        const CSize alone = MeasureCellText(&dc, &font, text, format, margin, 0);
        const CSize remembered = sizes.Size(&dc, &font, text, format, margin, 0);
        EXPECT_EQ(remembered, alone) << "\"" << text.ToUtf8() << "\" format " << format << " margin "
                                     << margin;
      }
    }
  }
}

// The last argument, 900, turns the text to vertical, so the width and height of the result trade
// places.
TEST_P(CellTextSizesTest, VerticalTextExchangesWidthAndHeightAsMeasuredAlone) {
  CCellTextSizes sizes;
  // The two dates share one pattern of digits and dots.
  for (const CString& text : {CString(u"11.11.2021"), CString(u"28.07.2025"), CString(u"T7")})
    EXPECT_EQ(sizes.Size(&dc, &font, text, DT_LEFT, 2, 900),
              MeasureCellText(&dc, &font, text, DT_LEFT, 2, 900))
        << text.ToUtf8();
}

// Different faces, sizes, a bold and an italic setting, and a monospaced face, so kerning and
// glyph widths differ between cases.
INSTANTIATE_TEST_SUITE_P(Fonts, CellTextSizesTest,
                         testing::Values(SFontCase{u"DejaVu Sans", -12, FW_NORMAL, 0},
                                         SFontCase{u"DejaVu Sans", -17, FW_BOLD, 0},
                                         SFontCase{u"DejaVu Serif", -13, FW_NORMAL, 1},
                                         SFontCase{u"DejaVu Sans Mono", -11, FW_NORMAL, 0}));

}  // namespace
