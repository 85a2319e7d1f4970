#pragma once
// The lowpass trigonometric filter: the sum of the Fourier components of a
// series from zero frequency up to the Fourier frequency nearest to a cut-off.
// A series with a trend may first be differenced once or twice; the lowpass
// component of the differences is then summed back to the level of the data,
// the integration constants fitted to the data by least squares.

#include <cstdint>

#include "numeric/vector.h"
#include "records/series.h"

// At most this many differencing operations are offered.
constexpr int16_t kMaxDifferencing = 2;

// One first difference of (s, y) in place: y[t] := y[t+1] - y[t] for
// t = 0..m-2 (m = s.length), then length m - 1 and a descriptor rebuilt from
// the values (index 0..m-2). A series of fewer than 2 values is left as it is.
void differenceOnce(Series& s, Vector& y);

// trendData := data (the whole vector), trendSeries := series, then d first
// differences of them (d = 0..2, d < series.length).
void copyAndDifference(int16_t d, const Series& series, Series& trendSeries, const Vector& data,
                       Vector& trendData);

// The highest harmonic kept for the cut-off in degrees, with the fundamental
// 2 pi / n of the n undifferenced values: c n / 360 rounded, halves to the
// even neighbour. Above highestHarmonic (N div 2, the highest harmonic the
// analysis of N values forms) it is kept at highestHarmonic; below -1 it is
// -1. Any value of 0 or less keeps only the constant.
int16_t lowpassHarmonic(double cutOffDegrees, int16_t n, int16_t highestHarmonic);

// Turns the lowpass component of the d-fold differences, trend[0..N-1]
// (N = trendSeries.length = n - d, n = series.length, d = 1 or 2), into a
// component of the n data values: a d-fold running sum shifted by d places,
// plus the level (d = 1) or the level and slope (d = 2) fitted by least
// squares to data - trend. Writes trend[0..n-1] only (n - 1 <= 600), and
// rebuilds trendSeries from the n values. d = 0 changes nothing.
void reintegrate(int16_t d, const Series& series, Series& trendSeries, const Vector& data,
                 Vector& trend);

// The lowpass component of data (n = series.length >= d + 1) for d
// differencing operations and the cut-off in degrees, in trendData[0..n-1].
// trendSeries describes it: for d = 0 the descriptor of the synthesis (its
// extremes include 0), for d > 0 the descriptor of the n re-integrated values.
void extractLowpassComponent(int16_t d, double cutOffDegrees, const Series& series,
                             const Vector& data, Series& trendSeries, Vector& trendData);

// residualData = data - trendData over the n = series.length values;
// residualSeries is series with the mean and the extremes of the residuals,
// the extremes starting from 0 so that the range always includes zero.
void lowpassResiduals(const Series& series, const Vector& data, const Vector& trendData,
                      Series& residualSeries, Vector& residualData);
