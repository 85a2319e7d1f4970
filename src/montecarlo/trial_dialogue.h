#pragma once
// The questions both kinds of Monte-Carlo trials ask, and their trials run
// on the program state: the first sample through the data dialogue, the
// order, then the plan of the run and what it leaves in the state.

#include <cstdint>
#include <string>

#include "dialogue/program_state.h"
#include "montecarlo/trial_plan.h"
#include "montecarlo/trial_sample.h"

// Asks whether the data are band-limited and runs the matching data dialogue,
// which fixes the model, T, the band limit and the noise; the tables it makes
// for a band-limited sample go into run.tables (none for ordinary data).
// True for band.
bool generateFirstSample(ProgramState& state, TrialRun& run);

// The order k: writes the order question and reads k in 0..kMaxTrialOrder, and below the
// sample size T so that lags 0..k come from the sample (T >= 2 whenever the
// band-limited dialogue accepted the sample, T >= 16 for ordinary data).
int16_t readTrialOrder(int16_t T);

// run.plan := count trials of the order by the Yule-Walker equations on
// samples like the state's first one (its model, T and seed), on
// trialThreadCount() threads; run.deviates := the program's deviate table.
void planTrialRun(const ProgramState& state, bool band, int16_t order, int16_t count,
                  TrialRun& run);

// Runs the trials from the state's records and keeps in the state what they
// leave: the last sample, the last estimate, the model and the seed.
void runTrialsOnState(ProgramState& state, const TrialRun& run, const TrialRecorder& record);

// Reports skipped of n trials that gave no estimate; what happened to them
// (e.g. "are not drawn.") ends the second line. Nothing when skipped is 0.
void reportSkippedTrials(int16_t skipped, int16_t n, const std::string& consequence);
