#include "montecarlo/trial_sample.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

#include "numeric/thread_scratch.h"
#include "platform/interrupt.h"
#include "spectral/ar_estimation.h"
#include "spectral/autocovariance.h"
#include "spectral/lane_autocovariance.h"
#include "synth/arma_lanes.h"
#include "synth/arma_recursion.h"

int trialDeviates(const TrialPlan& plan) {
  if (plan.bandLimited) return bandLimitedDeviates(plan.model, plan.T);
  return armaDeviates(plan.T, plan.model.p);
}

namespace {

// The Yule-Walker fit of order work.order from a sample's autocovariances
// and sum of squares.
bool fitFromAutocovariances(TrialWork& work, const CoefficientVector& gamma, double squares) {
  if (negligibleVariance(work.series.length, squares, gamma[0])) return false;
  return yuleWalkerEstimate(gamma, work.order, work.estimate, work.arEstimated) ==
         YuleWalkerStatus::estimated;
}

// The Yule-Walker fit of order work.order to the sample in work.data.
bool fitYuleWalker(TrialWork& work) {
  const int16_t T = work.series.length;
  // The sample's descriptor holds its mean, summed as seriesMean sums it.
  assert(std::bit_cast<uint64_t>(work.series.mean) ==
         std::bit_cast<uint64_t>(seriesMean(T, work.data)));
  CoefficientVector gamma;
  double squares = 0.0;
  autocovariancesAbout(T, work.order, work.data, work.series.mean, gamma, &squares);
  return fitFromAutocovariances(work, gamma, squares);
}

}  // namespace

bool fitEstimate(const TrialRun& run, TrialWork& work) {
  switch (run.plan.estimator) {
    case ArEstimator::yuleWalker:
      return fitYuleWalker(work);
  }
  return false;
}

namespace {

// The samples of one batch of band-limited trials, on the heap: a worker
// thread's stack may be small.
struct SampleBatch {
  Series series[kMaxBatch];
  Vector data[kMaxBatch];
};

static_assert(kMaxTrialOrder <= kLaneMaxLag && kMaxBatch == kSampleLanes);

// Whether the trials of the run fit their samples in lanes: the
// autocovariances side by side are the Yule-Walker fit's, and another
// estimator fits each sample through fitEstimate.
bool fitsInLanes(const TrialRun& run, const TrialWork& work) {
  return run.plan.estimator == ArEstimator::yuleWalker && work.order <= kLaneMaxLag;
}

// The fits of trials first..first+count-1 from the samples of a batch in
// lanes: their autocovariances side by side, then each fit and record in
// trial order, with the sample's mean in work.series. The samples stay in
// the lanes unless the run's recorder reads them; copy(i) then puts sample i
// into work.data.
template <typename Copy>
void fitLanes(const TrialRun& run, TrialWork& work, int first, const SampleLanes& samples,
              const TrialRecorder& record, Copy copy) {
  LaneAutocovariances lanes;
  autocovariancesInLanes(samples, work.order, lanes);
  CoefficientVector gamma;
  for (int i = 0; i < samples.count; ++i) {
    if (samples.T >= 1) work.series.mean = samples.mean[i];
    if (run.samplesRecorded) copy(i);
    laneAutocovariancesOf(lanes, i, work.order, gamma);
    const bool fitted = fitFromAutocovariances(work, gamma, lanes.squares[i]);
    record(first + i, fitted, work);
  }
}

// Ordinary trials first..first+count-1 (count 1..kSampleLanes) as one batch:
// the samples and their means side by side in lanes, then fitLanes.
void fitOrdinaryBatch(const TrialRun& run, TrialWork& work, int first, int count,
                      const TrialRecorder& record) {
  SampleLanes samples;
  generateArmaLanes(work.model, count, work.series.length, work.seed, run.deviates, samples);
  fitLanes(run, work, first, samples, record,
           [&](int i) { copyLaneSample(samples, i, work.data); });
}

}  // namespace

namespace {

// fitNewSample with the sample's descriptor written as asked.
bool fitSampleDescribed(const TrialRun& run, TrialWork& work, SampleDescriptor descriptor) {
  if (run.plan.bandLimited) {
    if (!generateBandLimitedSeries(work.model, work.series, work.data, work.seed, runTables(run),
                                   run.deviates, descriptor)) {
      return false;
    }
  } else {
    generateArmaSeries(work.model, work.series, work.data, work.seed, run.deviates, descriptor);
  }
  return fitEstimate(run, work);
}

}  // namespace

bool fitNewSample(const TrialRun& run, TrialWork& work) {
  return fitSampleDescribed(run, work, SampleDescriptor::full);
}

namespace {

// Trials first..first+count-1 (count 1..kMaxBatch) with tables, drawn as one batch.
void fitBatch(const TrialRun& run, TrialWork& work, int first, int count, SampleBatch& batch,
              const TrialRecorder& record) {
  // Where the samples go to work.data (for a recorder that reads them, or
  // for fitEstimate), the values beyond them stay those the work record
  // holds, as fitNewSample leaves them.
  const bool inLanes = fitsInLanes(run, work);
  for (int i = 0; i < count; ++i) {
    batch.series[i] = work.series;
    if (run.samplesRecorded || !inLanes) batch.data[i] = work.data;
  }
  // Tables exist only for a band with an effective sample: the batch is drawn.
  generateBandLimitedBatch(work.model, count, batch.series, batch.data, work.seed, *runTables(run),
                           run.deviates,
                           inLanes ? SampleDescriptor::none : SampleDescriptor::meanOnly);
  if (inLanes) {
    // The samples' means are summed in the lanes.
    fitLanes(run, work, first, samplesInLanes(count, work.series.length, batch.data), record,
             [&](int i) { work.data = batch.data[i]; });
    return;
  }
  for (int i = 0; i < count; ++i) {
    work.series = batch.series[i];
    work.data = batch.data[i];
    const bool fitted = fitEstimate(run, work);
    record(first + i, fitted, work);
  }
}

}  // namespace

void fitNewSamples(const TrialRun& run, TrialWork& work, int first, int count,
                   const TrialRecorder& record) {
  assert(count >= 1);
  // An interrupt stops the trials between two of them (the run is dropped).
  const bool band = run.plan.bandLimited;
  if (!band && count > 1 && fitsInLanes(run, work)) {
    for (int done = 0; done < count && !interruptRequested(); done += kSampleLanes) {
      fitOrdinaryBatch(run, work, first + done, std::min(kSampleLanes, count - done), record);
    }
    return;
  }
  if (!band || runTables(run) == nullptr || count == 1) {
    for (int i = 0; i < count && !interruptRequested(); ++i) {
      const bool fitted = fitSampleDescribed(run, work, SampleDescriptor::meanOnly);
      record(first + i, fitted, work);
    }
    return;
  }
  SampleBatch* const batch = &threadScratch<SampleBatch>();
  for (int done = 0; done < count && !interruptRequested(); done += kMaxBatch) {
    fitBatch(run, work, first + done, std::min(kMaxBatch, count - done), *batch, record);
  }
}

void prepareTrialScratch() {
  prepareThreadScratch<SampleBatch>();
  prepareBandLimitedScratch();
  prepareArmaLanesScratch();
}
