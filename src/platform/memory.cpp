#include "platform/memory.h"

#include <alloca.h>
#include <sys/mman.h>
#include <sys/resource.h>

namespace {

// What the stack holds already where it is claimed, and a margin below the
// limit for the signal handlers.
constexpr std::size_t kStackInUse = std::size_t{128} << 10;
constexpr std::size_t kPageSize = 4096;

}  // namespace

bool addressSpaceLeft(std::size_t bytes) {
  void* reserved =
      mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (reserved == MAP_FAILED) return false;
  munmap(reserved, bytes);
  return true;
}

__attribute__((noinline)) void claimStack(std::size_t bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const std::size_t most = limit.rlim_cur > 2 * kStackInUse ? limit.rlim_cur - kStackInUse : 0;
    if (bytes > most) bytes = most;
  }
  if (bytes == 0) return;
  // Touched from the top down, one page after another, as a deep call would.
  volatile char* area = static_cast<volatile char*>(alloca(bytes));
  for (std::size_t offset = bytes; offset >= kPageSize; offset -= kPageSize) {
    area[offset - 1] = 0;
  }
  area[0] = 0;
}
