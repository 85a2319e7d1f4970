#include "synth/band_limited_data.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <new>
#include <numbers>

#include "numeric/random.h"
#include "numeric/thread_scratch.h"
#include "synth/arma_autocovariance.h"
#include "synth/arma_lanes.h"
#include "synth/arma_recursion.h"
#include "synth/fourier.h"

namespace {

// The step of the harmonics of a period of n points.
double harmonicStep(int n) { return 2.0 * std::numbers::pi / n; }

}  // namespace

int16_t effectiveSampleSize(int16_t T, double theta) {
  return static_cast<int16_t>(std::trunc(T * theta / 180.0));
}

bool setContaminationVariance(ArmaModel& model, double proportion) {
  CoefficientVector gamma;
  armaAutocovariances(model, gamma);
  if (!std::isfinite(gamma[0]) || gamma[0] <= 0.0) return false;
  model.contaminationVariance = proportion * gamma[0];
  model.contaminationProportion = proportion;
  return true;
}

namespace {

// The noise of a contaminated sample: T standard normal deviates, drawn after
// the ordinary sample.
void drawNoise(const ArmaModel& model, int16_t T, int32_t& seed, double noise[],
               const DeviateTable* deviates) {
  if (model.contaminated) drawNormals(seed, T, noise, deviates);
}

// data[0..T-1] with the noise added (its variance contaminationVariance), with contamination.
void addNoiseValues(const ArmaModel& model, const double noise[], int16_t T, Vector& data) {
  if (!model.contaminated) return;
  const double deviation = std::sqrt(model.contaminationVariance);
  for (int t = 0; t < T; ++t) data[t] = data[t] + noise[t] * deviation;
}

// The noise and the coefficients of a batch of samples, on the heap: a worker
// thread's stack may be small.
struct BatchSpace {
  double noise[kMaxBatch][kDataCapacity];
  HarmonicTable C[kMaxBatch];
  HarmonicTable S[kMaxBatch];
};

// The ordinary sample of n points behind a band-limited one.
Series ordinarySample(const ArmaModel& model, const Series& series, int16_t n, Vector& data,
                      int32_t& seed, const DeviateTable* deviates) {
  Series ordinary = series;
  ordinary.length = n;
  generateArmaSeries(model, ordinary, data, seed, deviates);
  return ordinary;
}

}  // namespace

bool generateBandLimitedSeries(ArmaModel& model, Series& series, Vector& data, int32_t& seed,
                               const BandLimitedTables* tables, const DeviateTable* deviates,
                               SampleDescriptor descriptor) {
  if (tables != nullptr) {
    return generateBandLimitedBatch(model, 1, &series, &data, seed, *tables, deviates, descriptor);
  }
  const int16_t T = series.length;
  const int16_t n = effectiveSampleSize(T, model.bandLimit);
  if (n < 1) return false;
  model.varEpsilon = 1.0;
  const Series ordinary = ordinarySample(model, series, n, data, seed, deviates);
  double noise[kDataCapacity];
  drawNoise(model, T, seed, noise, deviates);
  HarmonicTable C;
  HarmonicTable S;
  fourierCoefficients(ordinary, data, harmonicStep(n), C, S);
  trigonometricSynthesis(series, static_cast<int16_t>(n / 2), data, C, S, harmonicStep(T));
  addNoiseValues(model, noise, T, data);
  if (model.contaminated) describeSeries(series, data);  // extremes from data[0], not from 0
  return true;
}

bool generateBandLimitedBatch(ArmaModel& model, int count, Series series[], Vector data[],
                              int32_t& seed, const BandLimitedTables& tables,
                              const DeviateTable* deviates, SampleDescriptor descriptor) {
  assert(count >= 1 && count <= kMaxBatch);
  const int16_t T = series[0].length;
  const int16_t n = effectiveSampleSize(T, model.bandLimit);
  if (n < 1) return false;
  assert(tables.analysis.length == n && tables.synthesis.length == T);
  model.varEpsilon = 1.0;
  BatchSpace* const batch = &threadScratch<BatchSpace>();
  // The ordinary samples behind the batch, side by side in lanes; every draw
  // of a sample, its noise after its own recursion's, comes before the next
  // sample's.
  SampleLanes ordinary;
  generateArmaLanes(model, count, n, seed, deviates, ordinary, VectorSet::automatic,
                    LaneGap{model.contaminated ? T : 0, batch->noise});
  tabulatedFourierCoefficients(tables.analysis, count, ordinary.values, kSampleLanes, batch->C,
                               batch->S);
  tabulatedSynthesisValues(tables.synthesis, count, data, batch->C, batch->S);
  // The descriptors once, of the samples as they stand in the end: with noise
  // the extremes start from data[0], without from 0 (as the synthesis has them).
  for (int i = 0; i < count; ++i) addNoiseValues(model, batch->noise[i], T, data[i]);
  if (descriptor == SampleDescriptor::meanOnly) {
    describeMeansSideBySide(count, series, data);
  } else if (descriptor == SampleDescriptor::full) {
    describeSeriesSideBySide(count, series, data, !model.contaminated);
  }
  return true;
}

void prepareBandLimitedScratch() {
  prepareThreadScratch<BatchSpace>();
  prepareTabulatedSumsScratch();
  prepareArmaLanesScratch();
}

int bandLimitedDeviates(const ArmaModel& model, int16_t T) {
  const int16_t n = effectiveSampleSize(T, model.bandLimit);
  if (n < 1) return 0;
  return armaDeviates(n, model.p) + (model.contaminated ? T : 0);
}

namespace {

// The entries a part of a table's build fills, about: some 40 microseconds
// of sines and cosines, many parts for every thread of the trials.
constexpr int kEntriesPerPart = 4096;

// The rows of a part of a table whose rows hold entriesPerRow entries each.
int rowsPerPart(int entriesPerRow) {
  return std::max(1, kEntriesPerPart / std::max(1, entriesPerRow));
}

int partsOf(int rows, int rowsEach) { return (rows + rowsEach - 1) / rowsEach; }

}  // namespace

void buildBandLimitedTables(const ArmaModel& model, int16_t T, BandLimitedTables& tables,
                            const PartsRunner& runner) {
  const int16_t n = effectiveSampleSize(T, model.bandLimit);
  assert(n >= 1);
  const auto M = static_cast<int16_t>(n / 2);
  TrigonometricTable& analysis = tables.analysis;
  TrigonometricTable& synthesis = tables.synthesis;
  prepareAnalysisTable(n, analysis);
  prepareSynthesisTable(T, M, synthesis);
  // The analysis rows are its n points, the synthesis rows its M harmonics.
  const int analysisRows = rowsPerPart(analysis.columns);
  const int synthesisRows = rowsPerPart(2 * T);
  const int analysisParts = partsOf(n, analysisRows);
  const int parts = analysisParts + partsOf(M, synthesisRows);
  const std::function<void(int)> fill = [&](int part) {
    if (part < analysisParts) {
      const int first = part * analysisRows;
      fillAnalysisRows(first, std::min<int>(n, first + analysisRows), harmonicStep(n), analysis);
    } else {
      const int first = (part - analysisParts) * synthesisRows;
      fillSynthesisRows(first, std::min<int>(M, first + synthesisRows), harmonicStep(T), synthesis);
    }
  };
  if (runner) {
    runner(parts, fill);
  } else {
    for (int part = 0; part < parts; ++part) fill(part);
  }
}

std::optional<BandLimitedTables> bandLimitedTablesFor(const ArmaModel& model, int16_t T,
                                                      const PartsRunner& runner) {
  if (effectiveSampleSize(T, model.bandLimit) < 1) return std::nullopt;
  try {
    std::optional<BandLimitedTables> tables(std::in_place);
    buildBandLimitedTables(model, T, *tables, runner);
    return tables;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}
