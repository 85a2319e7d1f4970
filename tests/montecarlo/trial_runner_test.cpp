// Trials on worker threads: every trial's sample and estimate, and the state
// left behind, are those of the trials run one after another.
#include "montecarlo/trial_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "montecarlo/trial_dialogue.h"
#include "montecarlo/worker_pool.h"
#include "support/models.h"
#include "support/same_bits.h"

namespace {

// Runs the same trials on one thread and then on 2, 3 and 8, and requires identical results, with
// no tolerance. runWith builds the state for a case, and the callback given to runTrialsOnState
// files each trial's outcome under its trial number, so the order in which trials finish does not
// matter. The test then compares trial by trial, and finally the state left after the run. A
// separate test covers how the thread count is read from the environment.
struct RunCase {
  const char* name;
  bool band;
  double theta;
  bool noise;
  int16_t T;
  int16_t n;
};

// gtest finds this overload by argument-dependent lookup and prints the case name instead of the
// raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// What a run records of each trial and leaves in the state.
struct RunResult {
  // Holds char, not bool: vector<bool> packs several flags into one word, so writes for different
  // trials would not be independent across threads.
  std::vector<char> fitted;
  std::vector<Vector> samples;
  std::vector<ArmaModel> estimates;
  ProgramState state;
};

// The state a run of the case starts from.
ProgramState startingState(const RunCase& c) {
  ProgramState state;
  state.model = armaModel({1.0, -1.0, 0.5}, {1.0, 0.3}, 1.0);
  state.model.bandLimit = c.theta;
  state.model.contaminated = c.noise;
  state.model.contaminationVariance = 0.2;
  state.series.length = c.T;
  return state;
}

RunResult runWith(const RunCase& c, int threads) {
  RunResult result;
  ProgramState& state = result.state;
  state = startingState(c);
  result.fitted.assign(c.n, 0);
  result.samples.resize(c.n);
  result.estimates.resize(c.n);
  TrialRun run;
  planTrialRun(state, c.band, 2, c.n, run);
  run.plan.threads = threads;
  run.samplesRecorded = true;
  if (c.band) run.tables = bandLimitedTablesFor(state.model, c.T);
  runTrialsOnState(state, run, [&](int trial, bool fitted, const TrialWork& work) {
    result.fitted[trial] = fitted ? 1 : 0;
    result.samples[trial] = work.data;
    result.estimates[trial] = work.estimate;
  });
  return result;
}

// When the orders differ, same is already false and the && keeps the loop from reading further
// coefficients. Of the moving-average part only the order q is compared.
bool sameEstimate(const ArmaModel& a, const ArmaModel& b) {
  bool same = a.p == b.p && a.q == b.q && sameBits(a.varEpsilon, b.varEpsilon);
  for (int j = 0; j <= a.p; ++j) same = same && sameBits(a.alpha[j], b.alpha[j]);
  return same;
}

class TrialRunnerTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(TrialRunnerTest, AnyNumberOfThreadsGivesTheTrialsOneAfterAnother) {
  const RunCase& c = GetParam();
  const RunResult reference = runWith(c, 1);
  for (int threads : {2, 3, 8}) {
    const RunResult run = runWith(c, threads);
    const std::string label = "threads=" + std::to_string(threads);
    for (int trial = 0; trial < c.n; ++trial) {
      EXPECT_EQ(run.fitted[trial], reference.fitted[trial]) << label << " trial " << trial;
      EXPECT_EQ(differingValues(run.samples[trial], reference.samples[trial], c.T), 0)
          << label << " trial " << trial;
      // A refused trial has no estimate to compare. Its flag and its sample have been checked
      // above.
      if (reference.fitted[trial]) {
        EXPECT_TRUE(sameEstimate(run.estimates[trial], reference.estimates[trial]))
            << label << " trial " << trial;
      }
    }
    const ProgramState& state = run.state;
    EXPECT_EQ(state.seed, reference.state.seed) << label;
    // One value more than in the per-trial comparison: indices up to and including T when counted
    // from 0.
    EXPECT_EQ(differingValues(state.data, reference.state.data, c.T + 1), 0) << label;
    EXPECT_TRUE(sameDescriptor(state.series, reference.state.series)) << label;
    EXPECT_TRUE(sameEstimate(state.estimate, reference.state.estimate)) << label;
    EXPECT_EQ(state.arEstimated, reference.state.arEstimated) << label;
    EXPECT_TRUE(sameBits(state.model.varEpsilon, reference.state.model.varEpsilon)) << label;
  }
}

// The state a run leaves holds the last trial's sample described in full
// (extremes, mean, index range), as fitNewSample one trial after another,
// with the direct sums and the generator's own deviates, describes it: the
// trials before it form only their means.
TEST_P(TrialRunnerTest, TheKeptSampleIsDescribedInFull) {
  const RunCase& c = GetParam();
  const ProgramState start = startingState(c);
  TrialWork work;
  work.model = start.model;
  work.series = start.series;
  work.seed = start.seed;
  work.order = 2;
  TrialRun direct;  // no tables, the generator's own deviates
  direct.plan.bandLimited = c.band;
  for (int trial = 0; trial < c.n; ++trial) fitNewSample(direct, work);
  for (int threads : {1, 2, 8}) {
    const RunResult run = runWith(c, threads);
    EXPECT_TRUE(sameDescriptor(run.state.series, work.series)) << "threads=" << threads;
    EXPECT_EQ(differingValues(run.state.data, work.data, c.T), 0) << "threads=" << threads;
  }
}

// 25 trials leave a remainder of one when shared among 2, 3 or 8 threads, and the single trial
// leaves more threads than work.
INSTANTIATE_TEST_SUITE_P(
    Runs, TrialRunnerTest,
    ::testing::Values(RunCase{"ordinary", false, 0.0, false, 60, 25},
                      RunCase{"band-limited with noise", true, 60.0, true, 120, 25},
                      // One point of ordinary sample: every sample is constant and refused.
                      RunCase{"every trial refused", true, 90.0, false, 2, 20},
                      RunCase{"one trial", true, 45.0, false, 64, 1}));

// More workers may be parked than a run asks for (an earlier run had more):
// the run takes only as many threads as its plan says.
TEST(TrialRunnerThreadsTest, ARunTakesNoMoreThreadsThanItAsksFor) {
  ASSERT_GE(trialWorkers().start(8), 2);
  ProgramState state;
  state.model = armaModel({1.0, -1.0, 0.5}, {1.0}, 1.0);
  state.series.length = 50;
  TrialRun run;
  planTrialRun(state, false, 2, 400, run);
  run.plan.threads = 2;
  std::mutex lock;
  std::set<std::thread::id> threads;
  runTrialsOnState(state, run, [&](int, bool, const TrialWork&) {
    const std::lock_guard<std::mutex> guard(lock);
    threads.insert(std::this_thread::get_id());
  });
  EXPECT_LE(threads.size(), 2U);
}

// Every part runs once, whether there are fewer parts than threads or many
// more, and the call returns only when all have run.
TEST(TrialRunnerThreadsTest, PartsRunOnceEachOnTheTrialThreads) {
  ASSERT_GE(trialWorkers().start(8), 2);
  for (int parts : {1, 3, 200}) {
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
    runPartsOnTrialThreads(parts, [&runs](int part) { runs[static_cast<std::size_t>(part)]++; });
    for (int k = 0; k < parts; ++k) EXPECT_EQ(runs[static_cast<std::size_t>(k)].load(), 1) << parts;
  }
}

// The program may end while the workers still make their working arrays
// (the input ends at the next question): the pool finishes them and joins
// its threads before the program's other objects are destroyed.
TEST(TrialRunnerThreadsTest, TheProgramEndsWhileTheWorkersPrepare) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        trialWorkers().start(14);
        prepareTrialThreads();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

struct ThreadSetting {
  const char* value;  // KESTRON_THREADS, or null for none
  int expected;       // 0: one per core
};

TEST(TrialThreadCountTest, TakesAValidCountAndOtherwiseOnePerCore) {
  const unsigned hardware = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the number is unknown. That, like a number above
  // kMaxTrialThreads, makes the expected default 1.
  const int cores = hardware >= 1 && hardware <= kMaxTrialThreads ? static_cast<int>(hardware) : 1;
  // 256 is accepted and 257 is not, which fixes the upper limit. Trailing characters reject the
  // whole value, as in "2x", while a leading space is allowed.
  const ThreadSetting settings[] = {{"4", 4},  {"1", 1},  {"256", 256}, {"0", 0},  {"257", 0},
                                    {"-3", 0}, {"2x", 0}, {"", 0},      {" 2", 2}, {nullptr, 0}};
  for (const ThreadSetting& setting : settings) {
    if (setting.value != nullptr) {
      setenv("KESTRON_THREADS", setting.value, 1);
    } else {
      unsetenv("KESTRON_THREADS");
    }
    EXPECT_EQ(trialThreadCount(), setting.expected > 0 ? setting.expected : cores)
        << (setting.value != nullptr ? setting.value : "unset");
  }
  // The environment belongs to the whole process, so the variable must not stay set for tests that
  // run later.
  unsetenv("KESTRON_THREADS");
}

}  // namespace
