#pragma once
// The figure record: one figure described completely, once, by the handler
// that shows it. The handlers only describe; two renderers draw:
// - the screen renderer (screen_figure.h) into the figure window;
// - the paper renderer (paper_figure.h) into paper drawing operations
//   (paper_drawing.h), which the back end that the file's name chooses
//   (figure_file.h), the PostScript/TeX writer (postscript.h) or the cairo
//   back end (paper_cairo.h, PDF, SVG and PNG), turns into a file.
// showFigure (dialogue/figure_show.h) runs a whole figure from its record: the
// console (the same for every figure), the window, the RETURN that closes it
// and the figure file.
//
// A figure is its axes (series or spectrum, and the descriptor that scales
// it), a list of layers drawn in order, the band limit, the title and how its
// file is named. Each layer says on which medium it is drawn. Where paper and
// screen differ on purpose, the list holds a layer for each medium:
// - the periodogram figure sets its frequency labels after its curves on the
//   screen and right after its axes on paper;
// - the trial figures draw their trial curves in red over the axes on the
//   screen, but on paper in thin grey before the model's curve, the marker
//   and the axes, so that the black lines lie on top; the model's curve is
//   drawn thin first and thick last on the screen, once on paper;
// - a band-limited spectrum is drawn from the screen's columns on the screen
//   and from its finer grid on paper (paperValues, count);
// - the periodogram over a band-limited spectrum scales its paper axes by the
//   fine grid's maximum (paperScale).
//
// Scaling: the layout (figure_layout.h) computes, before anything is drawn,
// each medium's plot range (and, for a series, the remembered index range)
// from the scale descriptor, and on the screen the frame's origin, on paper
// the page's; the axes and every curve of that medium are drawn by that
// layout. The scale is the handler's own descriptor (for the data plot and
// the filters the program state's series): showFigure writes the laid-out
// range back into it, as the program always has kept it.

#include <cstdint>
#include <string>
#include <vector>

#include "numeric/vector.h"
#include "platform/screen_canvas.h"
#include "records/series.h"

enum class FigureMedia : uint8_t { both, screen, paper };

enum class FigureAxes : uint8_t {
  series,    // outline, zero lines, value and index marks of a series
  spectrum,  // outline and value marks from 0 to 1.2 yMax; frequency 0 to pi
};

enum class LayerKind : uint8_t {
  axes,             // the figure's axes
  frequencyLabels,  // "0", "pi/4", "pi/2", "3pi/4", "pi" under the quarters of the bottom edge
  curve,            // one curve
  bandLimitMarker,  // a vertical line at the band limit
  paperInk,         // paper only: the ink of what follows
};

enum class CurveShape : uint8_t {
  series,       // count values spread evenly from x1 to x2
  periodogram,  // the ordinates I[0..count] (count = H), I[j] at x1 + j W / H, clipped to the top
  spectrum,     // W + 1 values, one per pixel column or point of the width, clipped to the top
  bandLimited,  // screen: the columns 0..nint(W bandLimit / 180) of values; paper: the
                // count + 1 values of paperValues on the fine grid
};

enum class PaperInk : uint8_t {
  black,  // the figure's own lines, of normal width
  grey,   // thin grey lines, each curve on a new path; for curves drawn under the axes
};

// The colour (palette index) and line thickness (1 normal, 3 thick) of a
// curve on the screen; on paper every curve is drawn in the ink of its place.
struct ScreenPen {
  int colour = kColourYellow;
  int thickness = 1;
};

constexpr ScreenPen kYellowPen{kColourYellow, 1};
constexpr ScreenPen kThickYellowPen{kColourYellow, 3};
constexpr ScreenPen kRedPen{kColourRed, 1};
constexpr ScreenPen kThickRedPen{kColourRed, 3};

struct FigureLayer {
  LayerKind kind = LayerKind::curve;
  FigureMedia media = FigureMedia::both;
  // A curve: its shape, its values (the handler's, which outlive the figure)
  // and its screen pen.
  CurveShape shape = CurveShape::series;
  const Vector* values = nullptr;
  // series: the values; periodogram: H; bandLimited: the steps N of the fine grid
  int16_t count = 0;
  const Vector* paperValues = nullptr;  // bandLimited: the fine grid
  ScreenPen pen;
  // paperInk: the ink from here on.
  PaperInk ink = PaperInk::black;
};

enum class FigureFiling : uint8_t {
  afterClosing,  // with PostScript output on, the file is named once the figure is closed
  namedBefore,   // the file was named before the figure (fileName, empty for none) and is
                 // written while the figure is shown
};

struct Figure {
  FigureAxes axes = FigureAxes::spectrum;
  // The descriptor of the axes: the layout (figure_layout.h) starts from it,
  // and showFigure writes the laid-out range back into it.
  Series* scale = nullptr;
  Series* paperScale = nullptr;  // the paper axes' own descriptor; nullptr: scale
  double bandLimit = 0.0;        // degrees, 0..180: bandLimited curves and the marker
  std::string title;             // under the frame, and the caption of the file
  bool titleUnderFrame = true;   // false: the screen shows no title (the filters' figures)
  FigureFiling filing = FigureFiling::afterClosing;
  std::string fileName;
  std::vector<FigureLayer> layers;  // in the order they are drawn
};

// ---- Describing a figure ---------------------------------------------------------
// Each adds one layer at the end of the list.

void addAxes(Figure& figure, FigureMedia media = FigureMedia::both);
void addFrequencyLabels(Figure& figure, FigureMedia media = FigureMedia::both);
void addBandLimitMarker(Figure& figure, FigureMedia media = FigureMedia::both);
void addPaperInk(Figure& figure, PaperInk ink);
// A curve of values, count as its shape needs it (series: the number of
// values; periodogram: H; spectrum: unused).
void addCurve(Figure& figure, CurveShape shape, const Vector& values, int16_t count, ScreenPen pen,
              FigureMedia media = FigureMedia::both);
// A band-limited spectrum: the screen's columns, and on paper the steps + 1
// values of the fine grid.
void addBandLimitedCurve(Figure& figure, const Vector& values, const Vector& fineValues,
                         int16_t steps, ScreenPen pen, FigureMedia media = FigureMedia::both);

// The descriptor a curve of count values is drawn with: the plot range of
// the scale, the length count.
Series curveDescriptor(const Series& scale, int16_t count);

// The figure of one series: its axes and the curve of values[0..length-1] in
// yellow, scaled by the series itself.
void describeSeriesFigure(Figure& figure, Series& series, const Vector& values,
                          const std::string& title);
