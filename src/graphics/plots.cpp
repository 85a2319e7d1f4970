#include "graphics/plots.h"

#include "graphics/axes.h"
#include "graphics/axis_rules.h"
#include "platform/screen_canvas.h"

namespace {

constexpr int kTickLength = 5;
constexpr int kLabelDrop = 20;
// Columns left of a mark at which the frequency labels start: about half
// their width, so they sit centred under the mark.
constexpr int kNarrowLabelShift = 2;
constexpr int kLabelShift = 8;
constexpr int kWideLabelShift = 12;

// The frequency labels; "\xE3" is pi in the window's 8 x 8 font (the IBM PC
// character set), one glyph wide like the "p" the labels were sized for.
const char kQuarterPiLabel[] = "\xE3/4";
const char kHalfPiLabel[] = "\xE3/2";
const char kThreeQuarterPiLabel[] = "3\xE3/4";
const char kPiLabel[] = "\xE3";

void textAt(int x, int y, const char* text) {
  moveTo(x, y);
  outText(text);
}

void tick(int x, int y) {
  moveTo(x, y);
  lineTo(x, y - kTickLength);
}

// The next point of a curve: moveTo for the first, lineTo for the others;
// points above the frame go to its top edge.
void curvePoint(int j, int x, int y, const PlotFrame& frame) {
  if (y < frame.y1) y = frame.y1;
  if (j == 0) {
    moveTo(x, y);
  } else {
    lineTo(x, y);
  }
}

// Screen row of value v on the series scale: yPlotMin at y2, yPlotMax at y1.
int valueRow(double v, const Series& series, const PlotFrame& frame) {
  const double height = frame.y2 - frame.y1;
  return screenPixel(frame.y2 -
                     height * (v - series.yPlotMin) / (series.yPlotMax - series.yPlotMin));
}

// Columns of the band limit, bandLimit degrees of the 0..180 of the frame width;
// at least one, as the band-limited spectrum always has at least one step.
int bandLimitColumns(const PlotFrame& frame, double bandLimit) {
  const int columns = screenPixel((frame.x2 - frame.x1) * bandLimit / 180.0);
  return columns < 1 ? 1 : columns;
}

}  // namespace

void frequencyLabels(const PlotFrame& frame) {
  const int width = frame.x2 - frame.x1;
  const int labelY = frame.y2 + kLabelDrop;
  textAt(frame.x1 - kNarrowLabelShift, labelY, "0");
  int x = frame.x1 + screenPixel(width / 4.0);
  tick(x, frame.y2);
  textAt(x - kLabelShift, labelY, kQuarterPiLabel);
  x = frame.x1 + screenPixel(width / 2.0);
  tick(x, frame.y2);
  textAt(x - kLabelShift, labelY, kHalfPiLabel);
  x = frame.x2 - screenPixel(width / 4.0);
  tick(x, frame.y2);
  textAt(x - kWideLabelShift, labelY, kThreeQuarterPiLabel);
  textAt(frame.x2 - kNarrowLabelShift, labelY, kPiLabel);
}

void seriesCurve(const Series& series, const PlotFrame& frame, const Vector& values) {
  const int n = series.length < kDataCapacity ? series.length : kDataCapacity;
  if (n <= 0 || !hasPlotRange(series)) return;
  const double width = frame.x2 - frame.x1;
  const int points = n == 1 ? 2 : n;  // one value: a level line across the frame
  for (int j = 0; j < points; ++j) {
    int x = frame.x1 + screenPixel(curvePointOffset(j, n, width));
    curvePoint(j, x, valueRow(values[n == 1 ? 0 : j], series, frame), frame);
  }
}

void periodogramCurve(const Series& descriptor, const PlotFrame& frame, const Vector& ordinates) {
  // H + 1 values spread from x1 to x2 are H grid steps of W / H.
  Series grid = descriptor;
  grid.length = static_cast<int16_t>(descriptor.length + 1);
  seriesCurve(grid, frame, ordinates);
}

void spectrumCurve(const Series& descriptor, const PlotFrame& frame, const Vector& values) {
  if (!hasPlotRange(descriptor)) return;
  const int width = frame.x2 - frame.x1;
  const int last = width < kDataMaxIndex ? width : kDataMaxIndex;
  const double height = frame.y2 - frame.y1;
  const double range = descriptor.yPlotMax - descriptor.yPlotMin;
  // v H / range, multiplied before dividing: a premultiplied scale H / range
  // rounds differently near half pixels.
  for (int j = 0; j <= last; ++j) {
    curvePoint(j, frame.originX + j, frame.originY - screenPixel(values[j] * height / range),
               frame);
  }
}

void bandLimitedCurve(double bandLimit, const Series& descriptor, const PlotFrame& frame,
                      const Vector& values) {
  if (!hasPlotRange(descriptor)) return;
  int last = bandLimitColumns(frame, bandLimit);
  if (last > kDataMaxIndex) last = kDataMaxIndex;
  for (int j = 0; j <= last; ++j) {
    curvePoint(j, frame.x1 + j, valueRow(values[j], descriptor, frame), frame);
  }
}

void bandLimitMarker(const PlotFrame& frame, double bandLimit) {
  const int x = frame.x1 + bandLimitColumns(frame, bandLimit);
  moveTo(x, frame.y1);
  lineTo(x, frame.y2);
}
