#include "numeric/thread_scratch.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace {

// The memory that blocks of scratch are cut from, in chunks: the first
// page of a chunk holds the address of the chunk before it, so that every
// chunk stays reachable from here.
struct ScratchChunks {
  std::mutex lock;
  void* newest = nullptr;         // the newest chunk
  unsigned char* next = nullptr;  // the first byte of it not yet given
  std::size_t left = 0;           // bytes from next on
};

// Room for the blocks of a dozen of the trials' threads (some 600 KB each):
// where they need more, another chunk is taken.
constexpr std::size_t kChunkBytes = std::size_t{8} << 20;

// A new chunk with room for at least bytes (whole pages) after its first
// page; only what is asked for when memory is short. Ordinary pages: a large
// page shared by the blocks of several threads held them all up while the
// system cleared it (5 ms and more on a virtual machine).
void addChunk(ScratchChunks& pages, std::size_t bytes) {
  std::size_t size = std::max(kScratchAlignment + bytes, kChunkBytes);
  void* chunk = std::aligned_alloc(kScratchAlignment, size);
  if (chunk == nullptr) {
    size = kScratchAlignment + bytes;
    chunk = std::aligned_alloc(kScratchAlignment, size);
  }
  if (chunk == nullptr) throw std::bad_alloc();
  *static_cast<void**>(chunk) = pages.newest;
  pages.newest = chunk;
  pages.next = static_cast<unsigned char*>(chunk) + kScratchAlignment;
  pages.left = size - kScratchAlignment;
}

// The chunks of the program, kept while it runs and taken back by the system
// when it ends (after the trials' worker pool has joined its threads). Given
// back one by one at the end, they cost the trials on 15 threads some 12 % of
// a whole band-limited run: unmapping pages that every worker touched.
struct KeptChunks {
  ScratchChunks chunks;
};

constinit KeptChunks kept;

}  // namespace

void* scratchMemory(std::size_t bytes) {
  ScratchChunks* const pages = &kept.chunks;
  const std::size_t rounded =
      (bytes + kScratchAlignment - 1) / kScratchAlignment * kScratchAlignment;
  const std::lock_guard<std::mutex> guard(pages->lock);
  if (rounded > pages->left) addChunk(*pages, rounded);
  void* const block = pages->next;
  pages->next += rounded;
  pages->left -= rounded;
  return block;
}
