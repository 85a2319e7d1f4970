#pragma once
// The steps every Monte-Carlo trial shares: the first sample through the data
// dialogue, then for each trial a new sample of the same kind and its fit.

#include <cstdint>
#include <functional>
#include <string>

#include "menus/program_state.h"
#include "montecarlo/trial_sums.h"
#include "synth/band_limited_data.h"

// Asks whether the data are band-limited and runs the matching data dialogue,
// which fixes the model, T, the band limit and the noise; true for band.
bool generateFirstSample(ProgramState& state);

// The order k: writes the order question and reads k in 0..kMaxTrialOrder, and below the
// sample size T so that lags 0..k come from the sample (T >= 2 whenever the
// band-limited dialogue accepted the sample, T >= 16 for ordinary data).
int16_t readTrialOrder(int16_t T);

// The records one trial works on: copies of the program's, so that trials
// can run side by side, each on its own, and the order they fit.
struct TrialWork {
  ArmaModel model;
  Series series;
  Vector data;
  int32_t seed = 0;
  ArmaModel estimate;
  bool arEstimated = false;
  int16_t order = 0;
};

// The trial records of the program state for fits of the order, and back.
TrialWork trialWorkOf(const ProgramState& state, int16_t order);
void keepTrialWork(const TrialWork& work, ProgramState& state);

// The tables of a run of band-limited trials on samples of state.series.length
// values, built into tables; null (direct sums) for ordinary trials and when
// the band gives no effective sample.
const BandLimitedTables* prepareTrialTables(const ProgramState& state, bool band,
                                            BandLimitedTables& tables);

// The normal deviates every trial's sample draws from the seed, whatever their values.
int trialDeviates(const ProgramState& state, bool band);

// One trial: a new sample of work.series.length values (band-limited or
// ordinary, with the run's tables or null) into work.data, then the
// Yule-Walker fit of order work.order to its ordinary autocovariances.
// False, with the estimate unchanged, when the sample is empty or the
// estimation is refused.
bool fitNewSample(TrialWork& work, bool band, const BandLimitedTables* tables);

// Receives one trial's outcome: its index, whether it gave an estimate, and
// the work record holding its sample and estimate.
using TrialRecorder = std::function<void(int trial, bool fitted, const TrialWork& work)>;

// Trials first..first+count-1 (count 1..kMaxBatch) from work.seed, the seed
// running on from one to the next as for fitNewSample one after another;
// record follows each trial in order. Band-limited samples with tables are
// formed side by side, in one pass over the tables.
void fitNewSamples(TrialWork& work, int first, int count, bool band,
                   const BandLimitedTables* tables, const TrialRecorder& record);

// Reports skipped of n trials that gave no estimate; what happened to them
// (e.g. "are not drawn.") ends the second line. Nothing when skipped is 0.
void reportSkippedTrials(int16_t skipped, int16_t n, const std::string& consequence);
