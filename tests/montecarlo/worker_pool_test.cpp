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

namespace {

struct Tally {
  std::atomic<int> runs{0};
  std::atomic<int> finished{0};
};

// A job that takes a little while, so that the caller would return early if
// it did not wait for the workers.
void slowCount(void* argument) {
  auto& tally = *static_cast<Tally*>(argument);
  tally.runs.fetch_add(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  tally.finished.fetch_add(1);
}

void count(void* argument) { static_cast<Tally*>(argument)->runs.fetch_add(1); }

TEST(WorkerPoolTest, EveryPlaceRunsOnceAndTheCallerWaitsForAll) {
  const int workers = startWorkers(3);
  ASSERT_GE(workers, 3);
  Tally tally;
  runOnWorkers(3, slowCount, &tally);
  EXPECT_EQ(tally.runs.load(), 4);  // three workers and the caller
  EXPECT_EQ(tally.finished.load(), 4);
}

TEST(WorkerPoolTest, JobAfterJobEachGetsItsPlaces) {
  const int workers = startWorkers(2);
  Tally tally;
  for (int job = 0; job < 200; ++job) runOnWorkers(2, count, &tally);
  EXPECT_EQ(tally.runs.load(), 200 * 3);
  // More places than workers: each worker once, and the caller.
  Tally all;
  runOnWorkers(workers + 5, count, &all);
  EXPECT_EQ(all.runs.load(), startWorkers(0) + 1);
  Tally none;
  runOnWorkers(0, count, &none);
  EXPECT_EQ(none.runs.load(), 1);
}

// Workers started aside and then asked for again are started once: the run
// that asks waits for those being started instead of starting more.
TEST(WorkerPoolTest, WorkersStartedAsideAreNotStartedTwice) {
  const int wanted = startWorkers(0) + 4;  // more than an earlier test of this process started
  startWorkersAside(wanted);
  EXPECT_EQ(startWorkers(wanted), wanted);
  Tally tally;
  runOnWorkers(4, slowCount, &tally);
  EXPECT_EQ(tally.runs.load(), 5);
}

// A job that waits until the caller lets it go: a caller that waited for it
// would never return.
struct Gate {
  std::atomic<bool> open{false};
  Tally tally;
};

void waitAtGate(void* argument) {
  auto& gate = *static_cast<Gate*>(argument);
  gate.tally.runs.fetch_add(1);
  while (!gate.open.load()) std::this_thread::yield();
  gate.tally.finished.fetch_add(1);
}

// A job posted goes on while the caller does; the next job run waits for it.
TEST(WorkerPoolTest, APostedJobRunsOnWorkersAndTheNextJobWaitsForIt) {
  ASSERT_GE(startWorkers(3), 3);
  Gate gate;
  postToWorkers(3, waitAtGate, &gate);
  EXPECT_EQ(gate.tally.finished.load(), 0);
  gate.open.store(true);
  Tally next;
  runOnWorkers(2, count, &next);
  EXPECT_EQ(gate.tally.runs.load(), 3);  // on the workers only
  EXPECT_EQ(gate.tally.finished.load(), 3);
  EXPECT_EQ(next.runs.load(), 3);
}

}  // namespace

namespace {

struct MaskReport {
  std::thread::id caller;
  std::atomic<int> workers{0};
  std::atomic<int> blockingTheHandledSignals{0};
  std::atomic<int> blockingAFault{0};
};

void reportMask(void* argument) {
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
  startWorkersAside(2);
  const int workers = startWorkers(2);
  MaskReport report;
  report.caller = std::this_thread::get_id();
  runOnWorkers(workers, reportMask, &report);
  EXPECT_EQ(report.workers.load(), workers);
  EXPECT_EQ(report.blockingTheHandledSignals.load(), workers);
  EXPECT_EQ(report.blockingAFault.load(), 0);
  sigset_t mine;
  pthread_sigmask(SIG_SETMASK, nullptr, &mine);
  EXPECT_EQ(sigismember(&mine, SIGINT), 0) << "the caller's mask is as it was";
}

}  // namespace
