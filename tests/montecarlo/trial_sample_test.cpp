// Trials taken as batches side by side (ordinary samples in lanes,
// band-limited ones from their tables, both fitted in lanes): every sample,
// mean and estimate is the one fitNewSample gives one trial after another.
#include "montecarlo/trial_sample.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/models.h"
#include "support/same_bits.h"
#include "synth/band_limited_data.h"

namespace {

// One parameter set of the suite. The two defaulted members come last, so a case that gives
// neither describes an ordinary sample without noise.
struct BatchCase {
  const char* name;
  ArmaModel model;
  int16_t T;
  int16_t order;
  int count;
  double theta = 0.0;  // band-limited samples with tables when positive
  bool noise = false;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by name
// instead of dumping its bytes.
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

// Copies the case's model before setting the sampling fields, as the parameter is shared and
// const. Without noise the contamination variance is 0.0, with it 0.3.
ArmaModel modelOf(const BatchCase& c) {
  ArmaModel model = c.model;
  model.bandLimit = c.theta;
  model.contaminated = c.noise;
  model.contaminationVariance = c.noise ? 0.3 : 0.0;
  return model;
}

// Both runs start from this same state and seed, so a difference between them comes from the way
// the trials are taken.
TrialWork startingWork(const BatchCase& c) {
  TrialWork work;
  work.model = modelOf(c);
  work.series.length = c.T;
  work.seed = 365;
  work.order = c.order;
  return work;
}

// Once the orders differ, the short-circuit keeps the coefficients from being read. The loop
// includes index a.p, so a fit of order 0 still has alpha[0] compared.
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
  TrialRun ordinary;  // ordinary samples, the generator's own deviates
  ordinary.samplesRecorded = true;
  // A theta of 0.0 leaves the run without tables and its plan not band-limited.
  if (c.theta > 0.0) {
    ordinary.plan.bandLimited = true;
    ordinary.tables = bandLimitedTablesFor(modelOf(c), c.T);
    ASSERT_TRUE(ordinary.tables.has_value());
  }
  fitNewSamples(ordinary, batched, 0, c.count, [&](int trial, bool fitted, const TrialWork& work) {
    // The size before the push is the number of trials already delivered, so this holds only if
    // they arrive as 0, 1, 2 and so on.
    EXPECT_EQ(trial, static_cast<int>(batchedTrials.size()));
    batchedTrials.push_back(work);
    batchedFits.push_back(fitted ? 1 : 0);
  });
  // Fatal, because the loop below indexes both vectors up to the count.
  ASSERT_EQ(static_cast<int>(batchedTrials.size()), c.count);
  for (int trial = 0; trial < c.count; ++trial) {
    const std::string label = "trial " + std::to_string(trial);
    // The same object serves every single trial and carries its seed onward; only the mean is
    // cleared, so that none is left from the trial before.
    single.series.mean = 0.0;
    const bool fitted = fitNewSample(ordinary, single);
    const TrialWork& work = batchedTrials[trial];
    EXPECT_EQ(batchedFits[trial] != 0, fitted) << label;
    EXPECT_EQ(differingValues(work.data, single.data, c.T), 0) << label;
    EXPECT_TRUE(sameBits(work.series.mean, single.series.mean)) << label;
    // Refused trials are compared too, so whatever estimate they leave behind must also agree.
    EXPECT_TRUE(sameEstimate(work.estimate, single.estimate)) << label;
    EXPECT_EQ(work.arEstimated, single.arEstimated) << label;
  }
  // Equal final seeds show that a following run would start from the same place after either way.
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
        BatchCase{"constant_samples_refused", armaModel({1.0}, {0.0}, 1.0), 30, 2, 10},
        BatchCase{"ar2_two_full_batches_and_a_part", armaModel({1.0, -1.0, 0.5}, {1.0}, 1.0), 600,
                  2, 37},
        BatchCase{"order0_short", armaModel({1.0, -0.5}, {1.0}, 1.0), 5, 0, 17},
        BatchCase{"order15_moving_average", armaModel({1.0, -0.6, 0.2}, {1.0, 0.4}, 1.0), 200, 15,
                  21},
        BatchCase{"band_limited", armaModel({1.0, -1.0, 0.5}, {1.0}, 1.0), 512, 2, 20, 90.0},
        BatchCase{"band_limited_with_noise_order9", armaModel({1.0, -1.0, 0.5}, {1.0}, 1.0), 120, 9,
                  35, 60.0, true},
        BatchCase{"band_limited_order15_part_batch", armaModel({1.0, -0.5}, {1.0, 0.3}, 1.0), 64,
                  15, 7, 45.0}));

}  // namespace
