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

constexpr std::ptrdiff_t kStride = kSampleLanes;

// The innovations of a batch drawn by the generator (no table), or laid in
// lanes for moving-average terms: made at the first such batch, as the
// trials of an autoregression read theirs where the table holds them.
struct LaneInnovations {
  alignas(64) double innovations[LaneHistory::kSteps * kSampleLanes];
};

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

namespace {

// count deviates of the table's cycle from position first on into to,
// running round the end of the cycle; the position after them.
int32_t copyFromCycle(const DeviateTable& deviates, int32_t first, int count, double* to) {
  const int32_t left = DeviateTable::kDeviates - first;
  if (left >= count) {
    std::copy(&deviates.deviate[first], &deviates.deviate[first] + count, to);
    return left == count ? 0 : first + count;
  }
  std::copy(&deviates.deviate[first], &deviates.deviate[first] + left, to);
  std::copy(&deviates.deviate[0], &deviates.deviate[count - left], to + left);
  return count - left;
}

}  // namespace

void generateArmaLanes(const ArmaModel& model, int count, int16_t T, int32_t& seed,
                       const DeviateTable* deviates, SampleLanes& samples, VectorSet set,
                       const LaneGap& gap) {
  assert(gap.gap >= 0 && gap.gap <= kDataCapacity && (gap.gap == 0 || gap.after != nullptr));
  assert(count >= 1 && count <= kSampleLanes);
  assert(T >= 0 && T <= kDataMaxIndex);
  const int p = model.p;
  const int q = model.q;
  assert(p >= 0 && p <= kMaxRecursionOrder && q >= 0 && q <= kMaxRecursionOrder);
  double* const outputs = threadScratch<LaneHistory>().outputs;
  double* y = outputs + kMaxRecursionOrder * kStride;
  // The samples' innovations one sample after another, in trial order: each
  // sample's row where the table holds it (one that runs round the end of the
  // cycle copied whole), the lanes beyond count on zeros. Drawn by the
  // generator, they go where the steps do not write before reading them:
  // with moving-average terms where the outputs go (the steps take them from
  // their lanes), otherwise where their lanes go.
  const int steps = armaDeviates(T, model.p);
  static constexpr double kZeros[kMaxRecursionDeviates] = {};
  double wrapped[kMaxRecursionDeviates];
  const double* rows[kSampleLanes];
  for (int r = count; r < kSampleLanes; ++r) rows[r] = kZeros;
  double* const innovations =
      deviates == nullptr || q > 0 ? threadScratch<LaneInnovations>().innovations : nullptr;
  double* e = innovations != nullptr ? innovations + kMaxRecursionOrder * kStride : nullptr;
  if (deviates != nullptr) {
    int32_t first = drawnDeviates(seed, count * (steps + gap.gap), *deviates);
    for (int r = 0; r < count; ++r) {
      const int32_t left = DeviateTable::kDeviates - first;
      if (left >= steps) {
        rows[r] = &deviates->deviate[first];
        first = left == steps ? 0 : first + steps;
      } else {
        rows[r] = wrapped;
        first = copyFromCycle(*deviates, first, steps, wrapped);
      }
      if (gap.gap > 0) first = copyFromCycle(*deviates, first, gap.gap, gap.after[r]);
    }
  } else {
    double* place = q > 0 ? outputs : innovations;
    for (int r = 0; r < count; ++r) {
      rows[r] = place + std::ptrdiff_t{r} * steps;
      drawNormals(seed, steps, place + std::ptrdiff_t{r} * steps, nullptr);
      if (gap.gap > 0) drawNormals(seed, gap.gap, gap.after[r], nullptr);
    }
  }
  const LaneRecursion recursion{steps,        10 * p,   T, p, q, dividesByLeading(model.alpha),
                                &model.alpha, &model.mu};
  set = chosenSet(set);
#if KESTRON_LANE_SETS
  if (set == VectorSet::avx512) {
    avx512::runSteps(recursion, rows, e, y, samples.mean);
  } else if (set == VectorSet::avx2) {
    avx2::runSteps(recursion, rows, e, y, samples.mean);
  } else
#endif
  {
    plain::runSteps(recursion, rows, e, y, samples.mean);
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

SampleLanes samplesInLanes(int count, int16_t T, const Vector data[], VectorSet set) {
  assert(count >= 1 && count <= kSampleLanes && T >= 0 && T <= kDataCapacity);
  // The outputs of the recursions hold them: a thread lays out one batch at a time.
  double* const values = threadScratch<LaneHistory>().outputs;
  SampleLanes samples;
  samples.count = count;
  samples.T = T;
  samples.values = values;
  // The lanes beyond count take sample 0's values, then zeros.
  const double* rows[kSampleLanes];
  for (int r = 0; r < kSampleLanes; ++r) rows[r] = &data[r < count ? r : 0][0];
  set = chosenSet(set);
#if KESTRON_LANE_SETS
  if (set == VectorSet::avx512) {
    avx512::rowsIntoLanes(T, rows, values);
  } else if (set == VectorSet::avx2) {
    avx2::rowsIntoLanes(T, rows, values);
  } else
#endif
  {
    plain::rowsIntoLanes(T, rows, values);
  }
  if (count < kSampleLanes) {
    for (int t = 0; t < T; ++t)
      std::fill(values + t * kStride + count, values + (t + 1) * kStride, 0.0);
  }
  // Every sample's sum in the order of t, the samples side by side.
  double sums[kSampleLanes] = {};
  for (int t = 0; t < T; ++t) {
    for (int r = 0; r < kSampleLanes; ++r) sums[r] += values[t * kStride + r];
  }
  for (int r = 0; r < kSampleLanes; ++r) samples.mean[r] = r < count && T >= 1 ? sums[r] / T : 0.0;
  return samples;
}

void prepareArmaLanesScratch() { prepareThreadScratch<LaneHistory>(); }
