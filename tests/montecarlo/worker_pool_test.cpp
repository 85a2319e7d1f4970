// The parked worker threads: every place of a job is taken exactly once, by a
// worker or the caller, job after job, and the caller returns only when all
// are done.
#include "montecarlo/worker_pool.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <type_traits>

namespace {

struct Tally {
  std::atomic<int> runs{0};
  std::atomic<int> finished{0};
};

// A job that takes a little while, so that the caller would return early if
// it did not wait for the workers.
void slowCount(void* argument) noexcept {
  auto& tally = *static_cast<Tally*>(argument);
  tally.runs.fetch_add(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  tally.finished.fetch_add(1);
}

void count(void* argument) noexcept { static_cast<Tally*>(argument)->runs.fetch_add(1); }

TEST(WorkerPoolTest, EveryPlaceRunsOnceAndTheCallerWaitsForAll) {
  WorkerPool pool;
  const int workers = pool.start(3);
  ASSERT_GE(workers, 3);
  Tally tally;
  pool.run(3, slowCount, &tally);
  EXPECT_EQ(tally.runs.load(), 4);  // three workers and the caller
  EXPECT_EQ(tally.finished.load(), 4);
}

TEST(WorkerPoolTest, JobAfterJobEachGetsItsPlaces) {
  WorkerPool pool;
  const int workers = pool.start(2);
  Tally tally;
  for (int job = 0; job < 200; ++job) pool.run(2, count, &tally);
  EXPECT_EQ(tally.runs.load(), 200 * 3);
  // More places than workers: each worker once, and the caller.
  Tally all;
  pool.run(workers + 5, count, &all);
  EXPECT_EQ(all.runs.load(), pool.start(0) + 1);
  Tally none;
  pool.run(0, count, &none);
  EXPECT_EQ(none.runs.load(), 1);
}

// Workers started aside and then asked for again are started once: the run
// that asks waits for those being started instead of starting more.
TEST(WorkerPoolTest, WorkersStartedAsideAreNotStartedTwice) {
  WorkerPool pool;
  const int wanted = 4;
  pool.startAside(wanted);
  EXPECT_EQ(pool.start(wanted), wanted);
  Tally tally;
  pool.run(4, slowCount, &tally);
  EXPECT_EQ(tally.runs.load(), 5);
}

// A job that waits until the caller lets it go: a caller that waited for it
// would never return.
struct Gate {
  std::atomic<bool> open{false};
  Tally tally;
};

void waitAtGate(void* argument) noexcept {
  auto& gate = *static_cast<Gate*>(argument);
  gate.tally.runs.fetch_add(1);
  while (!gate.open.load()) std::this_thread::yield();
  gate.tally.finished.fetch_add(1);
}

// A job posted goes on while the caller does; the next job run waits for it.
TEST(WorkerPoolTest, APostedJobRunsOnWorkersAndTheNextJobWaitsForIt) {
  WorkerPool pool;
  ASSERT_GE(pool.start(3), 3);
  Gate gate;
  pool.post(3, waitAtGate, &gate);
  EXPECT_EQ(gate.tally.finished.load(), 0);
  gate.open.store(true);
  Tally next;
  pool.run(2, count, &next);
  EXPECT_EQ(gate.tally.runs.load(), 3);  // on the workers only
  EXPECT_EQ(gate.tally.finished.load(), 3);
  EXPECT_EQ(next.runs.load(), 3);
}

// The program's end drains the pool: a job posted is finished, the workers
// end, and a pool drained may be started again.
TEST(WorkerPoolTest, DrainFinishesThePostedJobAndEndsTheWorkers) {
  WorkerPool pool;
  ASSERT_EQ(pool.start(3), 3);
  Tally tally;
  pool.post(3, slowCount, &tally);
  pool.drain();
  EXPECT_EQ(tally.finished.load(), 3);
  EXPECT_EQ(pool.start(0), 0);
  ASSERT_EQ(pool.start(2), 2);
  Tally again;
  pool.run(2, count, &again);
  EXPECT_EQ(again.runs.load(), 3);
}

// A pool that ends while its workers are still being started aside waits
// for them and ends them too (nothing is left running on a freed pool).
TEST(WorkerPoolTest, APoolEndsWhileItsWorkersAreStartedAside) {
  Tally tally;
  {
    WorkerPool pool;
    pool.startAside(6);
    pool.post(6, slowCount, &tally);
  }
  EXPECT_EQ(tally.runs.load(), tally.finished.load());
}

// A job is a function that cannot throw: a throwing one is refused by the type.
static_assert(!std::is_convertible_v<void (*)(void*), WorkerJob>);
static_assert(std::is_convertible_v<void (*)(void*) noexcept, WorkerJob>);

#ifndef NDEBUG
struct Poster {
  WorkerPool* pool = nullptr;
  std::thread::id caller;
  Tally tally;
};

void postFromAWorker(void* argument) noexcept {
  auto& poster = *static_cast<Poster*>(argument);
  if (std::this_thread::get_id() != poster.caller) poster.pool->post(1, count, &poster.tally);
}

// A worker that posted a job would wait for itself: it is stopped at once.
TEST(WorkerPoolDeathTest, AWorkerCannotPost) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        WorkerPool pool;
        pool.start(1);
        Poster poster;
        poster.pool = &pool;
        poster.caller = std::this_thread::get_id();
        pool.run(1, postFromAWorker, &poster);
      },
      "onWorker");
}
#endif

}  // namespace

namespace {

struct MaskReport {
  std::thread::id caller;
  std::atomic<int> workers{0};
  std::atomic<int> blockingTheHandledSignals{0};
  std::atomic<int> blockingAFault{0};
};

void reportMask(void* argument) noexcept {
  auto& report = *static_cast<MaskReport*>(argument);
  if (std::this_thread::get_id() == report.caller) return;
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  report.workers.fetch_add(1);
  bool handled = true;
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH}) {
    handled = handled && sigismember(&mask, signal) == 1;
  }
  if (handled) report.blockingTheHandledSignals.fetch_add(1);
  if (sigismember(&mask, SIGSEGV) == 1) report.blockingAFault.fetch_add(1);
}

// The signals the program handles go to the main thread, which holds them off
// while it makes a temporary file: no worker may take one.
TEST(WorkerPoolTest, WorkersLeaveTheHandledSignalsToTheMainThread) {
  WorkerPool pool;
  pool.startAside(2);
  const int workers = pool.start(2);
  MaskReport report;
  report.caller = std::this_thread::get_id();
  pool.run(workers, reportMask, &report);
  EXPECT_EQ(report.workers.load(), workers);
  EXPECT_EQ(report.blockingTheHandledSignals.load(), workers);
  EXPECT_EQ(report.blockingAFault.load(), 0);
  sigset_t mine;
  pthread_sigmask(SIG_SETMASK, nullptr, &mine);
  EXPECT_EQ(sigismember(&mine, SIGINT), 0) << "the caller's mask is as it was";
}

}  // namespace
