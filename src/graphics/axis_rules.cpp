/*
 * Works out what the axes of a figure show: the range of the frame, the spacing, values and labels
 * of the marks, and their offsets in a frame of given size. A range function has to come first; it
 * widens degenerate extremes, picks a case and sets the step. The offset and distance functions
 * then read that result and rely on its length not being zero.
 */
#include "graphics/axis_rules.h"

#include <cmath>

#include "format/text.h"
#include "numeric/rounding.h"

namespace {

// A range counts as of zero length when it is below this fraction of its
// magnitude: smaller mark steps would vanish in the rounding of the mark values.
constexpr double kFlatFraction = 1e-9;

bool isFlat(double lo, double hi) {
  double magnitude = std::fmax(std::fabs(lo), std::fabs(hi));
  // Negated so that a NaN or a reversed range also counts as flat.
  return !(hi - lo > kFlatFraction * magnitude);
}

// A constant series (or one whose extremes are not usable) gets a range of
// -/+ 10 % about its value, or -1..1 about zero.
void widenFlatValues(double& yMin, double& yMax) {
  if (!std::isfinite(yMin) || !std::isfinite(yMax)) {
    yMin = 0.0;
    yMax = 0.0;
  }
  if (!isFlat(yMin, yMax)) return;
  double v = yMax;
  double spread = v == 0.0 ? 1.0 : 0.1 * std::fabs(v);
  yMin = v - spread;
  yMax = v + spread;
}

int trailingZeros(long r) {
  int zeros = 0;
  while (r != 0 && r % 10 == 0 && zeros < 4) {
    r /= 10;
    ++zeros;
  }
  return zeros;
}

long dropZeros(long r, int count) {
  for (int i = 0; i < count && r % 10 == 0; ++i) r /= 10;
  return r;
}

}  // namespace

double tickSpacing(double range) {
  if (!(range > 0.0) || !std::isfinite(range)) return 1.0;
  // The base is chosen so that leading holds the first two digits of the range. A range of 120
  // gives base 10 and leading 12, hence a step of 25; 0.05 gives base 0.001 and leading 50, hence
  // 0.01.
  double logarithm = std::log10(range);
  double base;
  long leading;
  if (logarithm > 0.0) {
    int k = static_cast<int>(std::trunc(logarithm)) - 1;
    base = std::pow(10.0, k);
    leading = nint(range / base);
  } else if (logarithm == 0.0) {
    base = 0.1;
    leading = 10;
  } else {
    int k = static_cast<int>(std::trunc(-logarithm)) + 2;
    double scale = std::pow(10.0, k);
    leading = nint(range * scale);
    base = 1.0 / scale;
  }
  if (leading < 15) return 2.5 * base;
  if (leading < 30) return 5.0 * base;
  if (leading < 60) return 10.0 * base;
  return 20.0 * base;
}

std::string labelText(double x) {
  if (x == 0.0 || !std::isfinite(x)) return "0";
  if (x < 0.0) return "-" + labelText(-x);
  int p = static_cast<int>(std::trunc(std::log10(x)));
  if (x < 1.0) p -= 1;
  long r = nint(x / std::pow(10.0, p - 3));
  // Rounding can carry into a fifth digit, as 9.9996 does. Powers of ten below 1 also arrive here:
  // 0.01 starts with p = -3 and r = 10000 and leaves with p = -2 and r = 1000.
  if (r >= 10000) {
    p += 1;
    r = 1000;
  }
  int q = 4 - trailingZeros(r);
  int significant = q;
  // Zeros before the decimal point must stay: 100 has q = 1, raised to 3, so only one zero of r =
  // 1000 is dropped. 10000 would need five digits and becomes 1.0e+4.
  if (p > 0 && q < p + 1) q = std::min(4, p + 1);
  std::string text;
  if (q - p > 0 && q - p < 6) {
    text = integerText(static_cast<int16_t>(dropZeros(r, 4 - q)));
    if (p >= 0 && p <= 2 && q > p + 1) text.insert(static_cast<std::size_t>(p) + 1, ".");
    if (p < 0) text = "0." + std::string(static_cast<std::size_t>(-p - 1), '0') + text;
    return text;
  }
  text = integerText(static_cast<int16_t>(dropZeros(r, 4)));
  if (significant > 1) {
    text.insert(1, ".");
  } else {
    text += ".0";
  }
  if (p != 0) text += std::string("e") + (p > 0 ? "+" : "") + integerText(static_cast<int16_t>(p));
  return text;
}

std::string integerText(int16_t value) { return formatInteger(value); }

int markValues(double start, double step, double end, double values[kMaxMarks]) {
  int count = 0;
  double v = start;
  // Absolute values are compared, so a row has to run away from zero; the count limit also ends a
  // row whose step is too small to change v.
  while (count < kMaxMarks && std::fabs(v) <= std::fabs(end)) {
    values[count++] = v;
    v += step;
  }
  return count;
}

VerticalRange seriesVerticalRange(double yMin, double yMax) {
  widenFlatValues(yMin, yMax);
  VerticalRange range;
  if (yMin >= 0.0 && yMax > 0.0) {
    range.kind = VerticalCase::kPositive;
    // Values spread over less than 30 % of the maximum get a frame that does not start at zero.
    // For 100..110 that is 98..112 with step 2.5; cutting lo to a multiple of the step lowers it
    // to 97.5, so the marks are multiples of the step.
    if ((yMax - yMin) / yMax < 0.3) {
      double d = yMax - yMin;
      range.lo = yMin - 0.2 * d;
      range.hi = yMax + 0.2 * d;
      range.step = tickSpacing(range.hi - range.lo);
      range.lo = std::trunc(range.lo / range.step) * range.step;
    } else {
      range.lo = 0.0;
      range.hi = 1.2 * yMax;
      range.step = tickSpacing(range.hi);
    }
  } else if (yMin < 0.0 && yMax > 0.0) {
    range.kind = VerticalCase::kStraddling;
    double d = 0.1 * (yMax - yMin);
    if (std::fabs(yMin) < yMax) {
      range.hi = 1.2 * yMax;
      range.lo = yMin - d;
    } else {
      range.lo = 1.2 * yMin;
      range.hi = yMax + d;
    }
    // The longer side sets the step and the mark distance, which keeps the divisor in
    // verticalMarkDistance above zero and lessens the effect of a rounded zero level.
    range.measuredAbove = std::fabs(range.lo) < range.hi;
    range.step = tickSpacing(range.measuredAbove ? range.hi : std::fabs(range.lo));
  } else {
    range.kind = VerticalCase::kNegative;
    if ((yMax - yMin) / std::fabs(yMin) < 0.3) {
      double d = yMax - yMin;
      range.hi = yMax + 0.2 * d;
      range.lo = yMin - 0.2 * d;
      range.step = tickSpacing(range.hi - range.lo);
      range.hi = std::trunc(range.hi / range.step) * range.step;
    } else {
      range.hi = 0.0;
      range.lo = 1.2 * yMin;
      range.step = tickSpacing(-range.lo);
    }
  }
  return range;
}

double heightFraction(const VerticalRange& range, double v) {
  return (v - range.lo) / (range.hi - range.lo);
}

double zeroLevelOffset(const VerticalRange& range, double height) {
  return height * (-range.lo) / (range.hi - range.lo);
}

double verticalMarkDistance(const VerticalRange& range, double height, double aboveZero,
                            double belowZero) {
  if (range.kind != VerticalCase::kStraddling) {
    return height * range.step / (range.hi - range.lo);
  }
  if (range.measuredAbove) return aboveZero * range.step / range.hi;
  return belowZero * range.step / std::fabs(range.lo);
}

void applyRememberedRange(Series& series) {
  if (series.xPlotMin < series.xMin && series.xMax < series.xPlotMax) {
    series.xMin = series.xPlotMin;
    series.xMax = series.xPlotMax;
  }
}

void applySeriesPlotRange(Series& series) {
  // The remembered range has to be read before the next two lines overwrite it. Afterwards both
  // ranges are equal and the strict comparison fails, so a second call changes nothing.
  applyRememberedRange(series);
  series.xPlotMin = series.xMin;
  series.xPlotMax = series.xMax;
  const VerticalRange range = seriesVerticalRange(series.yMin, series.yMax);
  series.yPlotMin = range.lo;
  series.yPlotMax = range.hi;
}

HorizontalRange seriesHorizontalRange(double xMin, double xMax) {
  if (!std::isfinite(xMin)) xMin = 0.0;
  if (!std::isfinite(xMax) || isFlat(xMin, xMax)) {
    // The added length is at least 1000 times the flatness limit, so a very large xMin does not
    // leave the range flat again.
    xMax = xMin + std::fmax(1.0, kFlatFraction * 1e3 * std::fabs(xMin));
  }
  HorizontalRange range;
  range.lo = xMin;
  range.hi = xMax;
  if (xMin <= 0.0 && xMax >= 0.0) {
    range.kind = HorizontalCase::kAroundZero;
    range.measuredRight = std::fabs(xMin) < xMax;
    range.step = tickSpacing(range.measuredRight ? xMax : std::fabs(xMin));
    return range;
  }
  range.kind = HorizontalCase::kSameSign;
  range.step = tickSpacing(xMax - xMin);
  range.sign = xMin > 0.0 ? 1 : -1;
  double start = range.sign > 0 ? xMin : xMax;
  range.end = range.sign > 0 ? xMax : xMin;
  double truncated = std::trunc(start / range.step) * range.step;
  range.firstScreen = truncated + range.sign * range.step;
  range.firstPaper = truncated;
  // Paper keeps a first mark that lies on the edge, the screen skips it: 50..170 has step 25 and
  // starts at 50 on paper but at 75 on the screen. For 1..120 both start at 25.
  if (std::fabs((truncated - start) / start) > 0.001) range.firstPaper += range.sign * range.step;
  return range;
}

double zeroPositionOffset(const HorizontalRange& range, double width) {
  if (range.lo == 0.0) return 0.0;
  return width * (-range.lo) / (range.hi - range.lo);
}

double horizontalMarkDistance(const HorizontalRange& range, double width, double leftOfZero,
                              double rightOfZero) {
  if (range.kind == HorizontalCase::kSameSign) {
    return width * range.step / (range.hi - range.lo);
  }
  if (range.measuredRight) return rightOfZero * range.step / range.hi;
  return leftOfZero * range.step / std::fabs(range.lo);
}

// For -120..-1 and a width of 476 the first mark, -25, lies 24 * 476 / 119 = 96 left of the right
// edge.
double firstMarkOffset(const HorizontalRange& range, double f, double width) {
  if (range.sign > 0) return (f - range.lo) * width / (range.hi - range.lo);
  return (range.hi - f) * width / (range.hi - range.lo);
}

SpectrumRange spectrumVerticalRange(double yMax) {
  SpectrumRange range;
  double top = (yMax > 0.0 && std::isfinite(yMax)) ? yMax : 1.0;
  range.hi = 1.2 * top;
  range.step = tickSpacing(range.hi);
  return range;
}

double curvePointOffset(int j, int n, double width) {
  if (n <= 1) return j == 0 ? 0.0 : width;
  return j * width / (n - 1);
}

bool hasPlotRange(const Series& series) { return series.yPlotMax > series.yPlotMin; }
