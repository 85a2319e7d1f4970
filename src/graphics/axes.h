#pragma once
// Screen axes of the figures, pieces of the screen renderer (screen_figure.h):
// rows of marks with their labels, the axes of a series figure and of a
// periodogram or spectrum figure. All positions are
// pixels of the graphics window (y grows downward); the drawings use the
// current colour and line style.

#include <cstdint>

#include "records/plot_frame.h"
#include "records/series.h"

enum class AxisKind : uint8_t {
  xAxis,  // marks along the bottom edge, labels centred 20 pixels below
  yAxis,  // marks along the left edge, labels ending 15 pixels left of it
};

// A real pixel coordinate rounded with nint and kept within 16-bit coordinates
// (-32768..32767; a NaN gives -32768), so that a value or a zero far outside
// the frame cannot overflow.
int16_t screenPixel(double position);

// A row of marks starting at pixel (x0, y0): values start, start + valueStep,
// ... while |v| <= |end| (at most kMaxMarks). xAxis: each mark a 5-pixel tick
// upward, the row moving right by pixelStep; yAxis: a 5-pixel tick rightward,
// the row moving up by pixelStep (down for a negative pixelStep). Positions
// are accumulated as reals and rounded with nint.
void axisMarks(int x0, int y0, AxisKind kind, double valueStep, double start, double end,
               double pixelStep);

// The yAxis row of a periodogram or spectrum figure, its labels hanging below
// their ticks.
void spectrumValueMarks(int x0, int y0, double valueStep, double start, double end,
                        double pixelStep);

// Outline, zero lines, marks and labels of a series figure in frame, from
// the series as the layout left it (layOutScreenSeries, figure_layout.h:
// the remembered index range applied).
void seriesAxes(const Series& series, const PlotFrame& frame);

// Outline and value marks of a periodogram or spectrum figure with maximum
// descriptor.yMax, from 0 to 1.2 yMax; the horizontal axis (0 to pi) gets no
// numbers here.
void spectrumAxes(const Series& descriptor, const PlotFrame& frame);
