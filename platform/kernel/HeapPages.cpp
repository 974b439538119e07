#include "platform/kernel/HeapPages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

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
// The allocator's bookkeeping in front of each block.
constexpr std::uintptr_t kBlockOverhead = 16;

// The stretch of the region before its first huge page, kept taken for good (see below). It is
// never read: volatile, so that the compiler keeps the allocation, which is made for its place.
void* volatile g_regionHead = nullptr;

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
  if (to <= from) return;
  // What comes next is cut from the start of the heap's free top, on small pages up to the first
  // huge page. That stretch is taken now and kept, so that the next block starts on the huge
  // page: a block's bookkeeping is the 16 bytes before it, and a request of n bytes takes a
  // block of n + 8 rounded up to 16.
  const auto topStart = reinterpret_cast<std::uintptr_t>(sbrk(0)) - mallinfo2().keepcost;
  // Only where the region came from the heap's top and its first huge page lies within reach
  // (an allocator of a sanitizer, say, places blocks elsewhere).
  if (from < topStart + 2 * kBlockOverhead || from - topStart > kHugePageBytes) return;
  const std::uintptr_t stretch = from - topStart - kBlockOverhead;
  g_regionHead = std::malloc(stretch - sizeof(std::size_t));
}
