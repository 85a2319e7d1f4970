#pragma once
// The trials of the Monte-Carlo experiments on worker threads. Every trial
// starts from the generator seed it would start from if the trials ran one
// after another, so the samples, the estimates and everything formed from
// them in trial order are the same for any number of threads.

#include <cstdint>

#include "menus/program_state.h"
#include "montecarlo/trial_sample.h"
#include "montecarlo/trial_sums.h"

// More worker threads than this are not started, whatever is asked for.
constexpr int kMaxTrialThreads = 256;

// The number of worker threads for the trials: the environment variable
// KESTRON_THREADS when it holds a whole number from 1 to kMaxTrialThreads,
// otherwise one per core.
int trialThreadCount();

// Runs n trials (n >= 1) of fitNewSample of the order, band-limited or ordinary, on
// threads threads (1 runs them on the calling thread), kMaxBatch successive
// trials at a time. record is called from the worker threads, once for each
// trial, in no particular order. Afterwards the state is
// what running them one after another leaves: the last trial's sample in
// series and data, the estimate and arEstimated from the last trial that gave
// an estimate, and the seed after all of them.
void runTrials(ProgramState& state, bool band, int16_t order, int16_t n, int threads,
               const TrialRecorder& record);
