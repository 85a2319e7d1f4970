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
};

// The normal deviates every trial's sample draws from the seed, whatever their values.
int trialDeviates(const TrialPlan& plan);

// The run's estimator fitted to the sample in work.data (of
// work.series.length values, its mean in work.series): of order work.order
// into work.estimate. False, with the estimate unchanged, when the
// estimation is refused.
bool fitEstimate(const TrialRun& run, TrialWork& work);

// One trial: a new sample of work.series.length values of the run's kind
// (band-limited or ordinary, with the run's tables and deviates) into
// work.data and its descriptor into work.series, then fitEstimate.
// False, with the estimate unchanged, when the sample is empty or the
// estimation is refused.
bool fitNewSample(const TrialRun& run, TrialWork& work);

// Receives one trial's outcome: its index, whether it gave an estimate, and
// the work record holding its estimate and its sample's mean (in
// work.series); fitNewSamples leaves the sample itself in work.data only for
// the trials it fits one at a time.
using TrialRecorder = std::function<void(int trial, bool fitted, const TrialWork& work)>;

// Trials first..first+count-1 (count >= 1) from work.seed, the seed
// running on from one to the next as for fitNewSample one after another;
// record follows each trial in order. Band-limited samples with tables are
// formed kMaxBatch at a time side by side, in one pass over the tables;
// ordinary samples kSampleLanes at a time in vector lanes; the Yule-Walker
// fits of both take their autocovariances side by side. Of each sample's
// descriptor only the mean is formed (the fit's; the samples are not kept):
// work.series holds the extremes it came with.
// An interrupt (platform/interrupt.h) stops them before the next trial or batch.
void fitNewSamples(const TrialRun& run, TrialWork& work, int first, int count,
                   const TrialRecorder& record);

// Makes the calling thread's scratch of the trials' steps (see
// prepareThreadScratch). Throws std::bad_alloc when it cannot be made.
void prepareTrialScratch();
