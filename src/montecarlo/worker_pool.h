#pragma once
// Worker threads kept while the program runs: started once (the trials'
// dialogue starts them while its questions are answered) and parked between
// runs of trials instead of ending, since starting threads and ending them
// took a good part of a short run of trials. The program's end drains the
// pool: the jobs posted are finished and the threads end and are joined.

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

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
  void workerLoop();
  void postJob(int places, WorkerJob job, void* argument);
  void waitForJob(std::unique_lock<std::mutex>& held);
  void joinStarter();
  int startedCount();

  std::mutex starting_;  // held while threads are added
  std::vector<std::thread> threads_;
  std::thread starter_;  // the thread of startAside, if any

  std::mutex lock_;                   // guards what follows
  std::condition_variable posted_;    // a job posted, or the pool draining
  std::condition_variable finished_;  // the current job's places all done
  WorkerJob job_ = nullptr;
  void* argument_ = nullptr;
  int wanted_ = 0;       // places of the current job not yet taken
  int unfinished_ = 0;   // places of the current job not yet done
  long generation_ = 0;  // jobs posted so far
  int started_ = 0;      // threads_.size(), for posters that do not wait for starting_
  bool ending_ = false;
};

// The pool of the program's trials.
WorkerPool& trialWorkers();
