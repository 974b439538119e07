/*
 * Checks the grid's vertical scrolling in pixel-line and whole-row modes, the wheel,
 * EnsureVisible, scroll bar layout and cell geometry under scrolling. TallRows gives 40 rows of
 * 300 pixels under a 20-pixel heading in a 300-pixel-high grid, so the scrollable extent is 12000
 * pixels and no single row fits the view. Tests drive the bar or wheel with simulated input, then
 * pump messages before reading the position.
 */
#include <gtest/gtest.h>

#include "platform/gdi/SystemInfo.h"
#include "tests/grid/GridFixture.h"

namespace {

// 40 rows of 300 pixels under one heading row of 20, in a 400 x 300 grid.
class TallRows : public GridOnScreen {
 protected:
  void SetUp() override {
    Make(41, 3, 1, 1);
    grid->SetRowHeight(0, 20);
    for (int r = 1; r < 41; ++r) grid->SetRowHeight(r, 300);
  }
  int Pos() { return grid->ReadScrollPosition(SB_VERT); }
  // Pumping after the simulated code lets the scroll finish before Pos reads the result.
  void Line(UINT code) {
    SimulateScrollBar(grid.get(), SB_VERT, code);
    PumpMessages();
  }
};

TEST_F(TallRows, PixelLinesStepAtMostFifteenPixels) {
  grid->SetWholeRowScrolling(FALSE);
  Line(SB_LINEDOWN);
  EXPECT_EQ(Pos(), 15);
  EXPECT_EQ(grid->GetTopLeftScrollCell(), CCellAddr(1, 1));
  // The top row offset is the negative number of pixels of the top row hidden above the body.
  EXPECT_EQ(grid->GetTopRowOffset(), -15);
  for (int i = 0; i < 19; ++i) Line(SB_LINEDOWN);
  // Twenty steps of 15 add up to 300, one full row, so row 2 is at the top with no offset.
  EXPECT_EQ(Pos(), 300);
  EXPECT_EQ(grid->GetTopLeftScrollCell(), CCellAddr(2, 1));
  EXPECT_EQ(grid->GetTopRowOffset(), 0);
  Line(SB_LINEUP);
  EXPECT_EQ(Pos(), 285);
  EXPECT_EQ(grid->GetTopRowOffset(), -285);
}

TEST_F(TallRows, PixelLinesUpReachTheStartOfTheFirstRow) {
  grid->SetWholeRowScrolling(FALSE);
  SimulateScrollBar(grid.get(), SB_VERT, SB_THUMBTRACK, 20);
  SimulateScrollBar(grid.get(), SB_VERT, SB_THUMBPOSITION, 20);
  PumpMessages();
  Line(SB_LINEUP);
  // From 20 the first step up goes 15 to 5; the next is cut to 5 so the position stops at 0 rather
  // than going below.
  EXPECT_EQ(Pos(), 5);
  Line(SB_LINEUP);
  EXPECT_EQ(Pos(), 0);
  EXPECT_EQ(grid->GetTopRowOffset(), 0);
}

TEST_F(TallRows, WholeRowLinesStepARowAndThumbMovesInARowDoNotRepaint) {
  Line(SB_LINEDOWN);
  EXPECT_EQ(Pos(), 300);
  EXPECT_EQ(grid->GetTopLeftScrollCell(), CCellAddr(2, 1));
  // Paints now, so any later update region comes from the thumb moves alone.
  grid->UpdateWindow();
  // Whole rows: the first row whose top lies at or after 290 is still row 2.
  SimulateScrollBar(grid.get(), SB_VERT, SB_THUMBTRACK, 290);
  CRect update;
  EXPECT_FALSE(grid->GetUpdateRect(update));
  // At 700 the first row whose top lies at or after it is row 4, at 900, so the top row changes
  // and part of the grid needs painting.
  SimulateScrollBar(grid.get(), SB_VERT, SB_THUMBTRACK, 700);
  EXPECT_TRUE(grid->GetUpdateRect(update));
}

TEST_F(TallRows, BarClampsThePositionToTheLastPage) {
  SimulateScrollBar(grid.get(), SB_VERT, SB_THUMBTRACK, 1000000);
  PumpMessages();
  SCROLLINFO info{};
  grid->GetScrollInfo(SB_VERT, &info, SIF_ALL);
  // 40 rows x 300 = 12000 pixels, so the range ends at 11999.
  EXPECT_EQ(grid->GetScrollMaximum(SB_VERT), 40 * 300 - 1);
  // The position is held at nMax - nPage + 1, the last place a full page fits.
  EXPECT_EQ(Pos(), info.nMax - int(info.nPage) + 1);
}

TEST_F(TallRows, ShownBarsShrinkTheClientArea) {
  CRect client;
  grid->GetClientRect(client);
  EXPECT_EQ(grid->GetScrollBarState(), 0x02u);
  // With the vertical bar shown, the client loses the bar's width and keeps its full height; with
  // one row the bar goes.
  EXPECT_EQ(client.Width(), 400 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(client.Height(), 300);
  grid->SetRowCount(1);
  grid->GetClientRect(client);
  EXPECT_EQ(grid->GetScrollBarState(), 0u);
  EXPECT_EQ(client.Width(), 400);
}

TEST_F(TallRows, WheelScrollsByLinesOrByPages) {
  grid->SetWholeRowScrolling(FALSE);
  CRect window;
  grid->GetWindowRect(window);
  SimulateWheel(grid.get(), -120, CPoint(50, 50), 0);
  PumpMessages();
  // One notch down moves three 15-pixel lines.
  EXPECT_EQ(Pos(), 45);
  // -1 switches the wheel to pages: each notch moves the 300-pixel client height less the 20-pixel
  // heading, 280 pixels.
  grid->SetWheelScrollLines(-1);
  SimulateWheel(grid.get(), -240, CPoint(50, 50), 0);
  PumpMessages();
  EXPECT_EQ(Pos(), 45 + 2 * (300 - 20));
  SimulateWheel(grid.get(), 120, CPoint(50, 50), 0);
  PumpMessages();
  EXPECT_EQ(Pos(), 45 + 280);
}

TEST_F(TallRows, EnsureVisibleBringsARowIntoView) {
  grid->SetWholeRowScrolling(FALSE);
  grid->EnsureVisible(10, 1);
  CRect rect;
  ASSERT_TRUE(grid->GetCellRect(10, 1, rect));
  CRect client;
  grid->GetClientRect(client);
  EXPECT_LE(rect.bottom, client.bottom);
  grid->EnsureVisible(2, 1);
  ASSERT_TRUE(grid->GetCellRect(2, 1, rect));
  // Brought back into view, row 2 sits right under the 20-pixel heading row.
  EXPECT_EQ(rect.top, 20);
}

using GridGeometry = GridOnScreen;

TEST_F(GridGeometry, ARangeScrolledPartlyOffIsOneCellStartingUnderTheFixedColumns) {
  Make(3, 8, 1, 1, 200, 100);
  for (int c = 0; c < 8; ++c) grid->SetColumnWidth(c, 50);
  ASSERT_TRUE(grid->SetCellColumnRange(1, 2, 4));
  SimulateScrollBar(grid.get(), SB_HORZ, SB_LINERIGHT);
  SimulateScrollBar(grid.get(), SB_HORZ, SB_LINERIGHT);
  PumpMessages();
  // Two line steps to the right put column 3 first after the fixed column.
  ASSERT_EQ(grid->GetTopLeftScrollCell().col, 3);
  const int y = grid->GetRowHeight(0) + 5;
  EXPECT_EQ(grid->GetCellAtPoint(CPoint(60, y)), CCellAddr(1, 2));
  CRect rect;
  ASSERT_TRUE(grid->GetCellRect(1, 2, rect));
  // Columns 2 to 4 at 50 each form one 150-pixel cell; with column 2 scrolled behind the 50-pixel
  // fixed column, it spans 0 to 149.
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.right, 149);
  // With TRUE, the point over the fixed column reports column 0 instead of the merged range lying
  // under it.
  EXPECT_EQ(grid->GetCellAtPoint(CPoint(10, y), TRUE), CCellAddr(1, 0));
}

TEST_F(GridGeometry, AutoSizeTakesTheWidestExtentAndSkipsHiddenColumns) {
  Make(3, 3, 1, 0);
  grid->SetCellText(1, 1, u"a rather long text in the cell");
  ASSERT_TRUE(grid->AutoSizeColumn(1));
  const int width = grid->GetColumnWidth(1);
  // The column width comes from the widest cell extent, here the long text in row 1.
  EXPECT_EQ(width, int(grid->GetCell(1, 1)->GetCellExtent(nullptr).cx));
  grid->SetColumnWidth(2, 0);
  // A zero-width column is not resized, and the call returns FALSE.
  EXPECT_FALSE(grid->AutoSizeColumn(2));
  // A range of one column keeps its whole extent.
  grid->SetCellColumnRange(1, 1, 1);
  ASSERT_TRUE(grid->AutoSizeColumn(1));
  EXPECT_EQ(grid->GetColumnWidth(1), width);
}

TEST_F(GridGeometry, RowsGrownWhileDrawingIsOffBringBothBarsWhenTheColumnsFillTheWidth) {
  // Four columns as wide as the grid, and rows that fit: no bar at first.
  Make(11, 4, 1, 0);
  for (int c = 0; c < 4; ++c) grid->SetColumnWidth(c, 100);
  ASSERT_EQ(grid->GetScrollBarState(), 0u);
  grid->SetRedraw(FALSE);
  for (int r = 1; r < 11; ++r) grid->SetRowHeight(r, 40);
  grid->SetRedraw(TRUE, TRUE);
  // The vertical bar takes width from the columns, which then need the horizontal one.
  EXPECT_EQ(grid->GetScrollBarState(), 0x03u);
  // Four columns of 100 exactly fill the 400 pixels that the vertical bar no longer leaves, so the
  // horizontal range ends at 399.
  EXPECT_EQ(grid->GetScrollMaximum(SB_HORZ), 399);
  // Ten rows of 40 give a vertical range ending at 399.
  EXPECT_EQ(grid->GetScrollMaximum(SB_VERT), 399);
  CRect client;
  grid->GetClientRect(client);
  EXPECT_EQ(client.Width(), 400 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(client.Height(), 300 - GetSystemMetrics(SM_CYHSCROLL));
}

TEST_F(GridGeometry, NoScrollableRowsHideBothBars) {
  Make(1, 30, 1, 0, 200, 100);
  EXPECT_EQ(grid->GetScrollBarState() & 0x02u, 0u);
  // With all 30 columns fixed, nothing scrolls in either direction.
  grid->SetFixedColumnCount(30);
  EXPECT_EQ(grid->GetScrollBarState(), 0u);
}

}  // namespace
