#pragma once
// The autocovariances of a batch of samples side by side in vector lanes:
// each lane adds the terms autocovariancesAbout adds, in its order, so every
// value has the same bits.

#include <cstdint>

#include "numeric/vector.h"
#include "records/series.h"
#include "synth/arma_lanes.h"
#include "synth/fourier.h"

// The highest lag the lanes take.
constexpr int kLaneMaxLag = 15;

// The autocovariances of the lanes: gamma[lag][r] and squares[r] of sample r.
struct LaneAutocovariances {
  double gamma[kLaneMaxLag + 1][kSampleLanes];
  double squares[kSampleLanes];
};

// autocovariancesAbout of every sample of the lanes (its T values about its
// mean there), lags 0..maxLag (<= kLaneMaxLag), with each sum of squares.
void autocovariancesInLanes(const SampleLanes& samples, int16_t maxLag, LaneAutocovariances& out,
                            VectorSet set = VectorSet::automatic);

// Lags 0..maxLag of sample r into gamma.
void laneAutocovariancesOf(const LaneAutocovariances& lanes, int r, int16_t maxLag,
                           CoefficientVector& gamma);
