/*
 * Tests the Org grid's data exchange: in-place label editing and the notices sent to the host,
 * clipboard copy, cut and paste, drops, column drag, the drag image, and print page counts.
 * OrgExchange builds an 8 x 5 grid with one fixed row and one fixed column, whose cells read
 * "row.col" as the clipboard checks show. The host records every notice, so Codes lists their
 * order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "grid/org/CellEditOrg.h"
#include "grid/org/CellGridDropTargetOrg.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/PrintTarget.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/OleDropTarget.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/ScriptedAnswers.h"
#include "tests/grid/org/OrgGridFixture.h"

namespace {

class OrgExchange : public OrgGridOnScreen {
 protected:
  void SetUp() override { Make(8, 5, 1, 1); }
  // Finds the in-place editor among the grid's child windows, or null when none is open; tests use
  // it to see whether editing began or ended.
  CCellEditOrg* Editor() {
    for (CWnd* child : grid->GetChildren())
      if (auto* editor = dynamic_cast<CCellEditOrg*>(child)) return editor;
    return nullptr;
  }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const SOrgNotice& notice : host.notices) codes.push_back(notice.code);
    return codes;
  }
  // Wraps a string's bytes as one CF_TEXT block; callers append the terminating zero themselves.
  static OleDataBlocks TextBlocks(const std::string& text) {
    return {{CF_TEXT, std::vector<BYTE>(text.begin(), text.end())}};
  }
};

TEST_F(OrgExchange, F2OpensTheEditorAndReturnStoresTheText) {
  grid->SetFocusCell(2, 2);
  Key(VK_F2);
  CCellEditOrg* editor = Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetDlgCtrlID(), 8);
  editor->SetWindowText(u"new");
  // Return ends the edit and stores the editor's text.
  SimulateKey(editor, VK_RETURN, true, u"\r");
  PumpMessages();
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(grid->GetCellText(2, 2), CString(u"new"));
  // A changed text yields the begin notice, then the end notice.
  EXPECT_EQ(Codes(), (std::vector<int>{GRIDN_BEGINLABELEDIT, GRIDN_ENDLABELEDIT}));
}

TEST_F(OrgExchange, AnUnchangedEditSendsNothing) {
  grid->SetFocusCell(2, 2);
  Key(VK_F2);
  ASSERT_NE(Editor(), nullptr);
  SimulateKey(Editor(), VK_RETURN, true, u"\r");
  PumpMessages();
  EXPECT_EQ(Codes(), (std::vector<int>{GRIDN_BEGINLABELEDIT}));
}

TEST_F(OrgExchange, AVetoKeepsTheEditorClosedAndANegativeEndRestoresTheText) {
  grid->SetFocusCell(2, 2);
  // A begin reply of -1 keeps the editor from opening.
  host.beginEditReply = -1;
  Key(VK_F2);
  EXPECT_EQ(Editor(), nullptr);
  host.beginEditReply = 0;
  // An end reply of -1 makes the grid keep the old text "2.2" although the editor ended with a new
  // one.
  host.endEditReply = -1;
  Key(VK_F2);
  ASSERT_NE(Editor(), nullptr);
  Editor()->SetWindowText(u"refused");
  SimulateKey(Editor(), VK_RETURN, true, u"\r");
  PumpMessages();
  EXPECT_EQ(grid->GetCellText(2, 2), CString(u"2.2"));
}

TEST_F(OrgExchange, CopyPutsTheSelectedBlockAsAnsiTextOnTheClipboard) {
  grid->SetSelectedRange(1, 1, 2, 2);
  grid->SendMessage(WM_COMMAND, 57634);
  std::vector<BYTE> block;
  ASSERT_TRUE(GetClipboardData(CF_TEXT, block));
  // Cells in a row are tab-separated, rows are joined by CR LF, and the block ends in one zero
  // byte.
  const std::string expected = std::string("1.1\t1.2\r\n2.1\t2.2") + '\0';
  EXPECT_EQ(block, std::vector<BYTE>(expected.begin(), expected.end()));
}

TEST_F(OrgExchange, CutEmptiesAndPasteFillsFromTheTopLeftSelectedCell) {
  grid->SetSelectedRange(1, 1, 1, 2);
  grid->SendMessage(WM_COMMAND, 57635);
  // Cut empties the cells while keeping their text for the later paste.
  EXPECT_EQ(grid->GetCellText(1, 1), CString());
  grid->SetSelectedRange(5, 3, 5, 3);
  grid->SendMessage(WM_COMMAND, 57637);
  EXPECT_EQ(grid->GetCellText(5, 3), CString(u"1.1"));
  EXPECT_EQ(grid->GetCellText(5, 4), CString(u"1.2"));
  // Paste widens the selection to cover the pasted block.
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellBlock(5, 3, 5, 4));
}

TEST_F(OrgExchange, TheDropTargetRegistersOnceAndTakesOnlyASecondGrid) {
  CCellGridDropTargetOrg other;
  // A new target cannot register on the host window.
  EXPECT_FALSE(other.Register(&host));
  // The grid registered its own target at its first size message.
  SimulateOleDrop(grid.get(), TextBlocks(std::string("x") + '\0'), CentreOf(3, 3), 0);
  EXPECT_EQ(grid->GetCellText(3, 3), CString(u"3.3")) << "drag and drop is off";
  grid->SetDragAndDrop(TRUE);
  // The comma splits "x,y" into two cells, starting at the drop point.
  const SSimulatedDrop drop = SimulateOleDrop(grid.get(), TextBlocks(std::string("x,y") + '\0'), CentreOf(3, 3), 0);
  EXPECT_EQ(drop.over, DROPEFFECT_MOVE);
  // Outside virtual mode a row drop pastes, as with moving rows off, since no row order exists.
  EXPECT_EQ(grid->GetCellText(3, 3), CString(u"x"));
  EXPECT_EQ(grid->GetCellText(3, 4), CString(u"y"));
}

TEST_F(OrgExchange, AHeaderDragReordersTheColumns) {
  grid->SetColumnDrag(TRUE);
  grid->SetColumnWidth(3, 45);
  CScriptedAnswers answers;
  // The scripted answer ends the drag over column 1's heading.
  answers.AddDragDropAnswer(grid.get(), CentreOf(0, 1), 0);
  Press(CentreOf(0, 3));
  MoveHeld(CPoint(CentreOf(0, 3).x + 1, CentreOf(0, 3).y));
  Release(CentreOf(0, 1));
  // Column 3 moves to position 1, shifting 1 and 2 right; its width and texts travel with it.
  EXPECT_EQ(grid->GetColumnOrder(), (std::vector<int>{0, 3, 1, 2, 4}));
  EXPECT_EQ(grid->GetColumnWidth(1), 45);
  EXPECT_EQ(grid->GetCellText(2, 1), CString(u"2.3"));
}

TEST_F(OrgExchange, TheDragImageIsAPictureOfTheFocusCellMaskedByTheNormalCellsColour) {
  CSize size;
  EXPECT_EQ(grid->CreateDragImage(&size), nullptr) << "no focus cell yet";
  grid->SetFocusCell(2, 1);
  CRect rect;
  ASSERT_TRUE(grid->GetCellRect(2, 1, rect));
  // The picture drawn over a ground of RGB(1, 1, 1): the cell's colour shows, the normal cells'
  // colour is the mask and lets the ground through.
  const auto pictureAt = [&](COLORREF back) {
    grid->GetCell(2, 1)->SetBackColor(back);
    std::unique_ptr<CImageList> image(grid->CreateDragImage(&size));
    EXPECT_NE(image, nullptr);
    if (!image) return COLORREF(0);
    EXPECT_EQ(image->GetImageCount(), 1);
    CDC dc;
    CBitmap bitmap;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_TRUE(bitmap.CreateBitmap(size.cx, size.cy, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(0, 0, size.cx, size.cy), RGB(1, 1, 1));
    image->Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT);
    // Reads one pixel near the picture's top right corner, ignoring the alpha byte.
    const COLORREF pixel = dc.GetPixel(size.cx - 4, 3) & 0xFFFFFF;
    dc.SelectObject(old);
    return pixel;
  };
  EXPECT_EQ(pictureAt(RGB(0x20, 0x40, 0x60)), RGB(0x20, 0x40, 0x60));
  EXPECT_EQ(size, CSize(rect.Width(), rect.Height()));
  EXPECT_EQ(pictureAt(grid->GetDefaultCell(FALSE, FALSE)->GetBackColor()), RGB(1, 1, 1));
}

TEST_F(OrgExchange, ATallRowGetsAPageOfItsOwn) {
  grid->SetRowHeight(3, 5000);
  CDC printer;
  printer.Attach(CreateMemoryPrinterDC(800, 1000, 96));
  printer.m_bPrinting = TRUE;
  CPrintInfo info;
  info.m_rectDraw.SetRect(0, 0, 800, 1000);
  grid->OnBeginPrinting(&printer, &info);
  // Row 3 at 5000 pixels exceeds the 1000-pixel page, so the rows before it, row 3 itself and the
  // rows after it make three pages.
  EXPECT_EQ(info.GetMaxPage(), 3u);
  grid->OnEndPrinting(&printer, &info);
}

TEST_F(OrgExchange, PrintingAcrossPagesCountsColumnPagesToo) {
  for (int c = 1; c < 5; ++c) grid->SetColumnWidth(c, 400);
  CDC printer;
  printer.Attach(CreateMemoryPrinterDC(800, 1000, 96));
  printer.m_bPrinting = TRUE;
  grid->SetPrintAcrossPages(TRUE);
  CPrintInfo info;
  info.m_rectDraw.SetRect(0, 0, 800, 1000);
  grid->OnBeginPrinting(&printer, &info);
  EXPECT_EQ(grid->GetPrintMetrics().horizontalPages, 4);
  EXPECT_EQ(info.GetMaxPage(), 4u);
  ASSERT_EQ(printer.StartDoc(u"grid"), 1);
  printer.StartPage();
  // Page 3 starts at column 3, so each page here steps one column.
  info.m_nCurPage = 3;
  grid->OnPrint(&printer, &info);
  printer.EndPage();
  printer.EndDoc();
  EXPECT_EQ(grid->GetPrintMetrics().firstColumn, 3);
  grid->OnEndPrinting(&printer, &info);
}

}  // namespace
