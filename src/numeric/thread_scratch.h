#pragma once
// Scratch space of each thread, for work too large for a thread's stack
// (a worker thread's stack may be small).

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

// Memory for a block of scratch, aligned to a page: the blocks of every
// thread are cut one after another from chunks of 8 MB. Each block of its
// own was a call to the system (to map it, for a thread's first one also a
// reserve of 64 MB), which stopped the page faults of every other thread
// meanwhile: a millisecond or more at each thread's first batch of trials.
// Kept until the program ends, when the system takes it back.
// Throws std::bad_alloc when there is no memory for it.
void* scratchMemory(std::size_t bytes);

constexpr std::size_t kScratchAlignment = 4096;

namespace scratch_detail {

// The calling thread's block of T, or null before it is made. A plain
// pointer: for a thread-local object with a destructor the C library
// allocates a record at the thread's first call, and ends the program where
// it finds no memory for it.
template <class T>
T*& threadBlock() {
  thread_local T* block = nullptr;
  return block;
}

}  // namespace scratch_detail

// The calling thread's block of T, made at its first call (default
// initialised) and kept while the program runs, as the trials' worker threads
// are: a thread that ends leaves its block unused.
// Throws std::bad_alloc when a new block cannot be made.
template <class T>
T& threadScratch() {
  static_assert(alignof(T) <= kScratchAlignment);
  T*& block = scratch_detail::threadBlock<T>();
  if (block == nullptr) block = new (scratchMemory(sizeof(T))) T;
  return *block;
}

// Makes the calling thread's blocks of the kinds named that it has not made
// yet, and writes them whole, so that the system gives the thread their pages
// now and not at its first use (where a worker of the trials spent most of a
// millisecond on them). A block made already has its pages; the contents of a
// new one are scratch, written before they are read.
// Throws std::bad_alloc when a block cannot be made.
template <class... Kinds>
void prepareThreadScratch() {
  const auto prepare = []<class T>(T*) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (scratch_detail::threadBlock<T>() != nullptr) return;
    std::memset(static_cast<void*>(&threadScratch<T>()), 0, sizeof(T));
  };
  (prepare(static_cast<Kinds*>(nullptr)), ...);
}
