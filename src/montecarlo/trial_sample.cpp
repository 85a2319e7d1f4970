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

constexpr int kLanes = kRecursionLanes;

// The values of a batch of ordinary samples and their deviations from their
// means, value t of sample r at t * kLanes + r; on the heap, as above.
struct LaneValues {
  double values[kDataCapacity * kLanes];
  double deviations[kDataCapacity * kLanes];
};

// The lags of one pass over t, as autocovariancesAbout takes them.
constexpr int kLagsPerPass = 4;

// Lags first..first+lags-1 of count samples side by side, into gamma[r];
// with squares (first = 0), squares[r] the sum of sample r's squares. Each
// lane adds the terms autocovariancesAbout adds, in the order of t.
void lagsSideBySide(int T, int first, int lags, const LaneValues& lanes, int count,
                    CoefficientVector gamma[], double* squares) {
  const double* x = lanes.values;
  const double* d = lanes.deviations;
  double sums[kLagsPerPass][kLanes] = {};
  double squareSums[kLanes] = {};
  const auto addTerms = [&](int t, int terms) {
#pragma GCC unroll 4
    for (int k = 0; k < terms; ++k) {
      for (int r = 0; r < kLanes; ++r) {
        sums[k][r] += d[(t - first - k) * kLanes + r] * d[t * kLanes + r];
      }
    }
    if (squares != nullptr) {
      for (int r = 0; r < kLanes; ++r) squareSums[r] += x[t * kLanes + r] * x[t * kLanes + r];
    }
  };
  // While t < first + lags - 1 the higher lags have no term yet.
  int t = first;
  for (; t < std::min(T, first + lags - 1); ++t) addTerms(t, t - first + 1);
  if (lags == kLagsPerPass) {
    for (; t < T; ++t) addTerms(t, kLagsPerPass);
  } else {
    for (; t < T; ++t) addTerms(t, lags);
  }
  for (int r = 0; r < count; ++r) {
    for (int k = 0; k < lags; ++k) gamma[r][first + k] = T > 0 ? sums[k][r] / T : 0.0;
    if (squares != nullptr) squares[r] = squareSums[r];
  }
}

// autocovariancesAbout of count (1..kLanes) samples of T values about their
// described means, with their sums of squares, side by side; lanes beyond
// count run on zeros.
void autocovariancesSideBySide(int count, int16_t T, int16_t maxLag, const Series series[],
                               const Vector data[], CoefficientVector gamma[], double squares[]) {
  LaneValues& lanes = threadScratch<LaneValues>();
  for (int t = 0; t < T; ++t) {
    for (int r = 0; r < kLanes; ++r) {
      const bool used = r < count;
      lanes.values[t * kLanes + r] = used ? data[r][t] : 0.0;
      lanes.deviations[t * kLanes + r] = used ? data[r][t] - series[r].mean : 0.0;
    }
  }
  for (int first = 0; first <= maxLag; first += kLagsPerPass) {
    lagsSideBySide(T, first, std::min(kLagsPerPass, maxLag - first + 1), lanes, count, gamma,
                   first == 0 ? squares : nullptr);
  }
}

// Ordinary trials first..first+count-1 (count 1..kLanes) as one batch: the
// samples, their means and autocovariances side by side, then each fit and
// record in trial order.
void fitOrdinaryBatch(const TrialRun& run, TrialWork& work, int first, int count,
                      SampleBatch& batch, const TrialRecorder& record) {
  for (int i = 0; i < count; ++i) batch.series[i] = work.series;
  generateArmaBatch(work.model, count, batch.series, batch.data, work.seed, run.deviates);
  CoefficientVector gamma[kLanes];
  double squares[kLanes];
  autocovariancesSideBySide(count, work.series.length, work.order, batch.series, batch.data, gamma,
                            squares);
  for (int i = 0; i < count; ++i) {
    work.series = batch.series[i];
    work.data = batch.data[i];
    assert(std::bit_cast<uint64_t>(work.series.mean) ==
           std::bit_cast<uint64_t>(seriesMean(work.series.length, work.data)));
    const bool fitted = fitFromAutocovariances(work, gamma[i], squares[i]);
    record(first + i, fitted, work);
  }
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
  SampleBatch* const batch = &threadScratch<SampleBatch>();
  // The autocovariances side by side are the Yule-Walker fit's: another
  // estimator fits each sample through fitEstimate.
  const bool band = run.plan.bandLimited;
  if (!band && count > 1 && run.plan.estimator == ArEstimator::yuleWalker) {
    for (int done = 0; done < count && !interruptRequested(); done += kLanes) {
      fitOrdinaryBatch(run, work, first + done, std::min(kLanes, count - done), *batch, record);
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
  for (int done = 0; done < count && !interruptRequested(); done += kMaxBatch) {
    fitBatch(run, work, first + done, std::min(kMaxBatch, count - done), *batch, record);
  }
}

void prepareTrialScratch() {
  prepareThreadScratch<SampleBatch>();
  prepareBandLimitedScratch();
}
