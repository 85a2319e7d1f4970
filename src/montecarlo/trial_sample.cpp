#include "montecarlo/trial_sample.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

#include "numeric/thread_scratch.h"
#include "platform/interrupt.h"
#include "spectral/ar_estimation.h"
#include "spectral/autocovariance.h"
#include "synth/arma_recursion.h"

int trialDeviates(const TrialPlan& plan) {
  if (plan.bandLimited) return bandLimitedDeviates(plan.model, plan.T);
  return armaDeviates(plan.T, plan.model.p);
}

namespace {

// The Yule-Walker fit of order work.order to the sample in work.data.
bool fitYuleWalker(TrialWork& work) {
  const int16_t T = work.series.length;
  // The sample's descriptor holds its mean, summed as seriesMean sums it.
  assert(std::bit_cast<uint64_t>(work.series.mean) ==
         std::bit_cast<uint64_t>(seriesMean(T, work.data)));
  CoefficientVector gamma;
  double squares = 0.0;
  autocovariancesAbout(T, work.order, work.data, work.series.mean, gamma, &squares);
  // A sample that is constant but for rounding has no model to fit.
  if (negligibleVariance(T, squares, gamma[0])) return false;
  return yuleWalkerEstimate(gamma, work.order, work.estimate, work.arEstimated) ==
         YuleWalkerStatus::estimated;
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
  for (int i = 0; i < count; ++i) {
    batch.series[i] = work.series;
    batch.data[i] = work.data;
  }
  // Tables exist only for a band with an effective sample: the batch is drawn.
  generateBandLimitedBatch(work.model, count, batch.series, batch.data, work.seed, *runTables(run),
                           run.deviates, SampleDescriptor::meanOnly);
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
  if (!run.plan.bandLimited || runTables(run) == nullptr || count == 1) {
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
}
