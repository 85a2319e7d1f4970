// Band-limited samples from the tabulated sums against the direct
// construction, bit for bit, for every length and band limit of a table of
// cases the dialogue accepts.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/polynomials.h"
#include "support/same_bits.h"
#include "synth/band_limited_data.h"
#include "synth/fourier.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Models of the band-limited cases: AR and ARMA up to order 20, from roots.
struct ModelCase {
  const char* name;
  std::vector<std::complex<double>> poles;
  std::vector<std::complex<double>> zeros;
};

// n roots of one modulus: conjugate pairs spread over the upper half plane,
// and one real root for an odd n, so that the factors multiply out to real
// coefficients.
std::vector<std::complex<double>> spreadRoots(int n, double radius) {
  std::vector<std::complex<double>> roots;
  for (int k = 0; k < n / 2; ++k) {
    const std::complex<double> root = std::polar(radius, kPi * (2 * k + 1) / (n + 1));
    roots.push_back(root);
    roots.push_back(std::conj(root));
  }
  if (n % 2 == 1) roots.push_back({radius, 0.0});
  return roots;
}

ArmaModel modelOf(const ModelCase& c) {
  ArmaModel model;
  const std::vector<double> alpha = productOfFactors(c.poles);
  const std::vector<double> mu = productOfFactors(c.zeros);
  model.p = static_cast<int16_t>(c.poles.size());
  model.q = static_cast<int16_t>(c.zeros.size());
  for (int k = 0; k <= model.p; ++k) model.alpha[k] = alpha[k];
  for (int k = 0; k <= model.q; ++k) model.mu[k] = mu[k];
  return model;
}

const ModelCase kModels[] = {
    {"AR(1)", {{0.5, 0.0}}, {}},
    {"AR(2)", {{0.5, 0.5}, {0.5, -0.5}}, {}},
    {"ARMA(4,3)", spreadRoots(4, 0.8), {{0.4, 0.3}, {0.4, -0.3}, {-0.6, 0.0}}},
    {"AR(20)", spreadRoots(20, 0.9), {}},
    {"ARMA(20,20)", spreadRoots(20, 0.85), spreadRoots(20, 0.7)},
    {"AR(7)", spreadRoots(7, 0.8), {}},
};

// count successive samples from seed 365 of the direct construction, of the
// tabulated one a sample at a time, and of the tabulated one as one batch.
void expectTabulatedEqualsDirect(ArmaModel model, int16_t T, int count, const std::string& label) {
  BandLimitedTables tables;
  buildBandLimitedTables(model, T, tables);
  Series batchSeries[kMaxBatch];
  Vector batchData[kMaxBatch];
  for (int i = 0; i < count; ++i) batchSeries[i].length = T;
  int32_t batchSeed = 365;
  ASSERT_TRUE(generateBandLimitedBatch(model, count, batchSeries, batchData, batchSeed, tables));
  int32_t directSeed = 365;
  int32_t singleSeed = 365;
  for (int i = 0; i < count; ++i) {
    Series direct;
    direct.length = T;
    Vector directData;
    ASSERT_TRUE(generateBandLimitedSeries(model, direct, directData, directSeed));
    Series single;
    single.length = T;
    Vector singleData;
    ASSERT_TRUE(generateBandLimitedSeries(model, single, singleData, singleSeed, &tables));
    EXPECT_EQ(differingValues(directData, singleData, T), 0) << label << " sample " << i;
    EXPECT_TRUE(sameDescriptor(direct, single)) << label << " sample " << i;
    EXPECT_EQ(differingValues(directData, batchData[i], T), 0) << label << " batch " << i;
    EXPECT_TRUE(sameDescriptor(direct, batchSeries[i])) << label << " batch " << i;
    EXPECT_EQ(directSeed, singleSeed) << label;
  }
  EXPECT_EQ(directSeed, batchSeed) << label;
}

TEST(TabulatedBandLimitedTest, SamplesEqualTheDirectConstructionForEveryAcceptedCase) {
  const int16_t lengths[] = {16, 100, 255, 512};
  const double limits[] = {1.0, 30.0, 45.0, 60.0, 89.9, 90.0};
  int compared = 0;
  for (const ModelCase& modelCase : kModels) {
    for (int16_t T : lengths) {
      for (double theta : limits) {
        if (effectiveSampleSize(T, theta) < 1) continue;  // the dialogue asks again
        for (bool noise : {false, true}) {
          ArmaModel model = modelOf(modelCase);
          model.bandLimit = theta;
          model.contaminated = noise;
          model.contaminationVariance = 0.3;
          expectTabulatedEqualsDirect(model, T, 3,
                                      std::string(modelCase.name) + " T=" + std::to_string(T) +
                                          " theta=" + std::to_string(theta) +
                                          (noise ? " noise" : ""));
          ++compared;
        }
      }
    }
  }
  // 4 lengths x 6 limits less the two of no effective sample (16 and 100 at
  // 1 degree), with and without noise, for each model.
  EXPECT_EQ(compared, 6 * (24 - 2) * 2);
}

// A model typed with alpha[0] other than 1, whose recursion divides by it.
TEST(TabulatedBandLimitedTest, ABatchOfAModelDividedByItsLeadingCoefficient) {
  ArmaModel model = modelOf(kModels[2]);
  for (int k = 0; k <= model.p; ++k) model.alpha[k] *= 2.5;
  model.bandLimit = 60.0;
  expectTabulatedEqualsDirect(model, 300, kMaxBatch, "alpha[0] = 2.5");
}

TEST(TabulatedBandLimitedTest, AFullBatchEqualsTheSamplesOneAfterAnother) {
  ArmaModel model = modelOf(kModels[2]);
  model.bandLimit = 89.9;
  model.contaminated = true;
  model.contaminationVariance = 0.5;
  expectTabulatedEqualsDirect(model, 511, kMaxBatch, "full batch");
}

}  // namespace

namespace {

// The tables are those of the effective size and the length asked for, and
// none are made for a band of no effective sample.
TEST(BandLimitedTablesForTest, MadeForTheEffectiveSizeAndLengthAndNoneWithoutASample) {
  ArmaModel model = modelOf(kModels[1]);
  model.bandLimit = 90.5;  // trunc(100 * 90.5 / 180) is 50
  const std::optional<BandLimitedTables> tables = bandLimitedTablesFor(model, 100);
  ASSERT_TRUE(tables.has_value());
  EXPECT_EQ(tables->analysis.length, 50);
  EXPECT_EQ(tables->synthesis.length, 100);
  EXPECT_EQ(bandLimitedTablesFor(model, 101)->synthesis.length, 101);
  model.bandLimit = 1.0;
  EXPECT_FALSE(bandLimitedTablesFor(model, 100).has_value());
}

// The entries of every table, padding included, bit for bit.
bool sameTable(const TrigonometricTable& a, const TrigonometricTable& b) {
  if (a.length != b.length || a.harmonics != b.harmonics || a.terms != b.terms ||
      a.columns != b.columns || a.sines != b.sines) {
    return false;
  }
  const std::size_t entries =
      static_cast<std::size_t>(a.terms) * static_cast<std::size_t>(a.columns);
  return std::memcmp(a.panels.get(), b.panels.get(), entries * sizeof(double)) == 0;
}

// Tables filled in parts on several threads, the parts taken last first, are
// those filled one part after another, for even and odd sizes and lengths.
TEST(BandLimitedTablesForTest, PartsFilledSideBySideGiveTheSameTables) {
  const PartsRunner sideBySide = [](int parts, const std::function<void(int)>& part) {
    std::vector<std::thread> threads;
    for (int k = parts - 1; k >= 0; --k) threads.emplace_back(part, k);
    for (std::thread& thread : threads) thread.join();
  };
  ArmaModel model = modelOf(kModels[1]);
  for (const auto& [T, theta] :
       {std::pair<int16_t, double>{512, 90.0}, {511, 89.9}, {100, 45.0}, {3, 90.0}}) {
    model.bandLimit = theta;
    BandLimitedTables serial;
    buildBandLimitedTables(model, T, serial);
    const std::optional<BandLimitedTables> parallel = bandLimitedTablesFor(model, T, sideBySide);
    ASSERT_TRUE(parallel.has_value());
    EXPECT_TRUE(sameTable(serial.analysis, parallel->analysis)) << T << " " << theta;
    EXPECT_TRUE(sameTable(serial.synthesis, parallel->synthesis)) << T << " " << theta;
  }
}

}  // namespace
