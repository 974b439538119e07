/*
 * Tests how the grid draws: the size and limits of RenderToBitmap, grid-line modes, a sunken
 * client edge, the selection colour, painting while drawing is off, fixed and merged cells, cells
 * leaving the view, and the drag image. SmallGrid gives cell (r, c) the pixels x 50c..50c+49 and y
 * 20r..20r+19. Its vertical lines are at x 49, 99 and 149, and its row lines at y 19, 39 and so
 * on. Pixels are read either from the painted window through ScreenPixel or from a rendered
 * bitmap.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "grid/TextCell.h"
#include "platform/gdi/SystemInfo.h"
#include "platform/ui/WindowImage.h"
#include "tests/grid/GridFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The grid-line colour that the pixel checks look for.
constexpr COLORREF kLine = 0xC0C0C0;

// A cell that counts the calls that tell it it left the view.
class CLeavingCell : public CTextCell {
  // Lets RUNTIME_CLASS(CLeavingCell) be handed to SetCellType and SetDefaultCellType to create
  // instances.
  DECLARE_DYNCREATE(CLeavingCell)

 public:
  // A call with no DC is counted as the notice of leaving the view; the base class still draws in
  // every case.
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL erase, BOOL plain) override {
    if (!dc) ++left;
    return CTextCell::Draw(dc, row, col, rect, erase, plain);
  }
  int left = 0;
};
IMPLEMENT_DYNCREATE(CLeavingCell, CTextCell)

// Ten rows of 20 pixels and three columns of 50, nothing fixed.
class SmallGrid : public GridOnScreen {
 protected:
  void SetUp() override {
    Make(10, 3, 0, 0);
    for (int r = 0; r < 10; ++r) grid->SetRowHeight(r, 20);
    for (int c = 0; c < 3; ++c) grid->SetColumnWidth(c, 50);
  }
  // Renders the whole grid and reads one pixel; the old bitmap is selected back so the new one is
  // free to be released.
  COLORREF RenderedPixel(int x, int y) {
    CBitmap bitmap;
    EXPECT_TRUE(grid->RenderToBitmap(&bitmap));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    const COLORREF color = dc.GetPixel(x, y) & 0xFFFFFF;
    dc.SelectObject(old);
    return color;
  }
};

// 3 columns of 50 make 150 pixels wide, and 10 rows of 20 make 200 pixels high.
TEST_F(SmallGrid, RenderIsAsLargeAsAllColumnsAndRows) {
  CBitmap bitmap;
  ASSERT_TRUE(grid->RenderToBitmap(&bitmap));
  BITMAP info{};
  bitmap.GetBitmap(&info);
  EXPECT_EQ(info.bmWidth, 150);
  EXPECT_EQ(info.bmHeight, 200);
}

// A 2-pixel edge on each side shrinks the 400 x 300 host to 396 x 296. Ten rows of 40 pixels
// exceed 296, so the scroll bar's width is taken from the client width.
TEST_F(SmallGrid, WithASunkenEdgeTheCellsAndScrollBarDrawInsideIt) {
  grid->SetGridLines(3);
  for (int r = 0; r < 10; ++r) grid->SetRowHeight(r, 40);
  grid->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  CRect client;
  grid->GetClientRect(client);
  EXPECT_EQ(client, CRect(0, 0, 396 - GetSystemMetrics(SM_CXVSCROLL), 296))
      << "400 rows of pixels need a bar";
  EXPECT_EQ(ScreenPixel(49, 5), kLine);

  const std::string path = TestPath("grid-client-edge.png");
  ASSERT_TRUE(SaveWindowImage(grid.get(), CString::FromUtf8(path)));
  if (const char* keep = std::getenv("ZD_SCREENSHOT_DIR"))
    std::filesystem::copy_file(path, std::string(keep) + "/grid-client-edge.png",
                               std::filesystem::copy_options::overwrite_existing);
  CBitmap picture;
  picture.Attach(CopyWindowImage(grid.get()));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&picture);
  // The window image includes the edge, so its x 0 is the edge's shadow, and window x 51 is client
  // x 49.
  EXPECT_EQ(dc.GetPixel(0, 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(dc.GetPixel(51, 7), kLine) << "the first column's line, 2 pixels in";
  // Window x 49 is client x 47, inside the first cell.
  EXPECT_EQ(dc.GetPixel(49, 7), 0xFFFFFFu);
  dc.SelectObject(old);
}

TEST_F(SmallGrid, GridLineModesDrawRightEdgesBottomsOrBoth) {
  struct Case {
    int mode;
    bool right, bottom;
  };
  // Mode 0 draws no lines, 1 only row bottoms, 2 only right edges, and 3 both.
  for (const Case& c :
       {Case{0, false, false}, Case{1, false, true}, Case{2, true, false}, Case{3, true, true}}) {
    grid->SetGridLines(c.mode);
    EXPECT_EQ(RenderedPixel(49, 5) == kLine, c.right) << "mode " << c.mode;
    EXPECT_EQ(RenderedPixel(10, 19) == kLine, c.bottom) << "mode " << c.mode;
    // Inside a cell the background stays white in every mode.
    EXPECT_EQ(RenderedPixel(10, 5), 0xFFFFFFu);
  }
}

TEST_F(SmallGrid, ASelectedCellShowsItsInvertedBackColour) {
  // Cell (1, 1) spans x 50..99 and y 20..39, so (60, 25) lies inside it.
  grid->SetSelectedRange(1, 1, 1, 1);
  // 0xFF000001 - white: the low bytes 02 00 00 are what the picture shows.
  EXPECT_EQ(ScreenPixel(60, 25), 0x000002u);
}

// Rows changed while drawing is off, and a paint that comes meanwhile: the window keeps the
// picture it had until drawing is on again.
TEST_F(SmallGrid, APaintWhileDrawingIsOffKeepsThePicture) {
  grid->SetSelectedRange(1, 1, 1, 1);
  ASSERT_EQ(ScreenPixel(60, 25), 0x000002u);
  grid->SetRedraw(FALSE);
  // With rows 0 and 1 at zero height, the pixel (60, 25) would fall in another cell once the grid
  // is drawn again.
  grid->SetRowHeight(0, 0);
  grid->SetRowHeight(1, 0);
  EXPECT_EQ(ScreenPixel(60, 25), 0x000002u);
  grid->SetRedraw(TRUE);
  EXPECT_NE(ScreenPixel(60, 25), 0x000002u);
}

TEST_F(SmallGrid, TooLargeARenderIsRefused) {
  // A 60000 x 60000 render must be refused rather than attempted.
  grid->SetColumnWidth(0, 60000);
  grid->SetRowHeight(0, 60000);
  CBitmap bitmap;
  EXPECT_FALSE(grid->RenderToBitmap(&bitmap));
}

TEST_F(SmallGrid, RenderingLeavesTheScrollState) {
  grid->SetRowCount(40);
  grid->SetWholeRowScrolling(FALSE);
  // Without whole-row scrolling, a thumb at 25 puts row 1 (y 20..39) 5 pixels above the top, so
  // its bottom line shows at y 39 - 25 = 14.
  SimulateScrollBar(grid.get(), SB_VERT, SB_THUMBTRACK, 25);
  PumpMessages();
  const COLORREF before = ScreenPixel(10, 14);
  ASSERT_EQ(grid->GetTopRowOffset(), -5);
  CBitmap bitmap;
  ASSERT_TRUE(grid->RenderToBitmap(&bitmap));
  EXPECT_EQ(grid->GetTopRowOffset(), -5);
  EXPECT_EQ(ScreenPixel(10, 14), before);
  EXPECT_EQ(before, kLine);
}

TEST_F(SmallGrid, CellsLeavingTheViewAreToldOnce) {
  grid->SetRowCount(40);
  grid->SetDefaultCellType(RUNTIME_CLASS(CLeavingCell));
  // Raising the count after changing the default type: rows 40..59 get the new type, and rows 0
  // and 5 are set explicitly below.
  grid->SetRowCount(60);
  grid->SetCellType(0, 0, RUNTIME_CLASS(CLeavingCell));
  grid->SetCellType(5, 0, RUNTIME_CLASS(CLeavingCell));
  // A first paint puts rows 0 and 5 in view. One line down takes row 0 out while row 5 stays, and
  // the two later paints must not tell row 0 again.
  ScreenPixel(0, 0);
  SimulateScrollBar(grid.get(), SB_VERT, SB_LINEDOWN);
  ScreenPixel(0, 0);
  ScreenPixel(0, 0);
  EXPECT_EQ(static_cast<CLeavingCell*>(grid->GetCell(0, 0))->left, 1);
  EXPECT_EQ(static_cast<CLeavingCell*>(grid->GetCell(5, 0))->left, 0);
}

TEST_F(SmallGrid, TheDragImageIsAPictureOfTheFocusCell) {
  CSize size;
  // Without a focus cell there is nothing to picture.
  EXPECT_EQ(grid->CreateDragImage(&size), nullptr);
  grid->SetFocusCell(2, 1);
  std::unique_ptr<CImageList> image(grid->CreateDragImage(&size));
  ASSERT_NE(image, nullptr);
  // One pixel less than the 50 x 20 cell in each direction.
  EXPECT_EQ(size, CSize(49, 19));
  EXPECT_EQ(image->GetImageCount(), 1);
}

using FixedGrid = GridOnScreen;

TEST_F(FixedGrid, FixedCellsAreRaisedAndScrolledCellsStayOutOfThem) {
  // One fixed row and one fixed column; scrolling by 10 pixels moves the scrolled rows under the
  // fixed heading.
  Make(30, 3, 1, 1);
  for (int r = 0; r < 30; ++r) grid->SetRowHeight(r, 20);
  for (int c = 0; c < 3; ++c) grid->SetColumnWidth(c, 50);
  grid->SetWholeRowScrolling(FALSE);
  SimulateScrollBar(grid.get(), SB_VERT, SB_THUMBTRACK, 10);
  PumpMessages();
  // The fixed corner cell is raised: a highlight at its top-left pixel and a dark shadow at its
  // bottom-right.
  EXPECT_EQ(ScreenPixel(0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(ScreenPixel(49, 19), GetSysColor(COLOR_3DDKSHADOW));
  // (60, 10) is in the fixed row; it stays the button face, so scrolled cells do not paint over
  // it.
  EXPECT_EQ(ScreenPixel(60, 10), GetSysColor(COLOR_BTNFACE));
  // The top scrolled row starts 10 pixels under the heading, and its bottom line shows at 29.
  EXPECT_EQ(ScreenPixel(60, 29), kLine);
  // The right edge of column 1 still shows in the scrolled row.
  EXPECT_EQ(ScreenPixel(99, 25), kLine);
}

TEST_F(FixedGrid, AMergedCellHasNoInnerLines) {
  Make(4, 4, 1, 1);
  for (int c = 0; c < 4; ++c) grid->SetColumnWidth(c, 50);
  // Joins columns 1..3 of row 2, which span x 50..199.
  grid->SetCellColumnRange(2, 1, 3);
  CRect rect;
  ASSERT_TRUE(grid->GetCellRect(2, 1, rect));
  // Inside the merged cell there is no line at column 1's right edge, only at x 199. In the row
  // above, x 99 still has its line.
  EXPECT_EQ(ScreenPixel(99, rect.top + 5), 0xFFFFFFu);
  EXPECT_EQ(ScreenPixel(199, rect.top + 5), kLine);
  EXPECT_EQ(ScreenPixel(99, rect.top - 5), kLine);
}

}  // namespace
