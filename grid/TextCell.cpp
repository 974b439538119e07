/*
 * Holds one text cell's attributes. Format, margin and font fall back to the grid's default cell
 * when the cell has none of its own, which -1 or a null font marks. The parts few cells use (hover
 * sub-areas, an own font, the open editor) live in m_rare, which only writers create through
 * RareParts; readers check it for null. BeginEdit records the editor that OpenCellEditor opens,
 * and OnEditEnded forgets it.
 */
#include "grid/TextCell.h"

#include <algorithm>
#include <string>

#include "grid/CellEdit.h"
#include "grid/CellGrid.h"
#include "platform/res/ControlStyles.h"

IMPLEMENT_DYNCREATE(CTextCell, CCellBase)

void CTextCell::SetText(LPCTSTR text) {
  m_text = text ? CString(text) : CString();
  // -1 makes the fitted length be measured again for the new text.
  m_fittedLength = -1;
}

void CTextCell::SetCopyText(LPCTSTR text) {
  // An empty copy text is none: the cell then copies its text.
  if (!text || !*text) {
    m_copyText.reset();
    return;
  }
  // Made whole before it replaces the old one, which the given text may be.
  const std::size_t length = std::char_traits<char16_t>::length(text);
  // Left uninitialized, then filled whole by copying length + 1 characters, the closing zero
  // included.
  auto copy = std::make_unique_for_overwrite<char16_t[]>(length + 1);
  std::copy_n(text, length + 1, copy.get());
  m_copyText = std::move(copy);
}

void CTextCell::SetFont(const LOGFONT* font) {
  if (font) {
    // Made whole before it replaces the old one, which the given font may be.
    auto own = std::make_unique<SOwnFont>();
    own->logFont = *font;
    own->object.CreateFontIndirect(font);
    RareParts().font = std::move(own);
  } else if (m_rare) {
    m_rare->font.reset();
  }
  // -1 makes the line height be measured again with the new font.
  m_lineHeight = -1;
}

DWORD CTextCell::GetFormat() const {
  // DWORD(-1) means unset: the default cell's format is used, else 0.
  if (m_format != DWORD(-1)) return m_format;
  CCellBase* def = GetDefaultCell();
  return def ? def->GetFormat() : 0;
}

UINT CTextCell::GetMargin() const {
  if (m_margin != UINT(-1)) return m_margin;
  CCellBase* def = GetDefaultCell();
  return def ? def->GetMargin() : 0;
}

const LOGFONT* CTextCell::GetFont() const {
  if (m_rare && m_rare->font) return &m_rare->font->logFont;
  CCellBase* def = GetDefaultCell();
  return def ? def->GetFont() : nullptr;
}

CFont* CTextCell::GetFontObject() const {
  if (m_rare && m_rare->font) return &m_rare->font->object;
  CCellBase* def = GetDefaultCell();
  return def ? def->GetFontObject() : nullptr;
}

CTextCell::SRareParts& CTextCell::RareParts() {
  if (!m_rare) m_rare = std::make_unique<SRareParts>();
  return *m_rare;
}

BOOL CTextCell::BeginEdit(int row, int col, CRect rect, CPoint, UINT id, UINT ch) {
  SRareParts& rare = RareParts();
  // While an editor is open, a new edit request only forwards the character to it as WM_CHAR.
  if (rare.editing && rare.editor) {
    rare.editor->SendMessage(WM_CHAR, ch);
    return TRUE;
  }
  // Marked as editing before the editor opens, and unmarked again if none opens.
  rare.editing = TRUE;
  rare.editor = OpenCellEditor(m_grid, rect, GetFormat(), id, row, col, GetText(), ch);
  if (!rare.editor) {
    rare.editing = FALSE;
    return FALSE;
  }
  return TRUE;
}

void CTextCell::StopEdit() {
  // When EndCellEditor returns false, the cell clears its edit record itself.
  if (m_rare && m_rare->editor && !EndCellEditor(m_rare->editor)) OnEditEnded();
}

void CTextCell::OnEditEnded() {
  if (!m_rare) return;
  m_rare->editing = FALSE;
  m_rare->editor = nullptr;
}

void CTextCell::Reset() {
  CCellBase::Reset();
  m_text.Empty();
  m_data = 0;
  m_image = -1;
  m_format = DWORD(-1);
  m_textColor = 0;
  // Restores the construction defaults; the copy text and the sub-areas are kept.
  m_backColor = 0xFFFFFF;
  m_altTextColor = 0;
  m_altBackColor = 0xFFFFFF;
  if (m_rare) {
    m_rare->font.reset();
    m_rare->editing = FALSE;
    m_rare->editor = nullptr;
  }
  m_margin = UINT(-1);
  m_grid = nullptr;
  m_drawSelected = 1;
  m_frameFocus = 1;
}

BOOL CTextCell::GetSubAreaAt(int x, int y, CRect& rect, CString& title, CString& text) {
  if (!m_rare || !m_rare->subAreas) return FALSE;
  const std::vector<SSubArea>& areas = *m_rare->subAreas;
  // A single sub-area with an empty rectangle covers the whole cell: its rectangle runs from (0,
  // 0) to the column width and row height, or to -1 each without a grid.
  if (areas.size() == 1 && areas[0].rect.IsRectEmpty()) {
    int width = -1;
    int height = -1;
    if (m_grid) {
      width = m_grid->GetColumnWidth(m_col, m_row);
      height = m_grid->GetRowHeight(m_row);
    }
    rect = CRect(0, 0, width, height);
    title = areas[0].title;
    text = areas[0].text;
    return TRUE;
  }
  for (const SSubArea& area : areas) {
    // Right and bottom edges are excluded, and the first matching area wins.
    if (x >= area.rect.left && x < area.rect.right && y >= area.rect.top && y < area.rect.bottom) {
      rect = area.rect;
      title = area.title;
      text = area.text;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CTextCell::AddSubArea(LPCRECT rect, LPCTSTR title, LPCTSTR text) {
  std::unique_ptr<std::vector<SSubArea>>& subAreas = RareParts().subAreas;
  if (!subAreas) subAreas = std::make_unique<std::vector<SSubArea>>();
  // A null rectangle is stored as an empty one, which as the only area stands for the whole cell.
  subAreas->push_back({rect ? CRect(*rect) : CRect(0, 0, 0, 0), title ? CString(title) : CString(),
                       text ? CString(text) : CString()});
  return TRUE;
}

BOOL CTextCell::ClearSubAreas() {
  if (m_rare) m_rare->subAreas.reset();
  return TRUE;
}
