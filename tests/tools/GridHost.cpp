/*
 * Prints the grid's notices and commands and answers them for the `zdtool grid` scripts. Which
 * codes are printed comes from LogAll or LogOnly through Logs, and the reply for a code comes from
 * SetReply.
 */
#include "tests/tools/GridHost.h"

#include <cstdio>

#include "grid/GridItemInfo.h"

// With LogOnly the set alone decides, so display-info requests and size notices are printed only
// when listed there.
bool CGridHost::Logs(int code) const {
  // The client area's size notices follow the host window's layout, not what the script did.
  if (m_logAll) return code != GRIDN_GETDISPINFO && code != GRIDN_CLIENTSIZED;
  return m_logged.count(code) != 0;
}

// The display text is filled in before logging and replying, so every display-info request gets
// "V<row>.<col>", e.g. "V3.7", whether or not it is printed.
BOOL CGridHost::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  const int code = header->code;
  if (code == GRIDN_GETDISPINFO) {
    auto* info = reinterpret_cast<GRIDDISPINFO*>(lParam);
    info->item.text.Format(u"V%d.%d", info->item.row, info->item.col);
  }
  if (Logs(code)) {
    // The notice's code decides which record type lParam is read as: cache hints carry a block
    // range, display-info requests an item, and all other codes a cell.
    if (code == GRIDN_CACHEHINT) {
      const auto* hint = reinterpret_cast<const SGridCacheHint*>(lParam);
      std::printf("notify=%d block=%d,%d,%d,%d\n", code, hint->range.minRow, hint->range.minCol,
                  hint->range.maxRow, hint->range.maxCol);
    } else if (code == GRIDN_GETDISPINFO) {
      const auto* info = reinterpret_cast<const GRIDDISPINFO*>(lParam);
      std::printf("notify=%d row=%d col=%d\n", code, info->item.row, info->item.col);
    } else {
      const auto* record = reinterpret_cast<const SGridCellNotify*>(lParam);
      std::printf("notify=%d row=%d col=%d\n", code, record->row, record->col);
    }
  }
  // A code with no reply set answers 0, and every notice is reported as handled.
  auto reply = m_replies.find(code);
  *result = reply == m_replies.end() ? 0 : reply->second;
  return TRUE;
}

BOOL CGridHost::OnCommand(WPARAM wParam, LPARAM) {
  // The WM_COMMAND value itself serves as the code, so LogOnly must list it for commands to print.
  if (Logs(int(WM_COMMAND)))
    std::printf("command=%u code=%u\n", unsigned(LOWORD(wParam)), unsigned(HIWORD(wParam)));
  return TRUE;
}
