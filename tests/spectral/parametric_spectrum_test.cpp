// Spectral densities of ARMA models on the grid of a figure, ordinary and band-limited.
#include "spectral/parametric_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "numeric/rounding.h"
#include "support/models.h"

namespace {

constexpr double kPi = std::numbers::pi;

PlotFrame frameOfWidth(int width) {
  PlotFrame frame;
  frame.x1 = 120;
  frame.x2 = static_cast<int16_t>(120 + width);
  frame.y1 = 50;
  frame.y2 = 250;
  return frame;
}

ArmaModel bandLimitedModel(double theta) {
  ArmaModel model = armaModel({1.0, -0.5, 0.3}, {1.0, 0.4}, 1.5);
  model.bandLimited = true;
  model.bandLimit = theta;
  return model;
}

// The polynomial c(z) at z = e^(-i w).
std::complex<double> polynomialAt(const std::vector<double>& c, double omega) {
  std::complex<double> sum = 0.0;
  for (std::size_t k = 0; k < c.size(); ++k) {
    sum += c[k] * std::exp(std::complex<double>(0.0, -omega * static_cast<double>(k)));
  }
  return sum;
}

// The density written out: (s^2 / 2 pi) |mu(e^-iw)|^2 / |alpha(e^-iw)|^2.
double referenceDensity(const std::vector<double>& alpha, const std::vector<double>& mu,
                        double variance, double omega) {
  return variance / (2.0 * kPi) * std::norm(polynomialAt(mu, omega)) /
         std::norm(polynomialAt(alpha, omega));
}

TEST(CoefficientAutocorrelationTest, SumsOfLaggedProducts) {
  const std::vector<double> c = {1.0, -0.7, 0.2, 0.5};
  CoefficientVector coefficients;
  for (int i = 0; i < 4; ++i) coefficients[i] = c[static_cast<std::size_t>(i)];
  CoefficientVector out;
  coefficientAutocorrelation(coefficients, out, 3);
  for (int lag = 0; lag <= 3; ++lag) {
    double sum = 0.0;
    for (int j = 0; j + lag <= 3; ++j) {
      sum += c[static_cast<std::size_t>(j)] * c[static_cast<std::size_t>(j + lag)];
    }
    EXPECT_DOUBLE_EQ(out[lag], sum) << "lag " << lag;
  }
}

TEST(ModelSpectrumTest, WhiteNoiseIsFlatAtEveryPoint) {
  const ArmaModel model = armaModel({1.0}, {1.0}, 1.0);
  const PlotFrame frame = frameOfWidth(300);
  Vector out;
  Series descriptor;
  modelSpectrum(model, frame, out, descriptor);
  for (int i = 0; i <= 300; ++i) EXPECT_DOUBLE_EQ(out[i], 1.0 / (2.0 * kPi)) << "point " << i;
  EXPECT_EQ(descriptor.length, 300);
  EXPECT_DOUBLE_EQ(descriptor.yMax, 1.0 / (2.0 * kPi));
  EXPECT_EQ(descriptor.yMin, 0.0);
  EXPECT_EQ(descriptor.xMin, 0.0);
  EXPECT_DOUBLE_EQ(descriptor.xMax, kPi);
  EXPECT_EQ(descriptor.xPlotMin, 0.0);
  EXPECT_DOUBLE_EQ(descriptor.xPlotMax, kPi);
}

TEST(ModelSpectrumTest, FirstOrderAutoregressionAtBothEnds) {
  const ArmaModel model = armaModel({1.0, -0.5}, {1.0}, 1.0);
  Vector out;
  Series descriptor;
  modelSpectrum(model, frameOfWidth(200), out, descriptor);
  EXPECT_NEAR(out[0], 2.0 / kPi, 1e-14);
  EXPECT_NEAR(out[200], 1.0 / (2.0 * kPi * 2.25), 1e-14);
  EXPECT_DOUBLE_EQ(descriptor.yMax, out[0]);
}

TEST(ModelSpectrumTest, ArmaDensityAgainstComplexPolynomials) {
  const std::vector<double> alpha = {1.0, -0.9, 0.5, -0.1};
  const std::vector<double> mu = {1.0, 0.6, -0.3};
  const ArmaModel model = armaModel(alpha, mu, 2.5);
  const int width = 256;
  Vector out;
  Series descriptor;
  modelSpectrum(model, frameOfWidth(width), out, descriptor);
  double largest = 0.0;
  for (int i = 0; i <= width; ++i) {
    const double expected = referenceDensity(alpha, mu, 2.5, i * kPi / width);
    EXPECT_NEAR(out[i], expected, 1e-12 * expected) << "point " << i;
    largest = std::fmax(largest, expected);
  }
  EXPECT_NEAR(descriptor.yMax, largest, 1e-12 * largest);
}

TEST(EstimateSpectrumTest, UsesOnlyTheAutoregressionAndItsVariance) {
  ArmaModel estimate = armaModel({1.0, -0.3, 0.2}, {1.0}, 0.8);
  estimate.mu[0] = 7.0;  // an estimate has no moving-average part: never read
  const int width = 100;
  Vector out;
  Series descriptor;
  estimateSpectrum(estimate, frameOfWidth(width), out, descriptor);
  for (int i = 0; i <= width; ++i) {
    const double expected = referenceDensity({1.0, -0.3, 0.2}, {1.0}, 0.8, i * kPi / width);
    EXPECT_NEAR(out[i], expected, 1e-13) << "point " << i;
  }
  EXPECT_EQ(descriptor.length, width);
}

TEST(BandLimitedSpectrumTest, HalfBandIsTwiceTheOrdinarySpectrumAtTwiceTheFrequency) {
  const ArmaModel model = bandLimitedModel(90.0);
  const int width = 300;
  const PlotFrame frame = frameOfWidth(width);
  Vector ordinary;
  Series ordinaryDescriptor;
  modelSpectrum(model, frame, ordinary, ordinaryDescriptor);
  Vector banded;
  Series descriptor;
  descriptor.length = 77;
  bandLimitedSpectrum(model, frame, banded, descriptor);
  // n = W / 2 columns cover the band; column j is frequency lambda = j pi / W.
  for (int j = 0; j <= width / 2; ++j) {
    EXPECT_NEAR(banded[j], 2.0 * ordinary[2 * j], 1e-12 * ordinary[2 * j]) << "column " << j;
  }
  EXPECT_EQ(descriptor.length, 77);  // left to the curve, which counts its own columns
  EXPECT_NEAR(descriptor.yMax, 2.0 * ordinaryDescriptor.yMax, 1e-12 * descriptor.yMax);
  EXPECT_EQ(descriptor.yMin, 0.0);
  EXPECT_DOUBLE_EQ(descriptor.xMax, kPi);
}

struct FineGridCase {
  double theta;
  int steps;  // n = nint(W theta / 180) for W = 360, halves to the even neighbour
  int refinement;
};

class FineGridTest : public ::testing::TestWithParam<FineGridCase> {};

TEST_P(FineGridTest, RefinementByBandWidth) {
  const FineGridCase c = GetParam();
  const ArmaModel model = bandLimitedModel(c.theta);
  const int width = 360;
  const PlotFrame frame = frameOfWidth(width);
  Vector screen;
  Series screenDescriptor;
  bandLimitedSpectrum(model, frame, screen, screenDescriptor);
  Vector fine;
  Series descriptor;
  descriptor.yPlotMin = -3.0;
  bandLimitedSpectrumFine(model, frame, fine, descriptor);
  const int n = c.steps;
  ASSERT_EQ(descriptor.length, n * c.refinement);
  EXPECT_EQ(descriptor.yPlotMin, 0.0);
  // Every refinement-th fine value is the screen value of its column.
  for (int j = 0; j <= n; ++j) {
    EXPECT_NEAR(fine[j * c.refinement], screen[j], 1e-12 * screen[j]) << "column " << j;
  }
  // The values between follow the ordinary density stretched onto the band.
  const std::vector<double> alpha = {1.0, -0.5, 0.3};
  const std::vector<double> mu = {1.0, 0.4};
  const int steps = descriptor.length;
  for (int i = 0; i <= steps; ++i) {
    const double expected = referenceDensity(alpha, mu, 1.5, i * kPi / steps) * 180.0 / c.theta;
    EXPECT_NEAR(fine[i], expected, 1e-12 * expected) << "point " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(BandLimits, FineGridTest,
                         ::testing::Values(FineGridCase{90.0, 180, 1}, FineGridCase{60.0, 120, 2},
                                           FineGridCase{45.0, 90, 2}, FineGridCase{40.0, 80, 4},
                                           FineGridCase{10.25, 20, 4}));

struct NarrowBandCase {
  double theta;      // the band limit typed
  double effective;  // the band limit of the density's height, degrees
};

class NarrowBandTest : public ::testing::TestWithParam<NarrowBandCase> {};

// A band narrower than half a column (or of no width, then taken as one column
// of the 200, 0.9 degrees) still spans one step: the density at 0 and pi raised
// by 180 / theta, and no index outside the vectors.
TEST_P(NarrowBandTest, AtLeastOneStep) {
  const NarrowBandCase& c = GetParam();
  const ArmaModel model = bandLimitedModel(c.theta);
  const PlotFrame frame = frameOfWidth(200);
  const std::vector<double> alpha = {1.0, -0.5, 0.3};
  const std::vector<double> mu = {1.0, 0.4};
  const double raised = 180.0 / c.effective;
  Vector out;
  for (int i = 0; i <= kDataMaxIndex; ++i) out[i] = -1.0;
  Series descriptor;
  bandLimitedSpectrum(model, frame, out, descriptor);
  const double atZero = referenceDensity(alpha, mu, 1.5, 0.0) * raised;
  const double atPi = referenceDensity(alpha, mu, 1.5, kPi) * raised;
  EXPECT_NEAR(out[0], atZero, 1e-12 * atZero);
  EXPECT_NEAR(out[1], atPi, 1e-12 * atPi);
  EXPECT_EQ(out[2], -1.0);  // one step: two values
  EXPECT_NEAR(descriptor.yMax, std::max(atZero, atPi), 1e-12 * atZero);

  Series fine;
  bandLimitedSpectrumFine(model, frame, out, fine);
  EXPECT_EQ(fine.length, 4);  // one step, four values per step for a narrow band
  double largest = 0.0;
  for (int i = 0; i <= fine.length; ++i) {
    const double expected = referenceDensity(alpha, mu, 1.5, i * kPi / 4) * raised;
    EXPECT_NEAR(out[i], expected, 1e-12 * expected) << "point " << i;
    largest = std::max(largest, expected);
  }
  EXPECT_NEAR(fine.yMax, largest, 1e-12 * largest);
}

INSTANTIATE_TEST_SUITE_P(BandLimits, NarrowBandTest,
                         ::testing::Values(NarrowBandCase{0.0, 0.9}, NarrowBandCase{0.1, 0.1},
                                           NarrowBandCase{-5.0, 0.9}));

TEST(BandLimitedSpectrumTest, ANarrowPositiveBandKeepsTheVariance) {
  // 0.1 degrees: the density is raised by 180 / 0.1 over the stretched spectrum.
  const ArmaModel model = bandLimitedModel(0.1);
  Vector out;
  Series descriptor;
  bandLimitedSpectrum(model, frameOfWidth(200), out, descriptor);
  const double expected = referenceDensity({1.0, -0.5, 0.3}, {1.0, 0.4}, 1.5, 0.0) * 1800.0;
  EXPECT_NEAR(out[0], expected, 1e-12 * expected);
}

TEST(SpectrumOnGridTest, PoleOnTheUnitCircleGivesFiniteValues) {
  // alpha = 1 - z: |alpha|^2 = 0 at frequency 0.
  const ArmaModel model = armaModel({1.0, -1.0}, {1.0}, 1.0);
  Vector out;
  Series descriptor;
  modelSpectrum(model, frameOfWidth(100), out, descriptor);
  for (int i = 0; i <= 100; ++i) EXPECT_TRUE(std::isfinite(out[i])) << "point " << i;
  EXPECT_TRUE(std::isfinite(descriptor.yMax));
  EXPECT_EQ(out[0], descriptor.yMax);  // drawn at the top of the finite values
  EXPECT_NEAR(out[100], 1.0 / (2.0 * kPi * 4.0), 1e-14);
}

TEST(SpectrumOnGridTest, ZeroOnTheUnitCircleIsNeverNegative) {
  // mu = 1 + z vanishes at pi.
  const ArmaModel model = armaModel({1.0}, {1.0, 1.0}, 1.0);
  Vector out;
  Series descriptor;
  modelSpectrum(model, frameOfWidth(100), out, descriptor);
  EXPECT_GE(out[100], 0.0);
  EXPECT_NEAR(out[100], 0.0, 1e-15);
  EXPECT_NEAR(out[0], 4.0 / (2.0 * kPi), 1e-14);
}

TEST(SpectrumOnGridTest, FrameWiderThanAVectorStaysInside) {
  const ArmaModel model = armaModel({1.0}, {1.0}, 1.0);
  Vector out;
  Series descriptor;
  modelSpectrum(model, frameOfWidth(900), out, descriptor);
  EXPECT_EQ(descriptor.length, kDataMaxIndex);
  EXPECT_DOUBLE_EQ(out[kDataMaxIndex], 1.0 / (2.0 * kPi));
}

// Which spectra exceed the range of doubles: the routines say so, and every
// value they leave stays drawable.
struct RangeCase {
  const char* name;
  std::vector<double> alpha;
  std::vector<double> mu;
  double variance;
  bool finite;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class SpectrumRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SpectrumRangeTest, OverflowIsReportedAndValuesStayFinite) {
  const RangeCase& c = GetParam();
  ArmaModel model = armaModel(c.alpha, c.mu, c.variance);
  const PlotFrame frame = frameOfWidth(100);
  Vector out;
  Series descriptor;
  EXPECT_EQ(modelSpectrum(model, frame, out, descriptor), c.finite);
  for (int i = 0; i <= 100; ++i) EXPECT_TRUE(std::isfinite(out[i])) << "point " << i;
  EXPECT_TRUE(std::isfinite(descriptor.yMax));

  model.bandLimited = true;
  model.bandLimit = 40.0;  // four fine steps per column
  EXPECT_EQ(bandLimitedSpectrum(model, frame, out, descriptor), c.finite);
  EXPECT_EQ(bandLimitedSpectrumFine(model, frame, out, descriptor), c.finite);
  EXPECT_EQ(bandLimitedFineFinite(model, frame), c.finite);
}

INSTANTIATE_TEST_SUITE_P(
    Models, SpectrumRangeTest,
    ::testing::Values(RangeCase{"FirstOrder", {1.0, -0.5}, {1.0}, 1.0, true},
                      RangeCase{"PoleOnTheUnitCircle", {1.0, -1.0}, {1.0}, 1.0, true},
                      RangeCase{"HugeVarianceWithinRange", {1.0}, {1.0}, 1e300, true},
                      // 1 + 1e250 z: the autocorrelation 1 + 1e500 overflows at every frequency.
                      RangeCase{"HugeMovingAverage", {1.0}, {1.0, 1e250}, 1.0, false},
                      // The denominator's autocorrelation overflows: the quotient would read 0.
                      RangeCase{"HugeAutoregression", {1.0, 1e250}, {1.0}, 1.0, false},
                      // 1e300 / (2 pi 1e-10) near the pole at 0, finite towards pi.
                      RangeCase{"OnlyThePeakOverflows", {1.0, -0.99999}, {1e150}, 1.0, false}),
    [](const testing::TestParamInfo<RangeCase>& param) { return std::string(param.param.name); });

TEST(EstimateSpectrumTest, OverflowAtZeroFrequencyIsReported) {
  // varEpsilon / (2 pi |1 - 0.9|^2) exceeds the doubles at 0 only.
  ArmaModel estimate = armaModel({1.0, -0.9}, {1.0}, 1e308);
  Vector out;
  Series descriptor;
  EXPECT_FALSE(estimateSpectrum(estimate, frameOfWidth(100), out, descriptor));
  EXPECT_NEAR(out[100], 1e308 / (2.0 * kPi * 1.9 * 1.9), 1e294);
  estimate.varEpsilon = 1.0;
  EXPECT_TRUE(estimateSpectrum(estimate, frameOfWidth(100), out, descriptor));
}

}  // namespace
