// Sample autocovariances and the Durbin-Levinson solution of the Yule-Walker equations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "spectral/ar_estimation.h"
#include "spectral/ar_estimation_menu.h"
#include "spectral/autocovariance.h"
#include "support/same_bits.h"

namespace {

// A repeatable series in which each value carries over 0.6 of the one before, so neighbours are
// correlated, on a drift growing with t. It starts x[0] = sin 0.4 = 0.389, x[1] = 0.6 * 0.389 +
// sin 1.7 + 0.05 = 1.275.
Vector testSeries(int T) {
  Vector x;
  double previous = 0.0;
  for (int t = 0; t < T; ++t) {
    previous = 0.6 * previous + std::sin(1.3 * t * t + 0.4) + 0.05 * t;
    x[t] = previous;
  }
  return x;
}

// Checks both kinds against sums written out for five values of mean 1.6. Lags 5 and 6 reach past
// the series: the ordinary sum then has no terms and must be 0, while the circular one wraps, lag
// 5 repeating lag 0 and lag 6 repeating lag 1.
TEST(AutocovarianceTest, OrdinaryAndCircularSumsWrittenOut) {
  const double values[] = {3, -1, 4, 2, 0};
  Vector x;
  for (int t = 0; t < 5; ++t) x[t] = values[t];
  const double m = 8.0 / 5.0;
  CoefficientVector ordinary;
  CoefficientVector circular;
  ordinaryAutocovariances(5, 6, x, ordinary);
  circularAutocovariances(5, 6, x, circular);
  for (int lag = 0; lag <= 6; ++lag) {
    double plain = 0.0;
    double wrapped = 0.0;
    for (int t = 0; t < 5; ++t) {
      if (t >= lag) plain += (values[t - lag] - m) * (values[t] - m);
      wrapped += (values[(t + lag) % 5] - m) * (values[t] - m);
    }
    // Both kinds divide by the full length 5, not by the 5 - lag terms of the ordinary sum.
    EXPECT_NEAR(ordinary[lag], plain / 5, 1e-14) << "lag " << lag;
    EXPECT_NEAR(circular[lag], wrapped / 5, 1e-14) << "lag " << lag;
  }
  EXPECT_EQ(ordinary[0], circular[0]);
  // The deviations are 1.4, -2.6, 2.4, 0.4, -1.6: the ordinary lag 1 is -9.56 / 5 = -1.912, and
  // the wrapped pair -1.6 * 1.4 makes the circular one -11.8 / 5 = -2.36.
  EXPECT_NE(ordinary[1], circular[1]);
}

TEST(AutocovarianceTest, CircularLagsOfAFullSeriesIntoADataVector) {
  Vector x = testSeries(kDataCapacity);
  Vector all;
  circularAutocovariances(kDataCapacity, kDataMaxIndex, x, all);
  // Both lags sum the same products but in a different order, so they need agree only within
  // rounding.
  EXPECT_NEAR(all[1], all[kDataMaxIndex], 1e-12);  // period T: lag T - 1 is lag -1
}

TEST(AutocovarianceTest, EmptySeriesGivesZeros) {
  Vector x;
  CoefficientVector gamma;
  // A leftover value, so that a call returning early without writing the lags is caught; a
  // division by T = 0 would give nan and fail the comparison too.
  gamma[0] = 5.0;
  ordinaryAutocovariances(0, 3, x, gamma);
  EXPECT_EQ(gamma[0], 0.0);
  circularAutocovariances(0, 3, x, gamma);
  EXPECT_EQ(gamma[3], 0.0);
}

// The lags are summed a few at a time in one pass; each must be bit for bit
// the plain sum of its terms in order, at every length and up to lags beyond
// T, also about a mean given and with the sum of squares taken in the pass.
TEST(AutocovarianceTest, OrdinaryLagsEqualThePlainSumsBitForBit) {
  for (int T : {1, 3, 6, 200, 601}) {
    const Vector x = testSeries(T);
    const double m = seriesMean(static_cast<int16_t>(T), x);
    // These are squares of the raw values, not of deviations from m.
    double plainSquares = 0.0;
    for (int t = 0; t < T; ++t) plainSquares += x[t] * x[t];
    for (int maxLag : {0, 2, 3, 5, 15, 200}) {
      CoefficientVector gamma;
      ordinaryAutocovariances(static_cast<int16_t>(T), static_cast<int16_t>(maxLag), x, gamma);
      CoefficientVector about;
      double squares = 0.0;
      autocovariancesAbout(static_cast<int16_t>(T), static_cast<int16_t>(maxLag), x, m, about,
                           &squares);
      EXPECT_TRUE(sameBits(squares, plainSquares)) << "T " << T << " max lag " << maxLag;
      for (int lag = 0; lag <= maxLag; ++lag) {
        double sum = 0.0;
        for (int t = lag; t < T; ++t) sum += (x[t - lag] - m) * (x[t] - m);
        EXPECT_TRUE(sameBits(gamma[lag], sum / T)) << "T " << T << " lag " << lag;
        EXPECT_TRUE(sameBits(about[lag], sum / T)) << "T " << T << " lag " << lag;
      }
    }
  }
}

// Fits the given order, expects success and hands the model back for the caller's own checks. The
// flag starts false so that a true value can only come from the call.
ArmaModel estimateOf(const CoefficientVector& gamma, int order) {
  ArmaModel estimate;
  estimate.p = 7;  // a previous estimate's order, replaced by the one fitted
  bool arEstimated = false;
  EXPECT_EQ(yuleWalkerEstimate(gamma, static_cast<int16_t>(order), estimate, arEstimated),
            YuleWalkerStatus::estimated);
  EXPECT_TRUE(arEstimated);
  EXPECT_EQ(estimate.p, order);
  return estimate;
}

TEST(YuleWalkerTest, OrderZeroOneAndTwoIdentities) {
  Vector x = testSeries(200);
  CoefficientVector g;
  ordinaryAutocovariances(200, 2, x, g);

  ArmaModel zero = estimateOf(g, 0);
  EXPECT_EQ(zero.alpha[0], 1.0);
  EXPECT_EQ(zero.varEpsilon, g[0]);

  ArmaModel one = estimateOf(g, 1);
  EXPECT_NEAR(one.alpha[1], -g[1] / g[0], 1e-15);
  EXPECT_NEAR(one.varEpsilon, g[0] + one.alpha[1] * g[1], 1e-14);

  ArmaModel two = estimateOf(g, 2);
  // One Durbin-Levinson step by hand: r1 and v1 are the order 1 coefficient and error variance, r2
  // the partial correlation at lag 2; alpha has the opposite sign, standing on the left side of
  // the model. With g = 1, 0.5, 0.4: r1 = 0.5, v1 = 0.75, r2 = 0.2, alpha = 1, -0.4, -0.2.
  const double r1 = g[1] / g[0];
  const double v1 = (1 - r1 * r1) * g[0];
  const double r2 = (g[2] - r1 * g[1]) / v1;
  EXPECT_NEAR(two.alpha[1], (1 - r2) * (-r1), 1e-14);
  EXPECT_NEAR(two.alpha[2], -r2, 1e-14);
  EXPECT_EQ(two.q, 0);
  EXPECT_EQ(two.mu[0], 1.0);
  EXPECT_FALSE(two.bandLimited);
}

// The Toeplitz system sum over j of gamma(|i - j|) a[j] = -gamma(i), i = 1..p,
// by plain Gaussian elimination with partial pivoting.
std::vector<double> toeplitzSolve(const CoefficientVector& g, int p) {
  std::vector<std::vector<double>> a(p, std::vector<double>(p + 1));
  for (int i = 0; i < p; ++i) {
    for (int j = 0; j < p; ++j) a[i][j] = g[std::abs(i - j)];
    a[i][p] = -g[i + 1];
  }
  for (int k = 0; k < p; ++k) {
    int best = k;
    for (int i = k + 1; i < p; ++i) {
      if (std::fabs(a[i][k]) > std::fabs(a[best][k])) best = i;
    }
    std::swap(a[k], a[best]);
    for (int i = k + 1; i < p; ++i) {
      double z = a[i][k] / a[k][k];
      for (int j = k; j <= p; ++j) a[i][j] -= z * a[k][j];
    }
  }
  // Entry 0 keeps the 1.0 of alpha[0], so unknown i of the system lands at i + 1 and the result
  // lines up with estimate.alpha.
  std::vector<double> solution(p + 1, 1.0);
  for (int i = p - 1; i >= 0; --i) {
    double s = a[i][p];
    for (int j = i + 1; j < p; ++j) s -= a[i][j] * solution[j + 1];
    solution[i + 1] = s / a[i][i];
  }
  return solution;
}

struct OrderCase {
  int T;
  bool circular;
};

class YuleWalkerToeplitzTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(YuleWalkerToeplitzTest, AgreesWithADenseSolveUpToOrderFifteen) {
  const OrderCase c = GetParam();
  Vector x = testSeries(c.T);
  CoefficientVector g;
  if (c.circular) {
    circularAutocovariances(static_cast<int16_t>(c.T), kMaxEstimatedOrder, x, g);
  } else {
    ordinaryAutocovariances(static_cast<int16_t>(c.T), kMaxEstimatedOrder, x, g);
  }
  // One set of lags serves every order, since the system of order p reads only g[0..p].
  for (int p = 1; p <= kMaxEstimatedOrder; ++p) {
    ArmaModel estimate = estimateOf(g, p);
    std::vector<double> expected = toeplitzSolve(g, p);
    double variance = 0.0;
    for (int j = 0; j <= p; ++j) {
      EXPECT_NEAR(estimate.alpha[j], expected[j], 1e-10) << "p=" << p << " j=" << j;
      // The error variance is the sum of g[j] a[j] with a[0] = 1: for g = 1, 0.5, 0.4 and a = 1,
      // -0.4, -0.2 it is 1 - 0.2 - 0.08 = 0.72.
      variance += g[j] * expected[j];
    }
    EXPECT_NEAR(estimate.varEpsilon, variance, 1e-10 * g[0]) << "p=" << p;
  }
}

INSTANTIATE_TEST_SUITE_P(Series, YuleWalkerToeplitzTest,
                         ::testing::Values(OrderCase{500, false}, OrderCase{500, true},
                                           OrderCase{40, false}, OrderCase{17, true}));

// The estimate starts with recognisable values and is passed to every failing call, so the checks
// at the end show that none of them changed it or set the flag.
TEST(YuleWalkerTest, FailuresLeaveTheEstimateAlone) {
  ArmaModel estimate;
  estimate.p = 1;
  estimate.alpha[1] = 0.25;
  estimate.varEpsilon = 7.0;
  bool arEstimated = false;
  CoefficientVector zero;
  EXPECT_EQ(yuleWalkerEstimate(zero, 2, estimate, arEstimated), YuleWalkerStatus::zeroVariance);
  // A perfectly correlated lag: v[1] = 0.
  CoefficientVector unit;
  unit[0] = 2.0;
  // r1 = 2 / 2 = 1 leaves v1 = (1 - 1) * 2 = 0, which the step to order 2 would divide by.
  unit[1] = 2.0;
  unit[2] = 2.0;
  EXPECT_EQ(yuleWalkerEstimate(unit, 2, estimate, arEstimated),
            YuleWalkerStatus::zeroPredictionErrorVariance);
  CoefficientVector notANumber;
  notANumber[0] = std::nan("");
  EXPECT_EQ(yuleWalkerEstimate(notANumber, 2, estimate, arEstimated),
            YuleWalkerStatus::nonFiniteVariance);
  // A finite gamma(0) with an overflowed lag: the recursion would divide nan.
  CoefficientVector overflowedLag;
  overflowedLag[0] = 1.0;
  overflowedLag[2] = std::numeric_limits<double>::infinity();
  EXPECT_EQ(yuleWalkerEstimate(overflowedLag, 2, estimate, arEstimated),
            YuleWalkerStatus::nonFiniteVariance);
  CoefficientVector infinite;
  infinite[0] = std::numeric_limits<double>::infinity();
  EXPECT_EQ(yuleWalkerEstimate(infinite, 2, estimate, arEstimated),
            YuleWalkerStatus::nonFiniteVariance);
  EXPECT_FALSE(arEstimated);
  EXPECT_EQ(estimate.p, 1);
  EXPECT_EQ(estimate.alpha[1], 0.25);
  EXPECT_EQ(estimate.varEpsilon, 7.0);
}

}  // namespace
