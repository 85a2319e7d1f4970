#pragma once
// Spectral densities of ARMA models on the grid of a figure: one value per
// pixel column (and per point on paper, the widths being equal).
//
// f(w) = (varEpsilon / 2 pi) |mu(e^-iw)|^2 / |alpha(e^-iw)|^2, 0 <= w <= pi.

#include <cstdint>

#include "graphics/plot_frame.h"
#include "model/arma_model.h"
#include "numeric/vector.h"
#include "series/series.h"

// out[i] = sum over j = 0..m-i of c[j] c[j+i], i = 0..m.
void coefficientAutocorrelation(const CoefficientVector& coefficients, CoefficientVector& out,
                                int16_t m);

// scale * N(w) / D(w), N and D the cosine sums of the numerator and denominator
// autocorrelations, accumulated in extended precision.
double spectralDensityAt(double scale, const CoefficientVector& denominator,
                         const CoefficientVector& numerator, int16_t q, int16_t p, double omega);

// The W + 1 values at w = i pi / W, W = frame.x2 - frame.x1; descriptor: xMin 0,
// xMax pi, xPlotMin 0, xPlotMax pi, yMin 0, yMax the largest value, length W.
void spectrumOnGrid(double scale, const CoefficientVector& denominator,
                    const CoefficientVector& numerator, Vector& out, const PlotFrame& frame,
                    Series& descriptor, int16_t q, int16_t p);

// The specified model as an ordinary process.
void modelSpectrum(const ArmaModel& model, const PlotFrame& frame, Vector& out, Series& descriptor);
// The estimated autoregressive model.
void estimateSpectrum(const ArmaModel& estimate, const PlotFrame& frame, Vector& out,
                      Series& descriptor);
// The specified model as a band-limited process: n + 1 values up to the column of
// the band limit, n = nint(W theta / 180); the descriptor's length is left unchanged.
void bandLimitedSpectrum(const ArmaModel& model, const PlotFrame& frame, Vector& out,
                         Series& descriptor);
// The same on the finer grid of the PostScript figures (2 or 4 values per point
// for narrow bands); the descriptor's length is the number of steps.
void bandLimitedSpectrumFine(const ArmaModel& model, const PlotFrame& frame, Vector& out,
                             Series& descriptor);
