#pragma once
// The periodogram of a series, scaled so that white noise of variance s^2 has
// expected ordinates s^2 / (2 pi).

#include <cstdint>

#include "numeric/vector.h"
#include "series/series.h"

// Ordinates I[0..H], H = T'/2, at the frequencies 2 pi j / T' from the series
// data[0..length-1] (length >= kMinTransformLength). The mean is removed first when
// removeMean is true (empirical data). Fills the curve's descriptor: xMin 0, xMax pi,
// yMin 0, yMax the largest of I[1..H-1], length H.
void periodogram(const Series& series, bool removeMean, Series& descriptor, const Vector& data,
                 Vector& ordinates);

// Ordinates from the packed transform of length T'; largest is the largest of I[1..H-1].
void periodogramOrdinates(Vector coefficients, Vector& ordinates, double& largest,
                          int16_t transformLength);
