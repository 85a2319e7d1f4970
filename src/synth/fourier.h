#pragma once
// A series as a trigonometric polynomial: its Fourier coefficients and the
// evaluation of the polynomial at any number of equally spaced points.

#include <cassert>
#include <cstdint>

#include "numeric/vector.h"
#include "series/series.h"

// Harmonics 0..300: enough for any series of the data capacity (601 values).
constexpr int kMaxHarmonic = 300;

// Coefficients of harmonics 0..300; index j belongs to the j-th harmonic.
struct HarmonicTable {
  double value[kMaxHarmonic + 1] = {};

  double& operator[](int j) {
    assert(j >= 0 && j <= kMaxHarmonic);
    return value[j];
  }
  const double& operator[](int j) const {
    assert(j >= 0 && j <= kMaxHarmonic);
    return value[j];
  }
};

// Cosine and sine coefficients of the N = series.length values x[0..N-1] for
// the step w (radians per sample; 2 pi / N reproduces the values exactly):
// x[t] = C[0] + sum over j = 1..N div 2 of C[j] cos(j w t) + S[j] sin(j w t).
// C[0] is the mean; for even N the highest harmonic has C[N/2] = mean of
// (-1)^t x[t] and S[N/2] = 0. N = 0 leaves every coefficient 0. Plain sums.
void fourierCoefficients(const Series& series, const Vector& x, double w, HarmonicTable& C,
                         HarmonicTable& S);

// Evaluates harmonics 0..M (M <= 300) at T = series.length points t w,
// t = 0..T-1, into x[0..T-1], and updates the descriptor. The recorded
// extremes start from 0, so yMax >= 0 >= yMin; the mean is that of the values.
void trigonometricSynthesis(Series& series, int16_t M, Vector& x, const HarmonicTable& C,
                            const HarmonicTable& S, double w);
