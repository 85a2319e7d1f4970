#pragma once
// The drawing operations of a paper figure: what the paper renderer
// (paper_figure.h) makes of a figure record, in the order they are drawn, and
// what every paper back end draws: the PostScript/TeX writer (postscript.h)
// turns each into lines of the figure file; another back end (a PDF, SVG or
// PNG surface) draws the same geometry.
//
// The imaging model is PostScript's: a current path of moveTo and lineTo
// points that stroke draws in the current line width and grey level; newPath
// drops it. Positions are points of 1/72 inch in the paper frame (x1 = y1 =
// 0, width W = x2, height Hp = y2, y upward), already finite and within
// +-kFarOffPage. Marks and labels are set in the Symbol font at 10 points,
// where "p" prints as pi.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "records/plot_frame.h"

// Coordinates beyond this many points from the page origin are far off any
// page; they are held here so that no number in a file becomes unwieldy.
constexpr double kFarOffPage = 1e5;

// A coordinate fit for a paper figure: finite and within +-kFarOffPage; nan gives 0.
inline double paperCoordinate(double v) {
  if (std::isnan(v)) return 0.0;
  return std::fmax(-kFarOffPage, std::fmin(kFarOffPage, v));
}

enum class PaperOperation : uint8_t {
  symbolFont,  // labels from here on in the Symbol font at 10 points
  outline,     // the rectangle (x, y)-(x2, y2) as a closed path, stroked; then newPath
  moveTo,      // (x, y) starts the current path
  lineTo,      // a line from the current point to (x, y)
  stroke,      // draws the current path, which is then empty
  newPath,     // drops the current path
  xMark,       // at (x, y): a tick 5 points up, the label centred 20 points below y
  yMark,       // at (x, y): a tick 5 points right, the label ending 15 points left of x, 2 below y
  pointPath,   // the points (xs[j], ys[j]) as one path from the last point back to the first,
               // stroked
  columnPath,  // heights ys[0..n]: one path from (x, ys[n]) back through (x - (n - j) x2, ys[j]),
               // stroked
  lineWidth,   // x: the line width in points, for everything stroked after it
  grey,        // x: the grey level of lines and text, 0 black .. 1 white
};

// How the PostScript text writes an operation's numbers. Other back ends draw
// the same geometry whatever the form.
enum class PaperNumbers : uint8_t {
  wide,         // real:5 coordinates (the series axes, the marks of series, the frequency labels)
  narrow,       // real:3 coordinates (the spectrum value marks, the marker, the curves)
  integers,     // int:2 / int:3 coordinates (the outline of a spectrum figure)
  columns,      // columnPath of a spectrum: one height per point of the width, step 1
  fineColumns,  // columnPath of a band-limited spectrum on its fine grid, step 0.25, 0.5 or 1
};

struct PaperStep {
  PaperOperation operation = PaperOperation::newPath;
  PaperNumbers numbers = PaperNumbers::wide;
  double x = 0.0;
  double y = 0.0;
  double x2 = 0.0;  // outline: the opposite corner; columnPath: x2 is the step
  double y2 = 0.0;
  std::string label;           // xMark, yMark
  std::vector<double> xs, ys;  // pointPath: the points; columnPath: ys the heights
};

// One paper figure: its frame and its operations in drawing order.
struct PaperDrawing {
  PageSettings page;  // the paper frame, width x2 and height y2 in points
  std::vector<PaperStep> steps;
};
