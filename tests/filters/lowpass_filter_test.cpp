// The lowpass filter: differencing, the harmonic of the cut-off, the
// re-integration of the filtered differences, the trends of the edge cases and
// the residual descriptor.
#include "filters/lowpass_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Checks the lowpass filter step by step and as a whole on series whose result is known
// beforehand. makeSeries fills n values from a function of the index and then describes them, so
// the length must be set before describeSeries runs. The tests follow the path of the data:
// differencing, the choice of the highest harmonic from the cut-off, extraction of the trend with
// re-integration, and the residuals. Tolerances stand where rounding comes in, exact comparisons
// where the values are whole numbers.
void makeSeries(int n, const std::function<double(int)>& v, Series& series, Vector& data) {
  series = Series{};
  series.length = static_cast<int16_t>(n);
  for (int t = 0; t < n; ++t) data[t] = v(t);
  describeSeries(series, data);
}

// The squares 1, 4, 9, 16 give the differences 3, 5, 7 with mean 5. The descriptor is made anew
// for three values, so the index ends at 2.
TEST(Differencing, OnceGivesTheFirstDifferencesAndTheirDescriptor) {
  Series s;
  Vector y;
  makeSeries(
      4, [](int t) { return (t + 1.0) * (t + 1.0); }, s, y);
  differenceOnce(s, y);
  EXPECT_EQ(s.length, 3);
  EXPECT_EQ(y[0], 3.0);
  EXPECT_EQ(y[1], 5.0);
  EXPECT_EQ(y[2], 7.0);
  EXPECT_EQ(s.mean, 5.0);
  EXPECT_EQ(s.yMin, 3.0);
  EXPECT_EQ(s.yMax, 7.0);
  EXPECT_EQ(s.xMax, 2.0);
}

TEST(Differencing, CopyAndDifferenceTwiceLeavesTheDataAlone) {
  Series series;
  Vector data;
  makeSeries(
      5, [](int t) { return 1.0 * t * t; }, series, data);
  Series trendSeries;
  Vector trend;
  // Squares differenced twice are constant: 0, 1, 4, 9, 16 give 1, 3, 5, 7 and then 2, 2, 2. The
  // work is done on the copy, so length 5 and data[4] = 16 survive.
  copyAndDifference(2, series, trendSeries, data, trend);
  EXPECT_EQ(trendSeries.length, 3);
  for (int t = 0; t < 3; ++t) EXPECT_EQ(trend[t], 2.0);
  EXPECT_EQ(series.length, 5);
  EXPECT_EQ(data[4], 16.0);
}

// One value has no difference to give; it is left alone, so the length does not fall to 0.
TEST(Differencing, OneValueIsLeftAsItIs) {
  Series s;
  Vector y;
  makeSeries(
      1, [](int) { return 3.0; }, s, y);
  differenceOnce(s, y);
  EXPECT_EQ(s.length, 1);
  EXPECT_EQ(y[0], 3.0);
}

// The expected harmonic is cutOff * n / 360 rounded to the nearest whole number, halves to the
// even one, and kept between -1 and highest.
struct HarmonicCase {
  double cutOff;
  int n;
  int highest;
  int expected;
};

class CutOffHarmonic : public ::testing::TestWithParam<HarmonicCase> {};

TEST_P(CutOffHarmonic, IsTheNearestFourierFrequency) {
  const HarmonicCase c = GetParam();
  EXPECT_EQ(lowpassHarmonic(c.cutOff, static_cast<int16_t>(c.n), static_cast<int16_t>(c.highest)),
            c.expected);
}

// For example, 36 * 100 / 360 = 10, while -10 * 100 / 360 = -2.78 rounds to -3 and is raised to
// -1. The rows of 1e300 need the limits applied before the value becomes an integer, as converting
// one out of range is undefined.
INSTANTIATE_TEST_SUITE_P(
    Table, CutOffHarmonic,
    ::testing::Values(HarmonicCase{0.0, 100, 50, 0},     // the constant only
                      HarmonicCase{180.0, 100, 50, 50},  // the Nyquist harmonic
                      HarmonicCase{36.0, 100, 50, 10},
                      HarmonicCase{90.0, 6, 3, 2},       // 1.5: halves go to the even one
                      HarmonicCase{150.0, 6, 3, 2},      // 2.5
                      HarmonicCase{30.0, 6, 3, 0},       // 0.5
                      HarmonicCase{360.0, 100, 50, 50},  // beyond the analysis: kept at N div 2
                      HarmonicCase{180.0, 100, 49, 49},  // once differenced: N = 99
                      HarmonicCase{1e300, 601, 300, 300},
                      HarmonicCase{-10.0, 100, 50, -1},  // negative: the constant only
                      HarmonicCase{-1.0, 100, 50, 0},    // -0.28 rounds to 0
                      HarmonicCase{-1e300, 601, 300, -1}));

TEST(Lowpass, CutOffZeroIsTheMean) {
  Series series;
  Vector data;
  makeSeries(
      7, [](int t) { return std::sin(t) + 2.0 * t; }, series, data);
  Series trendSeries;
  Vector trend;
  // Only harmonic 0 is kept, and its coefficient is the mean, so the descriptor's own mean serves
  // as the reference.
  extractLowpassComponent(0, 0.0, series, data, trendSeries, trend);
  for (int t = 0; t < 7; ++t) EXPECT_NEAR(trend[t], series.mean, 1e-12);
  Series residualSeries;
  Vector residuals;
  lowpassResiduals(series, data, trend, residualSeries, residuals);
  for (int t = 0; t < 7; ++t) EXPECT_NEAR(residuals[t], data[t] - series.mean, 1e-12);
  EXPECT_NEAR(residualSeries.mean, 0.0, 1e-12);
}

TEST(Lowpass, NegativeCutOffIsTheMean) {
  Series series;
  Vector data;
  makeSeries(
      20, [](int t) { return std::cos(0.7 * t) + 3.0; }, series, data);
  Series trendSeries;
  Vector trend;
  extractLowpassComponent(0, -45.0, series, data, trendSeries, trend);
  for (int t = 0; t < 20; ++t) EXPECT_NEAR(trend[t], series.mean, 1e-12);
}

// 180 * 40 / 360 = 20 is the Nyquist harmonic. Harmonics 0 and 20 have one coefficient each and 1
// to 19 have two, 40 in all, as many as there are values.
TEST(Lowpass, CutOff180OnAnEvenSeriesReproducesTheData) {
  Series series;
  Vector data;
  makeSeries(
      40, [](int t) { return std::sin(0.3 * t * t) + 0.1 * t; }, series, data);
  Series trendSeries;
  Vector trend;
  extractLowpassComponent(0, 180.0, series, data, trendSeries, trend);
  for (int t = 0; t < 40; ++t) EXPECT_NEAR(trend[t], data[t], 1e-10) << t;
  EXPECT_EQ(trendSeries.length, 40);
}

TEST(Lowpass, CutOffBeyond180KeepsTheHighestHarmonic) {
  Series series;
  Vector data;
  makeSeries(
      41, [](int t) { return std::cos(2.9 * t); }, series, data);
  Series trendSeries;
  Vector trend;
  // 1000 * 41 / 360 is about 114 and is limited to 20.
  extractLowpassComponent(0, 1000.0, series, data, trendSeries, trend);
  // Odd N: harmonics 0..20 represent the 41 values exactly.
  for (int t = 0; t < 41; ++t) EXPECT_NEAR(trend[t], data[t], 1e-10) << t;
}

struct ReproductionCase {
  int d;
  int n;
  double cutOff;
  double a, b, c;  // data a + b t + c t^2
};

class DifferencedTrend : public ::testing::TestWithParam<ReproductionCase> {};

TEST_P(DifferencedTrend, ReproducesThePolynomialOfTheDifferencingDegree) {
  const ReproductionCase p = GetParam();
  Series series;
  Vector data;
  makeSeries(
      p.n, [&](int t) { return p.a + p.b * t + p.c * t * t; }, series, data);
  Series trendSeries;
  Vector trend;
  extractLowpassComponent(static_cast<int16_t>(p.d), p.cutOff, series, data, trendSeries, trend);
  // The tolerance follows the size of the data: in the last row of the table the values run from 2
  // to 1502, so 1e-9 * 1504 allows about 1.5e-6.
  double scale = std::fabs(series.yMax) + std::fabs(series.yMin);
  for (int t = 0; t < p.n; ++t) EXPECT_NEAR(trend[t], data[t], 1e-9 * scale) << "t = " << t;
  // The descriptor matches the n trend values.
  EXPECT_EQ(trendSeries.length, p.n);
  EXPECT_EQ(trendSeries.xMax, p.n - 1);
  EXPECT_NEAR(trendSeries.yMax, series.yMax, 1e-9 * scale);
  EXPECT_NEAR(trendSeries.yMin, series.yMin, 1e-9 * scale);
}

// The differences of a line (of a parabola, twice differenced) are constant,
// and so is their lowpass component when only the constant is kept.
INSTANTIATE_TEST_SUITE_P(Polynomials, DifferencedTrend,
                         ::testing::Values(ReproductionCase{1, 50, 0.0, 3.0, -0.5, 0.0},
                                           ReproductionCase{1, 2, 0.0, 1.0, 4.0, 0.0},
                                           ReproductionCase{1, 601, -10.0, -7.0, 0.25, 0.0},
                                           ReproductionCase{2, 60, 0.0, 1.0, 2.0, -0.3},
                                           ReproductionCase{2, 3, 0.0, 5.0, -1.0, 2.0},
                                           ReproductionCase{2, 601, 0.0, 2.0, 0.1, 0.004}));

// The re-integrated trend has the filtered differences as its d-fold
// differences, and data - trend is orthogonal to the fitted constants: to 1
// for d = 1, to t + 1 and t for d = 2.
class Reintegration : public ::testing::TestWithParam<int> {};

// The differences are made up and have nothing to do with those of the data, so only the constants
// of integration depend on the data.
TEST_P(Reintegration, InvertsTheDifferencesAndFitsTheConstants) {
  const int d = GetParam();
  const int n = 30;
  Series series;
  Vector data;
  makeSeries(
      n, [](int t) { return std::sin(0.4 * t) * t; }, series, data);
  Series trendSeries = series;
  trendSeries.length = static_cast<int16_t>(n - d);
  Vector trend;
  Vector differences;
  // The re-integration overwrites trend in place, so a copy is kept to compare with.
  for (int t = 0; t < n - d; ++t) differences[t] = trend[t] = std::cos(1.1 * t) + 0.2;
  reintegrate(static_cast<int16_t>(d), series, trendSeries, data, trend);
  for (int t = 0; t < n - d; ++t) {
    double delta = d == 1 ? trend[t + 1] - trend[t] : trend[t + 2] - 2.0 * trend[t + 1] + trend[t];
    EXPECT_NEAR(delta, differences[t], 1e-10) << t;
  }
  // For d = 2 the two weighted sums together also make the residuals orthogonal to 1, as s1 - s0 =
  // s, and so to every straight line.
  double s = 0.0, s1 = 0.0, s0 = 0.0;
  for (int t = 0; t < n; ++t) {
    double r = data[t] - trend[t];
    s += r;
    s1 += (t + 1) * r;
    s0 += t * r;
  }
  if (d == 1) {
    EXPECT_NEAR(s, 0.0, 1e-9);
  } else {
    EXPECT_NEAR(s1, 0.0, 1e-8);
    EXPECT_NEAR(s0, 0.0, 1e-8);
  }
  EXPECT_EQ(trendSeries.length, n);
}

INSTANTIATE_TEST_SUITE_P(Orders, Reintegration, ::testing::Values(1, 2));

TEST(LowpassResiduals, RangeIncludesZeroWhenAllResidualsHaveOneSign) {
  Series series;
  Vector data;
  makeSeries(
      3, [](int t) { return 5.0 + t; }, series, data);
  series.xMin = 10.0;  // an index read from a file
  series.xMax = 30.0;
  Vector trend;  // zero
  Series residualSeries;
  Vector residuals;
  // The residuals are 5, 6, 7: the lower limit is pulled down to 0, the mean stays 6, and the
  // start of the index, 10, is taken from the data series.
  lowpassResiduals(series, data, trend, residualSeries, residuals);
  EXPECT_EQ(residualSeries.yMin, 0.0);
  EXPECT_EQ(residualSeries.yMax, 7.0);
  EXPECT_EQ(residualSeries.mean, 6.0);
  EXPECT_EQ(residualSeries.xMin, 10.0);
  EXPECT_EQ(residualSeries.length, 3);

  // Now the residuals are -5, -4, -3, and it is the upper limit that is moved to 0.
  for (int t = 0; t < 3; ++t) trend[t] = 10.0;
  lowpassResiduals(series, data, trend, residualSeries, residuals);
  EXPECT_EQ(residualSeries.yMin, -5.0);
  EXPECT_EQ(residualSeries.yMax, 0.0);
}

// 90 * 1 / 360 = 0.25 rounds to harmonic 0, which is the mean of the one value.
TEST(Lowpass, OneValueWithoutDifferencingIsItsOwnTrend) {
  Series series;
  Vector data;
  makeSeries(
      1, [](int) { return 4.0; }, series, data);
  Series trendSeries;
  Vector trend;
  extractLowpassComponent(0, 90.0, series, data, trendSeries, trend);
  EXPECT_EQ(trend[0], 4.0);
}

}  // namespace
