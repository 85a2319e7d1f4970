#include "numeric/thread_scratch.h"

#include <algorithm>
#include <mutex>

#include "numeric/large_array.h"

namespace {

// The large pages that blocks of scratch are cut from, in chunks: the first
// page of a chunk holds the address of the chunk before it, so that every
// chunk stays reachable from here.
struct ScratchPages {
  std::mutex lock;
  void* newest = nullptr;         // the newest chunk
  unsigned char* next = nullptr;  // the first byte of it not yet given
  std::size_t left = 0;           // bytes from next on
};

// Room for the blocks of the trials' threads on most machines (about 400 KB
// a thread): where they need more, another chunk is taken.
constexpr std::size_t kChunkBytes = std::size_t{8} << 20;

// A new chunk with room for at least bytes after its first page; only what is
// asked for when memory is short.
void addChunk(ScratchPages& pages, std::size_t bytes) {
  std::size_t size = std::max(kScratchAlignment + bytes, kChunkBytes);
  void* chunk = nullptr;
  try {
    chunk = allocateLargeMemory(size);
  } catch (const std::bad_alloc&) {
    if (size == kScratchAlignment + bytes) throw;
    size = kScratchAlignment + bytes;
    chunk = allocateLargeMemory(size);
  }
  *static_cast<void**>(chunk) = pages.newest;
  pages.newest = chunk;
  pages.next = static_cast<unsigned char*>(chunk) + kScratchAlignment;
  pages.left = size - kScratchAlignment;
}

}  // namespace

void* scratchMemory(std::size_t bytes) {
  static ScratchPages* const pages = new ScratchPages;  // never destroyed
  const std::size_t rounded =
      (bytes + kScratchAlignment - 1) / kScratchAlignment * kScratchAlignment;
  const std::lock_guard<std::mutex> guard(pages->lock);
  if (rounded > pages->left) addChunk(*pages, rounded);
  void* const block = pages->next;
  pages->next += rounded;
  pages->left -= rounded;
  return block;
}
