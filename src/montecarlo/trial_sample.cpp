#include "montecarlo/trial_sample.h"

#include <algorithm>
#include <cassert>

#include "menus/dialogue.h"
#include "menus/text.h"
#include "platform/console.h"
#include "spectral/ar_estimation.h"
#include "spectral/autocovariance.h"
#include "synth/arma_recursion.h"
#include "synth/band_limited_data_menu.h"
#include "synth/ordinary_data_menu.h"

bool generateFirstSample(ProgramState& state) {
  const bool band = askYesNo("    Do your wish to generate band-limited data");
  if (band) {
    generateBandLimitedData(state);
  } else {
    generateOrdinaryData(state);
  }
  return band;
}

int16_t readTrialOrder(int16_t T) {
  writeLine("    What is the order of the estimated autoregressive model?");
  return readIntegerInRange(0, std::max(0, std::min<int>(kMaxTrialOrder, T - 1)));
}

const BandLimitedTables* prepareTrialTables(const ProgramState& state, bool band,
                                            BandLimitedTables& tables) {
  if (!band || effectiveSampleSize(state.series.length, state.model.bandLimit) < 1) return nullptr;
  buildBandLimitedTables(state.model, state.series.length, tables);
  return &tables;
}

TrialWork trialWorkOf(const ProgramState& state, int16_t order) {
  return {state.model,    state.series,      state.data, state.seed,
          state.estimate, state.arEstimated, order};
}

void keepTrialWork(const TrialWork& work, ProgramState& state) {
  state.model = work.model;
  state.series = work.series;
  state.data = work.data;
  state.seed = work.seed;
  state.estimate = work.estimate;
  state.arEstimated = work.arEstimated;
}

int trialDeviates(const ProgramState& state, bool band) {
  if (band) return bandLimitedDeviates(state.model, state.series.length);
  return armaDeviates(state.series.length, state.model.p);
}

namespace {

// The Yule-Walker fit of order work.order to the sample in work.data.
bool fitEstimate(TrialWork& work) {
  CoefficientVector gamma;
  ordinaryAutocovariances(work.series.length, work.order, work.data, gamma);
  // A sample that is constant but for rounding has no model to fit.
  if (hasNegligibleVariance(work.series.length, work.data, gamma[0])) return false;
  return yuleWalkerEstimate(gamma, work.order, work.estimate, work.arEstimated) ==
         YuleWalkerStatus::estimated;
}

}  // namespace

bool fitNewSample(TrialWork& work, bool band, const BandLimitedTables* tables) {
  if (band) {
    if (!generateBandLimitedSeries(work.model, work.series, work.data, work.seed, tables)) {
      return false;
    }
  } else {
    generateArmaSeries(work.model, work.series, work.data, work.seed);
  }
  return fitEstimate(work);
}

void fitNewSamples(TrialWork& work, int first, int count, bool band,
                   const BandLimitedTables* tables, const TrialRecorder& record) {
  assert(count >= 1 && count <= kMaxBatch);
  if (!band || tables == nullptr || count == 1) {
    for (int i = 0; i < count; ++i) {
      const bool fitted = fitNewSample(work, band, tables);
      record(first + i, fitted, work);
    }
    return;
  }
  Series series[kMaxBatch];
  Vector data[kMaxBatch];
  for (int i = 0; i < count; ++i) {
    series[i] = work.series;
    data[i] = work.data;
  }
  // Tables exist only for a band with an effective sample: the batch is drawn.
  generateBandLimitedBatch(work.model, count, series, data, work.seed, *tables);
  for (int i = 0; i < count; ++i) {
    work.series = series[i];
    work.data = data[i];
    const bool fitted = fitEstimate(work);
    record(first + i, fitted, work);
  }
}

void reportSkippedTrials(int16_t skipped, int16_t n, const std::string& consequence) {
  if (skipped == 0) return;
  reportFault("    " + formatInteger(skipped) + " of the " + formatInteger(n) +
              " trials gave no estimate (a constant sample or a vanishing");
  writeLine("    prediction-error variance) " + consequence);
}
