// The periodogram ordinates: white-noise level, a pure cosine, the zero mean
// ordinate, the ordinate at pi kept out of the maximum, the values beyond the
// transform length, and the refusal of a short series.
#include "spectral/periodogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr double kPi = std::numbers::pi;

Series seriesOf(const Vector& data, int length) {
  Series series;
  series.length = static_cast<int16_t>(length);
  double sum = 0.0;
  for (int t = 0; t < length; ++t) sum += data[t];
  series.mean = length > 0 ? sum / length : 0.0;
  return series;
}

// I[j] = |sum_t x[t] e^(-2 pi i j t / T')|^2 / (2 pi T'), summed directly.
double directOrdinate(const Vector& x, int length, int j) {
  double re = 0.0, im = 0.0;
  for (int t = 0; t < length; ++t) {
    const double angle = 2.0 * kPi * ((static_cast<long>(j) * t) % length) / length;
    re += x[t] * std::cos(angle);
    im -= x[t] * std::sin(angle);
  }
  return (re * re + im * im) / (2.0 * kPi * length);
}

Vector normalSeries(unsigned seed, double mean = 0.0) {
  std::mt19937 generator(seed);
  std::normal_distribution<double> normal(mean, 1.0);
  Vector x;
  for (int t = 0; t <= kDataMaxIndex; ++t) x[t] = normal(generator);
  return x;
}

TEST(Periodogram, AgreesWithTheDirectSumAndDescribesTheCurve) {
  const Vector x = normalSeries(11);
  Series series = seriesOf(x, 377);
  Series descriptor;
  descriptor.mean = 42.0;
  descriptor.yPlotMax = 7.0;
  Vector ordinates;
  periodogram(series, false, descriptor, x, ordinates);
  ASSERT_EQ(descriptor.length, 184);  // T' = 368
  double largest = 0.0;
  for (int j = 1; j <= 184; ++j) {
    const double expected = directOrdinate(x, 368, j);
    EXPECT_NEAR(ordinates[j], expected, 1e-12) << j;
    if (j < 184) largest = std::fmax(largest, expected);
  }
  EXPECT_EQ(ordinates[0], 0.0);
  EXPECT_NEAR(descriptor.yMax, largest, 1e-12);
  EXPECT_EQ(descriptor.xMin, 0.0);
  EXPECT_EQ(descriptor.xMax, kPi);
  EXPECT_EQ(descriptor.yMin, 0.0);
  // No other field is touched.
  EXPECT_EQ(descriptor.mean, 42.0);
  EXPECT_EQ(descriptor.yPlotMax, 7.0);
}

// Unit-variance white noise: the ordinates are exponential with mean 1/(2 pi);
// the average of 299 of them lies within 20 % of it.
TEST(Periodogram, WhiteNoiseScattersAroundOneOverTwoPi) {
  for (unsigned seed : {1u, 2u, 3u}) {
    const Vector x = normalSeries(seed);
    Series descriptor;
    Vector ordinates;
    periodogram(seriesOf(x, 600), false, descriptor, x, ordinates);
    ASSERT_EQ(descriptor.length, 300);
    double sum = 0.0;
    for (int j = 1; j < 300; ++j) sum += ordinates[j];
    EXPECT_NEAR(sum / 299, 1.0 / (2.0 * kPi), 0.2 / (2.0 * kPi)) << seed;
  }
}

struct CosineCase {
  int seriesLength;
  int transformLength;
  int frequency;  // 0 < j0 < H
};

class PeriodogramCosineTest : public ::testing::TestWithParam<CosineCase> {};

// cos(2 pi j0 t / T') gives I[j0] = T'/(8 pi) and nothing elsewhere.
TEST_P(PeriodogramCosineTest, OneOrdinateOfTPrimeOverEightPi) {
  const CosineCase c = GetParam();
  Vector x;
  for (int t = 0; t < c.seriesLength; ++t)
    x[t] = std::cos(2.0 * kPi * c.frequency * t / c.transformLength);
  Series descriptor;
  Vector ordinates;
  periodogram(seriesOf(x, c.seriesLength), false, descriptor, x, ordinates);
  ASSERT_EQ(descriptor.length, c.transformLength / 2);
  for (int j = 0; j <= descriptor.length; ++j) {
    const double expected = j == c.frequency ? c.transformLength / (8.0 * kPi) : 0.0;
    EXPECT_NEAR(ordinates[j], expected, 1e-12) << j;
  }
  EXPECT_NEAR(descriptor.yMax, c.transformLength / (8.0 * kPi), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, PeriodogramCosineTest,
                         ::testing::Values(CosineCase{24, 24, 5}, CosineCase{16, 16, 1},
                                           CosineCase{16, 16, 7}, CosineCase{600, 600, 37},
                                           CosineCase{365, 364, 100}));

// T = 30: the first 24 observations are used, H = 12.
TEST(Periodogram, ObservationsBeyondTheTransformLengthDoNotContribute) {
  Vector x = normalSeries(5);
  Series descriptor;
  Vector first, second;
  periodogram(seriesOf(x, 30), false, descriptor, x, first);
  ASSERT_EQ(descriptor.length, 12);
  for (int t = 24; t < 30; ++t) x[t] = 1000.0 * t;
  periodogram(seriesOf(x, 30), false, descriptor, x, second);
  ASSERT_EQ(descriptor.length, 12);
  for (int j = 0; j <= 12; ++j) EXPECT_EQ(first[j], second[j]) << j;
}

// A mean, removed (empirical data) or kept, changes no ordinate but I[0], which
// is shown as 0 either way.
TEST(Periodogram, NonzeroMeanChangesNoOrdinateAndTheMeanOrdinateIsZero) {
  const Vector centred = normalSeries(9);
  Series centredSeries = seriesOf(centred, 120);
  Vector shifted = centred;
  for (int t = 0; t < 120; ++t) shifted[t] += 50.0 - centredSeries.mean;
  Series shiftedSeries = seriesOf(shifted, 120);
  ASSERT_NEAR(shiftedSeries.mean, 50.0, 1e-12);

  Vector expected, removed, kept;
  Series descriptor;
  centredSeries.mean = 0.0;
  periodogram(centredSeries, false, descriptor, centred, expected);
  periodogram(shiftedSeries, true, descriptor, shifted, removed);
  periodogram(shiftedSeries, false, descriptor, shifted, kept);
  EXPECT_EQ(removed[0], 0.0);
  EXPECT_EQ(kept[0], 0.0);
  for (int j = 1; j <= descriptor.length; ++j) {
    EXPECT_NEAR(removed[j], expected[j], 1e-12) << j;
    EXPECT_NEAR(kept[j], expected[j], 1e-12) << j;
  }
}

// (-1)^t has all its power at pi: I[H] is large but yMax comes from I[1..H-1].
TEST(Periodogram, OrdinateAtPiDoesNotRaiseTheMaximum) {
  Vector x;
  for (int t = 0; t < 64; ++t) x[t] = (t % 2 == 0 ? 10.0 : -10.0) + std::cos(2 * kPi * 3 * t / 64);
  Series descriptor;
  Vector ordinates;
  periodogram(seriesOf(x, 64), false, descriptor, x, ordinates);
  ASSERT_EQ(descriptor.length, 32);
  EXPECT_NEAR(ordinates[32], 64 * 100.0 / (2 * kPi), 1e-9);
  EXPECT_NEAR(descriptor.yMax, 64 / (8 * kPi), 1e-12);
}

TEST(PeriodogramOrdinates, SquaredModuliOfThePackedCoefficients) {
  Vector coefficients;
  const int T = 20, H = 10;
  for (int j = 0; j < T; ++j) coefficients[j] = 0.1 * (j + 1) * (j % 3 == 0 ? -1 : 1);
  Vector ordinates;
  double largest = -1.0;
  periodogramOrdinates(coefficients, ordinates, largest, T);
  const double scale = T / (2 * kPi);
  double expectedLargest = 0.0;
  EXPECT_EQ(ordinates[0], 0.0);
  for (int j = 1; j < H; ++j) {
    const double expected =
        (coefficients[j] * coefficients[j] + coefficients[H + j] * coefficients[H + j]) * scale;
    EXPECT_DOUBLE_EQ(ordinates[j], expected) << j;
    expectedLargest = std::fmax(expectedLargest, expected);
  }
  EXPECT_DOUBLE_EQ(ordinates[H], coefficients[H] * coefficients[H] * scale);
  EXPECT_DOUBLE_EQ(largest, expectedLargest);
}

TEST(Periodogram, SeriesShorterThanSixteenHasNoOrdinates) {
  for (int length : {0, 1, 15}) {
    const Vector x = normalSeries(4);
    Series descriptor;
    Vector ordinates;
    ordinates[2] = 3.0;
    periodogram(seriesOf(x, length), true, descriptor, x, ordinates);
    EXPECT_EQ(descriptor.length, 0) << length;
    EXPECT_EQ(descriptor.yMax, 0.0) << length;
    EXPECT_EQ(ordinates[2], 0.0) << length;
  }
}

}  // namespace
