// The mixed-radix transform: stage orders, chosen lengths, agreement with a
// directly summed DFT for every length, and the coefficients of simple series.
#include "spectral/fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// The factors are stored from index 1, so the copied range is factor[1] to factor[count].
std::vector<int> stageOrder(int n) {
  FactorList factors;
  const int count = factorizeLength(static_cast<int16_t>(n), factors);
  return std::vector<int>(factors.factor + 1, factors.factor + 1 + count);
}

struct StageCase {
  int halfLength;
  std::vector<int> stages;
};

class StageOrderTest : public ::testing::TestWithParam<StageCase> {};

// The order matters and not just the set of factors, because the later reordering by digit
// reversal depends on it.
TEST_P(StageOrderTest, FactorsComeInStageOrder) {
  EXPECT_EQ(stageOrder(GetParam().halfLength), GetParam().stages);
}

// Primes that occur in pairs are split and mirrored around what is left over: 72 = (2 * 3) * 2 *
// (3 * 2) and 300 = (2 * 5) * 3 * (5 * 2). Length 1 gives a single stage of factor 1.
INSTANTIATE_TEST_SUITE_P(
    HalfLengths, StageOrderTest,
    ::testing::Values(
        StageCase{8, {2, 2, 2}}, StageCase{12, {2, 3, 2}}, StageCase{18, {3, 2, 3}},
        StageCase{24, {2, 3, 2, 2}}, StageCase{30, {5, 2, 3}}, StageCase{36, {2, 3, 3, 2}},
        StageCase{48, {2, 2, 3, 2, 2}}, StageCase{50, {5, 2, 5}}, StageCase{60, {2, 5, 3, 2}},
        StageCase{63, {3, 7, 3}}, StageCase{72, {2, 3, 2, 3, 2}}, StageCase{90, {3, 5, 2, 3}},
        StageCase{150, {5, 3, 2, 5}}, StageCase{180, {2, 3, 5, 3, 2}}, StageCase{182, {13, 2, 7}},
        StageCase{184, {2, 23, 2, 2}}, StageCase{200, {2, 5, 2, 5, 2}}, StageCase{125, {5, 5, 5}},
        StageCase{250, {5, 5, 2, 5}}, StageCase{300, {2, 5, 3, 5, 2}}, StageCase{245, {7, 5, 7}},
        StageCase{1, {1}}, StageCase{13, {13}}));

// Every half-length up to 300 keeps its prime factors, only reordered.
TEST(StageOrder, IsAPermutationOfThePrimeFactors) {
  // Starts at 2, because length 1 yields the factor 1, which is not a prime.
  for (int n = 2; n <= 300; ++n) {
    std::vector<int> stages = stageOrder(n);
    std::vector<int> primes;
    int r = n;
    // Trial division finds the primes in ascending order, and a composite g never divides since
    // its primes are already taken out. The sorted stages can thus be compared directly.
    for (int g = 2; r > 1; ++g)
      while (r % g == 0) primes.push_back(g), r /= g;
    std::sort(stages.begin(), stages.end());
    EXPECT_EQ(stages, primes) << n;
  }
}

// The length is both input and result: it enters as the series length and comes back as the length
// that was transformed.
int chosenLength(int T) {
  Vector x, out;
  int16_t length = static_cast<int16_t>(T);
  realFourierTransform(x, out, length);
  return length;
}

struct LengthCase {
  int seriesLength;
  int transformLength;
};

class ChosenLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ChosenLengthTest, LongestSuitableEvenStretch) {
  EXPECT_EQ(chosenLength(GetParam().seriesLength), GetParam().transformLength);
}

// The result is even and at most the series length, but not every even number will do: 18, 20 and
// 22 all fall back to 16, and 377 passes over 370 to 376 down to 368 = 2 * 184.
INSTANTIATE_TEST_SUITE_P(
    SeriesLengths, ChosenLengthTest,
    ::testing::Values(LengthCase{16, 16}, LengthCase{17, 16}, LengthCase{18, 16},
                      LengthCase{19, 16}, LengthCase{20, 16}, LengthCase{21, 16},
                      LengthCase{22, 16}, LengthCase{23, 16}, LengthCase{24, 24},
                      LengthCase{30, 24}, LengthCase{37, 36}, LengthCase{127, 126},
                      LengthCase{365, 364}, LengthCase{377, 368}, LengthCase{499, 490},
                      LengthCase{600, 600}, LengthCase{601, 600}));

// Lengths up to 15 are refused, 16 being the shortest one transformed. The result is then length
// 0, and the output is cleared, as the planted 7.0 shows, so no caller can mistake old numbers for
// coefficients.
TEST(ChosenLength, SeriesTooShortIsRefusedWithoutSearching) {
  for (int T : {0, 1, 15}) {
    Vector x, out;
    x[0] = 1.0;
    out[3] = 7.0;
    int16_t length = static_cast<int16_t>(T);
    realFourierTransform(x, out, length);
    EXPECT_EQ(length, 0) << T;
    EXPECT_EQ(out[3], 0.0) << T;
  }
}

// Y(j) = (1/T') sum_t x[t] e^(-2 pi i j t / T'), j = 0..T'/2, summed directly in
// long double with the angles 2 pi r / T' tabled once.
std::vector<std::complex<long double>> directCoefficients(const Vector& x, int length) {
  std::vector<long double> c(length), s(length);
  for (int r = 0; r < length; ++r) {
    const long double angle = 2.0L * std::numbers::pi_v<long double> * r / length;
    c[r] = std::cos(angle);
    s[r] = std::sin(angle);
  }
  // For a real series the frequencies above length / 2 are complex conjugates of those below, so
  // length / 2 + 1 coefficients are enough.
  std::vector<std::complex<long double>> y(length / 2 + 1);
  for (int j = 0; j <= length / 2; ++j) {
    long double re = 0, im = 0;
    // r is j * t modulo the length, kept up by addition so that it always indexes the tables:
    // length 16 and j = 3 give 0, 3, 6, 9, 12, 15, 2 and so on.
    for (int t = 0, r = 0; t < length; ++t, r = (r + j) % length) {
      re += x[t] * c[r];
      im -= x[t] * s[r];
    }
    y[j] = {re / length, im / length};
  }
  return y;
}

// A fixed seed repeats the same series, and filling it to the last index gives every tested length
// real values to read.
Vector unitNormalSeries(unsigned seed) {
  std::mt19937 generator(seed);
  std::normal_distribution<double> normal(0.0, 1.0);
  Vector x;
  for (int t = 0; t <= kDataMaxIndex; ++t) x[t] = normal(generator);
  return x;
}

// One unit-variance series for every length: lengths that choose the same T'
// share one direct sum.
TEST(RealFourierTransform, AgreesWithDirectSumForEveryLength) {
  const Vector x = unitNormalSeries(2024);
  std::vector<std::complex<long double>> reference;
  int referenceLength = 0;
  for (int T = 16; T <= 601; ++T) {
    Vector out;
    int16_t length = static_cast<int16_t>(T);
    realFourierTransform(x, out, length);
    // The chosen length stays the same over many T, for example 16 for T = 16 to 23, and the slow
    // direct sum is needed only when it changes.
    if (length != referenceLength) {
      reference = directCoefficients(x, length);
      referenceLength = length;
    }
    const int M = length / 2;
    double worst = 0.0;
    // Real parts stand at out[0] to out[M] and imaginary parts at out[M + j] for j = 1 to M - 1.
    // For T' = 16 and M = 8 the imaginary parts fill 9 to 15. Those of j = 0 and j = M are zero
    // for a real series and have no place of their own.
    for (int j = 0; j <= M; ++j) {
      worst = std::fmax(worst, std::fabs(out[j] - static_cast<double>(reference[j].real())));
      if (j >= 1 && j <= M - 1)
        worst = std::fmax(worst, std::fabs(out[M + j] - static_cast<double>(reference[j].imag())));
    }
    EXPECT_LT(worst, 5e-15) << "T = " << T << ", T' = " << length;
  }
}

// The copy is compared over its full range, so a write behind the 100 values passed in would be
// noticed as well.
TEST(RealFourierTransform, LeavesTheCallersSeriesUnchanged) {
  const Vector x = unitNormalSeries(7);
  Vector copy = x;
  Vector out;
  int16_t length = 100;
  realFourierTransform(copy, out, length);
  for (int t = 0; t <= kDataMaxIndex; ++t) ASSERT_EQ(copy[t], x[t]) << t;
}

// Because of the factor 1 / T', out[0] is the mean 2.5 itself and not a sum. The loop then covers
// all the other real and imaginary parts.
TEST(RealFourierTransform, ConstantSeriesHasOnlyTheMean) {
  Vector x, out;
  for (int t = 0; t < 377; ++t) x[t] = 2.5;
  int16_t length = 377;
  realFourierTransform(x, out, length);
  ASSERT_EQ(length, 368);
  EXPECT_NEAR(out[0], 2.5, 1e-14);
  for (int j = 1; j < length; ++j) EXPECT_NEAR(out[j], 0.0, 1e-14) << j;
}

struct CosineCase {
  int seriesLength;
  int frequency;  // j0, 0 < j0 <= M
};

class CosineTest : public ::testing::TestWithParam<CosineCase> {};

// cos(2 pi j0 t / T') has Re Y(j0) = 1/2 (1 at j0 = M) and nothing else.
TEST_P(CosineTest, PureCosineGivesOneCoefficient) {
  const int T = GetParam().seriesLength;
  const int j0 = GetParam().frequency;
  Vector x, out;
  // The transform length must be known before the series is built: only a cosine with whole
  // periods over T' gives a single coefficient. For 377 values the periods have to fit 368, or the
  // cosine would spread over many frequencies.
  const int expectedLength = chosenLength(T);
  for (int t = 0; t < T; ++t) x[t] = std::cos(2 * kPi * j0 * t / expectedLength);
  int16_t length = static_cast<int16_t>(T);
  realFourierTransform(x, out, length);
  const int M = length / 2;
  // Runs over the imaginary parts too, which must vanish for a cosine.
  for (int j = 0; j < length; ++j) {
    // Below M the cosine is shared equally with its mirror frequency T' - j0, which is not stored.
    // At j0 = M the two coincide, so the values +1, -1, +1 and so on give the full 1.
    const double expected = j != j0 ? 0.0 : (j0 == M ? 1.0 : 0.5);
    EXPECT_NEAR(out[j], expected, 4e-14) << "j = " << j;
  }
}

// Includes the lowest frequency, the highest one j0 = M for T' = 16 and 600, and 299 just below
// it.
INSTANTIATE_TEST_SUITE_P(Frequencies, CosineTest,
                         ::testing::Values(CosineCase{16, 1}, CosineCase{16, 8}, CosineCase{30, 5},
                                           CosineCase{377, 91}, CosineCase{600, 1},
                                           CosineCase{600, 150}, CosineCase{600, 299},
                                           CosineCase{600, 300}, CosineCase{499, 122}));

TEST(RealFourierTransform, ValuesBeyondTheChosenLengthHaveNoInfluence) {
  Vector x = unitNormalSeries(3);
  Vector first, second;
  int16_t length = 377;
  realFourierTransform(x, first, length);
  ASSERT_EQ(length, 368);
  for (int t = 368; t <= kDataMaxIndex; ++t) x[t] = 1e6 * (t - 300);
  // The first call replaced the length by 368, so it has to be set again for the second run to
  // start from the same series length.
  length = 377;
  realFourierTransform(x, second, length);
  for (int j = 0; j <= kDataMaxIndex; ++j) ASSERT_EQ(first[j], second[j]) << j;
}

// After the stages the coefficient of frequency k stands at digitReversedIndex(k);
// the reordering brings every coefficient to its own position.
TEST(MixedRadixTransform, DigitReversalPlacesEachCoefficient) {
  // Half-lengths with repeated, mixed and large prime factors, with both odd and even products.
  for (int M : {8, 12, 18, 30, 63, 184, 300}) {
    Vector re, im;
    std::mt19937 generator(static_cast<unsigned>(M));
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<std::complex<double>> z(M);
    for (int m = 0; m < M; ++m) {
      z[m] = {uniform(generator), uniform(generator)};
      re[m] = z[m].real();
      im[m] = z[m].imag();
    }
    FactorList factors;
    const int16_t count = factorizeLength(static_cast<int16_t>(M), factors);
    StageTables stages;
    // Also fills the stage tables, so it has to run before digitReversedIndex and
    // reorderDigitReversed, which read them.
    mixedRadixTransform(re, im, factors, count, static_cast<int16_t>(M), stages);
    EXPECT_EQ(digitReversedIndex(0, count, stages), 0);
    // The first and last index keep their places, since all their digits are zero or all are at
    // their maximum, and reversing changes nothing.
    EXPECT_EQ(digitReversedIndex(static_cast<int16_t>(M - 1), count, stages), M - 1);
    // The reordering works in place, so the scattered coefficients are saved first to compare both
    // states.
    Vector scatteredRe = re, scatteredIm = im;
    reorderDigitReversed(re, im, stages, static_cast<int16_t>(M), count);
    for (int k = 0; k < M; ++k) {
      // This reference has no division by M, so the stages must return the plain sum, unlike
      // realFourierTransform with its 1 / T'. Reducing k * m modulo M keeps the angle within one
      // turn and so more exact.
      std::complex<long double> sum = 0;
      for (int m = 0; m < M; ++m)
        sum += std::complex<long double>(z[m]) *
               std::polar(1.0L, -2.0L * std::numbers::pi_v<long double> * ((k * m) % M) / M);
      const int at = digitReversedIndex(static_cast<int16_t>(k), count, stages);
      EXPECT_NEAR(scatteredRe[at], static_cast<double>(sum.real()), 1e-12) << M << " " << k;
      EXPECT_NEAR(scatteredIm[at], static_cast<double>(sum.imag()), 1e-12) << M << " " << k;
      // Reordering only moves values, so these must be equal to the last bit.
      EXPECT_EQ(re[k], scatteredRe[at]) << M << " " << k;
      EXPECT_EQ(im[k], scatteredIm[at]) << M << " " << k;
    }
  }
}

}  // namespace
