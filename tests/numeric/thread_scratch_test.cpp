// The threads' blocks of scratch: cut from shared pages, each thread's own.
#include "numeric/thread_scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// A block of a size that is no whole number of pages, as the program's are.
struct OddBlock {
  uint32_t word[30001];
};

// A block larger than the pages that blocks are cut from.
struct HugeBlock {
  unsigned char byte[9 << 20];
};

// Fills the calling thread's block with its mark; after every thread has
// done so, each finds its own mark whole (no two blocks overlap).
TEST(ThreadScratchTest, BlocksOfThreadsAliveTogetherDoNotOverlap) {
  constexpr int kThreads = 12;
  std::vector<OddBlock*> blocks(kThreads);
  std::vector<std::thread> threads;
  std::atomic<int> filled{0};
  std::atomic<int> whole{0};
  for (int k = 0; k < kThreads; ++k) {
    threads.emplace_back([&, k] {
      OddBlock& block = threadScratch<OddBlock>();
      blocks[k] = &block;
      for (uint32_t& word : block.word) word = static_cast<uint32_t>(k);
      filled.fetch_add(1);
      while (filled.load() < kThreads) std::this_thread::yield();
      bool mine = true;
      for (const uint32_t word : block.word) mine = mine && word == static_cast<uint32_t>(k);
      if (mine) whole.fetch_add(1);
      EXPECT_EQ(&threadScratch<OddBlock>(), &block) << "a thread keeps its block";
      EXPECT_EQ(reinterpret_cast<uintptr_t>(&block) % alignof(OddBlock), 0U);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(whole.load(), kThreads);
}

// Blocks larger than the chunks they are usually cut from, one after another.
TEST(ThreadScratchTest, BlocksLargerThanAChunkAreWhole) {
  std::thread([] {
    HugeBlock& block = threadScratch<HugeBlock>();
    std::memset(block.byte, 1, sizeof block.byte);
    OddBlock& next = threadScratch<OddBlock>();
    std::memset(next.word, 2, sizeof next.word);
    EXPECT_TRUE(std::all_of(block.byte, block.byte + sizeof block.byte,
                            [](unsigned char byte) { return byte == 1; }));
  }).join();
}

// A kind of scratch that counts the blocks made of it.
std::atomic<int> countedBlocksMade{0};
struct CountedBlock {
  CountedBlock() { countedBlocksMade.fetch_add(1); }
  double value[1000];
};

void useCountedBlock() { threadScratch<CountedBlock>().value[0] = 1.0; }

// Preparing a thread makes its block of each kind named, once: preparing it
// again leaves a block it has alone.
TEST(ThreadScratchTest, PreparingAThreadMakesEachKindOfBlockOnce) {
  const int before = countedBlocksMade.load();
  int madeByPreparing = 0;
  double keptValue = 0.0;
  std::thread([&] {
    prepareThreadScratch<CountedBlock>();
    madeByPreparing = countedBlocksMade.load() - before;
    useCountedBlock();
    prepareThreadScratch<CountedBlock>();
    keptValue = threadScratch<CountedBlock>().value[0];
  }).join();
  EXPECT_EQ(madeByPreparing, 1);
  EXPECT_EQ(countedBlocksMade.load(), before + 1);
  EXPECT_EQ(keptValue, 1.0);
}

}  // namespace
