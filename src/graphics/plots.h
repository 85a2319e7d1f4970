#pragma once
// Screen drawings of a figure besides its axes, the pieces of the screen
// renderer (screen_figure.h): frequency labels, the curves of a series, a
// periodogram, a spectrum and a band-limited spectrum, and the band-limit
// marker. All draw into the open figure window in the current colour and line
// style; the curves use the plot range written by the axes of the same figure.

#include "numeric/vector.h"
#include "records/plot_frame.h"
#include "records/series.h"

// "0", "π/4", "π/2", "3π/4", "π" (the font's glyph 227) under the bottom
// edge, with ticks at the quarters: frequency 0 at x1, pi at x2.
void frequencyLabels(const PlotFrame& frame);

// values[0..length-1] spread evenly from x1 to x2, scaled by yPlotMin..yPlotMax;
// points above the frame are drawn on its top edge. A series of one value is
// drawn as a level line across the frame; a series of no values draws nothing.
void seriesCurve(const Series& series, const PlotFrame& frame, const Vector& values);

// The periodogram ordinates I[0..H] (H = the descriptor's length, T'/2) on
// their frequency grid: I[j], the ordinate of 2 pi j / T', at x1 + nint(j W / H),
// so I[H] stands at pi. Scaled by the plot range, points above the frame on
// its top edge (I[H] does not enter the range and may lie above it).
void periodogramCurve(const Series& descriptor, const PlotFrame& frame, const Vector& ordinates);

// W + 1 values (W = x2 - x1, one per pixel column, at most kDataCapacity)
// from the origin that spectrumAxes set, scaled by the plot range.
void spectrumCurve(const Series& descriptor, const PlotFrame& frame, const Vector& values);

// The columns j = 0 .. nint(W bandLimit / 180) of a band-limited spectrum
// (bandLimit in degrees, 0..180): values[j] at x1 + j, nothing beyond the limit.
void bandLimitedCurve(double bandLimit, const Series& descriptor, const PlotFrame& frame,
                      const Vector& values);

// A vertical line from the top to the bottom edge at the band limit (degrees).
void bandLimitMarker(const PlotFrame& frame, double bandLimit);
