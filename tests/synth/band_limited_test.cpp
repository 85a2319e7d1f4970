// Band-limited samples: resampling an ordinary sample's trigonometric polynomial.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "numeric/random.h"
#include "support/models.h"
#include "synth/arma_recursion.h"
#include "synth/band_limited_data.h"

namespace {

// Checks that a band-limited sample is an ordinary sample of N values, the effective size,
// resampled at T points with no power above the band limit. The fixture draws one sample per case
// from seed 365; its tests then examine the periodogram and compare the points the two time grids
// share. Further tests cover added noise, a band too narrow for even one value, and the predicted
// deviate counts. Seeds are compared throughout, since later samples depend on exactly how many
// deviates were drawn.
ArmaModel firstOrderModel() { return armaModel({1.0, -0.5}, {1.0}, 0.0); }

// |sum over t of x[t] exp(-i 2 pi k t / T)|^2, written out directly.
double periodogramOrdinate(const Vector& x, int T, int k) {
  double re = 0.0;
  double im = 0.0;
  for (int t = 0; t < T; ++t) {
    // Evaluated from the left in floating point, so k * t / T is never an integer division.
    double a = 2 * std::numbers::pi * k * t / T;
    re += x[t] * std::cos(a);
    im -= x[t] * std::sin(a);
  }
  return re * re + im * im;
}

// theta is in degrees and effectiveSize is T * theta / 180 truncated: 128 * 60 / 180 = 42.67 gives
// 42.
struct BandCase {
  int T;
  double theta;
  int effectiveSize;
};

// A band-limited sample of the case, drawn from the start seed.
class BandLimitedSeriesTest : public ::testing::TestWithParam<BandCase> {
 protected:
  void SetUp() override {
    model.bandLimit = c.theta;
    series.length = static_cast<int16_t>(c.T);
    // A fatal failure in SetUp makes the framework skip the test body, so no test reads a sample
    // that was refused.
    ASSERT_TRUE(generateBandLimitedSeries(model, series, data, seed));
  }

  const BandCase c = GetParam();
  ArmaModel model = firstOrderModel();
  Series series;
  Vector data;
  int32_t seed = 365;
};

TEST_P(BandLimitedSeriesTest, NoPowerAboveTheBand) {
  ASSERT_EQ(effectiveSampleSize(series.length, c.theta), c.effectiveSize);
  // For T = 100 and N = 25 this is 12, at 43.2 degrees under a limit of 45; for T = 20 and N = 1
  // only the mean is left.
  const int highest = c.effectiveSize / 2;  // harmonics of the resampled period T
  double total = 0.0;
  for (int k = 0; k <= c.T / 2; ++k) total += periodogramOrdinate(data, c.T, k);
  double inBand = 0.0;
  for (int k = 0; k <= c.T / 2; ++k) {
    double ordinate = periodogramOrdinate(data, c.T, k);
    if (k > highest) {
      // Ordinates are squared amplitudes, so 1e-20 of the total allows about 1e-10 in amplitude.
      // The strict comparison also fails for a sample that is all zero.
      EXPECT_LT(ordinate, 1e-20 * total) << "k=" << k;
    } else {
      inBand += ordinate;
    }
    // Every harmonic up to the highest lies within theta.
    if (k <= highest) {
      EXPECT_LE(360.0 * k / c.T, c.theta + 1e-9);
    }
  }
  EXPECT_GT(inBand, 0.99 * total);
}

TEST_P(BandLimitedSeriesTest, ResampledSeriesPassesThroughTheOrdinarySample) {
  Series ordinary;
  ordinary.length = static_cast<int16_t>(c.effectiveSize);
  Vector sample;
  int32_t reference = 365;
  generateArmaSeries(model, ordinary, sample, reference);
  EXPECT_EQ(seed, reference);  // 10 p + N + 1 deviates, no more
  // Point t of the T lies at t N / T of the ordinary sample's time.
  for (int t = 0; t < c.T; ++t) {
    // Only points that fall exactly on an ordinary time can be compared: every fourth for 100 and
    // 25, but just t = 0 and t = 64 (sample value 21) for 128 and 42.
    if ((t * c.effectiveSize) % c.T == 0) {
      EXPECT_NEAR(data[t], sample[t * c.effectiveSize / c.T], 1e-10) << "t=" << t;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bands, BandLimitedSeriesTest,
                         ::testing::Values(BandCase{100, 45.0, 25}, BandCase{96, 45.0, 24},
                                           BandCase{128, 60.0, 42}, BandCase{512, 90.0, 256},
                                           BandCase{20, 9.0, 1}));

TEST(BandLimitedSeriesTest, ContaminationAddsScaledDeviatesAndRedescribes) {
  ArmaModel model = firstOrderModel();
  model.bandLimit = 45.0;
  Series clean;
  clean.length = 100;
  Vector cleanData;
  int32_t seed = 365;
  // Leaves seed just past the clean sample, which is where the noisy run starts drawing its noise.
  generateBandLimitedSeries(model, clean, cleanData, seed);

  model.contaminated = true;
  model.contaminationVariance = 0.25;
  Series noisy;
  noisy.length = 100;
  Vector noisyData;
  int32_t noisySeed = 365;
  generateBandLimitedSeries(model, noisy, noisyData, noisySeed);
  double largest = noisyData[0];
  double smallest = noisyData[0];
  for (int t = 0; t < 100; ++t) {
    // 0.5 is the square root of the variance 0.25. One deviate is drawn per point in time order,
    // so both seeds end equal after the loop.
    EXPECT_NEAR(noisyData[t], cleanData[t] + 0.5 * normalRandom(seed), 1e-12);
    largest = std::max(largest, noisyData[t]);
    smallest = std::min(smallest, noisyData[t]);
  }
  EXPECT_EQ(noisySeed, seed);
  EXPECT_EQ(noisy.yMax, largest);
  EXPECT_EQ(noisy.yMin, smallest);
}

TEST(BandLimitedSeriesTest, ZeroEffectiveSizeIsRefusedAndChangesNothing) {
  ArmaModel model = firstOrderModel();
  model.bandLimit = 10.0;
  Series series;
  series.length = 17;  // 17 x 10 / 180 < 1
  Vector data;
  // A marker value: it shows that a refused call has not written to the data.
  data[0] = 3.0;
  int32_t seed = 365;
  EXPECT_FALSE(generateBandLimitedSeries(model, series, data, seed));
  EXPECT_EQ(seed, 365);
  EXPECT_EQ(data[0], 3.0);
}

// The seed after count normal deviates drawn one by one from seed.
int32_t seedAfterNormals(int32_t seed, int count) {
  for (int i = 0; i < count; ++i) normalRandom(seed);
  return seed;
}

// The counts by which trials run the seed ahead: those the generators draw.
TEST(DeviateCountTest, AreTheDeviatesTheSamplesDraw) {
  struct CountCase {
    int16_t T;
    double theta;
    bool noise;
  };
  const CountCase cases[] = {{100, 45.0, false},
                             {100, 45.0, true},
                             {512, 90.0, true},
                             {17, 10.0, true}};  // no effective sample: nothing drawn
  for (const CountCase& c : cases) {
    ArmaModel model = armaModel({1.0, -1.0, 0.5}, {1.0, 0.4}, 1.0);
    model.bandLimit = c.theta;
    model.contaminated = c.noise;
    model.contaminationVariance = 0.5;
    Series series;
    series.length = c.T;
    Vector data;
    int32_t seed = 365;
    generateBandLimitedSeries(model, series, data, seed);
    EXPECT_EQ(seed, seedAfterNormals(365, bandLimitedDeviates(model, c.T)))
        << c.T << " " << c.theta;

    seed = 365;
    generateArmaSeries(model, series, data, seed);
    EXPECT_EQ(seed, seedAfterNormals(365, armaDeviates(c.T, model.p))) << c.T;
  }
}

}  // namespace
