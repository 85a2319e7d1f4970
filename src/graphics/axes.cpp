/*
 * Draws the outlines, zero lines and rows of labelled marks of figures on the screen. Each axis
 * takes its range from the axis rules and turns it into a starting pixel and a signed pixel step,
 * and markRow then does the drawing. The zero position is rounded to a pixel before distances are
 * measured from it, so the rows start exactly on the drawn zero line.
 */
#include "graphics/axes.h"

#include <string>

#include "graphics/axis_rules.h"
#include "numeric/rounding.h"
#include "platform/screen_canvas.h"

namespace {

constexpr int kTickLength = 5;
constexpr int kXLabelDrop = 20;  // x labels start this far below the axis
constexpr int kYLabelGap = 15;   // y labels end this far left of the axis
constexpr int kSpectrumLabelDrop = 4;

void textAt(int x, int y, const std::string& text) {
  moveTo(x, y);
  outText(text);
}

void line(int xa, int ya, int xb, int yb) {
  moveTo(xa, ya);
  lineTo(xb, yb);
}

enum class LabelPlace : uint8_t { below, left, leftBelow };

void markRow(int x0, int y0, LabelPlace place, double valueStep, double start, double end,
             double pixelStep) {
  double values[kMaxMarks];
  int count = markValues(start, valueStep, end, values);
  double x = x0;
  double y = y0;
  int ix = x0;
  int iy = y0;
  for (int i = 0; i < count; ++i) {
    std::string text = labelText(values[i]);
    int width = textWidth(text);
    if (place == LabelPlace::below) {
      textAt(ix - static_cast<int>(nint(width / 2.0)), iy + kXLabelDrop, text);
      line(ix, iy, ix, iy - kTickLength);
      // The position is summed as a real and only a copy is rounded, so rounding errors do not add
      // up: from 100 with a step of 12.4 the marks fall on 100, 112 and 125, where adding a
      // rounded 12 would give 124.
      x += pixelStep;
      ix = screenPixel(x);
    } else {
      int dy = place == LabelPlace::left ? -(textHeight("NUMBERS") / 2) : kSpectrumLabelDrop;
      textAt(ix - (width + kYLabelGap), iy + dy, text);
      line(ix, iy, ix + kTickLength, iy);
      y -= pixelStep;
      iy = screenPixel(y);
    }
  }
}

// Vertical axis of a series figure.
void seriesValueAxis(const Series& series, const PlotFrame& frame) {
  VerticalRange range = seriesVerticalRange(series.yMin, series.yMax);
  const int height = frame.y2 - frame.y1;
  // With values of one sign this level lies outside the frame, perhaps very far, so screenPixel
  // limits it; verticalMarkDistance then ignores the distances taken from it.
  const int zero = screenPixel(frame.y2 - screenPixel(zeroLevelOffset(range, height)));
  const double step = range.step;
  double d = verticalMarkDistance(range, height, zero - frame.y1, frame.y2 - zero);
  switch (range.kind) {
    case VerticalCase::kPositive:
      axisMarks(frame.x1, frame.y2, AxisKind::yAxis, step, range.lo, range.hi, d);
      break;
    case VerticalCase::kStraddling:
      line(frame.x1, zero, frame.x2, zero);
      axisMarks(frame.x1, zero, AxisKind::yAxis, step, 0.0, range.hi, d);
      // Value step and pixel step both change sign, so the row counts down from 0 while y grows.
      // Its first mark repeats the 0 of the upper row on the same pixels.
      axisMarks(frame.x1, zero, AxisKind::yAxis, -step, 0.0, range.lo, -d);
      break;
    case VerticalCase::kNegative:
      axisMarks(frame.x1, frame.y1, AxisKind::yAxis, -step, range.hi, range.lo, -d);
      break;
  }
}

// Horizontal axis of a series figure.
void seriesIndexAxis(const Series& series, const PlotFrame& frame) {
  HorizontalRange range = seriesHorizontalRange(series.xMin, series.xMax);
  const int width = frame.x2 - frame.x1;
  const int zero = screenPixel(frame.x1 + screenPixel(zeroPositionOffset(range, width)));
  const double step = range.step;
  if (range.kind == HorizontalCase::kAroundZero) {
    // With lo = 0 the zero line would fall on the left edge of the outline, so none is drawn.
    if (range.lo < 0.0) line(zero, frame.y1, zero, frame.y2);
    double d = horizontalMarkDistance(range, width, zero - frame.x1, frame.x2 - zero);
    if (range.hi > 0.0) axisMarks(zero, frame.y2, AxisKind::xAxis, step, 0.0, range.hi, d);
    if (range.lo < 0.0) axisMarks(zero, frame.y2, AxisKind::xAxis, -step, 0.0, range.lo, -d);
  } else {
    double d = horizontalMarkDistance(range, width, 0.0, 0.0);
    double f = range.firstScreen;
    int offset = screenPixel(firstMarkOffset(range, f, width));
    int first = range.sign > 0 ? frame.x1 + offset : frame.x2 - offset;
    axisMarks(first, frame.y2, AxisKind::xAxis, range.sign * step, f, range.end, range.sign * d);
  }
}

}  // namespace

int16_t screenPixel(double position) {
  // Negated so that a NaN, which fails every ordered comparison, is caught here before the
  // conversion to an integer.
  if (!(position > -32768.0)) return -32768;
  if (position > 32767.0) return 32767;
  return static_cast<int16_t>(nint(position));
}

void axisMarks(int x0, int y0, AxisKind kind, double valueStep, double start, double end,
               double pixelStep) {
  LabelPlace place = kind == AxisKind::xAxis ? LabelPlace::below : LabelPlace::left;
  markRow(x0, y0, place, valueStep, start, end, pixelStep);
}

void spectrumValueMarks(int x0, int y0, double valueStep, double start, double end,
                        double pixelStep) {
  markRow(x0, y0, LabelPlace::leftBelow, valueStep, start, end, pixelStep);
}

void seriesAxes(const Series& series, const PlotFrame& frame) {
  drawRectangle(frame.x1, frame.y1, frame.x2, frame.y2);
  seriesValueAxis(series, frame);
  seriesIndexAxis(series, frame);
}

void spectrumAxes(const Series& descriptor, const PlotFrame& frame) {
  drawRectangle(frame.x1, frame.y1, frame.x2, frame.y2);
  SpectrumRange range = spectrumVerticalRange(descriptor.yMax);
  const int height = frame.y2 - frame.y1;
  // One step takes the share step / hi of the height: yMax = 1 gives hi = 1.2 and step 0.25, so
  // 240 pixels put the marks 50 apart.
  spectrumValueMarks(frame.x1, frame.y2, range.step, 0.0, range.hi, height * range.step / range.hi);
}
