// Fourier coefficients of a series and trigonometric synthesis.
#include "synth/fourier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

Vector sampleValues(int n) {
  Vector x;
  for (int t = 0; t < n; ++t) x[t] = std::sin(0.7 * t * t + 0.2) + 0.1 * t;
  return x;
}

class FourierRoundTripTest : public ::testing::TestWithParam<int> {};

TEST_P(FourierRoundTripTest, SynthesisAtTheSameStepReproducesTheValues) {
  const int n = GetParam();
  Vector x = sampleValues(n);
  Series series;
  series.length = static_cast<int16_t>(n);
  HarmonicTable C;
  HarmonicTable S;
  fourierCoefficients(series, x, 2 * kPi / n, C, S);
  Vector y;
  trigonometricSynthesis(series, static_cast<int16_t>(n / 2), y, C, S, 2 * kPi / n);
  for (int t = 0; t < n; ++t) EXPECT_NEAR(y[t], x[t], 1e-10) << "n=" << n << " t=" << t;
}

INSTANTIATE_TEST_SUITE_P(EvenAndOddLengths, FourierRoundTripTest,
                         ::testing::Values(1, 2, 3, 16, 25, 100, 257, 600, 601));

TEST(FourierCoefficientsTest, MeanAndNyquistHarmonicOfAnEvenLength) {
  Vector x;
  const double values[] = {3, -1, 4, 2};
  for (int t = 0; t < 4; ++t) x[t] = values[t];
  Series series;
  series.length = 4;
  HarmonicTable C;
  HarmonicTable S;
  S[2] = 7.0;
  fourierCoefficients(series, x, kPi / 2, C, S);
  EXPECT_DOUBLE_EQ(C[0], 2.0);
  EXPECT_DOUBLE_EQ(C[2], (3 + 1 + 4 - 2) / 4.0);
  EXPECT_EQ(S[2], 0.0);
  // Harmonic 1: 2/N sum of cos(t pi/2) x[t] and sin(t pi/2) x[t].
  EXPECT_NEAR(C[1], 2.0 * (3 - 4) / 4, 1e-15);
  EXPECT_NEAR(S[1], 2.0 * (-1 - 2) / 4, 1e-15);
}

TEST(FourierCoefficientsTest, OddLengthHasNoNyquistTerm) {
  Vector x = sampleValues(5);
  Series series;
  series.length = 5;
  HarmonicTable C;
  HarmonicTable S;
  C[3] = 9.0;
  fourierCoefficients(series, x, 2 * kPi / 5, C, S);
  for (int j = 1; j <= 2; ++j) {
    double c = 0.0;
    double s = 0.0;
    for (int t = 0; t < 5; ++t) {
      c += std::cos(2 * kPi * j * t / 5) * x[t];
      s += std::sin(2 * kPi * j * t / 5) * x[t];
    }
    EXPECT_NEAR(C[j], 2 * c / 5, 1e-14);
    EXPECT_NEAR(S[j], 2 * s / 5, 1e-14);
  }
  EXPECT_EQ(C[3], 9.0);  // untouched: harmonics 1..2 only
}

TEST(TrigonometricSynthesisTest, RangeOfPositiveValuesStillIncludesZero) {
  HarmonicTable C;
  HarmonicTable S;
  C[0] = 5.0;
  C[1] = 1.0;
  Series series;
  series.length = 50;
  Vector x;
  trigonometricSynthesis(series, 1, x, C, S, 2 * kPi / 50);
  EXPECT_EQ(series.yMin, 0.0);
  EXPECT_NEAR(series.yMax, 6.0, 1e-12);
  EXPECT_NEAR(series.mean, 5.0, 1e-12);
  EXPECT_EQ(series.xMax, 49);
  EXPECT_EQ(series.xPlotMax, 49);
  EXPECT_EQ(series.length, 50);
}

}  // namespace
