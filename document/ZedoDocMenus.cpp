/*
 * Builds the popup menus the document offers at grid and summary cells and returns the chosen
 * value. The value menus list their texts as command ids 1 to n, so a chosen value is the id minus
 * one (times ten for percent), and id 0 means nothing was chosen.
 */
#include "appbase/LoadStringOrPlaceholder.h"
#include "document/Units.h"
#include "document/ZedoDoc.h"
#include "platform/gdi/ImageList.h"
#include "resources/ResourceIds.h"
#include "toolkit/OwnerMenu.h"

namespace {

constexpr int kExcludePicture = 4;
constexpr int kPictureSize = 16;
constexpr int kNarrowCell = 150;

// Shows the choices as items 1 to n below the cell and returns the chosen item, 0 for none.
UINT TrackChoices(CWnd* window, int x, const CRect& cell, const std::vector<CString>& texts) {
  COwnerMenu menu;
  if (!menu.CreatePopupMenu()) return 0;
  menu.SetIconSize(kPictureSize, kPictureSize);
  for (std::size_t i = 0; i < texts.size(); ++i) menu.AppendItem(texts[i], MF_STRING, i + 1, nullptr, 0);
  // A cell from 100 to 220 (120 wide) centres the menu at 160; a cell 200 wide centres it at x.
  const int anchor = cell.Width() <= kNarrowCell ? (cell.left + cell.right) / 2 : x;
  // The cell is passed as the area not to cover, so the menu opens from its bottom edge or above
  // it.
  return UINT(menu.TrackPopupMenuEx(TPM_CENTERALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD, anchor, cell.bottom,
                                    window, cell));
}

}  // namespace

bool CZedoDoc::TrackExcludeMenu(CWnd* window, int x, int y, bool& chosen) {
  CImageList pictures;
  // White is the transparent colour of the 16-pixel picture strip; kExcludePicture picks the
  // item's picture.
  pictures.Create(IDB_MENU_PICTURES, kPictureSize, 0, RGB(255, 255, 255));
  COwnerMenu menu;
  if (!menu.CreatePopupMenu()) return false;
  menu.SetIconSize(kPictureSize, kPictureSize);
  menu.AppendItem(LoadStringOrPlaceholder(IDS_EXCLUDE), MF_STRING, 1, &pictures, kExcludePicture);
  // chosen is only ever set to true, so the caller's value stays when nothing is chosen.
  if (menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD, x, y, window) != 1) return false;
  chosen = true;
  return true;
}

bool CZedoDoc::TrackPercentMenu(CWnd* window, int x, const CRect& cell, int& percent) {
  std::vector<CString> texts;
  for (int p = 0; p <= 100; p += 10) texts.push_back(FormatValue(p, 0));
  const UINT id = TrackChoices(window, x, cell, texts);
  if (id == 0) return false;
  // The eleven items run from 0 to 100; item 4 ("30") gives 30.
  percent = int(id - 1) * 10;
  return true;
}

bool CZedoDoc::TrackFailureClassMenu(CWnd* window, int x, const CRect& cell, BYTE& code) {
  std::vector<CString> texts;
  for (BYTE c = 0; c < 6; ++c) texts.push_back(FailureClassName(c));
  const UINT id = TrackChoices(window, x, cell, texts);
  if (id == 0) return false;
  code = BYTE(id - 1);
  return true;
}

bool CZedoDoc::TrackSortKeyMenu(CWnd* window, int x, const CRect& cell, BYTE& key) {
  std::vector<CString> texts;
  for (BYTE k = 0; k < 3; ++k) {
    CString name = SummarySortKeyName(k);
    // Doubled so the menu shows the ampersand itself instead of underlining the next letter.
    name.Replace(u"&", u"&&");  // "Date & Time" without a mnemonic
    texts.push_back(name);
  }
  const UINT id = TrackChoices(window, x, cell, texts);
  if (id == 0) return false;
  key = BYTE(id - 1);
  return true;
}

bool CZedoDoc::TrackUnitMenu(CWnd* window, int x, const CRect& cell, BYTE& unit) {
  std::vector<CString> texts;
  for (BYTE u = 0; u < UNIT_COUNT; ++u) texts.push_back(UnitName(u));
  const UINT id = TrackChoices(window, x, cell, texts);
  if (id == 0) return false;
  unit = BYTE(id - 1);
  return true;
}
