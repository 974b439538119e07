/*
 * Keeps the regions as parallel vectors in one set that is made only when the first region is
 * added. Add appends one element to each vector, HitTest scans all of them for the highest
 * priority that contains the point, and RemoveAll empties the vectors but keeps the set.
 */
#include "toolkit/SensitiveArea.h"

CSensitiveArea::~CSensitiveArea() { RemoveAll(); }

int CSensitiveArea::Add(const RECT& rect, int priority, int id, int data, LPCTSTR tooltip, bool enable) {
  // A disabled region is dropped here, so HitTest can never find it; the result is 0 either way.
  if (!enable) return 0;
  // The first region made the set; every later add reuses it, also after RemoveAll.
  if (!m_entries) m_entries = std::make_unique<SEntries>();
  SEntries& entries = *m_entries;
  entries.rects.push_back(std::make_unique<RECT>(rect));
  entries.priorities.push_back(priority);
  entries.data.push_back(data);
  entries.ids.push_back(id);
  entries.tooltips.push_back(tooltip ? std::make_unique<CString>(tooltip) : nullptr);
  // Every vector grows by one per call, which keeps index i the same entry in all six.
  entries.used.push_back(true);
  return 0;
}

RECT CSensitiveArea::AddText(RECT& rect, CDC* dc, int x, int y, const CString& text, int priority, int id,
                             int data, LPCTSTR tooltip, bool enable) {
  const CSize extent = dc->GetTextExtent(text);
  ::SetRect(&rect, x, y, x + extent.cx, y + extent.cy);
  Add(rect, priority, id, data, tooltip, enable);
  return rect;
}

bool CSensitiveArea::HitTest(POINT point, int* id, int* data, CString* tooltip, RECT* rect) const {
  if (!m_entries) return false;
  const SEntries& entries = *m_entries;
  // Starting at -1 with a strict comparison means a priority of -1 or lower never wins, and an
  // equal priority later in the list never replaces an earlier one.
  int best = -1;
  int found = -1;
  for (size_t i = 0; i < entries.rects.size(); ++i) {
    if (!entries.used[i]) continue;
    const RECT& r = *entries.rects[i];
    const bool inside = point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom;
    if (inside && entries.priorities[i] > best) {
      best = entries.priorities[i];
      found = int(i);
    }
  }
  if (found < 0) return false;
  if (id) *id = entries.ids[size_t(found)];
  if (data) *data = entries.data[size_t(found)];
  if (rect) *rect = *entries.rects[size_t(found)];
  if (tooltip) {
    // Emptied first, so an entry without a tooltip yields an empty string rather than the caller's
    // old text.
    tooltip->Empty();
    if (entries.tooltips[size_t(found)]) *tooltip = *entries.tooltips[size_t(found)];
  }
  return true;
}

void CSensitiveArea::RemoveAll() {
  if (!m_entries) return;
  SEntries& entries = *m_entries;
  entries.rects.clear();
  entries.priorities.clear();
  entries.data.clear();
  entries.ids.clear();
  entries.tooltips.clear();
  entries.used.clear();
}
