// Ordinary ARMA samples from the recursion.
#include "synth/arma_recursion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/random.h"
#include "support/models.h"

namespace {

// Checks ARMA samples against values that can be recomputed: some written to four decimals, others
// rebuilt from the same deviates. A test builds a model, generates from seed 365, then compares
// the data, the descriptor or the seed left behind. deviatesFrom replays the deviate stream and
// directRecursion runs the difference equation over whole arrays, so results can be matched step
// by step. Agreement depends on the drawing order: ten warm-up steps per autoregressive order come
// first, then the values at 0 to T.
ArmaModel modelOf(const std::vector<double>& alpha, const std::vector<double>& mu) {
  return armaModel(alpha, mu, 0.0);
}

// The seed is a copy, so drawing here leaves the caller's seed alone; e[0] is the first deviate a
// generator started from the same seed draws.
std::vector<double> deviatesFrom(int32_t seed, int count) {
  std::vector<double> e;
  for (int i = 0; i < count; ++i) e.push_back(normalRandom(seed));
  return e;
}

TEST(ArmaRecursionTest, WhiteNoiseFromTheStartSeed) {
  ArmaModel model = modelOf({1.0}, {1.0});
  Series series;
  series.length = 16;
  Vector data;
  int32_t seed = 365;
  generateArmaSeries(model, series, data, seed);
  // The tolerance is half a unit in the fourth decimal, the precision to which these values are
  // written.
  EXPECT_NEAR(data[0], -1.2628, 5e-5);
  EXPECT_NEAR(data[1], 1.3031, 5e-5);
  EXPECT_NEAR(data[2], 1.4286, 5e-5);
  EXPECT_NEAR(data[3], -0.8091, 5e-5);
  EXPECT_EQ(seed, 114696);  // 17 deviates: the value at index T is drawn too
}

TEST(ArmaRecursionTest, FirstOrderAutoregressionFromTheStartSeed) {
  ArmaModel model = modelOf({1.0, -0.5}, {1.0});
  Series series;
  series.length = 16;
  Vector data;
  int32_t seed = 365;
  generateArmaSeries(model, series, data, seed);
  EXPECT_NEAR(data[0], 0.1778, 5e-5);
  EXPECT_NEAR(data[1], 0.2662, 5e-5);
  EXPECT_NEAR(data[2], 0.5971, 5e-5);
  EXPECT_NEAR(data[3], -0.2076, 5e-5);
  // 27 deviates: 10 warm-up steps for p = 1, then the 17 values at 0 to 16, so data[0] is the
  // eleventh step.
  EXPECT_EQ(seed, 277800);
}

TEST(ArmaRecursionTest, DescriptorMatchesTheValues) {
  ArmaModel model = modelOf({1.0, -0.9}, {1.0, 0.4});
  Series series;
  series.length = 40;
  // A stale mean that generation must overwrite; if it were kept or added to, the check against
  // sum / 40 would fail.
  series.mean = 99.0;
  Vector data;
  int32_t seed = 365;
  generateArmaSeries(model, series, data, seed);
  double largest = data[0];
  double smallest = data[0];
  double sum = 0.0;
  for (int t = 0; t < 40; ++t) {
    largest = std::max(largest, data[t]);
    smallest = std::min(smallest, data[t]);
    sum += data[t];
  }
  EXPECT_EQ(series.yMax, largest);
  EXPECT_EQ(series.yMin, smallest);
  EXPECT_NEAR(series.mean, sum / 40, 1e-14);
  EXPECT_EQ(series.xMin, 0);
  EXPECT_EQ(series.xMax, 39);
  EXPECT_EQ(series.xPlotMin, 0);
  EXPECT_EQ(series.xPlotMax, 39);
  EXPECT_EQ(series.length, 40);
}

TEST(ArmaRecursionTest, MovingAverageHasNoWarmUpAndZeroPastInnovations) {
  ArmaModel model = modelOf({1.0}, {1.0, 0.5, -0.25});
  Series series;
  series.length = 20;
  Vector data;
  int32_t seed = 365;
  generateArmaSeries(model, series, data, seed);
  // With p = 0 the first deviate belongs to t = 0, so data[2] = e[2] + 0.5 e[1] - 0.25 e[0].
  std::vector<double> e = deviatesFrom(365, 21);
  for (int t = 0; t <= 20; ++t) {
    double expected = e[t];
    if (t >= 1) expected += 0.5 * e[t - 1];
    if (t >= 2) expected -= 0.25 * e[t - 2];
    EXPECT_NEAR(data[t], expected, 1e-14) << "t=" << t;
  }
}

TEST(ArmaRecursionTest, SecondOrderModelRunsTwentyWarmUpSteps) {
  ArmaModel model = modelOf({1.0, -1.0, 0.5}, {1.0, 0.3});
  Series series;
  series.length = 30;
  Vector data;
  int32_t seed = 365;
  generateArmaSeries(model, series, data, seed);
  // 51 = 20 warm-up steps + 31 values at 0 to 30, so y[20] corresponds to data[0].
  std::vector<double> e = deviatesFrom(365, 51);
  std::vector<double> y(51, 0.0);
  for (int s = 0; s < 51; ++s) {
    y[s] = e[s] + (s >= 1 ? 0.3 * e[s - 1] : 0.0);
    // Alpha stands on the left of the model equation, so its signs turn here: -1 adds y[s-1] and
    // 0.5 subtracts half of y[s-2].
    if (s >= 1) y[s] += 1.0 * y[s - 1];
    if (s >= 2) y[s] -= 0.5 * y[s - 2];
  }
  for (int t = 0; t <= 30; ++t) EXPECT_NEAR(data[t], y[t + 20], 1e-12) << "t=" << t;
}

TEST(ArmaRecursionTest, LeadingCoefficientIsDividedThrough) {
  // alpha = (2, -1) is the model y(t) - 0.5 y(t-1) = 0.5 e(t): its spectrum is
  // that of alpha = (1, -0.5), mu = (0.5).
  ArmaModel typed = modelOf({2.0, -1.0}, {1.0});
  ArmaModel normalised = modelOf({1.0, -0.5}, {0.5});
  Series series;
  series.length = 50;
  Vector a;
  Vector b;
  // Separate seeds give both models the same deviates; with a shared one the second sample would
  // continue the stream and differ.
  int32_t seedA = 365;
  int32_t seedB = 365;
  generateArmaSeries(typed, series, a, seedA);
  generateArmaSeries(normalised, series, b, seedB);
  for (int t = 0; t <= 50; ++t) EXPECT_NEAR(a[t], b[t], 1e-14);
}

// y(-warmUp..T) of the model written out over whole arrays, zero before the
// warm-up, from the deviates of seed 365; returns y(0..T).
std::vector<double> directRecursion(const std::vector<double>& alpha, const std::vector<double>& mu,
                                    int T) {
  const int p = static_cast<int>(alpha.size()) - 1;
  const int q = static_cast<int>(mu.size()) - 1;
  const int warmUp = 10 * p;
  const std::vector<double> e = deviatesFrom(365, warmUp + T + 1);
  std::vector<double> y(e.size(), 0.0);
  for (int s = 0; s < static_cast<int>(e.size()); ++s) {
    double sum = 0.0;
    for (int k = p; k >= 1; --k) sum -= s >= k ? alpha[k] * y[s - k] : 0.0;
    for (int k = q; k >= 1; --k) sum += s >= k ? mu[k] * e[s - k] : 0.0;
    // The division covers past values as well as the innovation, so alpha[0] scales every term.
    y[s] = (sum + mu[0] * e[s]) / alpha[0];
  }
  return std::vector<double>(y.begin() + warmUp, y.end());
}

// The seed after count deviates drawn from 365.
int32_t seedAfter(int count) {
  int32_t seed = 365;
  for (int i = 0; i < count; ++i) normalRandom(seed);
  return seed;
}

TEST(ArmaRecursionTest, SeriesUpToTheLastIndexStaysInsideTheVector) {
  ArmaModel model = modelOf({1.0, -0.5}, {1.0});
  Vector data;
  int32_t seed = 365;
  // T is the last index of the vector, so the extra value at index T fills the final element; one
  // step more would be out of bounds.
  armaRecursion(kDataMaxIndex, model.p, model.alpha, model.mu, model.q, data, seed);
  const std::vector<double> y = directRecursion({1.0, -0.5}, {1.0}, kDataMaxIndex);
  for (int t = 0; t <= kDataMaxIndex; ++t) ASSERT_NEAR(data[t], y[t], 1e-13) << "t=" << t;
  EXPECT_EQ(seed, seedAfter(10 + kDataMaxIndex + 1));
}

TEST(ArmaRecursionTest, TwentiethOrderModelStaysInsideItsBuffers) {
  // (1 - 0.5 z)^20 expanded: a stable model of the largest order.
  std::vector<double> alpha(21, 0.0);
  alpha[0] = 1.0;
  for (int k = 1; k <= 20; ++k) {
    // Multiplies by (1 - 0.5 z) in place. Going down from j = k keeps alpha[j - 1] at its old
    // value: (1, -0.5) becomes (1, -1, 0.25) at k = 2.
    for (int j = k; j >= 1; --j) alpha[j] -= 0.5 * alpha[j - 1];
  }
  const std::vector<double> mu(21, 0.1);
  ArmaModel model = modelOf(alpha, mu);
  Series series;
  series.length = 500;
  Vector data;
  int32_t seed = 365;
  generateArmaSeries(model, series, data, seed);
  // 200 warm-up steps and lags up to 20 wrap around the recursion's rings.
  const std::vector<double> y = directRecursion(alpha, mu, 500);
  double largest = y[0];
  double smallest = y[0];
  for (int t = 0; t <= 500; ++t) {
    // The tolerance is absolute for values up to 1 in size and relative above that, because
    // rounding error grows with the values.
    ASSERT_NEAR(data[t], y[t], 1e-12 * std::max(1.0, std::fabs(y[t]))) << "t=" << t;
    if (t == 500) break;  // the value at index T lies beyond the series
    largest = std::max(largest, y[t]);
    smallest = std::min(smallest, y[t]);
  }
  EXPECT_NEAR(series.yMax, largest, 1e-12 * std::max(1.0, std::fabs(largest)));
  EXPECT_NEAR(series.yMin, smallest, 1e-12 * std::max(1.0, std::fabs(smallest)));
  EXPECT_EQ(seed, seedAfter(200 + 500 + 1));
}

}  // namespace
