#include "numeric/large_array.h"

#include <sys/mman.h>

#include <cstdlib>

namespace {

// The large pages of x86-64 and of most other 64-bit systems.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

}  // namespace

void LargeArrayFree::operator()(void* memory) const { std::free(memory); }

void* allocateLargeMemory(std::size_t bytes) {
  if (bytes < kLargePage) {
    void* memory = std::malloc(bytes > 0 ? bytes : 1);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
  }
  const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  void* memory = std::aligned_alloc(kLargePage, rounded);
  if (memory == nullptr) throw std::bad_alloc();
  // Only advice: where it is refused the pages are ordinary ones.
  madvise(memory, rounded, MADV_HUGEPAGE);
  return memory;
}
