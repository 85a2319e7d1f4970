#pragma once
// Subsampling a series: every k-th value kept.

#include <cstdint>

#include "numeric/vector.h"
#include "records/series.h"

// Keeps every k-th value (t = 0, k, 2k, ...) and rebuilds the descriptor.
void subsample(int16_t k, Series& series, Vector& data);
