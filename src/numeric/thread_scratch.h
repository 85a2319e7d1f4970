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
// Never given back.
// Throws std::bad_alloc when there is no memory for it.
void* scratchMemory(std::size_t bytes);

constexpr std::size_t kScratchAlignment = 4096;

// Makes the calling thread's blocks of every kind of scratch the program
// uses that it has not made yet, and writes them whole, so that the system gives the thread its
// pages now and not at its first batch of trials (where a worker spent most of a millisecond on
// them). Throws std::bad_alloc when a block cannot be made.
void prepareThreadScratch();

namespace scratch_detail {

// Registers a kind of scratch for prepareThreadScratch; returns true.
bool addScratchKind(void (*prepare)());

template <class T>
T& threadScratch();

// The calling thread's block of T, or null before it is made. A plain
// pointer: for a thread-local object with a destructor the C library
// allocates a record at the thread's first call, and ends the program where
// it finds no memory for it.
template <class T>
T*& threadBlock() {
  thread_local T* block = nullptr;
  return block;
}

// Each kind registers itself when the program starts: a block not yet made
// is prepared by writing it whole (its contents are scratch, written before
// they are read); one made already has its pages.
template <class T>
inline const bool kScratchKindAdded = addScratchKind([] {
  static_assert(std::is_trivially_copyable_v<T>);
  if (threadBlock<T>() != nullptr) return;
  std::memset(static_cast<void*>(&threadScratch<T>()), 0, sizeof(T));
});

// The calling thread's block of T, made at its first call (default
// initialised) and kept while the program runs, as the trials' worker threads
// are: a thread that ends leaves its block unused.
// Throws std::bad_alloc when a new block cannot be made.
template <class T>
T& threadScratch() {
  static_assert(alignof(T) <= kScratchAlignment);
  static_cast<void>(kScratchKindAdded<T>);
  T*& block = threadBlock<T>();
  if (block == nullptr) block = new (scratchMemory(sizeof(T))) T;
  return *block;
}

}  // namespace scratch_detail

using scratch_detail::threadScratch;
