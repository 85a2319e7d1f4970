#pragma once
// The paper renderer: a walk over a figure record (figure.h) that emits the
// drawing operations of the paper figure (paper_drawing.h), in the paper
// frame `page` (points, x1 = y1 = 0, width W = x2, height Hp = y2, y upward).
// Every position is left as an unrounded real; the back end writes or draws
// them. Its pieces, one per layer, are below for the tests and for renderers
// that draw single parts.

#include "graphics/figure.h"
#include "graphics/figure_layout.h"
#include "graphics/paper_drawing.h"
#include "numeric/vector.h"
#include "records/plot_frame.h"
#include "records/series.h"

// The whole paper figure: drawing.page := the layout's page, then the
// operations of every layer drawn on paper, in the order of the list. The
// axes and all curves are scaled by the layout's paper range and origin.
// Curves after a grey paperInk layer each begin with newPath.
void drawPaperFigure(const Figure& figure, const FigureScale& layout, PaperDrawing& drawing);

// ---- Axes ---------------------------------------------------------------------

// One mark per value v = start, start + valueStep, ... while |v| <= |end| (at
// most kMaxMarks), labelled with labelText(v): xMark rows advance x by step
// points after each mark, yMark rows advance y; positions accumulate as reals.
void paperMarkRow(PaperDrawing& drawing, PaperOperation mark, PaperNumbers numbers, double x,
                  double y, double valueStep, double start, double end, double step);

// Outline, zero lines, marks and labels of a series figure, by the same range
// rules as the screen axes, the zero lines at the unrounded zero position and
// level. xMin and xMax are used as they stand: the layout has applied the
// remembered range (figure_layout.h).
void paperSeriesAxes(PaperDrawing& drawing, const Series& series, const PageSettings& page);

// The integer outline and vertical marks of a periodogram or spectrum figure
// from 0 to 1.2 yMax.
void paperSpectrumAxes(PaperDrawing& drawing, const Series& descriptor, const PageSettings& page);

// "0", "p/4", "p/2", "3p/4", "p" (pi in the Symbol font) under the quarters of
// the bottom edge.
void paperFrequencyLabels(PaperDrawing& drawing, const PageSettings& page);

// ---- Curves -------------------------------------------------------------------

// values[0..length-1] spread evenly from x1 to x2, value v at originY +
// Hp v / (yPlotMax - yPlotMin), unclipped. One value is drawn as a level line
// across the frame; no values, or no plot range, draw nothing.
void paperSeriesCurve(PaperDrawing& drawing, const Series& series, const PageSettings& page,
                      const Vector& values);

// The periodogram ordinates I[0..H] (H = the descriptor's length) as on the
// screen: I[j] at x1 + j W / H, at originY + Hp I[j] / (yPlotMax - yPlotMin),
// lowered to the top edge when above it (only I[H], which does not enter the
// range, can be).
void paperPeriodogramCurve(PaperDrawing& drawing, const Series& descriptor,
                           const PageSettings& page, const Vector& ordinates);

// W + 1 values (one per point of the width, W <= kDataMaxIndex) from the
// page's origin, scaled by the plot range, values above the frame lowered to
// its top edge. Nothing is drawn without a plot range.
void paperSpectrumCurve(PaperDrawing& drawing, const Series& descriptor, const PageSettings& page,
                        const Vector& values);

// The band-limited spectrum on the fine grid: N + 1 values (N = the
// descriptor's length, at most kDataMaxIndex) at x = j step, where step is
// 0.25, 0.5 or 1 as bandLimit / 180 is below 0.25, below 0.5 or above, and
// N step = nint(W bandLimit / 180) (bandLimit in degrees). Unclipped.
void paperBandLimitedCurve(PaperDrawing& drawing, double bandLimit, const Series& descriptor,
                           const Vector& values, const PageSettings& page);

// A vertical line at x = W bandLimit / 180 from the bottom to the top edge,
// after a line width of 0.5, which stays in force for the rest of the figure.
void paperBandLimitMarker(PaperDrawing& drawing, const PageSettings& page, double bandLimit);

// grey: line width 0.5 and grey 0.5 (the layout puts the origin at the
// corner for the curves drawn before the axes); black: grey 0 and line width
// 1 again.
void paperInk(PaperDrawing& drawing, PaperInk ink);
