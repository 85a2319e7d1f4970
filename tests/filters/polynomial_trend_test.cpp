// The polynomial trend: the orthogonal-polynomial fit against a plain
// least-squares solve, data on a polynomial, the mean as degree 0, and the
// degrees the values cannot support.
#include "filters/polynomial_trend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "filters/polynomial_trend_menu.h"

namespace {

// Least-squares polynomial of degree d through (t, y[t]), t = 0..n-1, by the
// normal equations solved with Gaussian elimination in long double.
std::vector<double> normalEquationsFit(const std::vector<double>& y, int d) {
  const int n = static_cast<int>(y.size());
  const int m = d + 1;
  // Augmented matrix: columns 0..m-1 hold the sums of t^(i+j), and column m holds the right-hand
  // side. The system has one solution only while d < n, which the cases below keep to.
  std::vector<std::vector<long double>> a(m, std::vector<long double>(m + 1, 0.0L));
  for (int i = 0; i < m; ++i) {
    // std::pow(0, 0) is 1, so t = 0 counts in a[0][0], which becomes n.
    for (int j = 0; j < m; ++j)
      for (int t = 0; t < n; ++t) a[i][j] += std::pow(static_cast<long double>(t), i + j);
    for (int t = 0; t < n; ++t) a[i][m] += std::pow(static_cast<long double>(t), i) * y[t];
  }
  for (int col = 0; col < m; ++col) {
    // Partial pivoting: the largest entry on or below the diagonal divides, which keeps the
    // factors small although the sums span many powers of ten.
    int pivot = col;
    for (int r = col + 1; r < m; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    std::swap(a[col], a[pivot]);
    // Rows above the pivot are cleared as well as those below (Gauss-Jordan), so the matrix ends
    // diagonal and no back substitution is needed.
    for (int r = 0; r < m; ++r) {
      if (r == col) continue;
      // Taken before the row changes, because the first pass of the next loop overwrites
      // a[r][col].
      long double factor = a[r][col] / a[col][col];
      for (int c = col; c <= m; ++c) a[r][c] -= factor * a[col][c];
    }
  }
  std::vector<double> f(n);
  for (int t = 0; t < n; ++t) {
    long double v = 0.0L;
    // With the matrix diagonal, coefficient i is its right-hand side over its diagonal entry.
    for (int i = 0; i < m; ++i) v += a[i][m] / a[i][i] * std::pow(static_cast<long double>(t), i);
    f[t] = static_cast<double>(v);
  }
  return f;
}

// A series of the given values with the index 0..n-1.
void makeSeries(const std::vector<double>& values, Series& series, Vector& data) {
  // Clears whatever an earlier use left, plot ranges included, so a test that wants plot ranges
  // must set them after this call.
  series = Series{};
  series.length = static_cast<int16_t>(values.size());
  for (std::size_t t = 0; t < values.size(); ++t) data[static_cast<int>(t)] = values[t];
  describeSeries(series, data);
}

Vector abscissae(int n) {
  Vector x;
  for (int t = 0; t < n; ++t) x[t] = t;
  return x;
}

struct FitCase {
  int n;
  int d;
};

class OrthogonalFitAgainstNormalEquations : public ::testing::TestWithParam<FitCase> {};

TEST_P(OrthogonalFitAgainstNormalEquations, GivesTheLeastSquaresPolynomial) {
  const FitCase c = GetParam();
  std::vector<double> y(c.n);
  Vector yv;
  for (int t = 0; t < c.n; ++t) {
    // The sine and the sawtooth (0, 2, 4, 1, 3 times 0.3, repeating) keep the data off any
    // low-degree polynomial, so the two fits must agree on a real least-squares compromise.
    y[t] = std::sin(1.3 * t) + 0.05 * t * t - 2.0 + ((t * 7) % 5) * 0.3;
    yv[t] = y[t];
  }
  Vector f;
  orthogonalPolynomialFit(abscissae(c.n), yv, static_cast<int16_t>(c.n), static_cast<int16_t>(c.d),
                          f);
  std::vector<double> reference = normalEquationsFit(y, c.d);
  for (int t = 0; t < c.n; ++t) EXPECT_NEAR(f[t], reference[t], 1e-9) << "t = " << t;
}

// {5, 0} is the plain mean, while {2, 1} and {8, 7} have d = n - 1, the highest degree n values
// support, where the polynomial passes through the data.
INSTANTIATE_TEST_SUITE_P(SmallSeries, OrthogonalFitAgainstNormalEquations,
                         ::testing::Values(FitCase{2, 1}, FitCase{5, 0}, FitCase{5, 1},
                                           FitCase{7, 2}, FitCase{9, 3}, FitCase{12, 4},
                                           FitCase{15, 6}, FitCase{8, 7}));

TEST(OrthogonalFit, NonIntegerAbscissaeGiveTheStraightLine) {
  // Degree 1 through points on 3 + 2x at x = 0.5, 1.5, 4, 10.
  const double xs[] = {0.5, 1.5, 4.0, 10.0};
  Vector x;
  Vector y;
  // The gaps are 1, 2.5 and 6, so a fit that assumed equally spaced abscissae would miss the line.
  for (int t = 0; t < 4; ++t) {
    x[t] = xs[t];
    y[t] = 3.0 + 2.0 * xs[t];
  }
  Vector f;
  orthogonalPolynomialFit(x, y, 4, 1, f);
  for (int t = 0; t < 4; ++t) EXPECT_NEAR(f[t], y[t], 1e-12);
}

TEST(OrthogonalFit, DegreeNotBelowTheNumberOfValuesInterpolates) {
  // Three values cannot carry a degree 5: the fit is lowered to degree 2,
  // which passes through all three.
  Vector y;
  y[0] = 4.0;
  y[1] = -1.0;
  y[2] = 7.0;
  Vector f;
  orthogonalPolynomialFit(abscissae(3), y, 3, 5, f);
  // A polynomial of degree 3 orthogonal over three points is zero at all three, so a fit that went
  // on past degree 2 could divide zero by zero.
  for (int t = 0; t < 3; ++t) {
    EXPECT_TRUE(std::isfinite(f[t]));
    EXPECT_NEAR(f[t], y[t], 1e-12);
  }
}

TEST(OrthogonalFit, OneValueIsItsOwnTrend) {
  Vector y;
  y[0] = 2.5;
  Vector f;
  orthogonalPolynomialFit(abscissae(1), y, 1, 3, f);
  // Exact comparison: the mean of one value involves no rounding.
  EXPECT_EQ(f[0], 2.5);
}

// The records a trend fit fills.
class TrendAndResiduals : public ::testing::Test {
 protected:
  // Reads series and data, so makeSeries must come first; the results land in the other fixture
  // members.
  void fit(int degree) {
    trendAndResiduals(static_cast<int16_t>(degree), series, trendSeries, residualSeries, data,
                      trend, residuals);
  }

  Series series;
  Series trendSeries;
  Series residualSeries;
  Vector data;
  Vector trend;
  Vector residuals;
};

TEST_F(TrendAndResiduals, DegreeZeroIsTheMean) {
  makeSeries({3.0, -1.0, 4.0, 2.0, 7.0}, series, data);
  // Set after makeSeries, which would otherwise reset them.
  series.yPlotMin = -2.0;  // as the axes of the figure left it
  series.yPlotMax = 9.0;
  fit(0);
  // The mean is (3 - 1 + 4 + 2 + 7) / 5 = 3, leaving residuals 0, -4, 1, -1 and 4.
  for (int t = 0; t < 5; ++t) {
    EXPECT_NEAR(trend[t], 3.0, 1e-12);
    EXPECT_NEAR(residuals[t], data[t] - 3.0, 1e-12);
  }
  EXPECT_NEAR(trendSeries.mean, 3.0, 1e-12);
  EXPECT_NEAR(residualSeries.mean, 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(residualSeries.yMax, 4.0);
  EXPECT_DOUBLE_EQ(residualSeries.yMin, -4.0);
  // The trend is drawn in the scale of the data.
  EXPECT_EQ(trendSeries.yMax, 7.0);
  // The trend itself is 3 throughout, so extremes of 7 and -1 can come only from the data's
  // descriptor.
  EXPECT_EQ(trendSeries.yMin, -1.0);
  EXPECT_EQ(trendSeries.yPlotMin, -2.0);
  EXPECT_EQ(trendSeries.yPlotMax, 9.0);
  EXPECT_EQ(residualSeries.length, 5);
}

struct PolynomialCase {
  int n;
  int d;
  // May be shorter than d + 1; the absent higher coefficients count as zero.
  std::vector<double> coefficients;  // of t^0, t^1, ...
};

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class DataOnAPolynomial : public TrendAndResiduals,
                          public ::testing::WithParamInterface<PolynomialCase> {};

TEST_P(DataOnAPolynomial, LeavesResidualsOfRoundingOnly) {
  const PolynomialCase c = GetParam();
  std::vector<double> values(c.n);
  double scale = 0.0;
  for (int t = 0; t < c.n; ++t) {
    double v = 0.0;
    // Horner's rule from the highest coefficient down. The test precedes the decrement, so the
    // unsigned index stops at 0 without wrapping. For {-2, 0.5} at t = 4: 0.5, then 0.5 * 4 - 2 =
    // 0.
    for (std::size_t i = c.coefficients.size(); i-- > 0;) v = v * t + c.coefficients[i];
    values[t] = v;
    // The tolerance follows the largest magnitude: for {100, -0.3, 0.001} over 601 values that is
    // 280, at t = 600, which allows 2.8e-7.
    scale = std::fmax(scale, std::fabs(v));
  }
  makeSeries(values, series, data);
  fit(c.d);
  for (int t = 0; t < c.n; ++t) EXPECT_NEAR(residuals[t], 0.0, 1e-9 * scale) << "t = " << t;
  EXPECT_LE(residualSeries.yMax - residualSeries.yMin, 1e-9 * scale);
}

// In {25, 5} and {601, 12} the fitted degree exceeds that of the data, so the surplus degrees must
// add nothing but rounding.
INSTANTIATE_TEST_SUITE_P(Polynomials, DataOnAPolynomial,
                         ::testing::Values(PolynomialCase{10, 0, {4.0}},
                                           PolynomialCase{10, 1, {-2.0, 0.5}},
                                           PolynomialCase{25, 3, {1.0, -2.0, 0.3, 0.01}},
                                           PolynomialCase{25, 5, {1.0, 2.0, -0.1}},
                                           PolynomialCase{601, 2, {100.0, -0.3, 0.001}},
                                           PolynomialCase{601, 12, {1.0, 0.01}}));

TEST_F(TrendAndResiduals, FullCapacityAtTheHighestDegreeStaysFinite) {
  std::vector<double> values(kDataCapacity);
  for (int t = 0; t < kDataCapacity; ++t) values[t] = std::cos(0.05 * t) + 0.002 * t;
  makeSeries(values, series, data);
  fit(kMaxTrendDegree);
  // ASSERT stops at the first bad value instead of reporting one failure for each index.
  for (int t = 0; t < kDataCapacity; ++t) ASSERT_TRUE(std::isfinite(trend[t])) << t;
  // The constant is among the fitted terms, so least-squares residuals sum to zero apart from
  // rounding.
  EXPECT_NEAR(residualSeries.mean, 0.0, 1e-9);
  EXPECT_TRUE(std::isfinite(trendSeries.mean));
}

}  // namespace
