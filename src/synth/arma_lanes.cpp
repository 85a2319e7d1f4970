#include "synth/arma_lanes.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <utility>

#include "numeric/lane_sets.h"
#include "numeric/thread_scratch.h"

namespace {

// What the steps of a batch's recursions need: steps of them, of which the
// T from warmUp on are the samples' values.
struct LaneRecursion {
  int steps = 0;
  int warmUp = 0;
  int T = 0;
  int p = 0;
  int q = 0;
  bool divide = false;
  const CoefficientVector* alpha = nullptr;
  const CoefficientVector* mu = nullptr;
};

#define KESTRON_LANE_KERNEL_FILE "synth/arma_lanes_kernel.h"
#include "numeric/lane_kernel_sets.h"

// The outputs and innovations of the steps of a batch in lanes, step by step
// from t = -10p, with room before the first step for the zeros of the lags
// that reach back beyond it.
struct LaneHistory {
  alignas(64) double outputs[(kMaxRecursionOrder + kMaxRecursionDeviates) * kSampleLanes];
  alignas(64) double innovations[(kMaxRecursionOrder + kMaxRecursionDeviates) * kSampleLanes];
};
static_assert(kDataCapacity <= kMaxRecursionOrder + kMaxRecursionDeviates);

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
  // The samples' innovations one sample after another, in trial order (a
  // full batch reads them where the table holds them); the lanes beyond
  // count run on zeros. Drawn here, they go where the steps do not write
  // before reading them: with moving-average terms, where the outputs go
  // (the steps take them from their lanes), and otherwise where their lanes go.
  const int steps = armaDeviates(T, model.p);
  const double* drawn = count == kSampleLanes && deviates != nullptr
                            ? deviatesInPlace(seed, count * steps, *deviates)
                            : nullptr;
  if (drawn == nullptr) {
    double* place = q > 0 ? history.outputs : history.innovations;
    drawNormals(seed, count * steps, place, deviates);
    std::fill(place + std::ptrdiff_t{count} * steps, place + kStride * steps, 0.0);
    drawn = place;
  }
  const LaneRecursion recursion{steps,        10 * p,   T, p, q, dividesByLeading(model.alpha),
                                &model.alpha, &model.mu};
  set = chosenSet(set);
#if KESTRON_LANE_SETS
  if (set == VectorSet::avx512) {
    avx512::runSteps(recursion, drawn, e, y, samples.mean);
  } else if (set == VectorSet::avx2) {
    avx2::runSteps(recursion, drawn, e, y, samples.mean);
  } else
#endif
  {
    plain::runSteps(recursion, drawn, e, y, samples.mean);
  }
  // Step t = 0 comes after the 10p warm-up steps.
  const double* values = y + recursion.warmUp * kStride;
  samples.count = count;
  samples.T = T;
  samples.values = values;
}

void copyLaneSample(const SampleLanes& samples, int r, Vector& data) {
  assert(r >= 0 && r < samples.count);
  for (int t = 0; t <= samples.T; ++t) data[t] = samples.values[t * kStride + r];
}

SampleLanes samplesInLanes(int count, int16_t T, const Series series[], const Vector data[]) {
  assert(count >= 1 && count <= kSampleLanes && T >= 0 && T <= kDataCapacity);
  // The outputs of the recursions hold them: a thread lays out one batch at a time.
  double* const values = threadScratch<LaneHistory>().outputs;
  SampleLanes samples;
  samples.count = count;
  samples.T = T;
  samples.values = values;
  for (int r = 0; r < kSampleLanes; ++r) {
    double* lane = values + r;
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

void prepareArmaLanesScratch() { prepareThreadScratch<LaneHistory>(); }
