// The paper renderer: the axes, labels, curves and marker of a figure record
// as paper drawing operations. Positions are points, left as unrounded reals.
#include "graphics/paper_figure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/axis_rules.h"
#include "numeric/rounding.h"

namespace {

// Set in the Symbol font, where "p" prints as pi. The order matches the positions in
// paperFrequencyLabels.
const char* const kFrequencyLabels[] = {"0", "p/4", "p/2", "3p/4", "p"};

// Line width and grey of the curves drawn under the axes of a trial figure.
constexpr double kThinLine = 0.5;
constexpr double kNormalLine = 1.0;
constexpr double kGrey = 0.5;
constexpr double kBlack = 0.0;

// The returned reference points into drawing.steps, so it must not be used after another step is
// added, which may move the vector's elements.
PaperStep& addStep(PaperDrawing& drawing, PaperOperation operation,
                   PaperNumbers numbers = PaperNumbers::wide) {
  PaperStep& step = drawing.steps.emplace_back();
  step.operation = operation;
  step.numbers = numbers;
  return step;
}

void addPoint(PaperDrawing& drawing, PaperOperation operation, PaperNumbers numbers, double x,
              double y) {
  PaperStep& step = addStep(drawing, operation, numbers);
  step.x = x;
  step.y = y;
}

void addValue(PaperDrawing& drawing, PaperOperation operation, double value) {
  addStep(drawing, operation).x = value;
}

void addOutline(PaperDrawing& drawing, const PageSettings& page, PaperNumbers numbers) {
  PaperStep& step = addStep(drawing, PaperOperation::outline, numbers);
  step.x = page.x1;
  step.y = page.y1;
  step.x2 = page.x2;
  step.y2 = page.y2;
}

void addStrokeNewPath(PaperDrawing& drawing) {
  addStep(drawing, PaperOperation::stroke);
  addStep(drawing, PaperOperation::newPath);
}

// The zero level the curves of a series are drawn from: the page's originY as
// the axes set it, unless the zero lies so far off the frame that originY
// could not hold it; then the level is computed from the plot range itself.
double seriesZeroLevel(const Series& series, const PageSettings& page) {
  // With y1 = 0, a height of 300 and a plot range of 1000 to 1001, the zero lies at -300000 and is
  // returned as computed; with -1 to 2 it lies at 100 and originY is used.
  const double height = page.y2 - page.y1;
  const double range = series.yPlotMax - series.yPlotMin;
  const double zero = page.y1 + height * (-series.yPlotMin) / range;
  if (std::fabs(zero) < 32767.0) return page.originY;
  return zero;
}

// Height of value v above the zero level: zero + Hp v / R.
double valueHeight(double v, double zero, const Series& descriptor, const PageSettings& page) {
  // Divides by the plot range, so the curves check hasPlotRange first. Nothing is clipped here: a
  // negative v falls below the zero level.
  const double height = page.y2 - page.y1;
  return zero + height * v / (descriptor.yPlotMax - descriptor.yPlotMin);
}

// The fine-grid step of a band-limited spectrum, by bandLimit / 180.
double bandLimitStep(double ratio) {
  // The comparisons are strict, so a limit on a boundary takes the coarser step: a bandLimit of 30
  // gives 0.25, 45 gives 0.5 and 90 gives 1.
  if (ratio < 0.25) return 0.25;
  if (ratio < 0.5) return 0.5;
  return 1.0;
}

// The path through the points (x(j), y(j)), j = 0 .. count - 1 (count >= 2).
template <typename X, typename Y>
void addPointPath(PaperDrawing& drawing, int count, X x, Y y) {
  PaperStep& step = addStep(drawing, PaperOperation::pointPath, PaperNumbers::narrow);
  step.xs.resize(static_cast<std::size_t>(count));
  step.ys.resize(static_cast<std::size_t>(count));
  for (int j = 0; j < count; ++j) {
    step.xs[static_cast<std::size_t>(j)] = x(j);
    step.ys[static_cast<std::size_t>(j)] = y(j);
  }
}

// The heights y(0..steps) of a column path ending at x = last, step apart.
template <typename Y>
void addColumnPath(PaperDrawing& drawing, PaperNumbers numbers, double last, double step, int steps,
                   Y y) {
  // ys[steps] stands at last and each earlier height one step further left, so the path reaches x
  // = 0 when last equals steps times step.
  PaperStep& path = addStep(drawing, PaperOperation::columnPath, numbers);
  path.x = last;
  path.x2 = step;
  path.ys.resize(static_cast<std::size_t>(steps) + 1);
  for (int j = 0; j <= steps; ++j) path.ys[static_cast<std::size_t>(j)] = y(j);
}

// Vertical axis of a series figure, its zero line at the unrounded level.
void seriesValueAxis(PaperDrawing& drawing, const Series& series, const PageSettings& page) {
  const VerticalRange range = seriesVerticalRange(series.yMin, series.yMax);
  const double height = page.y2 - page.y1;
  const double zero = page.y1 + zeroLevelOffset(range, height);
  const double s = range.step;
  const double d = verticalMarkDistance(range, height, page.y2 - zero, zero - page.y1);
  const PaperOperation mark = PaperOperation::yMark;
  const PaperNumbers wide = PaperNumbers::wide;
  // Marks run upward from the bottom edge for a positive range, downward from the top edge for a
  // negative one, and both ways from the zero line otherwise. Going down, the value step and the
  // distance change sign together.
  switch (range.kind) {
    case VerticalCase::kPositive:
      paperMarkRow(drawing, mark, wide, page.x1, page.y1, s, range.lo, range.hi, d);
      break;
    case VerticalCase::kStraddling:
      // The zero line is only begun here: the first mark's stroke draws it together with its tick,
      // and the stroke after the switch draws it if no mark follows.
      addPoint(drawing, PaperOperation::moveTo, wide, page.x1, zero);
      addPoint(drawing, PaperOperation::lineTo, wide, page.x2, zero);
      paperMarkRow(drawing, mark, wide, page.x1, zero, s, 0.0, range.hi, d);
      paperMarkRow(drawing, mark, wide, page.x1, zero, -s, 0.0, range.lo, -d);
      break;
    case VerticalCase::kNegative:
      paperMarkRow(drawing, mark, wide, page.x1, page.y2, -s, range.hi, range.lo, -d);
      break;
  }
  addStrokeNewPath(drawing);
}

// Horizontal axis of a series figure, its zero line at the unrounded position.
void seriesIndexAxis(PaperDrawing& drawing, const Series& series, const PageSettings& page) {
  const HorizontalRange range = seriesHorizontalRange(series.xMin, series.xMax);
  const double width = page.x2 - page.x1;
  const double zero = page.x1 + zeroPositionOffset(range, width);
  const double s = range.step;
  const PaperOperation mark = PaperOperation::xMark;
  const PaperNumbers wide = PaperNumbers::wide;
  if (range.kind == HorizontalCase::kAroundZero) {
    if (range.lo < 0.0) {
      addPoint(drawing, PaperOperation::moveTo, wide, zero, page.y1);
      addPoint(drawing, PaperOperation::lineTo, wide, zero, page.y2);
    }
    const double d = horizontalMarkDistance(range, width, zero - page.x1, page.x2 - zero);
    if (range.hi > 0.0) paperMarkRow(drawing, mark, wide, zero, page.y1, s, 0.0, range.hi, d);
    if (range.lo < 0.0) paperMarkRow(drawing, mark, wide, zero, page.y1, -s, 0.0, range.lo, -d);
  } else {
    const double d = horizontalMarkDistance(range, width, 0.0, 0.0);
    const double f = range.firstPaper;
    const double offset = firstMarkOffset(range, f, width);
    // A positive sign sets the marks from the left edge rightwards, otherwise from the right edge
    // leftwards: with x2 = 400 and an offset of 12 the first stands at 388 and the next at 388 -
    // d.
    const double first = range.sign > 0 ? page.x1 + offset : page.x2 - offset;
    paperMarkRow(drawing, mark, wide, first, page.y1, range.sign * s, f, range.end, range.sign * d);
  }
  addStep(drawing, PaperOperation::stroke);
}

void drawPaperCurve(PaperDrawing& drawing, const Figure& figure, const FigureLayer& layer,
                    const Series& scale, const PageSettings& page) {
  // The spectrum takes the scale as it stands because its number of columns comes from the page
  // width, not from the descriptor's length. A band-limited layer must have paperValues set.
  switch (layer.shape) {
    case CurveShape::series:
      paperSeriesCurve(drawing, curveDescriptor(scale, layer.count), page, *layer.values);
      break;
    case CurveShape::periodogram:
      paperPeriodogramCurve(drawing, curveDescriptor(scale, layer.count), page, *layer.values);
      break;
    case CurveShape::spectrum:
      paperSpectrumCurve(drawing, scale, page, *layer.values);
      break;
    case CurveShape::bandLimited:
      paperBandLimitedCurve(drawing, figure.bandLimit, curveDescriptor(scale, layer.count),
                            *layer.paperValues, page);
      break;
  }
}

}  // namespace

// Adds the steps in list order, which is also the painting order, so a curve listed before the
// axes lies under them. The curves take their plot range and origin from the layout, so
// layoutFigure has to run first.
void drawPaperFigure(const Figure& figure, const FigureScale& layout, PaperDrawing& drawing) {
  const PageSettings& page = layout.page;
  const Series& scale = layout.paperScale;
  drawing.page = page;
  PaperInk ink = PaperInk::black;
  for (const FigureLayer& layer : figure.layers) {
    if (layer.media == FigureMedia::screen) continue;
    switch (layer.kind) {
      case LayerKind::axes:
        if (figure.axes == FigureAxes::series) {
          paperSeriesAxes(drawing, scale, page);
        } else {
          paperSpectrumAxes(drawing, scale, page);
        }
        break;
      case LayerKind::frequencyLabels:
        paperFrequencyLabels(drawing, page);
        break;
      case LayerKind::bandLimitMarker:
        paperBandLimitMarker(drawing, page, figure.bandLimit);
        break;
      case LayerKind::paperInk:
        paperInk(drawing, layer.ink);
        ink = layer.ink;
        break;
      case LayerKind::curve:
        // The ink is tracked only for this: a grey curve starts by dropping any path left pending,
        // which its stroke would otherwise draw as well.
        if (ink == PaperInk::grey) addStep(drawing, PaperOperation::newPath);
        drawPaperCurve(drawing, figure, layer, scale, page);
        break;
    }
  }
}

// valueStep counts in data units and step in points, and the two must agree in direction. The
// values 0, 20 and 40 with a step of 60 from y = 0 stand at 0, 60 and 120; a count of 0 adds
// nothing.
void paperMarkRow(PaperDrawing& drawing, PaperOperation mark, PaperNumbers numbers, double x,
                  double y, double valueStep, double start, double end, double step) {
  double values[kMaxMarks];
  int count = markValues(start, valueStep, end, values);
  for (int i = 0; i < count; ++i) {
    PaperStep& added = addStep(drawing, mark, numbers);
    added.x = x;
    added.y = y;
    added.label = labelText(values[i]);
    if (mark == PaperOperation::xMark) {
      x += step;
    } else {
      y += step;
    }
  }
}

void paperSeriesAxes(PaperDrawing& drawing, const Series& series, const PageSettings& page) {
  addStep(drawing, PaperOperation::symbolFont);
  addOutline(drawing, page, PaperNumbers::wide);
  seriesValueAxis(drawing, series, page);
  seriesIndexAxis(drawing, series, page);
}

void paperSpectrumAxes(PaperDrawing& drawing, const Series& descriptor, const PageSettings& page) {
  addStep(drawing, PaperOperation::symbolFont);
  addOutline(drawing, page, PaperNumbers::integers);
  const SpectrumRange range = spectrumVerticalRange(descriptor.yMax);
  const double height = page.y2 - page.y1;
  // The range begins at 0, so the marks stand height * step / hi apart: 60 points for a height of
  // 300, a step of 20 and a top of 100.
  paperMarkRow(drawing, PaperOperation::yMark, PaperNumbers::narrow, page.x1, page.y1, range.step,
               0.0, range.hi, height * range.step / range.hi);
  addStrokeNewPath(drawing);
}

// Adds no symbolFont step of its own, so an axes layer has to come earlier in the list for the
// labels to print pi.
void paperFrequencyLabels(PaperDrawing& drawing, const PageSettings& page) {
  const double width = page.x2 - page.x1;
  const double positions[] = {static_cast<double>(page.x1), page.x1 + width / 4.0,
                              page.x1 + width / 2.0, page.x2 - width / 4.0,
                              static_cast<double>(page.x2)};
  for (int i = 0; i < 5; ++i) {
    PaperStep& mark = addStep(drawing, PaperOperation::xMark);
    mark.x = positions[i];
    mark.y = page.y1;
    mark.label = kFrequencyLabels[i];
  }
  addStrokeNewPath(drawing);
}

void paperSeriesCurve(PaperDrawing& drawing, const Series& series, const PageSettings& page,
                      const Vector& values) {
  const int n = series.length < kDataCapacity ? series.length : kDataCapacity;
  if (n <= 0 || !hasPlotRange(series)) return;
  const double width = page.x2 - page.x1;
  const double zero = seriesZeroLevel(series, page);
  // One value is drawn as a level line: two points, both of that value.
  const int points = n == 1 ? 2 : n;
  auto x = [&](int j) { return page.x1 + curvePointOffset(j, n, width); };
  // A single value serves both points through index 0, since j = 1 would read beyond the series.
  auto y = [&](int j) { return valueHeight(values[n == 1 ? 0 : j], zero, series, page); };
  addPointPath(drawing, points, x, y);
}

namespace {

// The height of value v on the page, no higher than the frame's top edge.
double clippedHeight(double v, const Series& descriptor, const PageSettings& page) {
  // Only the top is held: with a plot maximum of 120 on a frame 300 high, a value of 150 would
  // reach 375 and is drawn at 300.
  return std::fmin(valueHeight(v, page.originY, descriptor, page), static_cast<double>(page.y2));
}

}  // namespace

void paperPeriodogramCurve(PaperDrawing& drawing, const Series& descriptor,
                           const PageSettings& page, const Vector& ordinates) {
  // h counts intervals, so h + 1 ordinates are read, from 0 to h. With h = 4 and a width of 400
  // the points stand 100 apart.
  const int h = descriptor.length < kDataMaxIndex ? descriptor.length : kDataMaxIndex;
  if (h <= 0 || !hasPlotRange(descriptor)) return;
  const double width = page.x2 - page.x1;
  auto x = [&](int j) { return page.x1 + j * width / h; };
  auto y = [&](int j) { return clippedHeight(ordinates[j], descriptor, page); };
  addPointPath(drawing, h + 1, x, y);
}

// values[j] stands at x = j, so the abscissas rely on the frame's x1 being 0. On a frame wider
// than kDataMaxIndex the curve ends at that abscissa.
void paperSpectrumCurve(PaperDrawing& drawing, const Series& descriptor, const PageSettings& page,
                        const Vector& values) {
  if (!hasPlotRange(descriptor)) return;
  int width = page.x2 - page.x1;
  if (width > kDataMaxIndex) width = kDataMaxIndex;
  if (width <= 0) return;
  auto y = [&](int j) { return clippedHeight(values[j], descriptor, page); };
  addColumnPath(drawing, PaperNumbers::columns, width, 1.0, width, y);
}

void paperBandLimitedCurve(PaperDrawing& drawing, double bandLimit, const Series& descriptor,
                           const Vector& values, const PageSettings& page) {
  const int count = descriptor.length < kDataMaxIndex ? descriptor.length : kDataMaxIndex;
  if (count <= 0 || !hasPlotRange(descriptor)) return;
  const double width = page.x2 - page.x1;
  // At least one point, as the band-limited spectrum always has at least one step.
  const long columns = std::max(1L, nint(paperCoordinate(width * bandLimit / 180.0)));
  // A width of 400 and a bandLimit of 45 give 100 columns and a step of 0.5, so a count of 200
  // takes the path from x = 100 back to 0.
  const double step = bandLimitStep(bandLimit / 180.0);
  auto y = [&](int j) { return valueHeight(values[j], page.originY, descriptor, page); };
  addColumnPath(drawing, PaperNumbers::fineColumns, static_cast<double>(columns), step, count, y);
}

// A bandLimit of 90 on a frame 400 wide puts the line at 200. The thin width is not set back here,
// so it holds for later strokes until another lineWidth step.
void paperBandLimitMarker(PaperDrawing& drawing, const PageSettings& page, double bandLimit) {
  const double x = page.x1 + (page.x2 - page.x1) * bandLimit / 180.0;
  addValue(drawing, PaperOperation::lineWidth, kThinLine);
  addStep(drawing, PaperOperation::newPath);
  addPoint(drawing, PaperOperation::moveTo, PaperNumbers::narrow, x, page.y1);
  addPoint(drawing, PaperOperation::lineTo, PaperNumbers::narrow, x, page.y2);
  addStep(drawing, PaperOperation::stroke);
}

// Both inks set the line width as well as the grey level, so switching to black undoes everything
// grey has set.
void paperInk(PaperDrawing& drawing, PaperInk ink) {
  if (ink == PaperInk::grey) {
    addValue(drawing, PaperOperation::lineWidth, kThinLine);
    addValue(drawing, PaperOperation::grey, kGrey);
  } else {
    addValue(drawing, PaperOperation::grey, kBlack);
    addValue(drawing, PaperOperation::lineWidth, kNormalLine);
  }
}
