#include "spectral/lane_autocovariance.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "numeric/lane_sets.h"
#include "numeric/thread_scratch.h"

namespace {

#define KESTRON_LANE_KERNEL_FILE "spectral/lane_autocovariance_kernel.h"
#include "numeric/lane_kernel_sets.h"

constexpr std::ptrdiff_t kStride = kSampleLanes;

// Samples held one per vector, laid out in lanes for the lane kernels.
struct LaidOutSamples {
  alignas(64) double values[kDataCapacity * kSampleLanes];
};

}  // namespace

void autocovariancesInLanes(const SampleLanes& samples, int16_t maxLag, LaneAutocovariances& out,
                            VectorSet set) {
  assert(maxLag >= 0 && maxLag <= kLaneMaxLag);
  if (set == VectorSet::automatic) set = widestLaneSet();
  assert(vectorSetAvailable(set));
#if KESTRON_LANE_SETS
  if (set == VectorSet::avx512) {
    avx512::autocovariances(samples.T, maxLag, samples.values, samples.mean, out.gamma,
                            out.squares);
    return;
  }
  if (set == VectorSet::avx2) {
    avx2::autocovariances(samples.T, maxLag, samples.values, samples.mean, out.gamma, out.squares);
    return;
  }
#endif
  plain::autocovariances(samples.T, maxLag, samples.values, samples.mean, out.gamma, out.squares);
}

SampleLanes samplesInLanes(int count, int16_t T, const Series series[], const Vector data[]) {
  assert(count >= 1 && count <= kSampleLanes && T >= 0 && T <= kDataCapacity);
  LaidOutSamples& laid = threadScratch<LaidOutSamples>();
  SampleLanes samples;
  samples.count = count;
  samples.T = T;
  samples.values = laid.values;
  for (int r = 0; r < kSampleLanes; ++r) {
    double* lane = laid.values + r;
    if (r < count) {
      for (int t = 0; t < T; ++t) lane[t * kStride] = data[r][t];
      samples.mean[r] = series[r].mean;
    } else {
      for (int t = 0; t < T; ++t) lane[t * kStride] = 0.0;
      samples.mean[r] = 0.0;
    }
  }
  return samples;
}

void laneAutocovariancesOf(const LaneAutocovariances& lanes, int r, int16_t maxLag,
                           CoefficientVector& gamma) {
  for (int lag = 0; lag <= maxLag; ++lag) gamma[lag] = lanes.gamma[lag][r];
}

void prepareSampleLanesScratch() { prepareThreadScratch<LaidOutSamples>(); }
