#pragma once
// Screen drawings of a figure besides its axes: frequency labels, the curves of
// a series, a spectrum and a band-limited spectrum, the band-limit marker, and
// the whole figure of a data series. All draw into the open figure window in
// the current colour and line style; the curves use the plot range written by
// the axes of the same figure.

#include <string>

#include "numeric/vector.h"
#include "records/arma_model.h"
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
void bandLimitedCurve(const ArmaModel& model, const Series& descriptor, const PlotFrame& frame,
                      const Vector& values);

// A vertical line from the top to the bottom edge at the band limit.
void bandLimitMarker(const PlotFrame& frame, const ArmaModel& model);

// Opens the figure window (centring the frame while centringPending) and
// draws the axes of series, which writes its plot range, and the curve of
// values[0..series.length-1] in the current colour.
void openSeriesFigure(Series& series, const Vector& values, PlotFrame& frame,
                      bool& centringPending);

// Opens the figure window (centring the frame while centringPending) with the
// frame, the vertical marks of the descriptor, which receives its plot range,
// and the frequency labels.
void openSpectrumFigure(Series& descriptor, PlotFrame& frame, bool& centringPending);

// The whole screen figure of a data series in the frame (centred first while
// centringPending): console prompt, figure window, axes, curve, the title
// under the frame and the continue caption; returns after the user has
// pressed RETURN. Writes the plot range of series and the frame's origin.
void plotSeriesFigure(Series& series, const Vector& values, const std::string& title,
                      PlotFrame& frame, bool& centringPending);
