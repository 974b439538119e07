#include "grid/CellMemory.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

// Under the address sanitizer every cell keeps its own heap block, so that a stray access to a
// cell, or to one already deleted, is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ZD_CELL_MEMORY_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZD_CELL_MEMORY_FROM_HEAP 1
#endif
#endif

#ifdef ZD_CELL_MEMORY_FROM_HEAP

void* AllocateCellMemory(std::size_t size) { return ::operator new(size); }
void FreeCellMemory(void* memory, std::size_t) { ::operator delete(memory); }

#else

namespace {

constexpr std::size_t kCellBlockSize = std::size_t(2) << 20;
constexpr std::size_t kCellGranule = 16;
// Cells larger than this are rare and come from the heap.
constexpr std::size_t kLargestPooledCell = 1024;

struct SFreeCell {
  SFreeCell* next;
};

// The pool's lock. Cells are made and deleted nearly always on the user-interface thread, so it
// is hardly ever contended; taking a flag by one atomic exchange costs a small part of a mutex's
// lock and unlock, which a grid of hundreds of thousands of cells pays twice per cell on each
// fill.
class CCellPoolLock {
 public:
  void lock() {
    while (m_taken.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
  }
  void unlock() { m_taken.clear(std::memory_order_release); }

 private:
  std::atomic_flag m_taken = ATOMIC_FLAG_INIT;
};

struct SCellPool {
  CCellPoolLock lock;
  char* next = nullptr;
  char* end = nullptr;
  // Freed cells by size in granules, reused first by cells of the same size.
  std::array<SFreeCell*, kLargestPooledCell / kCellGranule + 1> freeCells{};
};

// Never destroyed: a cell deleted during the program's exit still finds its pool.
SCellPool& Pool() {
  static SCellPool* pool = new SCellPool;
  return *pool;
}

std::size_t GranulesOf(std::size_t size) { return (size + kCellGranule - 1) / kCellGranule; }

void* CutFromBlock(SCellPool& pool, std::size_t bytes) {
  if (std::size_t(pool.end - pool.next) < bytes) {
    // The rest of a full block stays unused: it is smaller than the cell asked for.
    void* block = std::aligned_alloc(kCellGranule, kCellBlockSize);
    if (!block) throw std::bad_alloc();
    pool.next = static_cast<char*>(block);
    pool.end = pool.next + kCellBlockSize;
  }
  void* memory = pool.next;
  pool.next += bytes;
  return memory;
}

}  // namespace

void* AllocateCellMemory(std::size_t size) {
  if (size > kLargestPooledCell) return ::operator new(size);
  const std::size_t granules = GranulesOf(size);
  SCellPool& pool = Pool();
  const std::lock_guard<CCellPoolLock> hold(pool.lock);
  if (SFreeCell* reused = pool.freeCells[granules]) {
    pool.freeCells[granules] = reused->next;
    // Freed cells lie scattered, and reading where the next one lies waits for memory: that
    // next cell is fetched now, while the caller builds this one, so that it is at hand when
    // it is asked for.
    __builtin_prefetch(reused->next, 1);
    return reused;
  }
  return CutFromBlock(pool, granules * kCellGranule);
}

void FreeCellMemory(void* memory, std::size_t size) {
  if (!memory) return;
  if (size > kLargestPooledCell) {
    ::operator delete(memory);
    return;
  }
  const std::size_t granules = GranulesOf(size);
  SCellPool& pool = Pool();
  const std::lock_guard<CCellPoolLock> hold(pool.lock);
  pool.freeCells[granules] = new (memory) SFreeCell{pool.freeCells[granules]};
}

#endif
