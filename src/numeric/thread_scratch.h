#pragma once
// Scratch space of each thread, for work too large for a thread's stack
// (a worker thread's stack may be small).

#include <cstddef>
#include <new>

// Memory for a block of scratch, aligned to a page: the blocks of every
// thread are cut one after another from chunks of 8 MB. Each block of its
// own was a call to the system (to map it, for a thread's first one also a
// reserve of 64 MB), which stopped the page faults of every other thread
// meanwhile: a millisecond or more at each thread's first batch of trials.
// Never given back.
// Throws std::bad_alloc when there is no memory for it.
void* scratchMemory(std::size_t bytes);

constexpr std::size_t kScratchAlignment = 4096;

// The calling thread's block of T, made at its first call (default
// initialised) and kept while the program runs, as the trials' worker threads
// are: a thread that ends leaves its block unused. The block is held by a
// plain pointer: for a thread-local object with a destructor the C library
// allocates a record at the thread's first call, and ends the program where
// it finds no memory for it.
// Throws std::bad_alloc when a new block cannot be made.
template <class T>
T& threadScratch() {
  static_assert(alignof(T) <= kScratchAlignment);
  thread_local T* block = nullptr;
  if (block == nullptr) block = new (scratchMemory(sizeof(T))) T;
  return *block;
}
