#pragma once
// Spectral densities of ARMA models on the grid of a figure: one value per
// pixel column (and per point on paper, the widths being equal).
//
// f(w) = (varEpsilon / 2 pi) |mu(e^-iw)|^2 / |alpha(e^-iw)|^2, 0 <= w <= pi.

#include <cstdint>

#include "numeric/vector.h"
#include "records/arma_model.h"
#include "records/plot_frame.h"
#include "records/series.h"

// out[i] = sum over j = 0..m-i of c[j] c[j+i], i = 0..m; m is kept within
// 0..kCoefficientMaxIndex (200).
void coefficientAutocorrelation(const CoefficientVector& coefficients, CoefficientVector& out,
                                int16_t m);

// scale * N(w) / D(w) at the angular frequency w (radians per sampling
// interval), N = numerator[0] + 2 sum numerator[i] cos(i w) over i = 1..q and D
// likewise over j = 1..p, both accumulated in extended precision (long double).
// A pole on the unit circle (D <= 0, up to rounding) gives +inf.
double spectralDensityAt(double scale, const CoefficientVector& denominator,
                         const CoefficientVector& numerator, int16_t q, int16_t p, double omega);

// The W + 1 values at w = i pi / W (w accumulated step by step), W = frame.x2 -
// frame.x1 in pixels, at most kDataMaxIndex (600); descriptor: xMin 0, xMax pi,
// xPlotMin 0, xPlotMax pi, yMin 0, yMax the largest value, length W. On every
// grid a point at a pole is set to the largest finite value of the grid and a
// value below zero by rounding to 0, so the curves stay drawable.
//
// Every spectrum routine returns false when the density exceeds the range of
// doubles (huge coefficients or variance) at a point of its grid that is no
// pole; those points are then set like a pole's, and the figures refuse such a
// spectrum with kSpectrumOverflow.
bool spectrumOnGrid(double scale, const CoefficientVector& denominator,
                    const CoefficientVector& numerator, Vector& out, const PlotFrame& frame,
                    Series& descriptor, int16_t q, int16_t p);

// The specified model as an ordinary process.
bool modelSpectrum(const ArmaModel& model, const PlotFrame& frame, Vector& out, Series& descriptor);
// The estimated autoregressive model.
bool estimateSpectrum(const ArmaModel& estimate, const PlotFrame& frame, Vector& out,
                      Series& descriptor);
// The specified model as a band-limited process (theta = bandLimit, degrees):
// n + 1 values up to the column of the band limit, n = max(1, nint(W theta /
// 180)), the ordinary density raised by 180 / theta. A band of no width is
// treated as the narrowest one, theta = 180 / W. The descriptor's length is left
// unchanged.
bool bandLimitedSpectrum(const ArmaModel& model, const PlotFrame& frame, Vector& out,
                         Series& descriptor);
// The same on the finer grid of the PostScript figures: n k steps, k = 4 for
// theta / 180 < 0.25, 2 below 0.5, else 1; the descriptor's length is the
// number of steps and its yPlotMin 0.
bool bandLimitedSpectrumFine(const ArmaModel& model, const PlotFrame& frame, Vector& out,
                             Series& descriptor);
// True when the fine grid of the band-limited density stays within range, that
// is when bandLimitedSpectrumFine would return true; nothing is kept. The
// figures check it before their window opens.
bool bandLimitedFineFinite(const ArmaModel& model, const PlotFrame& frame);

inline constexpr char kSpectrumOverflow[] =
    "     The values of the spectrum exceed the range of real numbers.";
