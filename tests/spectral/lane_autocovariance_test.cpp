// Autocovariances side by side in lanes: every lag and sum of squares is the
// one autocovariancesAbout gives one sample after another, in every vector set.
#include "spectral/lane_autocovariance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numeric/random.h"
#include "spectral/autocovariance.h"
#include "support/same_bits.h"
#include "support/vector_sets.h"

namespace {

// The kinds of sample the lanes must carry as the single sample does.
enum class SampleKind { normal, constant, wide, infinite };

struct LaneAutocovarianceCase {
  const char* name;
  int16_t T;
  int count;
  SampleKind kind;
};

void PrintTo(const LaneAutocovarianceCase& c, std::ostream* os) { *os << c.name; }

// Sample r of the case: normal deviates about a level of its own, a
// constant, values of very different sizes, or ones with an infinity.
Vector sampleOf(const LaneAutocovarianceCase& c, int r) {
  Vector x;
  int32_t seed = 1000 + 37 * r;
  for (int t = 0; t < c.T; ++t) {
    const double e = normalRandom(seed);
    switch (c.kind) {
      case SampleKind::normal:
        x[t] = 3.0 * r + e;
        break;
      case SampleKind::constant:
        x[t] = 0.1 * (r + 1);
        break;
      case SampleKind::wide:
        x[t] = e * std::pow(10.0, (t * 7 + r) % 41 - 20);
        break;
      case SampleKind::infinite:
        x[t] = t == (r * 3) % c.T ? std::numeric_limits<double>::infinity() : e;
        break;
    }
  }
  return x;
}

class LaneAutocovarianceTest : public ::testing::TestWithParam<LaneAutocovarianceCase> {};

TEST_P(LaneAutocovarianceTest, GivesTheSamplesOneAfterAnother) {
  const LaneAutocovarianceCase& c = GetParam();
  std::vector<Vector> data(kSampleLanes);
  std::vector<Series> series(kSampleLanes);
  for (int r = 0; r < c.count; ++r) {
    data[r] = sampleOf(c, r);
    series[r].length = c.T;
    series[r].mean = seriesMean(c.T, data[r]);
  }
  const SampleLanes samples = samplesInLanes(c.count, c.T, data.data());
  // The means summed in the lanes are those of the descriptors.
  for (int r = 0; r < c.count && c.T >= 1; ++r) {
    EXPECT_TRUE(sameBits(samples.mean[r], series[r].mean)) << "sample " << r;
  }
  for (VectorSet set : availableVectorSets()) {
    for (int16_t maxLag = 0; maxLag <= kLaneMaxLag; ++maxLag) {
      const std::string label = nameOf(set) + " maxLag " + std::to_string(maxLag);
      LaneAutocovariances lanes;
      autocovariancesInLanes(samples, maxLag, lanes, set);
      for (int r = 0; r < c.count; ++r) {
        CoefficientVector single;
        double squares = -1.0;
        autocovariancesAbout(c.T, maxLag, data[r], series[r].mean, single, &squares);
        CoefficientVector laid;
        laneAutocovariancesOf(lanes, r, maxLag, laid);
        for (int lag = 0; lag <= maxLag; ++lag) {
          EXPECT_TRUE(sameBits(laid[lag], single[lag]))
              << label << " sample " << r << " lag " << lag << ": " << laid[lag] << " against "
              << single[lag];
        }
        EXPECT_TRUE(sameBits(lanes.squares[r], squares)) << label << " sample " << r;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, LaneAutocovarianceTest,
    ::testing::Values(LaneAutocovarianceCase{"full_batch", 500, 16, SampleKind::normal},
                      LaneAutocovarianceCase{"longest_samples", 601, 16, SampleKind::normal},
                      LaneAutocovarianceCase{"band_limited_length", 512, 16, SampleKind::normal},
                      LaneAutocovarianceCase{"part_of_a_batch", 97, 5, SampleKind::normal},
                      LaneAutocovarianceCase{"one_sample", 20, 1, SampleKind::normal},
                      // Fewer values than lags: the higher lags have no term.
                      LaneAutocovarianceCase{"shorter_than_the_lags", 3, 9, SampleKind::normal},
                      LaneAutocovarianceCase{"one_value", 1, 16, SampleKind::normal},
                      LaneAutocovarianceCase{"no_values", 0, 4, SampleKind::normal},
                      LaneAutocovarianceCase{"constant_samples", 40, 16, SampleKind::constant},
                      LaneAutocovarianceCase{"values_of_every_size", 300, 13, SampleKind::wide},
                      LaneAutocovarianceCase{"an_infinite_value", 30, 16, SampleKind::infinite}));

}  // namespace
