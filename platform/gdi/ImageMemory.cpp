#include "platform/gdi/ImageMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace {

// Below this the faults of the first writes cost less than a request.
constexpr std::uintptr_t kSmallestPrefault = std::uintptr_t(64) << 10;

}  // namespace

void PrefaultImageRows(QImage& image, int top, int bottom) {
  if (image.isNull() || top > bottom) return;
  top = std::max(top, 0);
  bottom = std::min(bottom, image.height() - 1);
  if (top > bottom) return;
  const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(image.scanLine(top));
  const std::uintptr_t end = first + std::uintptr_t(bottom - top + 1) * std::uintptr_t(image.bytesPerLine());
  // Only the whole pages inside the rows are asked for.
  const std::uintptr_t from = (first + page - 1) & ~(page - 1);
  const std::uintptr_t to = end & ~(page - 1);
  if (to <= from || to - from < kSmallestPrefault) return;
  // A system that does not know the request refuses it: the pages then come with the first
  // writes.
  madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}
