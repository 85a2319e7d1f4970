#pragma once
// Scratch space of each thread, for work too large for a thread's stack
// (a worker thread's stack may be small).

#include <cstddef>
#include <mutex>
#include <new>

// Memory for a block of scratch, aligned to a page: the blocks of every
// thread are cut one after another from a few large pages, which the system
// gives in a few page faults where each thread's own blocks took a hundred
// (a millisecond or more at a thread's first batch of trials, with threads
// that fault side by side waiting for one another). Never given back.
// Throws std::bad_alloc when there is no memory for it.
void* scratchMemory(std::size_t bytes);

// The calling thread's block of T, made at its first call (default
// initialised) and kept while the program runs: a thread that ends hands its
// block back, and the next thread to ask takes it over as it was left. Freeing
// the blocks as the trials' threads ended made the system stop every other
// thread to take the memory back, and made the next run fault it in anew.
// Throws std::bad_alloc when a new block cannot be made.
template <class T>
T& threadScratch() {
  struct Block {
    T space;
    Block* next = nullptr;
  };
  struct Pool {
    std::mutex lock;
    Block* free = nullptr;
  };
  // Never destroyed: a thread may still hand its block back while the program ends.
  static Pool* const pool = new Pool;
  struct Holder {
    Block* block = nullptr;
    Holder() {
      {
        const std::lock_guard<std::mutex> guard(pool->lock);
        block = pool->free;
        if (block != nullptr) pool->free = block->next;
      }
      if (block == nullptr) block = new (scratchMemory(sizeof(Block))) Block;
    }
    ~Holder() {
      const std::lock_guard<std::mutex> guard(pool->lock);
      block->next = pool->free;
      pool->free = block;
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
  };
  thread_local Holder holder;
  return holder.block->space;
}
