#include "montecarlo/trial_runner.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "numeric/random.h"

namespace {

// The deviate map is filled in this many parts, shared out among the threads.
constexpr int kMapParts = 64;

// A run draws from a deviate table when its deviates outweigh building it.
// The table takes about 40 ms of processor time and spares about 22 ns a
// deviate: on one thread it pays from about three periods of the generator;
// shared among threads, and sparing them the chain of seeds, from about one.
bool drawsFromTable(int64_t deviates, int threads) {
  return deviates >= (threads > 1 ? 1 : 3) * static_cast<int64_t>(DeviateTable::kPeriod);
}

// A deviate table for the run, allocated; none when there is no room for it:
// the deviates then come from the generator itself, the same ones.
std::unique_ptr<DeviateTable> allocatedDeviateTable() {
  try {
    auto table = std::make_unique<DeviateTable>();
    allocateDeviateTable(*table);
    return table;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// What the workers share: the run's tables, the deviate table or map, the
// starting seeds as they are fixed, and the next trial to take.
struct TrialQueue {
  bool band = false;
  int n = 0;
  int deviatesPerTrial = 0;
  BandLimitedTables* tables = nullptr;  // filled by the threads before the trials
  DeviateTable* deviates = nullptr;     // with a table the seeds follow from it
  const TrialWork* start = nullptr;
  const TrialRecorder* record = nullptr;
  int32_t seeds[kMaxNumericalTrials + 1] = {};  // seeds[i] starts trial i; seeds[n] ends the run
  std::atomic<int> seedsFixed{0};               // seeds[0..seedsFixed-1] are final
  std::atomic<int> nextTrial{0};
  bool fitted[kMaxNumericalTrials] = {};  // per trial, written by the worker that ran it
  DeviateMap map;
  std::atomic<int> nextMapPart{0};
  std::atomic<int> mapPartsDone{0};
  std::atomic<int> nextBandPart{0};
  std::atomic<int> bandPartsDone{0};
  std::atomic<int> nextDeviatePart{0};
  std::atomic<int> deviatePartsDone{0};
};

void waitUntil(const std::atomic<int>& done, int count) {
  while (done.load(std::memory_order_acquire) < count) std::this_thread::yield();
}

// Fills parts of the deviate table with the other threads until it is complete.
void buildTableParts(TrialQueue& queue) {
  DeviateTable& table = *queue.deviates;
  constexpr int kParts = DeviateTable::kParts;
  for (int part; (part = queue.nextDeviatePart.fetch_add(1, std::memory_order_relaxed)) < kParts;) {
    fillDeviates(part, table);
    queue.deviatePartsDone.fetch_add(1, std::memory_order_release);
  }
  waitUntil(queue.deviatePartsDone, kParts);
}

// Fills parts of the band-limited tables with the other threads until they are complete.
void fillBandParts(TrialQueue& queue) {
  if (queue.tables == nullptr) return;
  for (int part;
       (part = queue.nextBandPart.fetch_add(1, std::memory_order_relaxed)) < kBandTableParts;) {
    fillBandLimitedTablePart(part, *queue.tables);
    queue.bandPartsDone.fetch_add(1, std::memory_order_release);
  }
  waitUntil(queue.bandPartsDone, kBandTableParts);
}

// The seed that starts trial i (0..n): from the table, or as fixed in order.
int32_t trialSeed(const TrialQueue& queue, int i) {
  if (queue.deviates == nullptr) return queue.seeds[i];
  return seedAfterNormals(queue.seeds[0], static_cast<int64_t>(i) * queue.deviatesPerTrial,
                          *queue.deviates);
}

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
void fixSeeds(TrialQueue& queue) {
  markMapParts(queue);
  waitUntil(queue.mapPartsDone, kMapParts);
  int32_t seed = queue.seeds[0];
  for (int i = 1; i <= queue.n; ++i) {
    skipNormals(seed, queue.deviatesPerTrial, queue.map);
    queue.seeds[i] = seed;
    queue.seedsFixed.store(i + 1, std::memory_order_release);
  }
}

// Takes blocks of successive trials in order until none is left, each from
// its first trial's seed; the work records start as copies of the starting ones.
void takeTrials(TrialQueue& queue) {
  fillBandParts(queue);
  if (queue.deviates != nullptr) {
    buildTableParts(queue);
  } else {
    markMapParts(queue);
  }
  TrialWork work = *queue.start;
  work.deviates = queue.deviates;
  const TrialRecorder record = [&queue](int trial, bool fitted, const TrialWork& done) {
    queue.fitted[trial] = fitted;
    (*queue.record)(trial, fitted, done);
  };
  for (;;) {
    const int first = queue.nextTrial.fetch_add(kTrialsPerTake, std::memory_order_relaxed);
    if (first >= queue.n) return;
    if (queue.deviates == nullptr) waitUntil(queue.seedsFixed, first + 1);
    work.seed = trialSeed(queue, first);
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
  work.deviates = queue.deviates;
  if (lastFitted >= 0 && lastFitted < queue.n - 1) {
    work.seed = trialSeed(queue, lastFitted);
    fitNewSample(work, queue.band, queue.tables);
  }
  work.seed = trialSeed(queue, queue.n - 1);
  fitNewSample(work, queue.band, queue.tables);
  assert(work.seed == trialSeed(queue, queue.n));
  work.deviates = nullptr;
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
  BandLimitedTables* trialTables = prepareTrialTables(plan, tables);
  TrialWork start = records;
  start.model = plan.model;
  start.seed = plan.firstSeed;
  start.order = plan.order;
  const bool band = plan.bandLimited;
  const int takes = (n + kTrialsPerTake - 1) / kTrialsPerTake;
  const int threads = std::max(1, std::min(plan.threads, takes));
  const int64_t deviates = static_cast<int64_t>(n) * trialDeviates(plan);
  std::unique_ptr<DeviateTable> table;
  if (drawsFromTable(deviates, threads)) table = allocatedDeviateTable();
  if (threads == 1) {
    // One after another, the seed running on from trial to trial.
    if (trialTables != nullptr) {
      for (int part = 0; part < kBandTableParts; ++part) fillBandLimitedTablePart(part, tables);
    }
    if (table) fillDeviateTable(*table);
    start.deviates = table.get();
    fitNewSamples(start, 0, n, band, trialTables, record);
    start.deviates = nullptr;
    records = start;
    return;
  }

  // Large for a thread's stack, which may be small.
  const auto queue = std::make_unique<TrialQueue>();
  queue->band = band;
  queue->n = n;
  queue->deviatesPerTrial = trialDeviates(plan);
  queue->tables = trialTables;
  queue->deviates = table.get();
  queue->start = &start;
  queue->record = &record;
  queue->seeds[0] = plan.firstSeed;
  queue->seedsFixed.store(1);
  std::vector<std::thread> workers;
  // Room for every worker first: once one runs, nothing may throw past it.
  workers.reserve(static_cast<std::size_t>(threads - 1));
  for (int i = 1; i < threads; ++i) {
    try {
      workers.emplace_back(takeTrials, std::ref(*queue));
    } catch (const std::exception&) {
      break;  // no thread or no memory for it: the threads started, and this one, do the work
    }
  }
  if (!table) fixSeeds(*queue);
  takeTrials(*queue);
  for (std::thread& worker : workers) worker.join();
  replayLastTrials(*queue, records);
}
