#pragma once
// Arrays of megabytes that a run fills once and then reads at random places.

#include <cstddef>
#include <memory>
#include <new>

// Frees a large array's memory.
struct LargeArrayFree {
  void operator()(void* memory) const;
};

template <class T>
using LargeArray = std::unique_ptr<T[], LargeArrayFree>;

// Memory for bytes, uninitialised, aligned to the system's large pages and
// marked for them: filling it then takes a few page faults, not thousands
// (threads that fault side by side wait for one another's page-table locks).
// Where large pages are not given it is ordinary memory. Throws
// std::bad_alloc when there is none.
void* allocateLargeMemory(std::size_t bytes);

// An uninitialised array of count values of a trivial type in such memory.
template <class T>
LargeArray<T> allocateLargeArray(std::size_t count) {
  return LargeArray<T>(static_cast<T*>(allocateLargeMemory(count * sizeof(T))));
}
