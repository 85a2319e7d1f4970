// Paper curves: a series, a spectrum, a band-limited spectrum, and the marker
// of the band limit. Each curve is one path written from its last point back
// to its first, since lineto takes the most recently written pair first.
#include <algorithm>
#include <cmath>

#include "graphics/axis_rules.h"
#include "graphics/postscript.h"
#include "graphics/postscript_format.h"

namespace {

constexpr int kPerLine = 8;  // values or pairs on one line of a curve

bool hasPlotRange(const Series& descriptor) {
  return descriptor.yPlotMax - descriptor.yPlotMin > 0.0;
}

// The zero level the curves of a series are drawn from: the page's originY as
// the axes set it, unless the zero lies so far off the frame that originY
// could not hold it; then the level is computed from the plot range itself.
double seriesZeroLevel(const Series& series, const PageSettings& page) {
  const double height = page.y2 - page.y1;
  const double range = series.yPlotMax - series.yPlotMin;
  const double zero = page.y1 + height * (-series.yPlotMin) / range;
  if (std::fabs(zero) < 32767.0) return page.originY;
  return zero;
}

// Height of value v above the zero level oy: oy + Hp v / R.
double valueHeight(double v, double zero, const Series& descriptor, const PageSettings& page) {
  const double height = page.y2 - page.y1;
  return zero + height * v / (descriptor.yPlotMax - descriptor.yPlotMin);
}

// The fine-grid step of a band-limited spectrum, by bandLimit / 180.
double bandLimitStep(double ratio) {
  if (ratio < 0.25) return 0.25;
  if (ratio < 0.5) return 0.5;
  return 1.0;
}

// After item j of a curve's list (j = 0 .. last): a line end every eight items
// and after the last one, else the blank separator.
void separate(std::ostream& file, int j, int last) {
  if (j % kPerLine == kPerLine - 1 || j == last) {
    endLine(file);
  } else {
    file << ' ';
  }
}

// The path through the points (x(j), y(j)), j = 0 .. count - 1 (count >= 2):
// a moveto to the last point, then the other pairs from the first, eight a
// line, and one lineto for each of them.
template <typename X, typename Y>
void writePointPath(std::ostream& file, int count, X x, Y y) {
  writeFileLine(file, paperReal(x(count - 1), 3) + " " + paperReal(y(count - 1), 3) + " moveto");
  const int last = count - 2;
  for (int j = 0; j <= last; ++j) {
    file << paperReal(x(j), 3) << ' ' << paperReal(y(j), 3);
    separate(file, j, last);
  }
  writeFileLine(file, paperInteger(count - 1, 3) + " {lineto} repeat");
  writeFileLine(file, "stroke");
}

}  // namespace

void writeSeriesCurve(std::ostream& file, const Series& series, const PageSettings& page,
                      const Vector& values) {
  const int n = series.length < kDataCapacity ? series.length : kDataCapacity;
  if (n <= 0 || !hasPlotRange(series)) return;
  const double width = page.x2 - page.x1;
  const double zero = seriesZeroLevel(series, page);
  // One value is drawn as a level line: two points, both of value 0.
  const int points = n == 1 ? 2 : n;
  auto x = [&](int j) { return page.x1 + curvePointOffset(j, n, width); };
  auto y = [&](int j) { return valueHeight(values[n == 1 ? 0 : j], zero, series, page); };
  writePointPath(file, points, x, y);
}

void writePeriodogramCurve(std::ostream& file, const Series& descriptor, const PageSettings& page,
                           const Vector& ordinates) {
  const int h = descriptor.length < kDataMaxIndex ? descriptor.length : kDataMaxIndex;
  if (h <= 0 || !hasPlotRange(descriptor)) return;
  const double width = page.x2 - page.x1;
  auto x = [&](int j) { return page.x1 + j * width / h; };
  auto y = [&](int j) {
    return std::fmin(valueHeight(ordinates[j], page.originY, descriptor, page),
                     static_cast<double>(page.y2));
  };
  writePointPath(file, h + 1, x, y);
}

void writeSpectrumCurve(std::ostream& file, const Series& descriptor, const PageSettings& page,
                        const Vector& values) {
  if (!hasPlotRange(descriptor)) return;
  int width = page.x2 - page.x1;
  if (width > kDataMaxIndex) width = kDataMaxIndex;
  if (width <= 0) return;
  auto y = [&](int j) {
    return std::fmin(valueHeight(values[j], page.originY, descriptor, page),
                     static_cast<double>(page.y2));
  };
  writeFileLine(file, "/abscissa " + paperInteger(width, 3) + " def");
  writeFileLine(file, paperReal(width, 3) + " " + paperReal(y(width), 3) + " moveto");
  for (int j = 0; j < width; ++j) {
    file << paperReal(y(j), 3);
    if (j % kPerLine == kPerLine - 1) {
      endLine(file);
    } else {
      file << ' ';
    }
  }
  writeFileLine(
      file, paperInteger(width, 3) + " {/abscissa abscissa 1 sub def abscissa exch lineto} repeat");
  writeFileLine(file, "stroke");
}

void writeBandLimitedCurve(std::ostream& file, const ArmaModel& model, const Series& descriptor,
                           const Vector& values, const PageSettings& page) {
  const int count = descriptor.length < kDataMaxIndex ? descriptor.length : kDataMaxIndex;
  if (count <= 0 || !hasPlotRange(descriptor)) return;
  const double width = page.x2 - page.x1;
  // At least one point, as the band-limited spectrum always has at least one step.
  const long columns = std::max(1L, nint(paperCoordinate(width * model.bandLimit / 180.0)));
  const double step = bandLimitStep(model.bandLimit / 180.0);
  auto y = [&](int j) { return valueHeight(values[j], page.originY, descriptor, page); };
  writeFileLine(file, "/abscissa " + paperInteger(columns, 3) + " def");
  writeFileLine(
      file, paperReal(static_cast<double>(columns), 3) + " " + paperReal(y(count), 3) + " moveto");
  const int last = count - 1;
  for (int j = 0; j <= last; ++j) {
    file << paperReal(y(j), 3);
    separate(file, j, last);
  }
  writeFileLine(file, paperInteger(count, 3) + " {/abscissa abscissa " + paperReal(step, 1) +
                          " sub def abscissa exch lineto} repeat");
  writeFileLine(file, "stroke");
}

void writeBandLimitMarker(std::ostream& file, const PageSettings& page, const ArmaModel& model) {
  const double x = page.x1 + (page.x2 - page.x1) * model.bandLimit / 180.0;
  writeFileLine(file, "0.5 setlinewidth");
  writeFileLine(file, "newpath");
  writeFileLine(file, paperReal(x, 3) + " " + paperReal(page.y1, 3) + " moveto");
  writeFileLine(file, paperReal(x, 3) + " " + paperReal(page.y2, 3) + " lineto");
  writeFileLine(file, "stroke");
}

void beginGreyCurves(std::ostream& file, PageSettings& page) {
  writeFileLine(file, "0.5 setlinewidth");
  writeFileLine(file, "0.5 setgray");
  placeOriginAtCorner(page);
}

void writeGreySpectrumCurve(std::ostream& file, const Series& descriptor, const PageSettings& page,
                            const Vector& values) {
  writeFileLine(file, "newpath");
  writeSpectrumCurve(file, descriptor, page, values);
}

void endGreyCurves(std::ostream& file) {
  writeFileLine(file, "0.0 setgray");
  writeFileLine(file, "1.0 setlinewidth");
}
