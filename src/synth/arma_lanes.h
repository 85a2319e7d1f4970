#pragma once
// Samples of an ARMA process kSampleLanes at a time, side by side in vector
// lanes: value t of sample r at t * kSampleLanes + r. Each lane takes the
// steps armaRecursion takes, in its order, so every value has the same bits.

#include <cstdint>

#include "numeric/random.h"
#include "numeric/vector.h"
#include "records/arma_model.h"
#include "records/series.h"
#include "synth/arma_recursion.h"
#include "synth/fourier.h"

// The samples one batch holds side by side (the tabulated sums' batch).
constexpr int kSampleLanes = kMaxBatch;

// A batch of count (1..kSampleLanes) samples of T values in lanes: value t
// of sample r at values[t * kSampleLanes + r]; the lanes beyond count hold
// zeros (a generated batch also holds the value at t = T beyond the series). mean[r] is sample r's
// mean summed in index order as seriesMean sums it (for T >= 1).
struct SampleLanes {
  int count = 0;
  int16_t T = 0;
  const double* values = nullptr;
  double mean[kSampleLanes] = {};
};

// Deviates a sample of a batch draws after its recursion's, before the next
// sample's (the noise of a band-limited sample): gap of them into after[r].
struct LaneGap {
  int gap = 0;
  double (*after)[kDataCapacity] = nullptr;
};

// count (1..kSampleLanes) successive samples of T (0..600) values from the
// model into the calling thread's lanes, with their means: the draws of one
// sample (with gap.gap deviates after them, 0..kDataCapacity) all come before
// the next one's, as generateArmaSeries one call after another makes them, so
// seed ends where it would. The lanes stay valid until the thread's next call
// (of this or samplesInLanes). set chooses the vector instructions (the same
// bits on each).
void generateArmaLanes(const ArmaModel& model, int count, int16_t T, int32_t& seed,
                       const DeviateTable* deviates, SampleLanes& samples,
                       VectorSet set = VectorSet::automatic, const LaneGap& gap = {});

// count (1..kSampleLanes) samples data[r][0..T-1] laid out in the calling
// thread's lanes, with their means summed there as describeMean sums them:
// they take the place of generated ones (valid until the thread's next call
// of either).
SampleLanes samplesInLanes(int count, int16_t T, const Vector data[],
                           VectorSet set = VectorSet::automatic);

// Sample r of generated lanes into data[0..T], as armaRecursion stores it.
void copyLaneSample(const SampleLanes& samples, int r, Vector& data);

// The outputs of the steps of recursions side by side, step by step from
// t = -10p, with room before the first step for the zeros of the lags that
// reach back beyond it: a thread's generateArmaLanes and samplesInLanes take
// turns in its one block.
struct LaneHistory {
  static constexpr int kSteps = kMaxRecursionOrder + kMaxRecursionDeviates;
  alignas(64) double outputs[kSteps * kSampleLanes];
};
static_assert(kDataCapacity <= LaneHistory::kSteps);

// The widest set the lane kernels take on this processor.
VectorSet widestLaneSet();

// Makes the calling thread's scratch of generateArmaLanes (see
// prepareThreadScratch). Throws std::bad_alloc when it cannot be made.
void prepareArmaLanesScratch();
