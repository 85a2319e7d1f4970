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

const BandLimitedTables* trialTables(const TrialPlan& plan) {
  return plan.bandLimited ? keptBandLimitedTables(plan.model, plan.T) : nullptr;
}

int trialDeviates(const TrialPlan& plan) {
  if (plan.bandLimited) return bandLimitedDeviates(plan.model, plan.T);
  return armaDeviates(plan.T, plan.model.p);
}

namespace {

// The Yule-Walker fit of order work.order to the sample in work.data.
bool fitEstimate(TrialWork& work) {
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

// The samples of one batch of band-limited trials, on the heap: a worker
// thread's stack may be small.
struct SampleBatch {
  Series series[kMaxBatch];
  Vector data[kMaxBatch];
};

}  // namespace

namespace {

// fitNewSample with the sample's descriptor written as asked.
bool fitSampleDescribed(TrialWork& work, bool band, const BandLimitedTables* tables,
                        SampleDescriptor descriptor) {
  if (band) {
    if (!generateBandLimitedSeries(work.model, work.series, work.data, work.seed, tables,
                                   work.deviates, descriptor)) {
      return false;
    }
  } else {
    generateArmaSeries(work.model, work.series, work.data, work.seed, work.deviates, descriptor);
  }
  return fitEstimate(work);
}

}  // namespace

bool fitNewSample(TrialWork& work, bool band, const BandLimitedTables* tables) {
  return fitSampleDescribed(work, band, tables, SampleDescriptor::full);
}

namespace {

// Trials first..first+count-1 (count 1..kMaxBatch) with tables, drawn as one batch.
void fitBatch(TrialWork& work, int first, int count, const BandLimitedTables& tables,
              SampleBatch& batch, const TrialRecorder& record) {
  for (int i = 0; i < count; ++i) {
    batch.series[i] = work.series;
    batch.data[i] = work.data;
  }
  // Tables exist only for a band with an effective sample: the batch is drawn.
  generateBandLimitedBatch(work.model, count, batch.series, batch.data, work.seed, tables,
                           work.deviates, SampleDescriptor::meanOnly);
  for (int i = 0; i < count; ++i) {
    work.series = batch.series[i];
    work.data = batch.data[i];
    const bool fitted = fitEstimate(work);
    record(first + i, fitted, work);
  }
}

}  // namespace

void fitNewSamples(TrialWork& work, int first, int count, bool band,
                   const BandLimitedTables* tables, const TrialRecorder& record) {
  assert(count >= 1);
  // An interrupt stops the trials between two of them (the run is dropped).
  if (!band || tables == nullptr || count == 1) {
    for (int i = 0; i < count && !interruptRequested(); ++i) {
      const bool fitted = fitSampleDescribed(work, band, tables, SampleDescriptor::meanOnly);
      record(first + i, fitted, work);
    }
    return;
  }
  SampleBatch* const batch = &threadScratch<SampleBatch>();
  for (int done = 0; done < count && !interruptRequested(); done += kMaxBatch) {
    fitBatch(work, first + done, std::min(kMaxBatch, count - done), *tables, *batch, record);
  }
}
