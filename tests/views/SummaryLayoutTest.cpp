// Layout of the summary page: sizes, the chart's bars, the list's columns and hover looks.

#include "platform/ui/PaintDC.h"
#include "tests/views/SummaryFixture.h"

namespace {

// The colours read back from the view's pixels: a plain bar, a hovered bar, and the highlight
// behind a hovered list value.
constexpr COLORREF kBar = RGB(0, 160, 191);
constexpr COLORREF kHoveredBar = RGB(30, 190, 221);
constexpr COLORREF kHighlight = RGB(203, 241, 248);

class SummaryLayoutTest : public SummaryPageTest {
 protected:
  // Reads the view's client area, so it shows what the last paint left there; a change only shows
  // after Repaint.
  COLORREF Pixel(CPoint point) {
    CClientDC dc(&View());
    return dc.GetPixel(point.x, point.y);
  }
  // Ids run from 1 to count, peaks rise by 7 from 1000, and times are one second apart from
  // 08:00:00. For example, i = 75 gives id 76, peak 1525 and 08:01:15.
  std::vector<CRawRecord> Many(int count) {
    std::vector<CRawRecord> records;
    for (int i = 0; i < count; ++i)
      records.push_back(
          CRawRecord().Id(DWORD(i + 1)).Peak(unsigned(1000 + 7 * i)).Date(2021, 3, 1, 8, i / 60, i % 60));
    return records;
  }
};

// Before any load the content size is 800 by 800. Once both tests are deselected the count is 0,
// the size stays that of the last drawing, and no hit area is left.
TEST_F(SummaryLayoutTest, AnEmptySummaryDrawsNothingAndKeepsTheLastSize) {
  Repaint();
  EXPECT_EQ(View().GetContentSize(), CSize(800, 800));
  Load(Peaks({1000, 2000}));
  const CSize drawn = View().GetContentSize();
  EXPECT_NE(drawn, CSize(800, 800));
  doc.SetSelected(0, false);
  doc.SetSelected(1, false);
  Repaint();
  EXPECT_EQ(doc.GetSummary().GetCount(), 0);
  EXPECT_EQ(View().GetContentSize(), drawn);
  int id = 0;
  int data = 0;
  EXPECT_FALSE(View().GetHitAreas().HitTest(CPoint(30, 30), &id, &data, nullptr, nullptr));
}

// At 400 by 300 the content stays at least 880 wide, so both scroll bars get a range and a
// page-down moves the vertical position.
TEST_F(SummaryLayoutTest, ANarrowWindowStillLaysThePageOutEightHundredWide) {
  Resize(400, 300);
  Load(Peaks({1000, 2000, 1500}));
  EXPECT_GE(View().GetContentSize().cx, 880);
  EXPECT_GT(View().GetScrollLimit(SB_HORZ), 0) << "the page scrolls sideways";
  EXPECT_GT(View().GetScrollLimit(SB_VERT), 0);
  SimulateScrollBar(&View(), SB_VERT, SB_PAGEDOWN);
  EXPECT_GT(View().GetScrollPosition().y, 0);
}

// The bar width and gap that the view should choose for count tests.
struct SBarCase {
  int count;
  int width;
  int gap;
};

void PrintTo(const SBarCase& c, std::ostream* out) { *out << c.count << " tests"; }

class BarWidthTest : public SummaryLayoutTest, public ::testing::WithParamInterface<SBarCase> {};

// A client 1280 wide leaves 1280 - 60 - 50 = 1170 pixels for N bars and N + 2 gaps.
TEST_P(BarWidthTest, TheWidestBarsWhoseRowFits) {
  Resize(1280, 4000);
  Load(Many(GetParam().count));
  EXPECT_EQ(View().GetBarWidth(), GetParam().width);
  EXPECT_EQ(View().GetBarGap(), GetParam().gap);
  EXPECT_GE(View().GetContentSize().cx, 880);
}

// 46 bars of 23 with gaps of 1 take 46 x 23 + 48 = 1106, which fits in 1170. 300 bars of 2 with
// gaps of 0 take 600. With 1200 tests, bars of 1 with no gaps still need 1200, yet the width stays
// 1.
INSTANTIATE_TEST_SUITE_P(Counts, BarWidthTest,
                         ::testing::Values(SBarCase{1, 24, 2},     // 24 + 3 x 2
                                           SBarCase{46, 23, 1},    // 46 x 24 + 48 x 2 = 1200 is too wide
                                           SBarCase{300, 2, 0},    // 300 x 3 + 302 = 1202 is too wide
                                           SBarCase{1200, 1, 0}),  // not even bars of 1 fit
                         [](const auto& info) { return std::to_string(info.param.count); });

// 400 tests make the list long enough that its columns must grow past the statistics block.
TEST_F(SummaryLayoutTest, ListColumnsGrowFromTheStatisticsHeightUntilBothFitAndAreRemembered) {
  Resize(860, 800);
  Load(Many(400));
  const int height = View().GetListColumnHeight();
  EXPECT_GT(height, 190);
  CClientDC dc(&View());
  // The statistics block's height, taken on the view's own client context, is the base from which
  // the column height grows.
  const int statistics = View().DrawStatistics(&dc, 0, 0, true, nullptr).cy;
  EXPECT_GE(height, statistics);
  EXPECT_EQ((height - statistics) % 20, 0) << "grown in steps of 20 from the statistics' height";
  // A later full paint must reuse the height found before rather than grow it again.
  Repaint();
  View().Invalidate();
  View().UpdateWindow();
  EXPECT_EQ(View().GetListColumnHeight(), height);
}

// With every peak at zero, the chart still gets the 24-pixel bars of a short summary and the page
// keeps its least width.
TEST_F(SummaryLayoutTest, LoadsOfZeroAloneStillGiveAnAxis) {
  Load(Peaks({0, 0, 0}));
  EXPECT_EQ(View().GetBarWidth(), 24);
  EXPECT_GE(View().GetContentSize().cx, 880);
  EXPECT_NE(View().GetSummaryText().Find(u"\r\n3\t0\t3\t"), -1);
}

class ChartContextTest : public SummaryLayoutTest, public ::testing::WithParamInterface<int> {};

// The chart selects fonts, pens and brushes of its own on the context it is given; measuring or
// drawing, with labels over the bars (3 tests) or without (400), it gives the context back as
// it found it.
TEST_P(ChartContextTest, TheChartGivesItsContextBackAsItFoundIt) {
  // Every setting is given an unusual value, so any one that the chart leaves changed shows as a
  // mismatch. The drawing pass runs after the measuring pass on the same context, so it also
  // starts from whatever the measuring pass left behind.
  Load(Many(GetParam()));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 1200, 500);
  CFont font;
  font.CreatePointFont(120, u"DejaVu Serif", &dc);
  CPen pen(PS_DOT, 1, RGB(1, 2, 3));
  CBrush brush(RGB(4, 5, 6));
  CBitmap* oldBitmap = dc.SelectObject(&bitmap);
  CFont* oldFont = dc.SelectObject(&font);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
  for (const bool measureOnly : {true, false}) {
    CString text;
    View().DrawPeakLoadChart(&dc, 0, 0, 1200, 500, measureOnly, &text);
    const char* path = measureOnly ? "measuring" : "drawing";
    EXPECT_EQ(dc.GetCurrentFont()->GetSafeHandle(), font.GetSafeHandle()) << path;
    EXPECT_EQ(dc.GetCurrentPen()->GetSafeHandle(), pen.GetSafeHandle()) << path;
    EXPECT_EQ(dc.GetCurrentBrush()->GetSafeHandle(), brush.GetSafeHandle()) << path;
    EXPECT_EQ(dc.GetTextAlign(), UINT(TA_RIGHT | TA_BOTTOM)) << path;
  }
  // The context's original objects are selected back in reverse order before the bitmap, font, pen
  // and brush are destroyed at the end of the scope.
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBitmap);
}

INSTANTIATE_TEST_SUITE_P(Counts, ChartContextTest, ::testing::Values(3, 400));

TEST_F(SummaryLayoutTest, TheHoveredTestIsALighterBarAndAFramedListValue) {
  Load(Peaks({1000, 3000, 2000}));
  const CPoint bar = FindHit(CSummaryView::HIT_BAR, 1);
  const CPoint value = FindHit(CSummaryView::HIT_LIST_VALUE, 1);
  // FindHit gives a point in bar 1, and 20 pixels lower still lies within its colour.
  EXPECT_EQ(Pixel(bar + CPoint(0, 20)), kBar);
  MoveMouse(bar + CPoint(0, 20));
  Repaint();
  EXPECT_EQ(View().GetHoveredEntry(), 1);
  EXPECT_EQ(Pixel(bar + CPoint(0, 20)), kHoveredBar);
  EXPECT_EQ(Pixel(value + CPoint(-10, 0)), kHighlight);

  // The list value works the other way round.
  MoveMouse(FindHit(CSummaryView::HIT_LIST_VALUE, 2));
  Repaint();
  EXPECT_EQ(View().GetHoveredEntry(), 2);
  EXPECT_EQ(Pixel(bar + CPoint(0, 20)), kBar);
  EXPECT_EQ(Pixel(FindHit(CSummaryView::HIT_BAR, 2) + CPoint(0, 10)), kHoveredBar);
}

}  // namespace
