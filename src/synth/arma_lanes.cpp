#include "synth/arma_lanes.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <utility>

#include "numeric/lane_sets.h"
#include "numeric/thread_scratch.h"

namespace {

#define KESTRON_LANE_KERNEL_FILE "synth/arma_lanes_kernel.h"
#include "numeric/lane_kernel_sets.h"

// The outputs and innovations of the steps of a batch in lanes, step by step
// from t = -10p, with room before the first step for the zeros of the lags
// that reach back beyond it.
struct LaneHistory {
  alignas(64) double outputs[(kMaxRecursionOrder + kMaxRecursionDeviates) * kSampleLanes];
  alignas(64) double innovations[(kMaxRecursionOrder + kMaxRecursionDeviates) * kSampleLanes];
};

constexpr std::ptrdiff_t kStride = kSampleLanes;

// A zero alpha[0] is taken as 1, and dividing by 1 changes no bit: the
// division is left out then (as armaRecursion leaves it out).
bool dividesByLeading(const CoefficientVector& alpha) { return alpha[0] != 0.0 && alpha[0] != 1.0; }

VectorSet chosenSet(VectorSet set) {
  if (set == VectorSet::automatic) set = widestLaneSet();
  assert(vectorSetAvailable(set));
  return set;
}

}  // namespace

VectorSet widestLaneSet() {
  static const VectorSet widest = vectorSetAvailable(VectorSet::avx512) ? VectorSet::avx512
                                  : vectorSetAvailable(VectorSet::avx2) ? VectorSet::avx2
                                                                        : VectorSet::plain;
  return widest;
}

void generateArmaLanes(const ArmaModel& model, int count, int16_t T, int32_t& seed,
                       const DeviateTable* deviates, SampleLanes& samples, VectorSet set) {
  assert(count >= 1 && count <= kSampleLanes);
  assert(T >= 0 && T <= kDataMaxIndex);
  const int p = model.p;
  const int q = model.q;
  assert(p >= 0 && p <= kMaxRecursionOrder && q >= 0 && q <= kMaxRecursionOrder);
  LaneHistory& history = threadScratch<LaneHistory>();
  double* y = history.outputs + kMaxRecursionOrder * kStride;
  double* e = history.innovations + kMaxRecursionOrder * kStride;
  const int lags = std::max(p, q);
  std::fill(y - lags * kStride, y, 0.0);
  std::fill(e - lags * kStride, e, 0.0);
  // Each sample's innovations straight into its lane, in trial order; the
  // lanes beyond count run on zeros.
  const int steps = armaDeviates(T, model.p);
  for (int r = 0; r < count; ++r) drawNormalsStrided(seed, steps, e + r, kStride, deviates);
  if (count < kSampleLanes) {
    for (std::ptrdiff_t i = 0; i < steps; ++i) {
      std::fill(e + i * kStride + count, e + (i + 1) * kStride, 0.0);
    }
  }
  const bool divide = dividesByLeading(model.alpha);
  // Step t = 0 comes after the 10p warm-up steps.
  const double* values = y + 10 * p * kStride;
  set = chosenSet(set);
#if KESTRON_LANE_SETS
  if (set == VectorSet::avx512) {
    avx512::runSteps(steps, p, q, divide, model.alpha, model.mu, e, y);
    if (T >= 1) avx512::laneMeans(T, values, samples.mean);
  } else if (set == VectorSet::avx2) {
    avx2::runSteps(steps, p, q, divide, model.alpha, model.mu, e, y);
    if (T >= 1) avx2::laneMeans(T, values, samples.mean);
  } else
#endif
  {
    plain::runSteps(steps, p, q, divide, model.alpha, model.mu, e, y);
    if (T >= 1) plain::laneMeans(T, values, samples.mean);
  }
  samples.count = count;
  samples.T = T;
  samples.values = values;
}

void copyLaneSample(const SampleLanes& samples, int r, Vector& data) {
  assert(r >= 0 && r < samples.count);
  for (int t = 0; t <= samples.T; ++t) data[t] = samples.values[t * kStride + r];
}

void prepareArmaLanesScratch() { prepareThreadScratch<LaneHistory>(); }
