/*
 * Gives the shared behaviour of every grid cell: runtime class data, memory from the cells' own
 * allocator, state bits with the selection-loss count, copying and resetting, the drawing stages,
 * text fitting with ellipses, measuring and printing. Draw runs background, focus frame, image,
 * sort arrow and text in that order, each stage painting over the earlier ones, inside a saved DC
 * state that it restores. Fixed cells take their colours from the default cell and other cells
 * from themselves, inverted when selected. The fitted length, ellipsis kind and line height stay
 * cached in the cell until ForgetFitting or Reset clears them.
 */
#include "grid/CellBase.h"

#include <algorithm>
#include <atomic>

#include "grid/CellDrawing.h"
#include "grid/CellGrid.h"
#include "grid/CellMeasure.h"
#include "grid/CellMemory.h"
#include "grid/PrintedTextWidths.h"
#include "platform/gdi/SystemInfo.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/PaintDC.h"

const CRuntimeClass CCellBase::classCCellBase = {"CCellBase", nullptr, RUNTIME_CLASS(CObject)};
const CRuntimeClass* CCellBase::GetRuntimeClass() const { return RUNTIME_CLASS(CCellBase); }

// Subtracting from white flips each of the three 8-bit channels, so black and white swap and
// 0x102030 becomes 0xEFDFCF.
COLORREF InvertTextColor(COLORREF color) { return 0xFFFFFFu - color; }
COLORREF InvertBackColor(COLORREF color) { return COLORREF(0xFF000001u - color); }

namespace {

// Halves rounding down rather than toward zero, so -3 gives -2 and 3 gives 1; centring in DrawText
// thus keeps one rule for negative coordinates.
int FloorHalf(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

// Atomic, so that it stays exact whichever thread makes a cell; only its changes matter, not
// their order against other memory.
std::atomic<unsigned long> g_selectionLosses{0};

void NoteSelectionLoss() { g_selectionLosses.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

void* CCellBase::operator new(std::size_t size) { return AllocateCellMemory(size); }
void CCellBase::operator delete(void* memory, std::size_t size) { FreeCellMemory(memory, size); }

// Both count: a new cell at an address starts unselected and a destroyed one leaves its address,
// so either can break the grid's belief that a block is still wholly selected.
CCellBase::CCellBase() { NoteSelectionLoss(); }
CCellBase::~CCellBase() { NoteSelectionLoss(); }

unsigned long CCellBase::GetSelectionLossCount() { return g_selectionLosses.load(std::memory_order_relaxed); }

void CCellBase::SetState(DWORD state) {
  // Only the fall of the selected bit counts; setting it, or changing any other bit, leaves the
  // count alone.
  if ((m_state & GCS_SELECTED) && !(state & GCS_SELECTED)) NoteSelectionLoss();
  m_state = state;
}
DWORD CCellBase::GetState() const { return m_state; }
CString CCellBase::GetHintText() const { return GetText(); }
void CCellBase::AppendCopyText(CString& text) const { text += GetCopyText(); }

// The default cell matching the fixed-row and fixed-column bits of the state; null when the cell
// has no grid.
CCellBase* CCellBase::GetDefaultCell() const {
  CCellGrid* grid = GetGrid();
  return grid ? grid->GetDefaultCell(IsFixedRow(), IsFixedColumn()) : nullptr;
}

BOOL CCellBase::IsRangeFocused(int row) const {
  CCellGrid* grid = GetGrid();
  if (HasColumnRange() && grid) {
    // A cell spanning columns counts as focused when the focus cell sits at any column of its
    // range in this row.
    for (int c = m_firstRangeCol; c <= m_lastRangeCol; ++c) {
      if (grid->GetFocusCell() == CCellAddr(row, c)) return TRUE;
    }
  }
  return IsFocused();
}

void CCellBase::CopyFrom(const CCellBase& source) {
  // A copy onto itself changes nothing, so it returns at once.
  if (&source == this) return;
  SetGrid(source.GetGrid());
  SetText(source.GetText());
  SetImage(source.GetImage());
  SetData(source.GetData());
  SetState(source.GetState());
  SetFormat(source.GetFormat());
  SetTextColor(source.GetTextColor());
  SetBackColor(source.GetBackColor());
  // A cell on the default font hands over null instead of its font, so the copy does not take that
  // font as its own.
  SetFont(source.UsesDefaultFont() ? nullptr : source.GetFont());
  SetMargin(source.GetMargin());
  m_firstRangeCol = source.m_firstRangeCol;
  m_lastRangeCol = source.m_lastRangeCol;
  m_sideImage = source.m_sideImage;
  // The copied text, font and margin make the old fitting and line height stale.
  ForgetFitting();
}

void CCellBase::Reset() {
  // The loss is counted before the bit goes, as SetState does; Reset touches only the state, the
  // cached layout, the column range and the side image, not text or colours.
  if (m_state & GCS_SELECTED) NoteSelectionLoss();
  m_state = 0;
  m_fittedLength = -1;
  m_ellipsisKind = 3;
  m_fittedWidth = -1;
  m_lineHeight = -1;
  m_firstRangeCol = -1;
  m_lastRangeCol = -1;
  m_sideImage = 0;
}

BOOL CCellBase::Draw(CDC* dc, int row, int col, CRect rect, BOOL, BOOL plain) {
  // Cells narrower or lower than one pixel draw nothing and report FALSE.
  if (!GetGrid() || !dc || rect.right - rect.left < 1 || rect.bottom - rect.top < 1) return FALSE;
  const int saved = dc->SaveDC();
  dc->SetBkMode(TRANSPARENT);
  DrawBackground(dc, row, col, rect, plain);
  DrawFocusFrame(dc, row, col, rect, plain);
  DrawImage(dc, row, col, rect, plain);
  DrawSortArrow(dc, row, col, rect, plain);
  DrawText(dc, row, col, rect, plain);
  dc->RestoreDC(saved);
  return TRUE;
}

BOOL CCellBase::DrawBackground(CDC* dc, int, int, CRect rect, BOOL plain) {
  CCellBase* def = GetDefaultCell();
  if (!def) return FALSE;
  // Fixed cells take the default cell's back colour; others take the draw colour, which honours
  // alternate colours, when printing, and their own colour on screen.
  COLORREF color = IsFixed() ? def->GetBackColor() : dc->IsPrinting() ? GetDrawBackColor() : GetBackColor();
  // Selection inverts only cells that draw selected, and never in plain drawing.
  if (IsSelected() && !plain && GetDrawSelected()) color = InvertBackColor(color);
  dc->FillSolidRect(rect, color);
  if (IsFixed() && GetGrid()->GetGridLines() != 0) DrawCellRaisedEdge(dc, rect);
  return TRUE;
}

BOOL CCellBase::DrawFocusFrame(CDC* dc, int row, int, CRect rect, BOOL plain) {
  if (!GetFrameFocus()) return TRUE;
  CCellBase* def = GetDefaultCell();
  // A fixed cell without a default cell has no colour to take, so it stops with FALSE.
  if (IsFixed() && !def) return FALSE;
  COLORREF color = IsFixed() ? def->GetTextColor() : GetTextColor();
  if (IsSelected() && !plain) color = InvertTextColor(color);
  // Without grid lines the frame grows by one pixel to the right and bottom.
  if (GetGrid()->GetGridLines() == 0) {
    rect.right += 1;
    rect.bottom += 1;
  }
  // The frame appears for a focused range or a drop target, only outside plain drawing and only
  // while the grid frames its focus cell.
  if ((IsRangeFocused(row) || IsDropHighlighted()) && !plain && GetGrid()->GetFrameFocusCell()) {
    CBrush brush(color);
    dc->FrameRect(rect, &brush);
  }
  return TRUE;
}

BOOL CCellBase::DrawImage(CDC* dc, int, int, CRect rect, BOOL plain) {
  CCellBase* def = GetDefaultCell();
  if (!def) return FALSE;
  COLORREF back = IsFixed() ? def->GetBackColor() : GetBackColor();
  COLORREF text = IsFixed() ? def->GetTextColor() : GetTextColor();
  if (IsSelected() && !plain) {
    back = InvertBackColor(back);
    text = InvertTextColor(text);
  }
  const int margin = int(GetMargin());
  rect.left += margin;
  rect.right -= margin;
  CImageList* list = GetGrid()->GetImageList();
  CSize size;
  if (!GetCellImageSize(list, GetImage(), size)) return TRUE;
  // Centred vertically, or at the top when the image is taller than the cell: a 20-pixel cell and
  // a 16-pixel image put it 2 pixels down.
  const int y = rect.top + std::max(0, int((rect.Height() - size.cy) / 2));
  UINT style = ILD_NORMAL;
  // Plain drawing uses the focus style; a selected cell draws only the mask, coloured by the
  // inverted text and back colours set on the DC.
  if (plain) {
    style = ILD_FOCUS;
  } else if (IsSelected()) {
    style = ILD_MASK;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    dc->SetBkColor(back);
  }
  ImageList_DrawEx(*list, GetImage(), *dc, rect.left, y, size.cx, size.cy, back, 0, style);
  return TRUE;
}

BOOL CCellBase::DrawSortArrow(CDC* dc, int row, int col, CRect rect, BOOL) {
  CCellGrid* grid = GetGrid();
  // Only the cell in row 0 of the sort column gets the arrow; a negative sort column means no
  // arrow at all.
  if (row != 0 || !grid || grid->GetSortColumn() < 0 || col != grid->GetSortColumn()) return TRUE;
  const int x = rect.left + (rect.right - rect.left) / 2;
  const int y = rect.top;
  POINT points[3];
  // A triangle 8 pixels wide at the top middle: ascending points up with its tip at y + 1,
  // descending points down with its tip at y + 5.
  if (grid->GetSortAscending()) {
    points[0] = {x - 4, y + 5};
    points[1] = {x + 4, y + 5};
    points[2] = {x, y + 1};
  } else {
    points[0] = {x - 4, y + 1};
    points[1] = {x + 4, y + 1};
    points[2] = {x, y + 5};
  }
  CBrush blue(RGB(0, 0, 0xFF));
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush* oldBrush = dc->SelectObject(&blue);
  CPen* oldPen = dc->SelectObject(&black);
  dc->Polygon(points, 3);
  // The old brush and pen go back before blue and black are destroyed at the end of the scope.
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  return TRUE;
}

void CCellBase::FitText(CDC* dc, const CString& text, int width) {
  // The result is cached by width alone, so a change of text or font needs ForgetFitting first; a
  // fitted length of -1 means nothing is fitted yet.
  if (width == m_fittedWidth && m_fittedLength != -1) return;
  m_fittedWidth = width;
  m_fittedLength = text.GetLength();
  // A text narrower than the width keeps all its characters, and the ellipsis kind is left as it
  // was, unused.
  if (dc->GetTextExtent(text).cx < width) return;
  const int dots3 = dc->GetTextExtent(CString(u"...")).cx;
  // When even three dots do not fit, the text gives way wholly to as many dots as fit: none, one
  // or two.
  if (dc->GetTextExtent(CString(u".")).cx > width) {
    m_fittedLength = 0;
    m_ellipsisKind = 0;
  } else if (dc->GetTextExtent(CString(u"..")).cx > width) {
    m_fittedLength = 0;
    m_ellipsisKind = 1;
  } else if (dots3 > width) {
    m_fittedLength = 0;
    m_ellipsisKind = 2;
  } else {
    m_ellipsisKind = 3;
    // Otherwise this finds the longest prefix, at most two characters short of the whole, that
    // fits with three dots: at width 50 with dots 12 pixels wide, a prefix up to 38 pixels. n = 0
    // always fits here, since the dots alone fit.
    for (int n = text.GetLength() - 2; n >= 0; --n) {
      if (dc->GetTextExtent(text, n).cx + dots3 <= width) {
        m_fittedLength = n;
        break;
      }
    }
  }
}

BOOL CCellBase::DrawText(CDC* dc, int, int, CRect rect, BOOL plain) {
  dc->SetBkMode(TRANSPARENT);
  CCellBase* def = GetDefaultCell();
  if (IsFixed() && !def) return FALSE;
  COLORREF color = IsFixed() ? def->GetTextColor() : GetTextColor();
  if (IsSelected() && !plain && GetDrawSelected()) color = InvertTextColor(color);
  dc->SetTextColor(color);
  if (!dc->IsPrinting()) {
    if (CFont* font = GetFontObject()) dc->SelectObject(font);
  }
  const int margin = int(GetMargin());
  rect.left += margin;
  rect.right -= margin;
  AdjustTextRect(rect);
  // The text box grows by one pixel right and down after the margins and the image are taken off.
  rect.right += 1;
  rect.bottom += 1;
  const CString text = GetText();
  FitText(dc, text, rect.right - rect.left);
  CString shown = text;
  // The ellipsis kind indexes kEllipses: kind 2 shows the prefix followed by two dots, and a
  // fitted length of 0 shows the dots alone.
  if (m_fittedLength < text.GetLength()) {
    static const char16_t* const kEllipses[] = {u"", u".", u"..", u"..."};
    shown = text.Left(m_fittedLength) + CString(kEllipses[m_ellipsisKind]);
  }
  // The line height comes from one measured letter and stays cached until fitting is forgotten.
  if (m_lineHeight == -1) m_lineHeight = dc->GetTextExtent(CString(u"a")).cy;
  // Centring: top 0 and bottom 21 with a 16-pixel line give 10 - 8 = 2, and the text goes out at
  // 1.
  const int y = FloorHalf(rect.top + rect.bottom) - FloorHalf(m_lineHeight);
  const DWORD format = GetFormat();
  int x = rect.left;
  // DT_RIGHT wins over DT_CENTER, and the anchor x follows the alignment set on the DC.
  if (format & DT_RIGHT) {
    dc->SetTextAlign(TA_RIGHT | TA_TOP);
    x = rect.right;
  } else if (format & DT_CENTER) {
    dc->SetTextAlign(TA_CENTER | TA_TOP);
    x = (rect.left + rect.right) / 2;
  } else {
    dc->SetTextAlign(TA_LEFT | TA_TOP);
  }
  // A side image, never index 0, sits at the right end of the text box and is drawn before the
  // text, so the text lies over it.
  if (m_sideImage > 0 && !plain) {
    if (!def) return FALSE;
    COLORREF back = IsFixed() ? def->GetBackColor() : GetBackColor();
    if (IsSelected()) back = InvertBackColor(back);
    CImageList* list = GetGrid()->GetImageList();
    CSize size;
    if (GetCellImageSize(list, m_sideImage, size)) {
      dc->SetBkMode(TRANSPARENT);
      dc->SetBkColor(back);
      const int top = rect.top + std::max(0, int((rect.bottom - rect.top - size.cy) / 2));
      ImageList_DrawEx(*list, m_sideImage, *dc, rect.right - size.cx, top, size.cx, size.cy, back, 0,
                       IsSelected() ? ILD_MASK : ILD_NORMAL);
    }
  }
  dc->TextOut(x, y - 1, shown);
  return TRUE;
}

BOOL CCellBase::AdjustTextRect(CRect& rect) {
  CCellGrid* grid = GetGrid();
  CSize size;
  if (grid && GetCellImageSize(grid->GetImageList(), GetImage(), size))
    rect.left += int(GetMargin()) + size.cx + 1;
  return TRUE;
}

CSize CCellBase::MeasureText(LPCTSTR text, CDC* dc) {
  CCellGrid* grid = GetGrid();
  // With neither text nor DC, the size is the default cell's default width and height, or 0 by 0
  // without a default cell.
  if (!dc && !text) {
    auto* def = static_cast<CDefaultCell*>(GetDefaultCell());
    return def ? CSize(def->GetDefaultWidth(), def->GetDefaultHeight()) : CSize(0, 0);
  }
  const LOGFONT* font = GetFont();
  const int escapement = font ? font->lfEscapement : 0;
  // Contexts in order: the sizes kept during auto-size, the given DC, a client DC of the grid
  // window, and last a memory DC compatible with the screen.
  if (dc && grid && grid->GetAutoSizeTexts())
    return grid->GetAutoSizeTexts()->Size(dc, GetFontObject(), text, GetFormat(), int(GetMargin()),
                                          escapement);
  if (dc)
    return MeasureCellText(dc, GetFontObject(), CString(text), GetFormat(), int(GetMargin()), escapement);
  if (grid && grid->GetSafeHwnd()) {
    CClientDC windowDc(grid);
    return MeasureCellText(&windowDc, GetFontObject(), CString(text), GetFormat(), int(GetMargin()),
                           escapement);
  }
  CDC screenDc;
  screenDc.CreateCompatibleDC(nullptr);
  return MeasureCellText(&screenDc, GetFontObject(), CString(text), GetFormat(), int(GetMargin()),
                         escapement);
}

const CString& CCellBase::TextToMeasure(CString& made) const {
  // The result refers to the caller's string, so it lives only as long as that string.
  made = GetText();
  return made;
}

CSize CCellBase::GetCellExtent(CDC* dc) {
  CString made;
  const CSize textSize = MeasureText(TextToMeasure(made), dc);
  CCellGrid* grid = GetGrid();
  CSize imageSize;
  const bool hasImage = grid && GetCellImageSize(grid->GetImageList(), GetImage(), imageSize);
  return CellExtentWithImage(textSize, imageSize, hasImage, int(GetMargin()), IsFixed());
}

// The base cell opens no editor and accepts every text.
BOOL CCellBase::BeginEdit(int, int, CRect, CPoint, UINT, UINT) { return FALSE; }
BOOL CCellBase::ValidateText(LPCTSTR) { return TRUE; }

namespace {

// A printed cell's rectangle ends one unit before the next cell, where the grid line runs.
constexpr int kPrintedLine = 1;
// The page maps logical units onto printer pixels with rounding at both edges of the text box
// and of the measured text: one unit more keeps a text that just fits from being cut.
constexpr int kPrintRounding = 1;

}  // namespace

BOOL CCellBase::PrintCell(CDC* dc, int row, int col, CRect rect) {
  CCellGrid* grid = GetGrid();
  if (!grid || !dc || rect.right - rect.left < 1 || rect.bottom - rect.top < 1) return FALSE;
  const int saved = dc->SaveDC();
  dc->SetBkMode(TRANSPARENT);
  // Without print colours the text prints black and no background is filled.
  COLORREF text = 0;
  if (grid->GetPrintColors()) {
    CCellBase* def = GetDefaultCell();
    if (!def) {
      // The saved DC state is restored before this early return as well.
      dc->RestoreDC(saved);
      return FALSE;
    }
    // A white fixed cell prints with the default cell's colours instead of its own. White
    // backgrounds are not filled; a fill reaches one pixel past the rectangle on the right and
    // bottom.
    const bool whiteFixed = IsFixed() && GetDrawBackColor() == 0xFFFFFF;
    const COLORREF back = whiteFixed ? def->GetDrawBackColor() : GetDrawBackColor();
    text = whiteFixed ? def->GetTextColor() : GetDrawTextColor();
    if (back != 0xFFFFFF)
      dc->FillSolidRect(CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), back);
  }
  dc->SetTextColor(text);
  // The raised edge takes one pixel on each side, which GetPrintWidth counts as 2.
  if (grid->GetGridLines() != 0 && IsFixed()) {
    DrawCellRaisedEdge(dc, rect);
    rect.DeflateRect(1, 1);
  }
  const int margin = int(GetMargin());
  rect.left += margin;
  rect.right -= margin;
  CSize size;
  if (GetCellImageSize(grid->GetImageList(), GetImage(), size)) {
    const int y = rect.top + std::max(0, int((rect.Height() - size.cy) / 2));
    ImageList_DrawEx(*grid->GetImageList(), GetImage(), *dc, rect.left, y, size.cx, size.cy, CLR_NONE, 0,
                     ILD_MASK);
    // The text starts past the image plus one more margin, as GetPrintWidth counts it.
    rect.left += margin + size.cx;
  }
  // DT_NOPREFIX prints ampersands as they stand.
  dc->DrawText(GetText(), rect, GetFormat() | DT_NOPREFIX);
  // The arrow is centred in the rectangle left after the margins and the image.
  DrawSortArrow(dc, row, col, rect, FALSE);
  dc->RestoreDC(saved);
  return TRUE;
}

int CCellBase::GetPrintWidth(CPrintedTextWidths& texts) {
  CCellGrid* grid = GetGrid();
  if (!grid) return 0;
  const int margin = int(GetMargin());
  // Adds up what PrintCell takes from the rectangle: margin 3, text 40 and image 16 on a fixed
  // cell with grid lines give 6 + 1 + 1 + 40 + 3 + 16 + 2 = 69.
  int width = 2 * margin + kPrintedLine + kPrintRounding;
  width += texts.Width(GetText(), GetFormat());
  CSize image;
  if (GetCellImageSize(grid->GetImageList(), GetImage(), image)) width += margin + image.cx;
  if (grid->GetGridLines() != 0 && IsFixed()) width += 2;
  return width;
}

BOOL CCellBase::OnSetCursor() {
  // The base cell always shows the arrow and reports the cursor as set.
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

BOOL CCellBase::OnMouseWheel(int, int, int) { return TRUE; }

COLORREF CCellBase::GetDrawTextColor() const {
  CCellGrid* grid = GetGrid();
  // Without a grid both draw colours fall back to white.
  if (!grid) return 0xFFFFFF;
  return grid->GetUseAltColors() ? GetAltTextColor() : GetTextColor();
}

COLORREF CCellBase::GetDrawBackColor() const {
  CCellGrid* grid = GetGrid();
  if (!grid) return 0xFFFFFF;
  return grid->GetUseAltColors() ? GetAltBackColor() : GetBackColor();
}

void CCellBase::QueueAfterDraw() {
  // A cell with no grid queues nothing.
  if (CCellGrid* grid = GetGrid()) grid->AddAfterDraw(this);
}
