// Ordinary trials taken as batches side by side: every sample, mean and
// estimate is the one fitNewSample gives one trial after another.
#include "montecarlo/trial_sample.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/models.h"
#include "support/same_bits.h"

namespace {

struct BatchCase {
  const char* name;
  ArmaModel model;
  int16_t T;
  int16_t order;
  int count;
};

void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

TrialWork startingWork(const BatchCase& c) {
  TrialWork work;
  work.model = c.model;
  work.series.length = c.T;
  work.seed = 365;
  work.order = c.order;
  return work;
}

bool sameEstimate(const ArmaModel& a, const ArmaModel& b) {
  bool same = a.p == b.p && sameBits(a.varEpsilon, b.varEpsilon);
  for (int j = 0; j <= a.p; ++j) same = same && sameBits(a.alpha[j], b.alpha[j]);
  return same;
}

class OrdinaryBatchTest : public ::testing::TestWithParam<BatchCase> {};

TEST_P(OrdinaryBatchTest, GivesTheTrialsOneAfterAnother) {
  const BatchCase& c = GetParam();
  TrialWork single = startingWork(c);
  TrialWork batched = startingWork(c);
  std::vector<TrialWork> batchedTrials;
  std::vector<char> batchedFits;
  const TrialRun ordinary;  // ordinary samples, the generator's own deviates
  fitNewSamples(ordinary, batched, 0, c.count, [&](int trial, bool fitted, const TrialWork& work) {
    EXPECT_EQ(trial, static_cast<int>(batchedTrials.size()));
    batchedTrials.push_back(work);
    batchedFits.push_back(fitted ? 1 : 0);
  });
  ASSERT_EQ(static_cast<int>(batchedTrials.size()), c.count);
  for (int trial = 0; trial < c.count; ++trial) {
    const std::string label = "trial " + std::to_string(trial);
    single.series.mean = 0.0;
    const bool fitted = fitNewSample(ordinary, single);
    const TrialWork& work = batchedTrials[trial];
    EXPECT_EQ(batchedFits[trial] != 0, fitted) << label;
    EXPECT_EQ(differingValues(work.data, single.data, c.T), 0) << label;
    EXPECT_TRUE(sameBits(work.series.mean, single.series.mean)) << label;
    EXPECT_TRUE(sameEstimate(work.estimate, single.estimate)) << label;
    EXPECT_EQ(work.arEstimated, single.arEstimated) << label;
  }
  EXPECT_EQ(batched.seed, single.seed);
}

INSTANTIATE_TEST_SUITE_P(
    Batches, OrdinaryBatchTest,
    ::testing::Values(
        BatchCase{"ar2_order2_one_batch", armaModel({1.0, -1.0, 0.5}, {1.0}, 1.0), 500, 2, 8},
        BatchCase{"arma_order9_batches_and_a_part", armaModel({1.0, -1.0, 0.5}, {1.0, 0.3}, 1.0),
                  100, 9, 19},
        BatchCase{"order15_short_samples", armaModel({1.0, -0.5}, {1.0}, 1.0), 16, 15, 9},
        BatchCase{"leading_coefficient_and_order6",
                  armaModel({2.0, -1.0, 0.3, 0.1, -0.05, 0.02, 0.01}, {1.0, 0.5, 0.2}, 1.0), 64, 6,
                  11},
        BatchCase{"white_noise_order1", armaModel({1.0}, {1.0}, 1.0), 20, 1, 3},
        BatchCase{"constant_samples_refused", armaModel({1.0}, {0.0}, 1.0), 30, 2, 10}));

}  // namespace
