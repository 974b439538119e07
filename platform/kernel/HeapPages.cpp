#include "platform/kernel/HeapPages.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t kRegionBytes = std::size_t(24) << 20;
constexpr std::uintptr_t kHugePageBytes = std::uintptr_t(2) << 20;
// Above this an allocation gets a mapping of its own: the heap holds the pictures of windows,
// pages and print bands, not a downloaded file.
constexpr int kLargestHeapBlock = 32 << 20;
// At least the region, which would otherwise go back to the system when it is freed below.
constexpr int kKeptTopBytes = 32 << 20;

}  // namespace

void ServeHeapFromLargePages() {
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
  // The heap grows by the region; freed, the region stays at the heap's top for what comes.
  void* region = std::malloc(kRegionBytes);
  if (!region) return;
  const auto start = reinterpret_cast<std::uintptr_t>(region);
  // Only whole huge pages inside the region: the allocator wrote its bookkeeping at its start.
  const std::uintptr_t from = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  const std::uintptr_t to = (start + kRegionBytes) & ~(kHugePageBytes - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(region);
}
