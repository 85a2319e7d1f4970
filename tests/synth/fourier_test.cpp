// Fourier coefficients of a series and trigonometric synthesis.
#include "synth/fourier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "support/same_bits.h"
#include "support/vector_sets.h"

namespace {

// Checks the Fourier sums of the library in two steps: coefficients C and S are computed from
// known values, then values are synthesised from them again. The parameterised fixture prepares
// one set of coefficients per length, which its tests use for a round trip and as the reference
// for the tabulated sums. A further test repeats the tabulated comparison for batches, with
// samples held in separate vectors and interleaved in lanes. The last tests pin hand-computed
// coefficients, the entries left unwritten, and the descriptor fields set by synthesis.
constexpr double kPi = std::numbers::pi;

// The phase grows with t squared, so the values follow no single harmonic, and the ramp adds a
// trend; n must not exceed what a Vector holds.
Vector sampleValues(int n) {
  Vector x;
  for (int t = 0; t < n; ++t) x[t] = std::sin(0.7 * t * t + 0.2) + 0.1 * t;
  return x;
}

// The coefficients of n sample values at the step 2 pi / n.
class FourierLengthTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // The length goes in first, because the descriptor is the only argument that tells
    // fourierCoefficients how many values to read.
    series.length = static_cast<int16_t>(n);
    fourierCoefficients(series, x, 2 * kPi / n, C, S);
  }

  // Members are initialised in the order of declaration, so n has to stay ahead of x, which is
  // built from it.
  const int n = GetParam();
  const Vector x = sampleValues(n);
  Series series;
  HarmonicTable C;
  HarmonicTable S;
};

TEST_P(FourierLengthTest, SynthesisAtTheSameStepReproducesTheValues) {
  Vector y;
  // Harmonics up to n / 2 carry as many numbers as there are values: n = 5 gives the mean and two
  // C, S pairs, n = 4 gives the mean, one pair and C[2]. With fewer harmonics the values could not
  // be recovered.
  trigonometricSynthesis(series, static_cast<int16_t>(n / 2), y, C, S, 2 * kPi / n);
  for (int t = 0; t < n; ++t) EXPECT_NEAR(y[t], x[t], 1e-10) << "n=" << n << " t=" << t;
}

// The tabulated sums against the direct ones, bit for bit, in every vector set.
TEST_P(FourierLengthTest, TabulatedSumsEqualTheDirectSums) {
  TrigonometricTable analysis;
  buildAnalysisTable(series.length, 2 * kPi / n, analysis);
  // Synthesis of the coefficients at twice the rate, as band-limited data are made.
  const int T = std::min(2 * n, kDataCapacity);
  const int16_t M = static_cast<int16_t>(n / 2);
  Series direct;
  direct.length = static_cast<int16_t>(T);
  Vector directValues;
  // The step follows T, not 2 n, so the sums still span one full period when T is cut to the
  // capacity.
  trigonometricSynthesis(direct, M, directValues, C, S, 2 * kPi / T);
  TrigonometricTable synthesis;
  buildSynthesisTable(direct.length, M, 2 * kPi / T, synthesis);
  for (VectorSet set : availableVectorSets()) {
    const std::string label = "n=" + std::to_string(n) + " " + nameOf(set);
    HarmonicTable tabulatedC;
    HarmonicTable tabulatedS;
    tabulatedFourierCoefficients(analysis, 1, &x, &tabulatedC, &tabulatedS, set);
    // Runs past n / 2 on purpose: entries that the direct sums leave alone must be left alone by
    // the tabulated ones too.
    for (int j = 0; j <= kMaxHarmonic; ++j) {
      EXPECT_TRUE(sameBits(C[j], tabulatedC[j]) && sameBits(S[j], tabulatedS[j])) << label << j;
    }
    Series tabulated;
    tabulated.length = static_cast<int16_t>(T);
    Vector tabulatedValues;
    // Takes the direct C and S rather than the tabulated ones, so an error in the analysis cannot
    // show up as one in the synthesis.
    tabulatedSynthesis(synthesis, 1, &tabulated, &tabulatedValues, &C, &S, set);
    EXPECT_EQ(differingValues(directValues, tabulatedValues, T), 0) << label;
    EXPECT_TRUE(sameDescriptor(direct, tabulated)) << label;
  }
}

// Batches of every size that leaves a part of a tile of samples, at lengths
// whose rows end in part of a tile of entries, in every vector set.
TEST(TabulatedSumsTest, BatchesEqualTheDirectSumsSampleBySample) {
  for (int n : {7, 100, 255, 256}) {
    const int T = 2 * n;
    const int16_t M = static_cast<int16_t>(n / 2);
    Series series;
    series.length = static_cast<int16_t>(n);
    TrigonometricTable analysis;
    buildAnalysisTable(series.length, 2 * kPi / n, analysis);
    TrigonometricTable synthesis;
    buildSynthesisTable(static_cast<int16_t>(T), M, 2 * kPi / T, synthesis);
    Vector x[kMaxBatch];
    HarmonicTable C[kMaxBatch];
    HarmonicTable S[kMaxBatch];
    Series direct[kMaxBatch];
    Vector directValues[kMaxBatch];
    for (int i = 0; i < kMaxBatch; ++i) {
      // The index i shifts both phase and ramp, so the samples differ and a result stored under
      // the wrong sample is noticed.
      for (int t = 0; t < n; ++t) x[i][t] = std::sin(0.7 * t * t + 0.3 * i) + 0.1 * (t - i);
      fourierCoefficients(series, x[i], 2 * kPi / n, C[i], S[i]);
      direct[i].length = static_cast<int16_t>(T);
      trigonometricSynthesis(direct[i], M, directValues[i], C[i], S[i], 2 * kPi / T);
    }
    for (VectorSet set : availableVectorSets()) {
      for (int count : {1, 3, 5, 8, 9, kMaxBatch}) {
        const std::string label =
            "n=" + std::to_string(n) + " " + nameOf(set) + " count=" + std::to_string(count);
        HarmonicTable tabulatedC[kMaxBatch];
        HarmonicTable tabulatedS[kMaxBatch];
        tabulatedFourierCoefficients(analysis, count, x, tabulatedC, tabulatedS, set);
        // The same samples side by side in lanes, those beyond count on zeros.
        std::vector<double> lanes(static_cast<std::size_t>(n) * kMaxBatch, 0.0);
        // Row t starts at t * kMaxBatch whatever the count, so sample i is found at t * kMaxBatch
        // + i; the same row width is passed to the call below.
        for (int t = 0; t < n; ++t) {
          for (int i = 0; i < count; ++i)
            lanes[static_cast<std::size_t>(t * kMaxBatch + i)] = x[i][t];
        }
        HarmonicTable laneC[kMaxBatch];
        HarmonicTable laneS[kMaxBatch];
        tabulatedFourierCoefficients(analysis, count, lanes.data(), kMaxBatch, laneC, laneS, set);
        Series tabulated[kMaxBatch];
        Vector tabulatedValues[kMaxBatch];
        for (int i = 0; i < count; ++i) tabulated[i].length = static_cast<int16_t>(T);
        tabulatedSynthesis(synthesis, count, tabulated, tabulatedValues, C, S, set);
        for (int i = 0; i < count; ++i) {
          int differing = 0;
          for (int j = 0; j <= kMaxHarmonic; ++j) {
            // Adds at most one per harmonic, even if both C and S differ, so a failure reports the
            // number of harmonics affected.
            differing +=
                !sameBits(C[i][j], tabulatedC[i][j]) || !sameBits(S[i][j], tabulatedS[i][j]);
          }
          EXPECT_EQ(differing, 0) << label << " coefficients of sample " << i;
          int differingInLanes = 0;
          for (int j = 0; j <= kMaxHarmonic; ++j) {
            differingInLanes += !sameBits(C[i][j], laneC[i][j]) || !sameBits(S[i][j], laneS[i][j]);
          }
          EXPECT_EQ(differingInLanes, 0) << label << " coefficients in lanes of sample " << i;
          EXPECT_EQ(differingValues(directValues[i], tabulatedValues[i], T), 0)
              << label << " sample " << i;
          EXPECT_TRUE(sameDescriptor(direct[i], tabulated[i])) << label << " sample " << i;
        }
      }
    }
  }
}

// Even and odd lengths, around the lane count of the tables and up to the capacity.
INSTANTIATE_TEST_SUITE_P(EvenAndOddLengths, FourierLengthTest,
                         ::testing::Values(1, 2, 3, 4, 5, 7, 8, 9, 16, 25, 100, 255, 256, 257, 300,
                                           600, 601));

TEST(FourierCoefficientsTest, MeanAndNyquistHarmonicOfAnEvenLength) {
  Vector x;
  const double values[] = {3, -1, 4, 2};
  for (int t = 0; t < 4; ++t) x[t] = values[t];
  Series series;
  series.length = 4;
  HarmonicTable C;
  HarmonicTable S;
  // A stale value, to show that the Nyquist sine is written as zero and not merely skipped.
  S[2] = 7.0;
  fourierCoefficients(series, x, kPi / 2, C, S);
  // The mean is (3 - 1 + 4 + 2) / 4 = 2. At harmonic 2 the cosine alternates in sign, and the sum
  // 6 is divided by N, not N / 2, giving 1.5.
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
  // Marks the first entry above the highest harmonic of length 5, which is 5 / 2 = 2, so that a
  // write beyond it is seen.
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

// The values are 5 + cos(2 pi t / 50), from 4 at t = 25 to 6 at t = 0, yet yMin is expected at 0
// while yMax follows the data. The cosine cancels over the full period, leaving the mean at C[0],
// and both x limits are the last index, 50 - 1.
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
