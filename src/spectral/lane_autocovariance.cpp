/*
 * Computes the autocovariances of several samples at once with the kernel of the chosen vector
 * set, then hands out one lane's lags as a coefficient vector.
 */
#include "spectral/lane_autocovariance.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "numeric/lane_sets.h"

namespace {

#define KESTRON_LANE_KERNEL_FILE "spectral/lane_autocovariance_kernel.h"
#include "numeric/lane_kernel_sets.h"

}  // namespace

void autocovariancesInLanes(const SampleLanes& samples, int16_t maxLag, LaneAutocovariances& out,
                            VectorSet set) {
  assert(maxLag >= 0 && maxLag <= kLaneMaxLag);
  // Resolved first, so the assertion and the branches below test a concrete set.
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
  // Takes whatever set no branch above matched.
  plain::autocovariances(samples.T, maxLag, samples.values, samples.mean, out.gamma, out.squares);
}

void laneAutocovariancesOf(const LaneAutocovariances& lanes, int r, int16_t maxLag,
                           CoefficientVector& gamma) {
  // Lag is the first index, lane the second: r = 3, maxLag = 1 reads [0][3] and [1][3]. Entries
  // beyond maxLag keep their old values.
  for (int lag = 0; lag <= maxLag; ++lag) gamma[lag] = lanes.gamma[lag][r];
}
