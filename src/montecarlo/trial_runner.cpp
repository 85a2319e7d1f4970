#include "montecarlo/trial_runner.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "numeric/random.h"

namespace {

// The deviate map is filled in this many parts, shared out among the threads.
constexpr int kMapParts = 64;

// What the workers share: the run's tables, the deviate map, the starting
// seeds as they are fixed, and the next trial to take.
struct TrialQueue {
  bool band = false;
  int n = 0;
  const BandLimitedTables* tables = nullptr;
  const TrialWork* start = nullptr;
  const TrialRecorder* record = nullptr;
  int32_t seeds[kMaxNumericalTrials + 1] = {};  // seeds[i] starts trial i; seeds[n] ends the run
  std::atomic<int> seedsFixed{0};               // seeds[0..seedsFixed-1] are final
  std::atomic<int> nextTrial{0};
  bool fitted[kMaxNumericalTrials] = {};  // per trial, written by the worker that ran it
  DeviateMap map;
  std::atomic<int> nextMapPart{0};
  std::atomic<int> mapPartsDone{0};
};

// Fills parts of the deviate map until none is left.
void markMapParts(TrialQueue& queue) {
  constexpr int kWordsPerPart = (DeviateMap::kWords + kMapParts - 1) / kMapParts;
  for (;;) {
    const int part = queue.nextMapPart.fetch_add(1, std::memory_order_relaxed);
    if (part >= kMapParts) return;
    const int first = part * kWordsPerPart;
    markDeviates(first, std::min(first + kWordsPerPart, DeviateMap::kWords), queue.map);
    queue.mapPartsDone.fetch_add(1, std::memory_order_release);
  }
}

// Fixes every trial's starting seed in order: a trial draws the same number
// of normal deviates whatever they are, so the generator alone is run ahead,
// once the map is complete.
void fixSeeds(TrialQueue& queue, int deviatesPerTrial) {
  markMapParts(queue);
  while (queue.mapPartsDone.load(std::memory_order_acquire) < kMapParts) {
    std::this_thread::yield();
  }
  int32_t seed = queue.seeds[0];
  for (int i = 1; i <= queue.n; ++i) {
    skipNormals(seed, deviatesPerTrial, queue.map);
    queue.seeds[i] = seed;
    queue.seedsFixed.store(i + 1, std::memory_order_release);
  }
}

// Takes blocks of successive trials in order until none is left, each from
// its first trial's seed; the work records start as copies of the state's.
void takeTrials(TrialQueue& queue) {
  markMapParts(queue);
  TrialWork work = *queue.start;
  const TrialRecorder record = [&queue](int trial, bool fitted, const TrialWork& done) {
    queue.fitted[trial] = fitted;
    (*queue.record)(trial, fitted, done);
  };
  for (;;) {
    const int first = queue.nextTrial.fetch_add(kTrialsPerTake, std::memory_order_relaxed);
    if (first >= queue.n) return;
    while (queue.seedsFixed.load(std::memory_order_acquire) <= first) std::this_thread::yield();
    work.seed = queue.seeds[first];
    fitNewSamples(work, first, std::min(kTrialsPerTake, queue.n - first), queue.band, queue.tables,
                  record);
  }
}

// Replays, on a copy of the starting records, the trials whose records a run
// keeps: the last one that gave an estimate, then the last one.
void replayLastTrials(const TrialQueue& queue, TrialWork& records) {
  int lastFitted = queue.n - 1;
  while (lastFitted >= 0 && !queue.fitted[lastFitted]) --lastFitted;
  TrialWork work = *queue.start;
  if (lastFitted >= 0 && lastFitted < queue.n - 1) {
    work.seed = queue.seeds[lastFitted];
    fitNewSample(work, queue.band, queue.tables);
  }
  work.seed = queue.seeds[queue.n - 1];
  fitNewSample(work, queue.band, queue.tables);
  assert(work.seed == queue.seeds[queue.n]);
  records = work;
}

}  // namespace

namespace {

// The count KESTRON_THREADS asks for, or 0 when it is unset or not a whole
// number from 1 to kMaxTrialThreads.
int requestedThreads(const char* text) {
  if (text == nullptr) return 0;
  char* end = nullptr;
  const long count = std::strtol(text, &end, 10);
  if (end != text && *end == '\0' && count >= 1 && count <= kMaxTrialThreads) {
    return static_cast<int>(count);
  }
  return 0;
}

}  // namespace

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

void runTrials(const TrialPlan& plan, TrialWork& records, const TrialRecorder& record) {
  const int n = plan.count;
  assert(n >= 1 && n <= kMaxNumericalTrials);
  BandLimitedTables tables;
  const BandLimitedTables* trialTables = prepareTrialTables(plan, tables);
  TrialWork start = records;
  start.model = plan.model;
  start.seed = plan.firstSeed;
  start.order = plan.order;
  const bool band = plan.bandLimited;
  if (plan.threads <= 1 || n <= kTrialsPerTake) {
    // One after another, the seed running on from trial to trial.
    fitNewSamples(start, 0, n, band, trialTables, record);
    records = start;
    return;
  }

  // Large for a thread's stack, which may be small.
  const auto queue = std::make_unique<TrialQueue>();
  queue->band = band;
  queue->n = n;
  queue->tables = trialTables;
  queue->start = &start;
  queue->record = &record;
  queue->seeds[0] = plan.firstSeed;
  queue->seedsFixed.store(1);
  std::vector<std::thread> workers;
  const int takes = (n + kTrialsPerTake - 1) / kTrialsPerTake;
  for (int i = 1; i < std::min(plan.threads, takes); ++i) {
    try {
      workers.emplace_back(takeTrials, std::ref(*queue));
    } catch (const std::system_error&) {
      break;  // the threads already started, and this one, do the work
    }
  }
  fixSeeds(*queue, trialDeviates(plan));
  takeTrials(*queue);
  for (std::thread& worker : workers) worker.join();
  replayLastTrials(*queue, records);
}
