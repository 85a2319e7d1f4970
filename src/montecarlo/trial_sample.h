#pragma once
// The step every Monte-Carlo trial takes: a new sample of the plan's kind and
// its fit, on any thread.

#include <cstdint>
#include <functional>

#include "montecarlo/trial_plan.h"
#include "montecarlo/trial_sums.h"
#include "numeric/random.h"
#include "numeric/vector.h"
#include "records/arma_model.h"
#include "records/series.h"
#include "synth/band_limited_data.h"

// The records one trial works on: each trial has its own copy, so that trials
// can run side by side, and the order they fit.
struct TrialWork {
  ArmaModel model;
  Series series;
  Vector data;
  int32_t seed = 0;
  ArmaModel estimate;
  bool arEstimated = false;
  int16_t order = 0;
  const DeviateTable* deviates = nullptr;  // the run's deviate table, or none
};

// The tables of a run of band-limited trials on samples of plan.T values,
// the ones the data dialogue kept for the first sample (made if they are
// not); null (direct sums) for ordinary trials, when the band gives no
// effective sample and when there is no memory for them.
const BandLimitedTables* trialTables(const TrialPlan& plan);

// The normal deviates every trial's sample draws from the seed, whatever their values.
int trialDeviates(const TrialPlan& plan);

// One trial: a new sample of work.series.length values (band-limited or
// ordinary, with the run's tables or null) into work.data and its descriptor
// into work.series, then the Yule-Walker fit of order work.order to its
// ordinary autocovariances.
// False, with the estimate unchanged, when the sample is empty or the
// estimation is refused.
bool fitNewSample(TrialWork& work, bool band, const BandLimitedTables* tables);

// Receives one trial's outcome: its index, whether it gave an estimate, and
// the work record holding its sample and estimate.
using TrialRecorder = std::function<void(int trial, bool fitted, const TrialWork& work)>;

// Trials first..first+count-1 (count >= 1) from work.seed, the seed
// running on from one to the next as for fitNewSample one after another;
// record follows each trial in order. Band-limited samples with tables are
// formed kMaxBatch at a time side by side, in one pass over the tables. Of
// each sample's descriptor only the mean is formed (the fit's; the samples
// are not kept): work.series holds the extremes it came with.
// An interrupt (platform/interrupt.h) stops them before the next trial or batch.
void fitNewSamples(TrialWork& work, int first, int count, bool band,
                   const BandLimitedTables* tables, const TrialRecorder& record);
