// A full fill makes the rows with the grid's drawing off; the scroll bars, the widths and the
// drawing that the grid ends with are those of a fill that drew all along.

#include <gtest/gtest.h>

#include "tests/views/GridPageFixture.h"

namespace {

struct SGridShape {
  int position;
  int scrollMax;
  std::vector<int> widths;
  CRect client;
  bool operator==(const SGridShape&) const = default;
};

class GridPageRedrawTest : public GridPageTest {
 protected:
  SGridShape Shape() {
    SGridShape shape{Grid().ReadScrollPosition(SB_VERT), 0, {}, {}};
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    if (Grid().GetScrollInfo(SB_VERT, &info)) shape.scrollMax = info.nMax;
    for (int col = 0; col < Grid().GetColumnCount(); ++col)
      shape.widths.push_back(Grid().GetColumnWidth(col));
    Grid().GetClientRect(shape.client);
    return shape;
  }
};

// A project opened or downloaded over a scrolled grid shows its first rows, under scroll bars
// and column widths that fit all of its rows.
TEST_F(GridPageRedrawTest, AFullFillOverAScrolledGridStartsAtTheTopWithTheBarsOfItsRows) {
  Load(Tests(100));
  const SGridShape filled = Shape();
  ASSERT_GT(filled.scrollMax, 0) << "100 tests need the vertical bar";
  EXPECT_EQ(filled.position, 0);
  Grid().WriteScrollPosition(SB_VERT, 300);
  ASSERT_EQ(Grid().ReadScrollPosition(SB_VERT), 300);

  doc.UpdateAllViews(nullptr, -1);
  PumpMessages();
  EXPECT_EQ(Shape(), filled);
  EXPECT_TRUE(Grid().GetRedraw());

  Load(Tests(3));
  EXPECT_EQ(Grid().ReadScrollPosition(SB_VERT), 0);
  CRect client;
  Grid().GetClientRect(client);
  EXPECT_GT(client.Width(), filled.client.Width()) << "three tests need no vertical bar";
}

// A picture export switches the grid's drawing off while it lays the rows out for its
// pictures; a fill in the meantime leaves it off.
TEST_F(GridPageRedrawTest, AFillWhileTheGridDoesNotDrawLeavesItsDrawingOff) {
  Load(Tests(5));
  Grid().SetRedraw(FALSE);
  page.FillGrid(-1);
  EXPECT_FALSE(Grid().GetRedraw());
  EXPECT_EQ(Grid().GetRowCount(), 11);
  Grid().SetRedraw(TRUE, TRUE);
  page.FillGrid(-1);
  EXPECT_TRUE(Grid().GetRedraw());
}

}  // namespace
