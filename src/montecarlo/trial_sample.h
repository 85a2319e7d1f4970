#pragma once
// The steps every Monte-Carlo trial shares: the first sample through the data
// dialogue, then for each trial a new sample of the same kind and its fit.

#include <cstdint>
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

// The tables of a run of band-limited trials on samples of state.series.length
// values, built into tables; null (direct sums) for ordinary trials and when
// the band gives no effective sample.
const BandLimitedTables* prepareTrialTables(const ProgramState& state, bool band,
                                            BandLimitedTables& tables);

// One trial: a new sample of state.series.length values (band-limited or
// ordinary, with the run's tables or null) into state.data, then the
// Yule-Walker fit of order state.estimate.p to its ordinary autocovariances.
// False, with the estimate unchanged, when the sample is empty or the
// estimation is refused.
bool fitNewSample(ProgramState& state, bool band, const BandLimitedTables* tables);

// Reports skipped of n trials that gave no estimate; what happened to them
// (e.g. "are not drawn.") ends the second line. Nothing when skipped is 0.
void reportSkippedTrials(int16_t skipped, int16_t n, const std::string& consequence);
