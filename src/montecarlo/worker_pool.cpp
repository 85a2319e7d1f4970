#include "montecarlo/worker_pool.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A job is posted by raising the generation, which wakes every parked worker
// at once; each takes a place of the job (wanted) without a lock, so that the
// workers do not wake one after another.
struct WorkerPool {
  std::mutex starting;  // held while threads are added
  std::vector<std::thread> threads;
  std::atomic<int> started{0};   // threads.size(), for readers that do not wait
  void (*job)(void*) = nullptr;  // written before wanted is set
  void* argument = nullptr;
  std::atomic<long> generation{0};  // jobs posted so far
  std::atomic<int> wanted{0};       // places of the current job not yet taken
  std::atomic<int> unfinished{0};   // places of the current job not yet done
};

// Never destroyed: the parked threads wait on it while the program ends.
WorkerPool& pool() {
  static WorkerPool* const workers = new WorkerPool;
  return *workers;
}

// The signals the program handles (those that end it, stop it or resize its
// terminal) go to the main thread alone, where their handlers expect them: a
// thread is started with every signal blocked that is not raised by a fault
// of its own, and keeps that mask. (The main thread holds off the ending
// signals while it creates a temporary file; a worker must not take one then.)
class AsynchronousSignalsBlocked {
 public:
  AsynchronousSignalsBlocked() {
    sigset_t blocked;
    sigfillset(&blocked);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS}) {
      sigdelset(&blocked, fault);
    }
    pthread_sigmask(SIG_BLOCK, &blocked, &before_);
  }
  ~AsynchronousSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  AsynchronousSignalsBlocked(const AsynchronousSignalsBlocked&) = delete;
  AsynchronousSignalsBlocked& operator=(const AsynchronousSignalsBlocked&) = delete;

 private:
  sigset_t before_{};
};

// Takes a place of the current job if one is left.
bool takePlace(WorkerPool& workers) {
  int left = workers.wanted.load(std::memory_order_acquire);
  while (left > 0 &&
         !workers.wanted.compare_exchange_weak(left, left - 1, std::memory_order_acquire)) {
  }
  return left > 0;
}

void workerLoop() {
  WorkerPool& workers = pool();
  long seen = 0;
  for (;;) {
    workers.generation.wait(seen, std::memory_order_acquire);
    seen = workers.generation.load(std::memory_order_acquire);
    if (!takePlace(workers)) continue;  // the job has its workers
    workers.job(workers.argument);
    if (workers.unfinished.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      workers.unfinished.notify_all();
    }
  }
}

}  // namespace

int startWorkers(int count) {
  WorkerPool& workers = pool();
  const std::lock_guard<std::mutex> guard(workers.starting);
  const AsynchronousSignalsBlocked inherited;  // by the threads started here
  while (static_cast<int>(workers.threads.size()) < count) {
    try {
      workers.threads.emplace_back(workerLoop);
    } catch (const std::exception&) {
      break;  // no thread or no memory for it: the ones started do the work
    }
    workers.started.store(static_cast<int>(workers.threads.size()), std::memory_order_release);
  }
  return static_cast<int>(workers.threads.size());
}

void startWorkersAside(int count) {
  if (pool().started.load(std::memory_order_acquire) >= count) return;
  try {
    const AsynchronousSignalsBlocked inherited;  // by the thread that starts them
    std::thread([count] { startWorkers(count); }).detach();
  } catch (const std::exception&) {
    // No thread to start them: the run of trials starts them itself.
  }
}

namespace {

// Returns once every place of the job posted last is done.
void waitForJob(WorkerPool& workers) {
  for (int left; (left = workers.unfinished.load(std::memory_order_acquire)) != 0;) {
    workers.unfinished.wait(left, std::memory_order_acquire);
  }
}

// Posts job(argument) to places of the started workers, once the job before is done.
void postJob(WorkerPool& workers, int places, void (*job)(void*), void* argument) {
  waitForJob(workers);
  workers.job = job;
  workers.argument = argument;
  workers.unfinished.store(places, std::memory_order_relaxed);
  workers.wanted.store(places, std::memory_order_release);
  workers.generation.fetch_add(1, std::memory_order_release);
  workers.generation.notify_all();
}

}  // namespace

void postToWorkers(int count, void (*job)(void*), void* argument) {
  WorkerPool& workers = pool();
  // Those started so far: the caller does not wait for workers being started aside.
  const int started = workers.started.load(std::memory_order_acquire);
  postJob(workers, std::clamp(count, 0, started), job, argument);
}

void runOnWorkers(int count, void (*job)(void*), void* argument) {
  WorkerPool& workers = pool();
  int places = 0;
  {
    // Waits for workers still being started aside.
    const std::lock_guard<std::mutex> guard(workers.starting);
    places = std::clamp(count, 0, static_cast<int>(workers.threads.size()));
  }
  postJob(workers, places, job, argument);
  job(argument);
  waitForJob(workers);
}
