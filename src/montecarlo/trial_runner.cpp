#include "montecarlo/trial_runner.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "montecarlo/worker_pool.h"
#include "numeric/random.h"
#include "numeric/thread_scratch.h"
#include "platform/interrupt.h"

namespace {

// What the workers share: the run, the first seed and the next trial to take.
struct TrialQueue {
  const TrialRun* run = nullptr;
  int n = 0;
  int deviatesPerTrial = 0;
  int32_t firstSeed = 0;
  const TrialWork* start = nullptr;
  const TrialRecorder* record = nullptr;
  std::atomic<int> nextTrial{0};
  bool fitted[kMaxNumericalTrials] = {};  // per trial, written by the worker that ran it
  // The first trials of the takes that threads short of memory gave up (a
  // thread gives up one at most, then stops).
  std::atomic<int> givenUp{0};
  int givenUpFirst[kMaxTrialThreads] = {};
};

// The seed that starts trial i (0..n): every trial draws the same number of
// deviates, so the table finds it without stepping.
int32_t trialSeed(const TrialQueue& queue, int i) {
  return seedAfterNormals(queue.firstSeed, static_cast<int64_t>(i) * queue.deviatesPerTrial,
                          *queue.run->deviates);
}

// The calling thread's work record, set to the starting records: kept off
// its stack, which a worker's may be small and the main thread's cannot grow
// under a limit on the address space (the records of a run on the stack
// took the main thread's trials past the part it claims at the start).
TrialWork& startingWork(const TrialQueue& queue) {
  TrialWork& work = threadScratch<TrialWork>();
  work = *queue.start;
  return work;
}

// The take of trials from first on (kTrialsPerTake of them, fewer at the
// end), from its first trial's seed.
void runTake(TrialQueue& queue, TrialWork& work, int first) {
  const TrialRecorder record = [&queue](int trial, bool fitted, const TrialWork& done) {
    queue.fitted[trial] = fitted;
    (*queue.record)(trial, fitted, done);
  };
  work.seed = trialSeed(queue, first);
  fitNewSamples(*queue.run, work, first, std::min(kTrialsPerTake, queue.n - first), record);
}

// Takes blocks of successive trials in order until none is left, on a work
// record that starts as a copy of the starting ones. A thread that finds no
// memory for its record or its scratch takes no more, leaving the take it
// holds (if any) to the thread that runs the trials, after the others.
void takeTrials(TrialQueue& queue) noexcept {
  TrialWork* work = nullptr;
  try {
    work = &startingWork(queue);
  } catch (const std::bad_alloc&) {
    return;
  }
  for (;;) {
    const int first = queue.nextTrial.fetch_add(kTrialsPerTake, std::memory_order_relaxed);
    if (first >= queue.n) return;
    try {
      runTake(queue, *work, first);
    } catch (const std::bad_alloc&) {
      queue.givenUpFirst[queue.givenUp.fetch_add(1, std::memory_order_relaxed)] = first;
      return;
    }
  }
}

// The takes left once the workers have finished, on the calling thread: those
// given up and any not taken (when no thread found memory for its record).
// Where this thread is short of memory as well, std::bad_alloc ends the run.
void runLeftTakes(TrialQueue& queue) {
  const int givenUp = queue.givenUp.load(std::memory_order_relaxed);
  if (givenUp == 0 && queue.nextTrial.load(std::memory_order_relaxed) >= queue.n) return;
  TrialWork& work = startingWork(queue);
  for (int k = 0; k < givenUp; ++k) runTake(queue, work, queue.givenUpFirst[k]);
  for (int first; (first = queue.nextTrial.fetch_add(kTrialsPerTake)) < queue.n;) {
    runTake(queue, work, first);
  }
}

// takeTrials as a job of the worker pool.
void takeTrialsOf(void* queue) noexcept { takeTrials(*static_cast<TrialQueue*>(queue)); }

// Replays, on a copy of the starting records, the trials whose records a run
// keeps: the last one that gave an estimate, then the last one.
void replayLastTrials(const TrialQueue& queue, TrialWork& records) {
  int lastFitted = queue.n - 1;
  while (lastFitted >= 0 && !queue.fitted[lastFitted]) --lastFitted;
  TrialWork& work = startingWork(queue);
  if (lastFitted >= 0 && lastFitted < queue.n - 1) {
    work.seed = trialSeed(queue, lastFitted);
    fitNewSample(*queue.run, work);
  }
  work.seed = trialSeed(queue, queue.n - 1);
  fitNewSample(*queue.run, work);
  assert(work.seed == trialSeed(queue, queue.n));
  records = work;
}

}  // namespace

namespace {

// The count KESTRON_THREADS asks for, or 0 when it is unset or not a whole
// number from 1 to kMaxTrialThreads. Blanks around the number and a plus
// sign before it are taken alike (" 4", "+4" and "4 " are 4).
int requestedThreads(const char* text) {
  if (text == nullptr) return 0;
  const std::string value = text;
  const std::size_t first = value.find_first_not_of(" \t");
  if (first == std::string::npos) return 0;
  std::string digits = value.substr(first, value.find_last_not_of(" \t") + 1 - first);
  if (digits[0] == '+') digits.erase(0, 1);
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  const int count = std::stoi(digits);
  return count >= 1 && count <= kMaxTrialThreads ? count : 0;
}

}  // namespace

void startTrialThreads() { trialWorkers().startAside(trialThreadCount() - 1); }

namespace {

// The scratch a worker's trials use: its work record and that of their steps.
void prepareScratchOf(void* /*nothing*/) noexcept {
  try {
    prepareThreadScratch<TrialWork>();
    prepareTrialScratch();
  } catch (const std::bad_alloc&) {
    // Made at the first use instead, where a thread short of memory leaves its trials.
  }
}

}  // namespace

void prepareTrialThreads() {
  trialWorkers().post(trialThreadCount() - 1, prepareScratchOf, nullptr);
}

namespace {

// The parts of a runPartsOnTrialThreads and the next one to take.
struct PartQueue {
  const std::function<void(int)>* part = nullptr;
  int parts = 0;
  std::atomic<int> next{0};
};

void takeParts(void* queue) noexcept {
  auto& parts = *static_cast<PartQueue*>(queue);
  for (int k; (k = parts.next.fetch_add(1, std::memory_order_relaxed)) < parts.parts;) {
    (*parts.part)(k);
  }
}

}  // namespace

void runPartsOnTrialThreads(int parts, const std::function<void(int part)>& part) {
  PartQueue queue;
  queue.part = &part;
  queue.parts = parts;
  const int helpers = std::max(0, std::min(parts, trialThreadCount()) - 1);
  WorkerPool& workers = trialWorkers();
  workers.run(std::min(helpers, workers.start(helpers)), takeParts, &queue);
}

void endTrialThreads() { trialWorkers().drain(); }

int trialThreadCount() {
  if (const int requested = requestedThreads(std::getenv("KESTRON_THREADS"))) return requested;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores >= 1 && cores <= kMaxTrialThreads ? static_cast<int>(cores) : 1;
}

bool threadSettingInvalid(std::string& text) {
  const char* value = std::getenv("KESTRON_THREADS");
  if (value == nullptr || requestedThreads(value) > 0) return false;
  text = value;
  return true;
}

void runTrials(const TrialRun& run, TrialWork& records, const TrialRecorder& record) {
  const TrialPlan& plan = run.plan;
  const int n = plan.count;
  assert(n >= 1 && n <= kMaxNumericalTrials);
  assert(run.deviates != nullptr);
  // The tables, where there are any, are those of the plan's samples.
  assert(runTables(run) == nullptr ||
         (plan.bandLimited && runTables(run)->synthesis.length == plan.T &&
          runTables(run)->analysis.length == effectiveSampleSize(plan.T, plan.model.bandLimit)));
  // Every trial starts from the records with the plan's model, seed and order.
  records.model = plan.model;
  records.seed = plan.firstSeed;
  records.order = plan.order;
  const int takes = (n + kTrialsPerTake - 1) / kTrialsPerTake;
  const int threads = std::max(1, std::min(plan.threads, takes));
  if (threads == 1) {
    // One after another, the seed running on from trial to trial; the last
    // trial's sample is kept, and only it is described in full.
    if (n > 1) fitNewSamples(run, records, 0, n - 1, record);
    record(n - 1, fitNewSample(run, records), records);
    throwIfInterrupted();
    return;
  }

  // Large for a thread's stack, which may be small.
  const auto queue = std::make_unique<TrialQueue>();
  queue->run = &run;
  queue->n = n;
  queue->deviatesPerTrial = trialDeviates(plan);
  queue->firstSeed = plan.firstSeed;
  queue->start = &records;  // read while the trials run, written by the replay
  queue->record = &record;
  // The workers are parked between runs: started here if the dialogue has
  // not. More may be parked than the run asks for; it takes only those.
  WorkerPool& workers = trialWorkers();
  workers.run(std::min(threads - 1, workers.start(threads - 1)), takeTrialsOf, queue.get());
  throwIfInterrupted();  // the workers stopped early: the run is dropped
  runLeftTakes(*queue);
  replayLastTrials(*queue, records);
}

void trialStartingSeeds(const TrialPlan& plan, std::vector<int32_t>& seeds) {
  seeds.assign(static_cast<std::size_t>(plan.count), plan.firstSeed);
  const int deviates = trialDeviates(plan);
  const DeviateTable& table = programDeviateTable();
  // Each step goes on from where the one before left the table.
  for (std::size_t i = 1; i < seeds.size(); ++i) {
    seeds[i] = seedAfterNormals(seeds[i - 1], deviates, table);
  }
}
