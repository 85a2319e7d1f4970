#include "numeric/thread_scratch.h"

#include <algorithm>

#include "numeric/large_array.h"

namespace {

// The large pages that blocks of scratch are cut from.
struct ScratchPages {
  std::mutex lock;
  unsigned char* next = nullptr;  // the first byte not yet given
  std::size_t left = 0;           // bytes from next on
};

constexpr std::size_t kScratchPage = 4096;
// Room for the blocks of the trials' threads on most machines (about 400 KB
// a thread): where they need more, more pages are taken.
constexpr std::size_t kScratchPagesBytes = std::size_t{8} << 20;

}  // namespace

void* scratchMemory(std::size_t bytes) {
  static ScratchPages* const pages = new ScratchPages;  // never destroyed
  const std::size_t rounded = (bytes + kScratchPage - 1) / kScratchPage * kScratchPage;
  const std::lock_guard<std::mutex> guard(pages->lock);
  if (rounded > pages->left) {
    std::size_t size = std::max(rounded, kScratchPagesBytes);
    void* memory = nullptr;
    try {
      memory = allocateLargeMemory(size);
    } catch (const std::bad_alloc&) {
      // Short of memory: only what this block needs.
      if (size == rounded) throw;
      size = rounded;
      memory = allocateLargeMemory(size);
    }
    pages->next = static_cast<unsigned char*>(memory);
    pages->left = size;
  }
  void* const block = pages->next;
  pages->next += rounded;
  pages->left -= rounded;
  return block;
}
