// Paper axes of the figures: rows of marks, the axes of a series figure and
// of a periodogram or spectrum figure, and the frequency labels. Positions
// are points, left as unrounded reals.
#include <cmath>
#include <cstdint>

#include "graphics/axis_rules.h"
#include "graphics/postscript.h"
#include "graphics/postscript_format.h"

namespace {

// Each string completes a line whose two coordinates are already written, hence the leading
// blanks. The letter p shows as pi in the Symbol face. The order must match the positions in
// writeFrequencyLabels.
const char* const kFrequencyLabels[] = {"  (0) showxhatch", "  (p/4) showxhatch",
                                        "  (p/2) showxhatch", "  (3p/4) showxhatch",
                                        "  (p) showxhatch"};

// An origin field: the nearest integer, held within the 16-bit range when
// the zero point lies far outside the frame.
int16_t originField(double position) {
  // Holding the value before the conversion keeps the cast within int16_t: a zero point at 40000
  // is stored as 32767.
  double held = std::fmax(-32768.0, std::fmin(32767.0, paperCoordinate(position)));
  return static_cast<int16_t>(nint(held));
}

// Must come before the first mark of a figure, since the mark procedures measure and show their
// labels in the current font.
void writeSymbolFont(std::ostream& file) {
  writeFileLine(file, "/Symbol findfont");
  writeFileLine(file, "10 scalefont  setfont");
}

void writeStrokeNewpath(std::ostream& file) {
  writeFileLine(file, "stroke");
  writeFileLine(file, "newpath");
}

// "x  y  moveto" or "x  y  lineto" with both as real:5.
void writePathPoint(std::ostream& file, double x, double y, const char* operation) {
  writeFileLine(file, paperReal(x, 5) + "  " + paperReal(y, 5) + "  " + operation);
}

void writeMarkRow(std::ostream& file, MarkKind kind, int width, double x, double y,
                  double valueStep, double start, double end, double step) {
  // markValues fills this array and returns how many values are in use.
  double values[kMaxMarks];
  int count = markValues(start, valueStep, end, values);
  const char* procedure = kind == MarkKind::xAxis ? ") showxhatch" : ") showyhatch";
  for (int i = 0; i < count; ++i) {
    writeFileLine(file, paperReal(x, width) + "  " + paperReal(y, width) + "  (" +
                            labelText(values[i]) + procedure);
    // The position advances by a fixed distance per mark and is not worked out from the value, so
    // valueStep and step must describe the same interval with the same direction. Values 0, 0.5
    // and 1 with a step of 25 stand at y, y + 25 and y + 50.
    if (kind == MarkKind::xAxis) {
      x += step;
    } else {
      y += step;
    }
  }
}

// Vertical axis of a series figure; returns the zero level (unrounded).
double writeSeriesValueAxis(std::ostream& file, Series& series, const PageSettings& page) {
  const VerticalRange range = seriesVerticalRange(series.yMin, series.yMax);
  const double height = page.y2 - page.y1;
  const double zero = page.y1 + zeroLevelOffset(range, height);
  const double s = range.step;
  // The last two arguments are the lengths of the frame above and below the zero level; the result
  // is the distance in points between neighbouring marks.
  const double d = verticalMarkDistance(range, height, page.y2 - zero, zero - page.y1);
  switch (range.kind) {
    case VerticalCase::kPositive:
      // The row starts at the bottom edge with the low end of the range and climbs.
      writeAxisMarks(file, MarkKind::yAxis, page.x1, page.y1, s, range.lo, range.hi, d);
      break;
    case VerticalCase::kStraddling:
      // The zero line has no stroke of its own. It stays in the path until the first tick is
      // stroked, or until the stroke after the switch if there are no marks.
      writePathPoint(file, page.x1, zero, "moveto");
      writePathPoint(file, page.x2, zero, "lineto");
      writeAxisMarks(file, MarkKind::yAxis, page.x1, zero, s, 0.0, range.hi, d);
      // The second row walks down from the same zero level, with both the value step and the
      // distance negated, so the marks on either side are counted from zero.
      writeAxisMarks(file, MarkKind::yAxis, page.x1, zero, -s, 0.0, range.lo, -d);
      break;
    case VerticalCase::kNegative:
      // Here the row hangs from the top edge, starting at the high end of the range and going
      // down.
      writeAxisMarks(file, MarkKind::yAxis, page.x1, page.y2, -s, range.hi, range.lo, -d);
      break;
  }
  writeStrokeNewpath(file);
  // The vertical scale keeps the limits of the axis just drawn, not the data's own extremes, so
  // that curves scaled by it agree with the marks.
  series.yPlotMin = range.lo;
  series.yPlotMax = range.hi;
  return zero;
}

// Horizontal axis of a series figure; returns the zero position (unrounded).
double writeSeriesIndexAxis(std::ostream& file, Series& series, const PageSettings& page) {
  const HorizontalRange range = seriesHorizontalRange(series.xMin, series.xMax);
  const double width = page.x2 - page.x1;
  const double zero = page.x1 + zeroPositionOffset(range, width);
  const double s = range.step;
  if (range.kind == HorizontalCase::kAroundZero) {
    // The vertical line at zero is drawn only when the range reaches below zero.
    if (range.lo < 0.0) {
      writePathPoint(file, zero, page.y1, "moveto");
      writePathPoint(file, zero, page.y2, "lineto");
    }
    const double d = horizontalMarkDistance(range, width, zero - page.x1, page.x2 - zero);
    // As on the vertical axis, the marks go outwards from zero; a side without any range gets no
    // row.
    if (range.hi > 0.0) writeAxisMarks(file, MarkKind::xAxis, zero, page.y1, s, 0.0, range.hi, d);
    if (range.lo < 0.0) {
      writeAxisMarks(file, MarkKind::xAxis, zero, page.y1, -s, 0.0, range.lo, -d);
    }
  } else {
    const double d = horizontalMarkDistance(range, width, 0.0, 0.0);
    const double f = range.firstPaper;
    const double offset = firstMarkOffset(range, f, width);
    // A positive sign starts at the left edge and goes right, any other at the right edge and goes
    // left. With sign = -1, x2 = 300, an offset of 20 and d = 40, the marks stand at 280, 240 and
    // 200. The same sign multiplies the value step and the distance, so it has to be 1 or -1.
    const double first = range.sign > 0 ? page.x1 + offset : page.x2 - offset;
    writeAxisMarks(file, MarkKind::xAxis, first, page.y1, range.sign * s, f, range.end,
                   range.sign * d);
  }
  writeFileLine(file, "stroke");
  // Unlike the vertical limits, these are the series' own extremes, taken over unchanged.
  series.xPlotMin = series.xMin;
  series.xPlotMax = series.xMax;
  return zero;
}

}  // namespace

void writeAxisMarks(std::ostream& file, MarkKind kind, double x, double y, double valueStep,
                    double start, double end, double step) {
  writeMarkRow(file, kind, 5, x, y, valueStep, start, end, step);
}

void writeSpectrumValueMarks(std::ostream& file, double x, double y, double valueStep, double start,
                             double end, double step) {
  // Same row as writeAxisMarks, but with coordinates in at least three columns instead of five.
  writeMarkRow(file, MarkKind::yAxis, 3, x, y, valueStep, start, end, step);
}

void writeSeriesAxes(std::ostream& file, Series& series, PageSettings& page) {
  writeSymbolFont(file);
  writePathPoint(file, page.x1, page.y1, "moveto");
  writePathPoint(file, page.x1, page.y2, "lineto");
  writePathPoint(file, page.x2, page.y2, "lineto");
  writePathPoint(file, page.x2, page.y1, "lineto");
  writeFileLine(file, "closepath");
  writeStrokeNewpath(file);
  double zeroLevel = writeSeriesValueAxis(file, series, page);
  double zeroPosition = writeSeriesIndexAxis(file, series, page);
  // Rounding happens only here: the axes above were drawn from the unrounded zero point, and the
  // stored origin is the nearest whole point.
  page.originX = originField(zeroPosition);
  page.originY = originField(zeroLevel);
}

void writeSpectrumAxes(std::ostream& file, Series& descriptor, PageSettings& page) {
  writeSymbolFont(file);
  writeFileLine(file, paperInteger(page.x1, 2) + "  " + paperInteger(page.y1, 2) + "  moveto");
  writeFileLine(file, paperInteger(page.x1, 2) + "  " + paperInteger(page.y2, 3) + "  lineto");
  writeFileLine(file, paperInteger(page.x2, 3) + "  " + paperInteger(page.y2, 3) + "  lineto");
  writeFileLine(file, paperInteger(page.x2, 2) + "  " + paperInteger(page.y1, 3) + "  lineto");
  writeFileLine(file, "closepath");
  writeStrokeNewpath(file);
  const SpectrumRange range = spectrumVerticalRange(descriptor.yMax);
  const double height = page.y2 - page.y1;
  // The scale starts at zero, so range.hi fills the full height and must not be zero. With a
  // height of 200, hi = 4 and a step of 1, the marks are 50 points apart and the one for 4 falls
  // on the top edge.
  writeSpectrumValueMarks(file, page.x1, page.y1, range.step, 0.0, range.hi,
                          height * range.step / range.hi);
  writeStrokeNewpath(file);
  descriptor.yPlotMax = range.hi;
  descriptor.yPlotMin = 0.0;
  descriptor.xPlotMin = descriptor.xMin;
  descriptor.xPlotMax = descriptor.xMax;
  placeOriginAtCorner(page);
}

void writeFrequencyLabels(std::ostream& file, const PageSettings& page) {
  const double width = page.x2 - page.x1;
  // For x1 = 0 and x2 = 300 these are 0, 75, 150, 225 and 300, the quarters of the frequency range
  // from 0 to pi.
  const double positions[] = {static_cast<double>(page.x1), page.x1 + width / 4.0,
                              page.x1 + width / 2.0, page.x2 - width / 4.0,
                              static_cast<double>(page.x2)};
  for (int i = 0; i < 5; ++i) {
    // Only the first part of the line; the label string written next supplies the separator, the
    // procedure name and the line end.
    file << paperReal(positions[i], 5) << "  " << paperReal(page.y1, 5);
    writeFileLine(file, kFrequencyLabels[i]);
  }
  writeStrokeNewpath(file);
}

void writeSpectrumFrame(std::ostream& file, Series& descriptor, PageSettings& page) {
  // The axes have to come first: they set the font, and writeFrequencyLabels relies on it without
  // setting one.
  writeSpectrumAxes(file, descriptor, page);
  writeFrequencyLabels(file, page);
}
