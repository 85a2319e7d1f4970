#pragma once
// The periodogram of a series, scaled so that white noise of variance s^2 has
// expected ordinates s^2 / (2 pi).

#include <cstdint>

#include "numeric/vector.h"
#include "records/series.h"

// Ordinates I[0..H], H = T'/2, at the frequencies 2 pi j / T' from the series
// data[0..length-1]; T' is the transform length realFourierTransform chooses for
// series.length (the first T' values are used). The mean is removed first when
// removeMean is true (empirical data). I[0] is always 0. Fills only these fields of
// the curve's descriptor: xMin 0, xMax pi, yMin 0, yMax the largest of I[1..H-1],
// length H. A series shorter than kMinTransformLength has no periodogram: the
// ordinates are cleared and the descriptor gets length 0 and yMax 0.
void periodogram(const Series& series, bool removeMean, Series& descriptor, const Vector& data,
                 Vector& ordinates);

// True when the ordinates I[0..length] of a computed periodogram are all finite
// numbers (values near 1e154 and above overflow in the squares). The menus
// refuse such a series.
bool ordinatesFinite(const Series& descriptor, const Vector& ordinates);
inline constexpr char kPeriodogramOverflow[] =
    "     The ordinates of the periodogram exceed the range of real numbers.";

// Ordinates I[j] = (re^2 + im^2) T' / (2 pi), j = 1..H-1, from the packed transform
// of length T' (re = coefficients[j], im = coefficients[H+j]); I[0] = 0 and
// I[H] = coefficients[H]^2 T' / (2 pi). largest is the largest of I[1..H-1]: the
// ordinate at pi never raises it.
void periodogramOrdinates(Vector coefficients, Vector& ordinates, double& largest,
                          int16_t transformLength);
