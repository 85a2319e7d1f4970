#include "graphics/paper_cairo.h"

#include <cmath>
#include <cstdlib>

#include "format/text.h"

namespace {

// The marks' procedures: a tick, then the label placed by its width.
constexpr double kTickLength = 5.0;
constexpr double kXLabelDrop = 20.0;  // showxhatch: label centred this far below
constexpr double kYLabelGap = 15.0;   // showyhatch: label ending this far left
constexpr double kYLabelDrop = 2.0;   // and this far below
constexpr double kSymbolFontSize = 10.0;

// A number as the PostScript file writes it: two decimals, whole points for
// an outline's integer form, one decimal for a line width or a grey level.
// The page draws the file's very geometry. It matters where a curve turns
// sharply: a hundredth of a point decides whether a corner is mitred or
// bevelled, and a mitre reaches out ten line widths.
double asWritten(double v, int decimals = 2) {
  return std::strtod(formatReal(paperCoordinate(v), 1, decimals).c_str(), nullptr);
}

double asWritten(double v, PaperNumbers numbers) {
  return numbers == PaperNumbers::integers ? std::trunc(v) : asWritten(v);
}

void drawOutline(PaperCanvas& canvas, const PaperStep& step) {
  const double x1 = asWritten(step.x, step.numbers);
  const double y1 = asWritten(step.y, step.numbers);
  const double x2 = asWritten(step.x2, step.numbers);
  const double y2 = asWritten(step.y2, step.numbers);
  paperMoveTo(canvas, x1, y1);
  paperLineTo(canvas, x1, y2);
  paperLineTo(canvas, x2, y2);
  paperLineTo(canvas, x2, y1);
  paperClosePath(canvas);
  paperStroke(canvas);
  paperNewPath(canvas);
}

// showxhatch and showyhatch: the tick's stroke also draws whatever path was
// begun before the mark, as in the file.
void drawMark(PaperCanvas& canvas, const PaperStep& step) {
  const bool xMark = step.operation == PaperOperation::xMark;
  const double x = asWritten(step.x);
  const double y = asWritten(step.y);
  paperMoveTo(canvas, x, y);
  if (xMark) {
    paperLineTo(canvas, x, y + kTickLength);
  } else {
    paperLineTo(canvas, x + kTickLength, y);
  }
  paperStroke(canvas);
  const double width = paperTextWidth(canvas, step.label);
  if (xMark) {
    paperShowText(canvas, x - width / 2.0, y - kXLabelDrop, step.label);
  } else {
    paperShowText(canvas, x - kYLabelGap - width, y - kYLabelDrop, step.label);
  }
}

// From the last point back to the first, as lineto takes the pairs.
void drawPointPath(PaperCanvas& canvas, const PaperStep& step) {
  if (step.xs.empty()) return;
  const std::size_t last = step.xs.size() - 1;
  paperMoveTo(canvas, asWritten(step.xs[last]), asWritten(step.ys[last]));
  for (std::size_t j = last; j-- > 0;) {
    paperLineTo(canvas, asWritten(step.xs[j]), asWritten(step.ys[j]));
  }
  paperStroke(canvas);
}

// From (x, ys[n]) back through the heights, the abscissa lowered by the step
// from the whole number of columns before each one.
void drawColumnPath(PaperCanvas& canvas, const PaperStep& step) {
  if (step.ys.empty()) return;
  const std::size_t count = step.ys.size() - 1;
  const double columns = std::trunc(step.x);
  const double columnStep = step.numbers == PaperNumbers::fineColumns ? asWritten(step.x2) : 1.0;
  paperMoveTo(canvas, asWritten(step.x), asWritten(step.ys[count]));
  double abscissa = columns;
  for (std::size_t j = count; j-- > 0;) {
    abscissa -= columnStep;
    paperLineTo(canvas, abscissa, asWritten(step.ys[j]));
  }
  paperStroke(canvas);
}

void drawStep(PaperCanvas& canvas, const PaperStep& step) {
  switch (step.operation) {
    case PaperOperation::symbolFont:
      paperSetSymbolFont(canvas, kSymbolFontSize);
      break;
    case PaperOperation::outline:
      drawOutline(canvas, step);
      break;
    case PaperOperation::moveTo:
      paperMoveTo(canvas, asWritten(step.x), asWritten(step.y));
      break;
    case PaperOperation::lineTo:
      paperLineTo(canvas, asWritten(step.x), asWritten(step.y));
      break;
    case PaperOperation::stroke:
      paperStroke(canvas);
      break;
    case PaperOperation::newPath:
      paperNewPath(canvas);
      break;
    case PaperOperation::xMark:
    case PaperOperation::yMark:
      drawMark(canvas, step);
      break;
    case PaperOperation::pointPath:
      drawPointPath(canvas, step);
      break;
    case PaperOperation::columnPath:
      drawColumnPath(canvas, step);
      break;
    case PaperOperation::lineWidth:
      paperSetLineWidth(canvas, asWritten(step.x, 1));
      break;
    case PaperOperation::grey:
      paperSetGray(canvas, asWritten(step.x, 1));
      break;
  }
}

}  // namespace

void drawPaperSteps(PaperCanvas& canvas, const PaperDrawing& drawing) {
  for (const PaperStep& step : drawing.steps) drawStep(canvas, step);
}

std::string drawPaperFile(std::ostream& out, PaperFormat format, const PaperDrawing& drawing,
                          const std::string& title) {
  const PageSettings& page = drawing.page;
  PaperCanvas canvas;
  std::string fault = beginPaperPage(canvas, out, format, page.x2 - page.x1, page.y2 - page.y1);
  if (!fault.empty()) return fault;
  paperSetTitle(canvas, title);
  drawPaperSteps(canvas, drawing);
  return endPaperPage(canvas);
}
