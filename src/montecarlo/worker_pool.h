#pragma once
// Worker threads kept while the program runs: started once (the trials'
// dialogue starts them while its questions are answered) and parked between
// runs of trials instead of ending, since starting threads and ending them
// took a good part of a short run of trials. The program's end drains the
// pool: the jobs posted are finished and the threads end and are joined.

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// A job of the workers, run as job(argument). It cannot throw (the type says
// so): an exception would end the program on a worker.
using WorkerJob = void (*)(void*) noexcept;

class WorkerPool {
 public:
  WorkerPool() = default;
  ~WorkerPool() { drain(); }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Makes sure that count worker threads are started (fewer when the system
  // gives no more); returns how many there are.
  int start(int count);

  // start on a thread of its own, so that the caller goes on at once.
  void startAside(int count);

  // Runs job(argument) on count of the started workers (at most as many as
  // there are, waiting for those being started aside) and on the calling
  // thread, and returns once every one of them has finished it.
  void run(int count, WorkerJob job, void* argument);

  // Posts job(argument) to count of the workers started so far (not waiting
  // for those being started aside) and returns at once; the calling thread
  // does not run it. A job posted or run after it waits for it to finish;
  // argument must last until then.
  void post(int count, WorkerJob job, void* argument);

  // Finishes the jobs posted, ends the workers and joins them; the pool may
  // be started again afterwards.
  void drain();

 private:
  // A worker's own mailbox: each is woken on its own condition variable, so
  // that the workers of a job start side by side instead of one after another
  // on a shared lock (which a run of trials on 8 threads felt).
  struct Worker {
    std::mutex lock;  // guards what follows
    std::condition_variable wake;
    WorkerJob job = nullptr;
    void* argument = nullptr;
    bool given = false;  // a job to run
    bool ending = false;
    WorkerPool* pool = nullptr;
    pthread_t thread{};
  };

  static void* workerEntry(void* worker);
  void workerLoop(Worker& worker);
  void jobDone();
  void postJob(int places, WorkerJob job, void* argument);
  void waitForJob();
  void joinStarter();

  static constexpr int kMaxWorkers = 1024;

  std::mutex starting_;  // held while threads are added or ended
  std::unique_ptr<Worker> workers_[kMaxWorkers];
  std::atomic<int> started_{0};  // workers_ made, for posters that do not wait for starting_
  std::thread starter_;          // the thread of startAside, if any

  std::mutex lock_;                   // guards unfinished_
  std::condition_variable finished_;  // the current job's places all done
  int unfinished_ = 0;                // places of the current job not yet done
};

// The pool of the program's trials.
WorkerPool& trialWorkers();
