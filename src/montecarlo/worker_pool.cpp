#include "montecarlo/worker_pool.h"

#include <pthread.h>

#include <algorithm>
#include <cassert>
#include <csignal>
#include <exception>

namespace {

// True on the pool's own threads: a worker that posted a job would wait for
// itself.
thread_local bool onWorker = false;

// The signals the program handles (those that end it, stop it or resize its
// terminal) go to the main thread: a thread is started with every signal
// blocked that is not raised by a fault of its own, and keeps that mask.
// (The main thread holds off the ending signals while it creates a temporary
// file; a worker must not take one then.)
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

}  // namespace

void WorkerPool::workerLoop() {
  onWorker = true;
  std::unique_lock<std::mutex> held(lock_);
  // A worker takes one place of a job at most, so that a job of as many
  // places as there are workers runs on each of them.
  long seen = 0;
  for (;;) {
    const auto placeLeft = [this, &seen] { return wanted_ > 0 && generation_ != seen; };
    posted_.wait(held, [this, &placeLeft] { return placeLeft() || ending_; });
    if (!placeLeft()) return;  // draining, and no place posted is left to this worker
    seen = generation_;
    --wanted_;
    const WorkerJob job = job_;
    void* const argument = argument_;
    held.unlock();
    job(argument);
    held.lock();
    if (--unfinished_ == 0) finished_.notify_all();
  }
}

int WorkerPool::start(int count) {
  const std::lock_guard<std::mutex> guard(starting_);
  const AsynchronousSignalsBlocked inherited;  // by the threads started here
  while (static_cast<int>(threads_.size()) < count) {
    try {
      threads_.emplace_back(&WorkerPool::workerLoop, this);
    } catch (const std::exception&) {
      break;  // no thread or no memory for it: the ones started do the work
    }
    const std::lock_guard<std::mutex> counting(lock_);
    started_ = static_cast<int>(threads_.size());
  }
  return static_cast<int>(threads_.size());
}

int WorkerPool::startedCount() {
  const std::lock_guard<std::mutex> guard(lock_);
  return started_;
}

void WorkerPool::joinStarter() {
  if (starter_.joinable()) starter_.join();
}

void WorkerPool::startAside(int count) {
  assert(!onWorker);
  if (startedCount() >= count) return;
  joinStarter();
  try {
    const AsynchronousSignalsBlocked inherited;  // by the thread that starts them
    starter_ = std::thread([this, count] { start(count); });
  } catch (const std::exception&) {
    // No thread to start them: the run of trials starts them itself.
  }
}

// Returns once every place of the job posted last is done.
void WorkerPool::waitForJob(std::unique_lock<std::mutex>& held) {
  finished_.wait(held, [this] { return unfinished_ == 0; });
}

// Posts job(argument) to places of the started workers, once the job before is done.
void WorkerPool::postJob(int places, WorkerJob job, void* argument) {
  assert(!onWorker);
  std::unique_lock<std::mutex> held(lock_);
  waitForJob(held);
  job_ = job;
  argument_ = argument;
  unfinished_ = places;
  wanted_ = places;
  ++generation_;
  if (places > 0) posted_.notify_all();
}

void WorkerPool::post(int count, WorkerJob job, void* argument) {
  // Those started so far: the caller does not wait for workers being started aside.
  postJob(std::clamp(count, 0, startedCount()), job, argument);
}

void WorkerPool::run(int count, WorkerJob job, void* argument) {
  int places = 0;
  {
    // Waits for workers still being started aside.
    const std::lock_guard<std::mutex> guard(starting_);
    places = std::clamp(count, 0, static_cast<int>(threads_.size()));
  }
  postJob(places, job, argument);
  job(argument);
  std::unique_lock<std::mutex> held(lock_);
  waitForJob(held);
}

void WorkerPool::drain() {
  assert(!onWorker);
  joinStarter();
  const std::lock_guard<std::mutex> guard(starting_);
  {
    const std::lock_guard<std::mutex> held(lock_);
    ending_ = true;
  }
  posted_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  const std::lock_guard<std::mutex> held(lock_);
  started_ = 0;
  ending_ = false;
}

WorkerPool& trialWorkers() {
  // Made at the first use, after the scratch memory the workers use, and so
  // destroyed (drained) before it where the program ends without draining.
  static WorkerPool pool;
  return pool;
}
