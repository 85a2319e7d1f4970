#include "montecarlo/worker_pool.h"

#include <pthread.h>

#include <algorithm>
#include <cassert>
#include <csignal>
#include <exception>
#include <new>
#include <utility>

namespace {

// True on the pool's own threads: a worker that posted a job would wait for
// itself.
thread_local bool onWorker = false;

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

// The stack of a worker: the default (the limit on the stack, as for every
// thread), at most 1 MB. The trials keep their large records in thread
// scratch and run on stacks of 256 KB; stacks of 8 MB, more than the C
// library keeps for reuse, were each given back to the system when a worker
// was joined at the program's end, a stall of the whole program each time.
std::size_t workerStackSize() {
  constexpr std::size_t kMostStack = std::size_t{1} << 20;
  std::size_t size = kMostStack;
  pthread_attr_t defaults;
  if (pthread_getattr_default_np(&defaults) == 0) {
    pthread_attr_getstacksize(&defaults, &size);
    pthread_attr_destroy(&defaults);
  }
  return std::min(size, kMostStack);
}

// Starts a thread running entry(argument) on a worker's stack; false when
// the system gives no thread.
bool startThread(pthread_t& thread, void* (*entry)(void*), void* argument) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, workerStackSize());
  const bool started = pthread_create(&thread, &attributes, entry, argument) == 0;
  pthread_attr_destroy(&attributes);
  return started;
}

}  // namespace

void* WorkerPool::workerEntry(void* worker) {
  auto& self = *static_cast<Worker*>(worker);
  self.pool->workerLoop(self);
  return nullptr;
}

void WorkerPool::workerLoop(Worker& worker) {
  onWorker = true;
  std::unique_lock<std::mutex> held(worker.lock);
  for (;;) {
    worker.wake.wait(held, [&worker] { return worker.given || worker.ending; });
    if (!worker.given) return;  // draining, and nothing left to run
    worker.given = false;
    const WorkerJob job = worker.job;
    void* const argument = worker.argument;
    held.unlock();
    job(argument);
    jobDone();
    held.lock();
  }
}

void WorkerPool::jobDone() {
  bool last = false;
  {
    const std::lock_guard<std::mutex> guard(lock_);
    last = --unfinished_ == 0;
  }
  if (last) finished_.notify_all();
}

int WorkerPool::start(int count) {
  const std::lock_guard<std::mutex> guard(starting_);
  const AsynchronousSignalsBlocked inherited;  // by the threads started here
  int started = started_.load(std::memory_order_relaxed);
  for (; started < std::min(count, kMaxWorkers); ++started) {
    // No memory for a worker or no thread for it: the ones started do the work.
    auto worker = std::unique_ptr<Worker>(new (std::nothrow) Worker);
    if (worker == nullptr) break;
    worker->pool = this;
    if (!startThread(worker->thread, workerEntry, worker.get())) break;
    workers_[started] = std::move(worker);
    started_.store(started + 1, std::memory_order_release);
  }
  return started;
}

void WorkerPool::joinStarter() {
  if (starter_.joinable()) starter_.join();
}

void WorkerPool::startAside(int count) {
  assert(!onWorker);
  if (started_.load(std::memory_order_acquire) >= count) return;
  joinStarter();
  try {
    const AsynchronousSignalsBlocked inherited;  // by the thread that starts them
    starter_ = std::thread([this, count] { start(count); });
  } catch (const std::exception&) {
    // No thread to start them: the run of trials starts them itself.
  }
}

// Returns once every place of the job posted last is done.
void WorkerPool::waitForJob() {
  std::unique_lock<std::mutex> held(lock_);
  finished_.wait(held, [this] { return unfinished_ == 0; });
}

// Gives job(argument) to the first places workers, once the job before is done.
void WorkerPool::postJob(int places, WorkerJob job, void* argument) {
  assert(!onWorker);
  waitForJob();
  {
    const std::lock_guard<std::mutex> guard(lock_);
    unfinished_ = places;
  }
  for (int i = 0; i < places; ++i) {
    Worker& worker = *workers_[i];
    {
      const std::lock_guard<std::mutex> guard(worker.lock);
      worker.job = job;
      worker.argument = argument;
      worker.given = true;
    }
    worker.wake.notify_one();
  }
}

void WorkerPool::post(int count, WorkerJob job, void* argument) {
  // Those started so far: the caller does not wait for workers being started aside.
  postJob(std::clamp(count, 0, started_.load(std::memory_order_acquire)), job, argument);
}

void WorkerPool::run(int count, WorkerJob job, void* argument) {
  int places = 0;
  {
    // Waits for workers still being started aside.
    const std::lock_guard<std::mutex> guard(starting_);
    places = std::clamp(count, 0, started_.load(std::memory_order_relaxed));
  }
  postJob(places, job, argument);
  job(argument);
  waitForJob();
}

void WorkerPool::drain() {
  assert(!onWorker);
  joinStarter();
  const std::lock_guard<std::mutex> guard(starting_);
  const int started = started_.load(std::memory_order_relaxed);
  for (int i = 0; i < started; ++i) {
    Worker& worker = *workers_[i];
    {
      const std::lock_guard<std::mutex> held(worker.lock);
      worker.ending = true;
    }
    worker.wake.notify_one();
  }
  for (int i = 0; i < started; ++i) {
    pthread_join(workers_[i]->thread, nullptr);
    workers_[i].reset();
  }
  started_.store(0, std::memory_order_release);
}

WorkerPool& trialWorkers() {
  // Made at the first use, after the scratch memory the workers use, and so
  // destroyed (drained) before it where the program ends without draining.
  static WorkerPool pool;
  return pool;
}
