/*
 * Tests that gradient, bar-range and multi-image cells, and the AlphaBlendBitmap helper, paint the
 * expected pixels when drawn alone into a 100 x 20 memory picture. The fixture builds a 3 x 3 grid
 * and fills the picture grey, and Place turns cell (1, 1) into the class under test. Each test
 * then sets the cell's colours or values, calls DrawBackground or Draw on the fixture's dc, and
 * reads pixels back through At. Checks that depend on gradient rounding compare only the top four
 * bits of each channel.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "grid/AlphaBlendBitmap.h"
#include "grid/BarRangeCell.h"
#include "grid/GradientCell.h"
#include "grid/MultiBmpCell.h"
#include "tests/grid/GridFixture.h"

namespace {

// RGB puts red in the low byte, so kRed is 0x0000FF and kBlue is 0xFF0000; the back-colour
// arithmetic below depends on this order.
constexpr COLORREF kRed = RGB(0xFF, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 0xFF);
constexpr COLORREF kGreen = RGB(0, 0xFF, 0);

// Cells drawn by themselves into a 100 x 20 picture.
class CellPicture : public GridOnScreen {
 protected:
  void SetUp() override {
    Make(3, 3, 0, 0);
    bitmap.CreateCompatibleBitmap(nullptr, 100, 20);
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    // The grey fill differs from every test colour, so a pixel the cell leaves unpainted never
    // passes as red, green or blue.
    dc.FillSolidRect(CRect(0, 0, 100, 20), 0x808080);
  }
  template <class Cell>
  Cell& Place(const CRuntimeClass* cellClass) {
    // EXPECT rather than ASSERT: a refused type change is reported, and the cast below still
    // assumes cell (1, 1) is a Cell.
    EXPECT_TRUE(grid->SetCellType(1, 1, cellClass));
    return *static_cast<Cell*>(grid->GetCell(1, 1));
  }
  // GetPixel's top byte is masked off, so results compare directly with RGB values written as
  // 0xBBGGRR.
  COLORREF At(int x, int y) { return dc.GetPixel(x, y) & 0xFFFFFF; }

  CBitmap bitmap;
  CDC dc;
};

TEST_F(CellPicture, GradientModesFollowTheCornerColours) {
  auto& cell = Place<CGradientCell>(RUNTIME_CLASS(CGradientCell));
  // The four corner colours go in, and the colours expected at the top-left, top-right and
  // bottom-left pixels come out.
  struct Case {
    COLORREF tl, tr, bl, br;
    COLORREF leftTop, rightTop, leftBottom;
  };
  // Solid; horizontal (left pair and right pair equal); vertical (top and bottom pairs equal).
  const Case cases[] = {{kRed, kRed, kRed, kRed, kRed, kRed, kRed},
                        {kRed, kBlue, kRed, kBlue, kRed, kBlue, kRed},
                        {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue}};
  for (const Case& c : cases) {
    cell.SetTopLeftColor(c.tl);
    cell.SetTopRightColor(c.tr);
    cell.SetBottomLeftColor(c.bl);
    cell.SetBottomRightColor(c.br);
    cell.DrawBackground(&dc, 1, 1, CRect(0, 0, 100, 20), FALSE);
    EXPECT_EQ(At(0, 0), c.leftTop);
    // Pixels at the far edges are the end of a blend and can be off by rounding, so only the high
    // nibble of each channel is compared.
    EXPECT_EQ(At(99, 0) & 0xF0F0F0, c.rightTop & 0xF0F0F0);
    EXPECT_EQ(At(0, 19) & 0xF0F0F0, c.leftBottom & 0xF0F0F0);
  }
  // Any other combination: the two triangles, which blend towards each corner's colour.
  cell.SetTopLeftColor(kRed);
  cell.SetTopRightColor(kGreen);
  cell.SetBottomLeftColor(kBlue);
  cell.SetBottomRightColor(kRed);
  cell.DrawBackground(&dc, 1, 1, CRect(0, 0, 100, 20), FALSE);
  EXPECT_EQ(At(0, 0) & 0xF0F0F0, kRed & 0xF0F0F0);
  // Near the top-right corner the green corner dominates, and near the bottom-left corner the blue
  // corner dominates.
  EXPECT_GT(GetGValue(At(98, 1)), 0xC0);
  EXPECT_GT(GetBValue(At(1, 18)), 0xC0);
}

TEST_F(CellPicture, SelectedSolidGradientIsDarkened) {
  auto& cell = Place<CGradientCell>(RUNTIME_CLASS(CGradientCell));
  cell.SetTopLeftColor(kRed);
  cell.SetTopRightColor(kRed);
  cell.SetBottomLeftColor(kRed);
  cell.SetBottomRightColor(kRed);
  cell.SetState(GCS_SELECTED);
  cell.DrawBackground(&dc, 1, 1, CRect(0, 0, 100, 20), FALSE);
  // Selection halves each channel: 0xFF becomes 0x7F.
  EXPECT_EQ(At(5, 5), RGB(0x7F, 0, 0));
}

// A paint with two-colour gradient gives the cell the back colour 0xFF000001 minus the start
// colour (halved when selected) and leaves it there; the other modes leave it alone.
TEST_F(CellPicture, TwoColourGradientTurnsTheBackColourIntoTheInvertedStartColour) {
  auto& cell = Place<CGradientCell>(RUNTIME_CLASS(CGradientCell));
  struct Case {
    const char* name;
    COLORREF tl, tr, bl, br;
    bool selected;
    COLORREF back;
  };
  // Worked values: red 0x0000FF gives 0xFF000001 - 0xFF = 0xFEFFFF02; the vertical start colour is
  // blue at the top, 0xFF000001 - 0xFF0000 = 0xFE010001; selected red 0x7F gives 0xFEFFFF82.
  const Case cases[] = {
      {"horizontal", kRed, kBlue, kRed, kBlue, false, 0xFEFFFF02u},
      {"vertical", kBlue, kBlue, kRed, kRed, false, 0xFE010001u},
      {"selected, halved to 0x7F", kRed, kBlue, kRed, kBlue, true, 0xFEFFFF82u},
      {"solid", kRed, kRed, kRed, kRed, false, 0x123456u},
      {"triangles", kRed, kGreen, kBlue, kRed, false, 0x123456u},
  };
  for (const Case& c : cases) {
    // The back colour is reset on each pass, so the solid and triangle cases show that they leave
    // it unchanged.
    cell.SetBackColor(0x123456);
    cell.SetState(c.selected ? GCS_SELECTED : 0);
    cell.SetTopLeftColor(c.tl);
    cell.SetTopRightColor(c.tr);
    cell.SetBottomLeftColor(c.bl);
    cell.SetBottomRightColor(c.br);
    ASSERT_TRUE(cell.Draw(&dc, 1, 1, CRect(0, 0, 99, 19), FALSE, FALSE)) << c.name;
    EXPECT_EQ(cell.GetBackColor(), c.back) << c.name;
  }
}

TEST_F(CellPicture, BarScalesTheDistanceFromTheMinimum) {
  struct Case {
    double min, max, low, high;
  };
  // On the second scale the width times the distance overflows a double.
  for (const Case c : {Case{100, 200, 150, 250}, Case{0, 1e308, 5e307, 1e308}}) {
    // For 100..200 the low end 150 lies at (150 - 100) / 100 of 100 pixels, which is x 50; the
    // high end 250 lies past the maximum, and the range still reaches x 99.
    auto& cell = Place<CBarRangeCell>(RUNTIME_CLASS(CBarRangeCell));
    // The marker is hidden, so only the range colours the row at y 10.
    cell.SetMarkerHidden(TRUE);
    cell.SetMinValue(c.min);
    cell.SetMaxValue(c.max);
    cell.SetRangeALow(c.low);
    cell.SetRangeAHigh(c.high);
    cell.SetRangeAHidden(FALSE);
    // Only the overlap colours are green, so the checks pass only if range A, shown alone, is
    // painted with them.
    cell.SetOverlapColors(kGreen, kGreen);
    ASSERT_TRUE(cell.Draw(&dc, 1, 1, CRect(0, 0, 100, 20), FALSE, FALSE)) << c.min << ".." << c.max;
    // The range's low end lies half way: the range runs from x 50 to the right edge.
    EXPECT_NE(At(49, 10), kGreen) << c.min << ".." << c.max;
    EXPECT_EQ(At(50, 10), kGreen) << c.min << ".." << c.max;
    EXPECT_EQ(At(99, 10), kGreen) << c.min << ".." << c.max;
  }
}

// Minimum and maximum are equal, so there is no distance to scale. Every seventh pixel of the
// middle row and the top pixel at x 50 must stay unpainted by range or marker.
TEST_F(CellPicture, BarWithoutExtentDrawsNoRangeAndNoMarker) {
  auto& cell = Place<CBarRangeCell>(RUNTIME_CLASS(CBarRangeCell));
  cell.SetMinValue(50);
  cell.SetMaxValue(50);
  cell.SetRangeAHidden(FALSE);
  cell.SetRangeBHidden(FALSE);
  cell.SetOverlapColors(kGreen, kGreen);
  cell.SetRangeAColors(kGreen, kGreen);
  cell.SetRangeBColors(kGreen, kGreen);
  ASSERT_TRUE(cell.Draw(&dc, 1, 1, CRect(0, 0, 100, 20), FALSE, FALSE));
  for (int x = 0; x < 100; x += 7) EXPECT_NE(At(x, 10), kGreen) << x;
  EXPECT_EQ(At(50, 0), 0xFFFFFFu);  // no marker wedge at the top
}

TEST_F(CellPicture, BarValueThatIsNotANumberLiesAtTheMinimum) {
  auto& cell = Place<CBarRangeCell>(RUNTIME_CLASS(CBarRangeCell));
  cell.SetMarkerValue(std::nan(""));
  cell.SetRangeALow(std::nan(""));
  cell.SetRangeAHigh(50);
  cell.SetRangeAHidden(FALSE);
  cell.SetOverlapColors(kGreen, kGreen);
  ASSERT_TRUE(cell.Draw(&dc, 1, 1, CRect(0, 0, 100, 20), FALSE, FALSE));
  // The NaN low end is drawn at the minimum, x 0, and the range stops before x 50 where the value
  // 50 lies.
  EXPECT_EQ(At(0, 10), kGreen);
  EXPECT_EQ(At(49, 10), kGreen);
  EXPECT_NE(At(50, 10), kGreen);
  EXPECT_EQ(At(0, 0), 0u) << "the marker's wedge at the left edge";
  EXPECT_EQ(At(50, 0), 0xFFFFFFu);
}

// Range A covers 20..60 and range B covers 40..80: x 30 is only in A (red), x 50 is in both
// (green), and x 70 is only in B (blue).
TEST_F(CellPicture, OverlapIsTheCommonPartOfBothRanges) {
  auto& cell = Place<CBarRangeCell>(RUNTIME_CLASS(CBarRangeCell));
  cell.SetMarkerHidden(TRUE);
  cell.SetRangeALow(20);
  cell.SetRangeAHigh(60);
  cell.SetRangeAHidden(FALSE);
  cell.SetRangeBLow(40);
  cell.SetRangeBHigh(80);
  cell.SetRangeBHidden(FALSE);
  cell.SetRangeAColors(kRed, kRed);
  cell.SetRangeBColors(kBlue, kBlue);
  cell.SetOverlapColors(kGreen, kGreen);
  ASSERT_TRUE(cell.Draw(&dc, 1, 1, CRect(0, 0, 100, 20), FALSE, FALSE));
  EXPECT_EQ(At(30, 10), kRed);
  EXPECT_EQ(At(50, 10), kGreen);
  EXPECT_EQ(At(70, 10), kBlue);
}

TEST_F(CellPicture, AlphaBlendDrawsAtTheGivenPlace) {
  CBitmap source;
  source.CreateCompatibleBitmap(nullptr, 4, 4);
  CDC sourceDc;
  sourceDc.CreateCompatibleDC(nullptr);
  CBitmap* old = sourceDc.SelectObject(&source);
  sourceDc.FillSolidRect(CRect(0, 0, 4, 4), kBlue);
  // A GDI bitmap can be selected into only one DC at a time, so it is released from sourceDc
  // before it is blended.
  sourceDc.SelectObject(old);
  // With alpha 255, the 4 x 4 blue source placed at (10, 5) covers x 10..13 and y 5..8; x 14 and y
  // 9 are the first pixels outside it.
  ASSERT_TRUE(AlphaBlendBitmap(&dc, 10, 5, 4, 4, FALSE, source, 255));
  EXPECT_EQ(At(10, 5), kBlue);
  EXPECT_EQ(At(13, 8), kBlue);
  EXPECT_NE(At(14, 5), kBlue);
  EXPECT_NE(At(10, 9), kBlue);
}

TEST_F(CellPicture, ImageRecordsKeepKeyOrderAndAClickMissingThemClearsTheHit) {
  auto& cell = Place<CMultiBmpCell>(RUNTIME_CLASS(CMultiBmpCell));
  // Keys 5, 1 and 5 are added with images 0, 1 and 2. Sorting by key while equal keys keep their
  // insertion order gives the image order 1, 0, 2.
  for (int key : {5, 1, 5}) {
    MULTIBMPINFO info;
    info.orderKey = key;
    // The image number is the count of records before this one, so it records the order in which
    // the records were added.
    info.image = int(cell.GetBitmapInfos().size());
    cell.AddBitmapInfo(info);
  }
  const auto& infos = cell.GetBitmapInfos();
  ASSERT_EQ(infos.size(), 3u);
  EXPECT_EQ(infos[0].image, 1);
  EXPECT_EQ(infos[1].image, 0);
  EXPECT_EQ(infos[2].image, 2);
  // Without an image list nothing is drawn or hit.
  cell.OnClick(CPoint(1, 1));
  EXPECT_EQ(cell.GetClickedBitmap(), -1);
  EXPECT_TRUE(cell.Draw(&dc, 1, 1, CRect(0, 0, 99, 19), FALSE, FALSE));
}

}  // namespace
