// Screen figures drawn off-screen: frame, marks, labels and curves of a data
// plot at the pixels where they belong, spectra, the band limit, and the
// sound figures of degenerate series.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/figure_show.h"
#include "dialogue/program_state.h"
#include "graphics/axes.h"
#include "graphics/figure.h"
#include "graphics/figure_layout.h"
#include "graphics/figure_window.h"
#include "graphics/plots.h"
#include "numeric/rounding.h"
#include "platform/screen_canvas.h"
#include "records/arma_model.h"
#include "support/figures.h"
#include "support/scripted_console.h"

namespace {

// A 12 cm x 8 cm frame centred in the 640 x 480 window: centre (319, 219).
constexpr int kX1 = 149, kX2 = 489, kY1 = 103, kY2 = 335;
constexpr int kW = kX2 - kX1, kH = kY2 - kY1;

long nearest(double x) { return std::lrint(x); }

bool yellowAt(int x, int y) { return canvasPixel(x, y) == kColourYellow; }

// True when some pixel of the cell of `characters` 8 x 8 glyphs with its
// upper-left corner at (x, y) is yellow.
bool textCellDrawn(int x, int y, int characters = 1) {
  for (int dy = 0; dy < 8; ++dy)
    for (int dx = 0; dx < 8 * characters; ++dx)
      if (yellowAt(x + dx, y + dy)) return true;
  return false;
}

// The rows of the 8 x 8 glyph drawn with its upper-left corner at (x, y), a
// bit set (the highest for the left column) for each yellow pixel.
std::vector<int> glyphRows(int x, int y) {
  std::vector<int> rows;
  for (int dy = 0; dy < 8; ++dy) {
    int row = 0;
    for (int dx = 0; dx < 8; ++dx) row = row << 1 | (yellowAt(x + dx, y + dy) ? 1 : 0);
    rows.push_back(row);
  }
  return rows;
}

// Pi, glyph 227 of the 8 x 8 font.
const std::vector<int> kPiGlyph = {0x00, 0x00, 0xfe, 0x6c, 0x6c, 0x6c, 0x6c, 0x00};

// The series value's screen row, written plainly from the plot range.
int rowOf(double v, const Series& s) {
  return static_cast<int>(nearest(kY2 - kH * (v - s.yPlotMin) / (s.yPlotMax - s.yPlotMin)));
}

class ScreenPlotTest : public ::testing::Test {
 protected:
  void SetUp() override { useOffscreenFigures(state); }
  void TearDown() override { closeGraphics(); }

  // A series of n values v(j) with the index 0..n-1.
  template <typename F>
  void makeSeries(int n, F v) {
    Series& s = state.series;
    s = Series{};
    s.length = static_cast<int16_t>(n);
    s.yMin = s.yMax = v(0);
    for (int j = 0; j < n; ++j) {
      state.data[j] = v(j);
      s.yMin = std::fmin(s.yMin, v(j));
      s.yMax = std::fmax(s.yMax, v(j));
    }
    s.xMin = s.xPlotMin = 0;
    s.xMax = s.xPlotMax = n - 1;
  }

  // Opens the window (centring the frame) and draws axes and curve.
  void drawSeries() {
    openFigureWindow(state.frame, state.frameCentringPending);
    layOutScreenSeries(state.series, state.frame);
    seriesAxes(state.series, state.frame);
    seriesCurve(state.series, state.frame, state.data);
  }

  ProgramState state;
};

TEST_F(ScreenPlotTest, DataPlotPutsFrameMarksLabelsAndCurveInPlace) {
  makeSeries(100, [](int j) { return 1 + 9.0 * j / 99; });
  ScriptedConsole console("\n");
  Figure figure;
  describeSeriesFigure(figure, state.series, state.data, " ");
  showFigure(figure, state);
  EXPECT_EQ(console.output(), "\n" + std::string(60, ' ') + "<RETURN>\n");
  EXPECT_TRUE(console.exhausted());
  ASSERT_EQ(state.frame.x1, kX1);
  ASSERT_EQ(state.frame.y2, kY2);

  for (int x : {kX1, kX2})
    for (int y : {kY1, kY2}) EXPECT_TRUE(yellowAt(x, y)) << x << "," << y;
  EXPECT_DOUBLE_EQ(state.series.yPlotMin, 0);
  EXPECT_DOUBLE_EQ(state.series.yPlotMax, 12);
  EXPECT_EQ(state.frame.originX, kX1);
  EXPECT_EQ(state.frame.originY, kY2);

  // Curve: value j at x1 + nint(340 j / 99), from the left to the right edge.
  auto v = [](int j) { return 1 + 9.0 * j / 99; };
  for (int j : {1, 50, 98}) {
    EXPECT_TRUE(
        yellowAt(kX1 + static_cast<int>(nearest(340 * j / 99.0)), rowOf(v(j), state.series)))
        << j;
  }
  EXPECT_FALSE(yellowAt(kX1 + 1, rowOf(v(0), state.series) + 3));
  EXPECT_FALSE(yellowAt(kX2 - 1, rowOf(v(99), state.series) - 3));
  EXPECT_FALSE(yellowAt(321, 150));

  // Value marks every 2.5 from 0 at the bottom edge, 232 * 2.5 / 12 pixels apart.
  EXPECT_TRUE(textCellDrawn(kX1 - 23, kY2 - 4));  // "0"
  int mark = static_cast<int>(nearest(kY2 - 232 * 2.5 / 12));
  EXPECT_TRUE(yellowAt(kX1 + 3, mark));
  EXPECT_TRUE(textCellDrawn(kX1 - (24 + 15), mark - 4, 3));  // "2.5"
  // Index marks every 20 from 0 at the left edge; 80 is the last (99 < 100).
  EXPECT_TRUE(textCellDrawn(kX1 - 4, kY2 + 20));
  int at20 = kX1 + static_cast<int>(nearest(340 * 20 / 99.0));
  EXPECT_TRUE(yellowAt(at20, kY2 - 4));
  EXPECT_FALSE(yellowAt(at20 + 1, kY2 - 4));
  int at80 = kX1 + static_cast<int>(nearest(4 * (340 * 20 / 99.0)));
  EXPECT_TRUE(textCellDrawn(at80 - 8, kY2 + 20, 2));
  EXPECT_FALSE(textCellDrawn(kX1 + 343 - 12, kY2 + 20, 3));  // no "100"
}

TEST_F(ScreenPlotTest, DataStraddlingZeroGetsAZeroLineAndTwoRows) {
  makeSeries(100, [](int j) { return j < 50 ? -1.0 : 3.0; });
  drawSeries();
  // lo = -1.4, hi = 3.6: zero level 335 - nint(232 * 1.4 / 5) = 270.
  EXPECT_EQ(state.frame.originY, 270);
  EXPECT_TRUE(yellowAt(200, 270));
  EXPECT_TRUE(yellowAt(kX2 - 1, 270));
  // Marks by 1: distance (270 - 103) / 3.6 upward and downward.
  double d = (270 - kY1) / 3.6;
  EXPECT_TRUE(yellowAt(kX1 + 3, static_cast<int>(nearest(270 - d))));
  EXPECT_TRUE(textCellDrawn(kX1 - (16 + 15), static_cast<int>(nearest(270 + d)) - 4, 2));
}

TEST_F(ScreenPlotTest, YearIndexStartsItsMarksAtTheFirstRoundYearInside) {
  makeSeries(51, [](int j) { return 1.0 + j % 3; });
  state.series.xMin = state.series.xPlotMin = 1950;
  state.series.xMax = state.series.xPlotMax = 2000;
  drawSeries();
  int at1960 = kX1 + 68;
  EXPECT_TRUE(yellowAt(at1960, kY2 - 4));
  EXPECT_TRUE(textCellDrawn(at1960 - 16, kY2 + 20, 4));
  EXPECT_FALSE(textCellDrawn(kX1 - 16, kY2 + 20, 2));  // no "1950" at the left edge
  EXPECT_TRUE(yellowAt(kX2, kY2 - 4));                 // the mark of 2000 on the right edge
}

TEST_F(ScreenPlotTest, IndexInsideTheRememberedRangeKeepsTheWiderRange) {
  makeSeries(41, [](int j) { return 1.0 + j; });
  state.series.xMin = 10;
  state.series.xMax = 50;
  state.series.xPlotMin = 0;
  state.series.xPlotMax = 99;
  drawSeries();
  EXPECT_EQ(state.series.xMin, 0);
  EXPECT_EQ(state.series.xMax, 99);
  EXPECT_EQ(state.series.xPlotMax, 99);
}

struct FlatCase {
  const char* name;
  int length;
  double value;
};

void PrintTo(const FlatCase& c, std::ostream* os) { *os << c.name; }

class FlatSeriesTest : public ScreenPlotTest, public testing::WithParamInterface<FlatCase> {};

TEST_P(FlatSeriesTest, DrawsALevelLineInsideTheFrame) {
  const FlatCase& c = GetParam();
  makeSeries(c.length, [&](int) { return c.value; });
  drawSeries();
  const Series& s = state.series;
  ASSERT_GT(s.yPlotMax, s.yPlotMin);
  int row = rowOf(c.value, s);
  EXPECT_GT(row, kY1);
  EXPECT_LT(row, kY2);
  for (int x : {kX1 + 1, 319, kX2 - 1}) EXPECT_TRUE(yellowAt(x, row)) << x;
  EXPECT_EQ(s.xMin, 0);
  EXPECT_EQ(s.xMax, c.length - 1);
}

INSTANTIATE_TEST_SUITE_P(Degenerate, FlatSeriesTest,
                         testing::Values(FlatCase{"AllEqual", 100, 5}, FlatCase{"AllZero", 100, 0},
                                         FlatCase{"AllNegative", 100, -3},
                                         FlatCase{"OneValue", 1, 2}, FlatCase{"OneZero", 1, 0}),
                         [](const testing::TestParamInfo<FlatCase>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(ScreenPlotTest, SeriesOfNoValuesDrawsOnlyTheFrame) {
  state.series = Series{};
  state.series.xMax = -1;
  drawSeries();
  EXPECT_TRUE(yellowAt(kX1, kY1));
  EXPECT_FALSE(yellowAt(319, 219 + 1));
}

TEST_F(ScreenPlotTest, SpectrumIsScaledFromZeroAndClippedAtTheTop) {
  Series descriptor;
  descriptor.yMax = 10;
  descriptor.xMax = M_PI;
  Vector values;
  for (int j = 0; j <= kW; ++j) values[j] = j < 170 ? 6.0 : 20.0;
  openFigureWindow(state.frame, state.frameCentringPending);
  layOutScreenSpectrum(descriptor, state.frame);
  spectrumAxes(descriptor, state.frame);
  spectrumCurve(descriptor, state.frame, values);
  EXPECT_DOUBLE_EQ(descriptor.yPlotMax, 12);
  EXPECT_EQ(descriptor.yPlotMin, 0);
  EXPECT_EQ(descriptor.xPlotMax, M_PI);
  EXPECT_EQ(state.frame.originX, kX1);
  EXPECT_EQ(state.frame.originY, kY2);
  EXPECT_TRUE(yellowAt(kX1 + 100, kY2 - 116));  // 6 of 12 is half the height
  for (int y = 0; y < kY1; ++y) EXPECT_FALSE(yellowAt(kX1 + 250, y)) << y;
  // The value labels hang below their ticks: "0" starts 4 rows under the bottom edge.
  EXPECT_TRUE(textCellDrawn(kX1 - 23, kY2 + 4));
}

TEST_F(ScreenPlotTest, SpectrumRowIsRoundedFromValueTimesHeightOverRange) {
  // 0.12931034482758622 * 232 / 12 rounds to 3, but times the premultiplied
  // 232 / 12 it rounds to 2: the curve must stand 3 rows above the origin.
  const double v = 0.12931034482758622;
  ASSERT_EQ(nearest(v * kH / 12), 3);
  Series descriptor;
  descriptor.yPlotMin = 0;
  descriptor.yPlotMax = 12;
  Vector values;
  for (int j = 0; j <= kW; ++j) values[j] = v;
  openFigureWindow(state.frame, state.frameCentringPending);
  state.frame.originX = kX1;
  state.frame.originY = kY2;
  spectrumCurve(descriptor, state.frame, values);
  EXPECT_TRUE(yellowAt(kX1 + 100, kY2 - 3));
  EXPECT_FALSE(yellowAt(kX1 + 100, kY2 - 2));
}

TEST_F(ScreenPlotTest, FrequencyLabelsMarkTheQuarters) {
  openFigureWindow(state.frame, state.frameCentringPending);
  frequencyLabels(state.frame);
  for (int x : {kX1 + 85, kX1 + 170, kX2 - 85}) {
    EXPECT_TRUE(yellowAt(x, kY2 - 3)) << x;
    EXPECT_FALSE(yellowAt(x + 1, kY2 - 3)) << x;
  }
  EXPECT_TRUE(textCellDrawn(kX1 - 2, kY2 + 20));
  EXPECT_TRUE(textCellDrawn(kX1 + 85 - 8, kY2 + 20, 3));
  EXPECT_TRUE(textCellDrawn(kX2 - 85 - 12, kY2 + 20, 4));
  EXPECT_TRUE(textCellDrawn(kX2 - 2, kY2 + 20));
  // Pi is written as the font's pi glyph in "π/4", "π/2", "3π/4" and "π".
  EXPECT_EQ(glyphRows(kX1 + 85 - 8, kY2 + 20), kPiGlyph);
  EXPECT_EQ(glyphRows(kX1 + 170 - 8, kY2 + 20), kPiGlyph);
  EXPECT_EQ(glyphRows(kX2 - 85 - 12 + 8, kY2 + 20), kPiGlyph);
  EXPECT_EQ(glyphRows(kX2 - 2, kY2 + 20), kPiGlyph);
}

TEST_F(ScreenPlotTest, BandLimitOfFortyFiveDegreesStandsAtColumnEightyFive) {
  ArmaModel model;
  model.bandLimit = 45;
  openFigureWindow(state.frame, state.frameCentringPending);
  bandLimitMarker(state.frame, model.bandLimit);
  EXPECT_TRUE(yellowAt(kX1 + 85, 200));
  EXPECT_FALSE(yellowAt(kX1 + 84, 200));
  EXPECT_FALSE(yellowAt(kX1 + 86, 200));
}

TEST_F(ScreenPlotTest, BandLimitedCurveEndsAtTheBandLimit) {
  ArmaModel model;
  model.bandLimit = 45;
  Series descriptor;
  descriptor.yPlotMin = 0;
  descriptor.yPlotMax = 12;
  Vector values;
  for (int j = 0; j <= kW; ++j) values[j] = 6;
  openFigureWindow(state.frame, state.frameCentringPending);
  bandLimitedCurve(model.bandLimit, descriptor, state.frame, values);
  EXPECT_TRUE(yellowAt(kX1, 219));
  EXPECT_TRUE(yellowAt(kX1 + 85, 219));
  EXPECT_FALSE(yellowAt(kX1 + 86, 219));
}

}  // namespace
