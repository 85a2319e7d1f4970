// ARMA samples side by side in lanes: every value, mean and seed is the one
// generateArmaSeries gives one sample after another, in every vector set.
#include "synth/arma_lanes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/models.h"
#include "support/same_bits.h"
#include "support/vector_sets.h"

namespace {

struct LaneCase {
  const char* name;
  ArmaModel model;
  int16_t T;
  int count;
};

void PrintTo(const LaneCase& c, std::ostream* os) { *os << c.name; }

// An autoregression of order p with small coefficients of both signs.
ArmaModel autoregressionOfOrder(int p, double leading, int q) {
  std::vector<double> alpha{leading};
  for (int k = 1; k <= p; ++k) alpha.push_back((k % 2 == 0 ? 0.4 : -0.3) / k);
  std::vector<double> mu{1.0};
  for (int k = 1; k <= q; ++k) mu.push_back(0.5 / k);
  return armaModel(alpha, mu, 1.0);
}

class ArmaLanesTest : public ::testing::TestWithParam<LaneCase> {};

TEST_P(ArmaLanesTest, GivesTheSamplesOneAfterAnother) {
  const LaneCase& c = GetParam();
  for (const DeviateTable* deviates :
       {static_cast<const DeviateTable*>(nullptr), &programDeviateTable()}) {
    // The samples one after another, their means as the trials form them.
    std::vector<Vector> single(c.count);
    std::vector<Series> described(c.count);
    int32_t singleSeed = 365;
    for (int r = 0; r < c.count; ++r) {
      described[r].length = c.T;
      generateArmaSeries(c.model, described[r], single[r], singleSeed, deviates,
                         SampleDescriptor::meanOnly);
    }
    for (VectorSet set : availableVectorSets()) {
      const std::string label = nameOf(set) + (deviates != nullptr ? " table" : " generator");
      int32_t seed = 365;
      SampleLanes samples;
      generateArmaLanes(c.model, c.count, c.T, seed, deviates, samples, set);
      EXPECT_EQ(seed, singleSeed) << label;
      ASSERT_EQ(samples.count, c.count);
      ASSERT_EQ(samples.T, c.T);
      for (int r = 0; r < c.count; ++r) {
        Vector lane;
        copyLaneSample(samples, r, lane);
        EXPECT_EQ(differingValues(lane, single[r], c.T + 1), 0) << label << " sample " << r;
        if (c.T >= 1) {
          EXPECT_TRUE(sameBits(samples.mean[r], described[r].mean)) << label << " sample " << r;
        }
      }
      // The lanes beyond the batch hold zeros.
      for (int t = 0; t <= c.T; ++t) {
        for (int r = c.count; r < kSampleLanes; ++r) {
          EXPECT_TRUE(sameBits(samples.values[t * kSampleLanes + r], 0.0)) << label;
        }
      }
    }
  }
}

// A batch whose deviates run round the end of the table's cycle: drawn
// where the table does not hold them one after another.
TEST(ArmaLanesTableTest, ABatchRoundTheEndOfTheCycle) {
  const DeviateTable& table = programDeviateTable();
  // With moving-average terms and without (the steps read the innovations
  // from their lanes, or as drawn).
  for (const ArmaModel& m :
       {armaModel({1.0, -1.0, 0.5}, {1.0, 0.3}, 1.0), armaModel({1.0, -1.0, 0.5}, {1.0}, 1.0)}) {
    // From seed 0 the cycle starts at the table's first deviate.
    const int32_t start = seedAfterNormals(0, DeviateTable::kDeviates - 300, table);
    std::vector<Vector> single(kSampleLanes);
    int32_t singleSeed = start;
    for (Vector& data : single) {
      Series series;
      series.length = 40;
      generateArmaSeries(m, series, data, singleSeed, &table, SampleDescriptor::meanOnly);
    }
    for (VectorSet set : availableVectorSets()) {
      int32_t seed = start;
      SampleLanes samples;
      generateArmaLanes(m, kSampleLanes, 40, seed, &table, samples, set);
      EXPECT_EQ(seed, singleSeed) << nameOf(set);
      for (int r = 0; r < kSampleLanes; ++r) {
        Vector lane;
        copyLaneSample(samples, r, lane);
        EXPECT_EQ(differingValues(lane, single[r], 41), 0) << nameOf(set) << " sample " << r;
      }
    }
  }
}

// Deviates drawn between the samples (a band-limited sample's noise): each
// sample's gap comes after its own deviates and before the next sample's, from
// the generator and from the table, also where the rows and gaps run round the
// end of the table's cycle.
TEST(ArmaLanesGapTest, TheGapsComeBetweenTheSamples) {
  const DeviateTable& table = programDeviateTable();
  const ArmaModel model = armaModel({1.0, -1.0, 0.5}, {1.0}, 1.0);
  constexpr int16_t kT = 40;
  for (const int gap : {1, 7, kDataCapacity}) {
    for (const DeviateTable* deviates : {static_cast<const DeviateTable*>(nullptr), &table}) {
      // Starts from the table's first seed, and a few batches before the cycle ends.
      for (const int32_t start :
           {int32_t{365}, seedAfterNormals(0, DeviateTable::kDeviates - 2000, table)}) {
        std::vector<Vector> single(kSampleLanes);
        static double singleGaps[kSampleLanes][kDataCapacity];
        int32_t singleSeed = start;
        for (int r = 0; r < kSampleLanes; ++r) {
          Series series;
          series.length = kT;
          generateArmaSeries(model, series, single[r], singleSeed, deviates,
                             SampleDescriptor::meanOnly);
          drawNormals(singleSeed, gap, singleGaps[r], deviates);
        }
        static double gaps[kSampleLanes][kDataCapacity];
        int32_t seed = start;
        SampleLanes samples;
        generateArmaLanes(model, kSampleLanes, kT, seed, deviates, samples, VectorSet::automatic,
                          LaneGap{gap, gaps});
        const std::string label =
            std::to_string(gap) + (deviates != nullptr ? " table " : " ") + std::to_string(start);
        EXPECT_EQ(seed, singleSeed) << label;
        for (int r = 0; r < kSampleLanes; ++r) {
          Vector lane;
          copyLaneSample(samples, r, lane);
          EXPECT_EQ(differingValues(lane, single[r], kT + 1), 0) << label << " sample " << r;
          int differing = 0;
          for (int k = 0; k < gap; ++k) differing += sameBits(gaps[r][k], singleGaps[r][k]) ? 0 : 1;
          EXPECT_EQ(differing, 0) << label << " gap " << r;
        }
      }
    }
  }
}

std::vector<LaneCase> laneCases() {
  std::vector<LaneCase> cases{
      {"ar2_full_batch", armaModel({1.0, -1.0, 0.5}, {1.0}, 1.0), 500, 16},
      {"ar2_longest_samples", armaModel({1.0, -1.0, 0.5}, {1.0}, 1.0), 600, 16},
      {"white_noise_one_sample", armaModel({1.0}, {1.0}, 1.0), 40, 1},
      {"moving_average_only", armaModel({1.0}, {0.7, -0.4, 0.2}, 1.0), 33, 5},
      {"leading_coefficient_two", autoregressionOfOrder(3, 2.0, 2), 64, 11},
      {"leading_coefficient_zero_taken_as_one", autoregressionOfOrder(2, 0.0, 0), 50, 7},
      {"no_values", armaModel({1.0, -0.5}, {1.0}, 1.0), 0, 3},
      {"one_value", armaModel({1.0, -0.5}, {1.0}, 1.0), 1, 16},
      // An explosive model: its values overflow, and every lane still holds
      // the bits of its sample.
      {"explosive_to_infinity", armaModel({1.0, -3.0}, {1.0}, 1.0), 600, 4},
  };
  // Every autoregressive order: the fixed ones with their lags in registers
  // and the general steps beyond them, with and without moving-average terms.
  static const char* const kOrderNames[] = {
      "order0", "order1", "order2",  "order3",  "order4",  "order5",  "order6",  "order7",
      "order8", "order9", "order10", "order11", "order12", "order13", "order14", "order15"};
  for (int p = 0; p <= 15; ++p) {
    cases.push_back({kOrderNames[p], autoregressionOfOrder(p, 1.0, p % 3), 45, 9 + p % 8});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Lanes, ArmaLanesTest, ::testing::ValuesIn(laneCases()));

}  // namespace
