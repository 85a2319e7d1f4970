#pragma once
// The pure rules of figure axes, shared by the screen figures (pixel positions
// rounded with nint) and the PostScript figures (positions in points, left as
// reals): mark spacing, label texts, and the vertical and horizontal plot
// ranges of a series and of a spectrum.
//
// Every rule here works in fractions and offsets of a frame whose size the
// caller supplies, so each caller applies its own rounding. No rule divides by
// a zero-length range: degenerate data (all values equal, an index range of
// zero length, an empty series) are widened to a sound range first.

#include <cstdint>
#include <string>

#include "records/series.h"

// Distance between neighbouring marks for a range r > 0 of values: 2.5, 5, 10
// or 20 times a power of ten, so that the range holds about four to six marks.
// A range that is not a positive finite number gives 1.
double tickSpacing(double range);

// Label text of the value x: at most four significant digits, fixed-point for
// 1e-4 <= |x| < 1e4 where short, otherwise the exponent form "1.23e-3".
std::string labelText(double x);

// Decimal text of an integer: "-" for negative values, no leading zeros.
std::string integerText(int16_t value);

// At most this many values in one row of marks; a row never runs longer, even
// when rounding would keep its loop condition true.
constexpr int kMaxMarks = 64;

// The values of one row of marks: start, start + step, start + 2 step, ...
// (by repeated addition) for as long as |v| <= |end|. Writes them to
// values[0..count-1] (room for kMaxMarks) and returns count.
int markValues(double start, double step, double end, double values[kMaxMarks]);

// ---- Vertical range of a series ----------------------------------------------

enum class VerticalCase : uint8_t {
  kPositive,    // yMin >= 0, yMax > 0: one row of marks from lo at the bottom edge upward
  kStraddling,  // yMin < 0 < yMax: zero line; rows from 0 upward to hi and downward to lo
  kNegative,    // yMax <= 0: one row of marks from hi at the top edge downward
};

struct VerticalRange {
  VerticalCase kind = VerticalCase::kPositive;
  double lo = 0.0;     // value at the bottom edge (becomes yPlotMin)
  double hi = 1.0;     // value at the top edge (becomes yPlotMax)
  double step = 0.25;  // value distance s between neighbouring marks
  // kStraddling only: true when |lo| < hi, so the mark distance is measured on
  // the part above the zero level, else on the part below it.
  bool measuredAbove = true;
};

// The vertical plot range of a series with extremes yMin <= yMax. Equal
// extremes (a constant series) are widened first: v to v -/+ 0.1 |v|, and 0 to
// -1..1, so the flat curve lies inside the frame.
VerticalRange seriesVerticalRange(double yMin, double yMax);

// Fraction of the frame height above the bottom edge at which value v is
// plotted: (v - lo) / (hi - lo). The zero level is heightFraction(range, 0).
double heightFraction(const VerticalRange& range, double v);

// Distance of the zero level above the bottom edge, in the caller's units:
// height (-lo) / (hi - lo). The screen rounds it with nint.
double zeroLevelOffset(const VerticalRange& range, double height);

// Distance between neighbouring marks in the caller's units. height is the
// frame height; aboveZero and belowZero are the distances from the zero level
// (as the caller placed it, rounded or not) to the top and bottom edges. One-row
// cases: height s / (hi - lo); kStraddling: aboveZero s / hi or belowZero s / |lo|.
double verticalMarkDistance(const VerticalRange& range, double height, double aboveZero,
                            double belowZero);

// ---- Horizontal range of a series --------------------------------------------

// The remembered-range rule: when xPlotMin < xMin and xMax < xPlotMax (the
// index lies strictly inside the range of the previous plot), xMin and xMax
// are widened to xPlotMin and xPlotMax. Applied before seriesHorizontalRange.
void applyRememberedRange(Series& series);

// What the axes of a series figure write into the series, without drawing:
// the remembered index range applied, then xPlotMin, xPlotMax := xMin, xMax
// and yPlotMin, yPlotMax := the vertical plot range of yMin..yMax. Drawing
// the axes afterwards writes the same again.
void applySeriesPlotRange(Series& series);

enum class HorizontalCase : uint8_t {
  kAroundZero,  // xMin <= 0 <= xMax: rows from 0 at the zero position outward
  kSameSign,    // xMin, xMax of one sign: one row going away from zero
};

struct HorizontalRange {
  HorizontalCase kind = HorizontalCase::kAroundZero;
  double lo = 0.0;     // index at the left edge
  double hi = 1.0;     // index at the right edge
  double step = 0.25;  // index distance s between neighbouring marks
  // kAroundZero only: true when |lo| < hi, so the mark distance is measured
  // from the zero position to the right edge, else to the left edge.
  bool measuredRight = true;
  // kSameSign only: +1 when both ends are positive (row runs rightward from
  // lo), -1 when both are negative (row runs leftward from hi).
  int sign = 1;
  double firstScreen = 0.0;  // kSameSign: first mark value on the screen
  double firstPaper = 0.0;   // kSameSign: first mark value on paper
  double end = 1.0;          // kSameSign: the row's last admissible value (hi or lo)
};

// The horizontal plot range of the index xMin..xMax. An index range of zero or
// negative length (one value, an empty series) is drawn as xMin..xMin + 1.
HorizontalRange seriesHorizontalRange(double xMin, double xMax);

// Distance of the zero position right of the left edge: width (-lo) / (hi - lo)
// (0 when lo = 0). The screen rounds it with nint.
double zeroPositionOffset(const HorizontalRange& range, double width);

// Distance between neighbouring marks in the caller's units. kSameSign: width
// s / (hi - lo); kAroundZero: rightOfZero s / hi or leftOfZero s / |lo|, with
// the distances from the zero position (as placed by the caller) to the edges.
double horizontalMarkDistance(const HorizontalRange& range, double width, double leftOfZero,
                              double rightOfZero);

// kSameSign: the distance of the mark of value f from the edge the row starts
// at: (f - lo) width / (hi - lo) right of the left edge for sign +1, or
// (hi - f) width / (hi - lo) left of the right edge for sign -1.
double firstMarkOffset(const HorizontalRange& range, double f, double width);

// ---- Vertical range of a periodogram or spectrum -----------------------------

struct SpectrumRange {
  double hi = 1.2;     // value at the top edge (yPlotMax); the bottom edge is 0
  double step = 0.25;  // value distance s between marks, from 0 upward
};

// hi = 1.2 yMax, s = tickSpacing(hi). A curve whose maximum is not positive
// (an all-zero periodogram) is scaled as if yMax were 1.
SpectrumRange spectrumVerticalRange(double yMax);

// ---- Curve positions ----------------------------------------------------------

// Horizontal offset of value j (0 <= j < n) of a curve of n values spread
// evenly across a frame of the given width: j width / (n - 1). A curve of one
// value has no spread; it is drawn as a level line from offset 0 to width,
// which this function gives for j = 0 and j = 1 when n = 1.
double curvePointOffset(int j, int n, double width);

// Whether the series' plot range has a height to scale values into (false for
// a constant series and for a range of nan); curves are drawn only then.
bool hasPlotRange(const Series& series);
