#pragma once
// What a run of Monte-Carlo trials is to do, as the trials' dialogue fixed it.

#include <cstdint>
#include <optional>

#include "numeric/random.h"
#include "records/arma_model.h"
#include "spectral/ar_estimation.h"
#include "synth/band_limited_data.h"

struct TrialPlan {
  // The model that generates the samples; for band-limited samples also
  // their band limit and their noise (bandLimit, contaminated, contaminationVariance).
  ArmaModel model;
  int16_t T = 0;             // values of each sample
  bool bandLimited = false;  // band-limited samples, else ordinary ones
  int16_t order = 0;         // order of the autoregressive model fitted to each sample
  ArEstimator estimator = ArEstimator::yuleWalker;  // the fit of each sample
  int16_t count = 0;                                // number of trials
  int32_t firstSeed = 0;  // the generator's seed when the first trial begins
  int threads = 1;        // worker threads (1: on the calling thread)
};

// A run of trials as its dialogue made it, handed to the runner whole.
struct TrialRun {
  TrialPlan plan;
  // The tables of band-limited samples of plan.T values at the plan's band
  // limit, made by the data dialogue for the first sample; none for ordinary
  // trials or when there was no memory for them (the direct sums give the
  // same values).
  std::optional<BandLimitedTables> tables;
  const DeviateTable* deviates = nullptr;  // the table the deviates come from, or none
  // Whether the recorder of fitNewSamples reads each trial's sample in
  // work.data. The program's recorders read only the estimates, and the
  // samples of the trials side by side stay in their lanes; a check of the
  // samples asks for them.
  bool samplesRecorded = false;
};

// The run's tables, or null.
inline const BandLimitedTables* runTables(const TrialRun& run) {
  return run.tables.has_value() ? &*run.tables : nullptr;
}
