#pragma once
// The layout of a figure: what its axes scale by on each medium, computed
// once from the figure record before anything is drawn, so that both
// renderers read the record and the layout and write neither.

#include "graphics/figure.h"
#include "records/plot_frame.h"
#include "records/series.h"

// Each medium's scale descriptor (the figure's scale with the plot range
// that medium's axes give it, and on the screen the remembered index range)
// and its frame with the origin those axes place.
struct FigureScale {
  Series screenScale;
  PlotFrame frame;    // the screen frame, pixels
  Series paperScale;  // from the figure's paperScale, or else its scale
  PageSettings page;  // the paper frame, points
};

// What the axes of a series figure scale by on the screen: the remembered
// index range and the plot range written into series (applySeriesPlotRange),
// and frame.originX/originY set to the zero position and zero level, rounded
// to pixels and kept within 16-bit coordinates.
void layOutScreenSeries(Series& series, PlotFrame& frame);
// A periodogram or spectrum on the screen: the plot range 0..1.2 yMax, the
// index range as it stands, the origin at the lower-left corner (x1, y2).
void layOutScreenSpectrum(Series& descriptor, PlotFrame& frame);
// A series on paper: the plot range (xMin and xMax as they stand) and the
// page's origin at the zero position and level, each the nearest integer held
// within the 16-bit range.
void layOutPaperSeries(Series& series, PageSettings& page);
// A periodogram or spectrum on paper: the plot range 0..1.2 yMax and the
// origin at the corner (x1, y1).
void layOutPaperSpectrum(Series& descriptor, PageSettings& page);

// The layout of the figure in the screen frame (placed already: the window
// is open) and on the page. Each medium starts from the figure's descriptor
// and the frame as given and applies, in the order of the list, its axes and,
// on paper, a grey ink, which places the origin at the corner for the curves
// drawn under the axes. The paper starts from the screen's descriptor when
// the figure has no paper descriptor of its own, so that a remembered index
// range holds on both media.
FigureScale layoutFigure(const Figure& figure, const PlotFrame& frame, const PageSettings& page);

// The step that keeps what a figure was scaled by: the laid-out screen range
// written into the figure's scale descriptor, and the paper range into its
// paper descriptor when it has one. The next figure of the same series starts
// from that range (the remembered index range).
void rememberFigureScale(const Figure& figure, const FigureScale& scale);
