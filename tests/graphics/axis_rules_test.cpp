// Mark spacing, label texts and plot ranges shared by screen and paper figures.
#include "graphics/axis_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct SpacingCase {
  double range;
  double spacing;
};

class TickSpacingTest : public testing::TestWithParam<SpacingCase> {};

TEST_P(TickSpacingTest, GivesTheSpacingOfTheRange) {
  EXPECT_DOUBLE_EQ(tickSpacing(GetParam().range), GetParam().spacing);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, TickSpacingTest,
    testing::Values(SpacingCase{1, 0.25}, SpacingCase{1.2, 0.25}, SpacingCase{2.4, 0.5},
                    SpacingCase{3.6, 1}, SpacingCase{6, 2}, SpacingCase{10, 2.5},
                    SpacingCase{36, 10}, SpacingCase{120, 25}, SpacingCase{1000, 250},
                    SpacingCase{0.5, 0.1}, SpacingCase{0.3, 0.1}, SpacingCase{0.1, 0.02},
                    SpacingCase{0.099, 0.02}, SpacingCase{0.28, 0.05}, SpacingCase{12, 2.5},
                    SpacingCase{99, 20}, SpacingCase{50, 10}));

// A plain TEST runs once without a parameter; the parameterised suite is registered under the
// prefix Examples/, so the shared name does not clash.
TEST(TickSpacingTest, UnusableRangeGivesOne) {
  EXPECT_EQ(tickSpacing(0.0), 1.0);
  EXPECT_EQ(tickSpacing(-3.0), 1.0);
  // Comparisons with NaN are false, so a check for range <= 0 alone would let it through.
  EXPECT_EQ(tickSpacing(NAN), 1.0);
  EXPECT_EQ(tickSpacing(INFINITY), 1.0);
}

struct LabelCase {
  double value;
  const char* text;
};

class LabelTextTest : public testing::TestWithParam<LabelCase> {};

TEST_P(LabelTextTest, WritesAtMostFourDigits) {
  EXPECT_EQ(labelText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, LabelTextTest,
    testing::Values(LabelCase{0, "0"}, LabelCase{1, "1"}, LabelCase{2.5, "2.5"},
                    LabelCase{10, "10"}, LabelCase{150, "150"}, LabelCase{1500, "1500"},
                    LabelCase{123.45, "123.4"}, LabelCase{1234.5, "1234"}, LabelCase{99.999, "100"},
                    LabelCase{3.14159, "3.142"}, LabelCase{0.5, "0.5"}, LabelCase{0.05, "0.05"},
                    LabelCase{0.0012, "0.0012"}, LabelCase{0.0001, "0.0001"},
                    LabelCase{0.00123, "1.23e-3"}, LabelCase{0.00001, "1.0e-5"},
                    LabelCase{10000, "1.0e+4"}, LabelCase{12345, "1.234e+4"},
                    LabelCase{2000000, "2.0e+6"}, LabelCase{-2.5, "-2.5"}, LabelCase{0.75, "0.75"},
                    LabelCase{1960, "1960"}, LabelCase{-1, "-1"}, LabelCase{0.25, "0.25"},
                    LabelCase{9999, "9999"}));

TEST(IntegerTextTest, ShortestDecimalForm) {
  EXPECT_EQ(integerText(0), "0");
  EXPECT_EQ(integerText(-3), "-3");
  EXPECT_EQ(integerText(32767), "32767");
  // The lowest 16-bit value has no positive counterpart in 16 bits, so negating it before writing
  // the digits would overflow.
  EXPECT_EQ(integerText(-32768), "-32768");
}

TEST(MarkValuesTest, RowStopsAtTheEndInEitherDirection) {
  double values[kMaxMarks];
  // The marks are 0.75, 0.8, 0.85, 0.9, 0.95 and 1; the next, 1.05, lies past 1.04. ASSERT guards
  // the read of values[5], which is filled only if the count is right.
  ASSERT_EQ(markValues(0.75, 0.05, 1.04, values), 6);
  EXPECT_DOUBLE_EQ(values[5], 1.0);
  // With a negative step the end is a lower bound: 0 and -1 fit, -2 is past -1.4.
  ASSERT_EQ(markValues(0, -1, -1.4, values), 2);
  EXPECT_EQ(values[1], -1.0);
}

TEST(MarkValuesTest, ZeroStepIsBoundedByTheCapacity) {
  double values[kMaxMarks];
  // A step of zero never passes the end, so the array size is what stops the row.
  EXPECT_EQ(markValues(1, 0, 2, values), kMaxMarks);
}

TEST(MarkValuesTest, OvershootByRoundingLosesTheLastMark) {
  // 0.1 added ten times gives 0.9999999999999999 then 1.0999999999999999; the
  // row to 0.3 by 0.1 reaches 0.30000000000000004, which is past 0.3.
  double values[kMaxMarks];
  EXPECT_EQ(markValues(0, 0.1, 0.3, values), 3);
}

// ---- vertical range ----

struct VerticalCaseRow {
  // Becomes part of the test name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  double yMin, yMax;
  VerticalCase kind;
  double lo, hi, step;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; otherwise a failure would print the raw bytes.
void PrintTo(const VerticalCaseRow& c, std::ostream* os) { *os << c.name; }

class VerticalRangeTest : public testing::TestWithParam<VerticalCaseRow> {};

TEST_P(VerticalRangeTest, GivesPlotRangeAndStep) {
  const VerticalCaseRow& c = GetParam();
  VerticalRange r = seriesVerticalRange(c.yMin, c.yMax);
  EXPECT_EQ(r.kind, c.kind);
  EXPECT_NEAR(r.lo, c.lo, 1e-12);
  EXPECT_NEAR(r.hi, c.hi, 1e-12);
  EXPECT_DOUBLE_EQ(r.step, c.step);
  EXPECT_GT(r.hi, r.lo);
}

// Narrow rule for 0.8..1, span 0.2: a quarter of the span below gives 0.75, a fifth above gives
// 1.04. The constant 1000 first becomes 900..1100, span 200, and the same rule gives 850..1140.
// The negative rows are mirror images of the positive ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerticalRangeTest,
    testing::Values(
        VerticalCaseRow{"NarrowPositive", 0.8, 1, VerticalCase::kPositive, 0.75, 1.04, 0.05},
        VerticalCaseRow{"WidePositive", 0, 10, VerticalCase::kPositive, 0, 12, 2.5},
        VerticalCaseRow{"StraddlingUpper", -1, 3, VerticalCase::kStraddling, -1.4, 3.6, 1},
        VerticalCaseRow{"StraddlingLower", -3, 1, VerticalCase::kStraddling, -3.6, 1.4, 1},
        VerticalCaseRow{"NarrowNegative", -1, -0.8, VerticalCase::kNegative, -1.04, -0.75, 0.05},
        VerticalCaseRow{"WideNegative", -10, 0, VerticalCase::kNegative, -12, 0, 2.5},
        // Constant series: widened by 10 % (narrow rule) or to -1..1 about zero.
        VerticalCaseRow{"ConstantPositive", 1000, 1000, VerticalCase::kPositive, 850, 1140, 50},
        VerticalCaseRow{"ConstantNegative", -1000, -1000, VerticalCase::kNegative, -1140, -850, 50},
        VerticalCaseRow{"ConstantZero", 0, 0, VerticalCase::kStraddling, -1.2, 1.2, 0.25}),
    [](const testing::TestParamInfo<VerticalCaseRow>& p) { return std::string(p.param.name); });

TEST(VerticalRangeTest, StraddlingMarkDistanceUsesTheLargerHalf) {
  // The plot range is -1.4..3.6, so the part above zero is the larger and the marks are measured
  // there.
  VerticalRange r = seriesVerticalRange(-1, 3);
  EXPECT_TRUE(r.measuredAbove);
  // H = 232: zero level 232 * 1.4 / 5 = 64.96 above the bottom edge.
  EXPECT_DOUBLE_EQ(zeroLevelOffset(r, 232), 232 * 1.4 / 5);
  // 167 and 65 are the whole-pixel heights above and below zero (167.04 and 64.96). The larger is
  // divided by its own extent, 3.6, not by the whole range.
  EXPECT_DOUBLE_EQ(verticalMarkDistance(r, 232, 167, 65), 167 * 1 / 3.6);
  VerticalRange lower = seriesVerticalRange(-3, 1);
  EXPECT_FALSE(lower.measuredAbove);
  EXPECT_DOUBLE_EQ(verticalMarkDistance(lower, 232, 65, 167), 167 * 1 / 3.6);
}

TEST(VerticalRangeTest, OneRowMarkDistanceSpansTheWholeHeight) {
  VerticalRange r = seriesVerticalRange(0.8, 1);
  // Without a zero level inside, both part heights are passed as 0 and the full height counts: 232
  // * 0.05 / 0.29 = 40.
  EXPECT_DOUBLE_EQ(verticalMarkDistance(r, 232, 0, 0), 232 * 0.05 / (1.04 - 0.75));
  EXPECT_DOUBLE_EQ(heightFraction(r, 1.04), 1.0);
  EXPECT_DOUBLE_EQ(heightFraction(r, 0.75), 0.0);
}

TEST(VerticalRangeTest, NearlyConstantSeriesIsTreatedAsConstant) {
  // The difference is 1e-13 of the value, close to double rounding, so the result must match that
  // of 1000..1000.
  VerticalRange r = seriesVerticalRange(1000, 1000 + 1e-10);
  EXPECT_NEAR(r.lo, 850, 1e-9);
  EXPECT_NEAR(r.hi, 1140, 1e-6);
}

// ---- horizontal range ----

TEST(HorizontalRangeTest, IndexFromZeroHasItsZeroAtTheLeftEdge) {
  HorizontalRange r = seriesHorizontalRange(0, 99);
  EXPECT_EQ(r.kind, HorizontalCase::kAroundZero);
  EXPECT_EQ(r.step, 20);
  EXPECT_EQ(zeroPositionOffset(r, 340), 0);
  // The last two arguments are the widths left and right of zero; here all 340 lie to the right.
  EXPECT_DOUBLE_EQ(horizontalMarkDistance(r, 340, 0, 340), 340 * 20 / 99.0);
}

TEST(HorizontalRangeTest, NegativeIndexPlacesTheZeroInside) {
  HorizontalRange r = seriesHorizontalRange(-10, 30);
  EXPECT_EQ(r.kind, HorizontalCase::kAroundZero);
  EXPECT_TRUE(r.measuredRight);
  EXPECT_EQ(r.step, tickSpacing(30));
  // Zero is 10 of 40 units from the left: 340 * 10 / 40 = 85.
  EXPECT_DOUBLE_EQ(zeroPositionOffset(r, 340), 85);
  HorizontalRange left = seriesHorizontalRange(-30, 10);
  EXPECT_FALSE(left.measuredRight);
  // Now the left part is the larger, so its 255 pixels are divided by its 30 units.
  EXPECT_DOUBLE_EQ(horizontalMarkDistance(left, 340, 255, 85), 255 * 10 / 30.0);
}

TEST(HorizontalRangeTest, YearsGiveScreenAndPaperFirstMarks) {
  HorizontalRange r = seriesHorizontalRange(1950, 2000);
  EXPECT_EQ(r.kind, HorizontalCase::kSameSign);
  EXPECT_EQ(r.sign, 1);
  EXPECT_EQ(r.step, 10);
  // The screen row starts one step after the edge, the paper row on the edge itself.
  EXPECT_EQ(r.firstScreen, 1960);
  EXPECT_EQ(r.firstPaper, 1950);
  EXPECT_EQ(r.end, 2000);
  // 1960 is 10 of 50 years in: 340 * 10 / 50 = 68.
  EXPECT_DOUBLE_EQ(firstMarkOffset(r, 1960, 340), 68);
  EXPECT_DOUBLE_EQ(horizontalMarkDistance(r, 340, 0, 0), 68);
}

TEST(HorizontalRangeTest, PaperFirstMarkSkipsAStartFarOffTheGrid) {
  HorizontalRange r = seriesHorizontalRange(1953, 2003);
  EXPECT_EQ(r.firstPaper, 1960);  // 1950 is 0.15 % away from 1953
  HorizontalRange close = seriesHorizontalRange(1951, 2001);
  // 1950 lies before the start of the range yet stays; the two cases put the limit between 0.05 %
  // and 0.15 %.
  EXPECT_EQ(close.firstPaper, 1950);  // 0.05 % away: kept
}

TEST(HorizontalRangeTest, NegativeIndexRunsLeftwardFromTheRightEdge) {
  HorizontalRange r = seriesHorizontalRange(-2000, -1950);
  EXPECT_EQ(r.sign, -1);
  EXPECT_EQ(r.firstScreen, -1960);
  EXPECT_EQ(r.firstPaper, -1950);
  EXPECT_EQ(r.end, -2000);
  // Measured from the right edge: -1960 is 10 of 50 units left of -1950, again 68.
  EXPECT_DOUBLE_EQ(firstMarkOffset(r, -1960, 340), 68);
}

TEST(HorizontalRangeTest, ZeroLengthIndexIsWidenedToOne) {
  for (double x : {0.0, 1950.0, -5.0}) {
    HorizontalRange r = seriesHorizontalRange(x, x);
    EXPECT_EQ(r.lo, x);
    // Without the widening, the mark distance would divide by a range of zero.
    EXPECT_EQ(r.hi, x + 1);
    EXPECT_TRUE(std::isfinite(horizontalMarkDistance(r, 340, 0, 340)));
  }
  HorizontalRange empty = seriesHorizontalRange(0, -1);  // a series of no values
  EXPECT_EQ(empty.hi, 1);
  EXPECT_EQ(empty.step, 0.25);
}

// Both ends must lie strictly inside: 10 > 0 and 50 < 99 take over the remembered range, while a
// start equal to the remembered 0 leaves the series as it is.
TEST(HorizontalRangeTest, RememberedRangeOnlyWhenStrictlyInside) {
  Series inside;
  inside.xMin = 10;
  inside.xMax = 50;
  inside.xPlotMin = 0;
  inside.xPlotMax = 99;
  applyRememberedRange(inside);
  EXPECT_EQ(inside.xMin, 0);
  EXPECT_EQ(inside.xMax, 99);
  Series touching = inside;
  touching.xMin = 0;
  touching.xMax = 50;
  applyRememberedRange(touching);
  EXPECT_EQ(touching.xMin, 0);
  EXPECT_EQ(touching.xMax, 50);
}

// ---- spectrum range and curve positions ----

TEST(SpectrumRangeTest, TopIsTwentyPercentAboveTheMaximum) {
  SpectrumRange r = spectrumVerticalRange(10);
  EXPECT_DOUBLE_EQ(r.hi, 12);
  EXPECT_EQ(r.step, 2.5);
  // A maximum of zero is handled like a maximum of 1, so the range keeps a height.
  SpectrumRange zero = spectrumVerticalRange(0);
  EXPECT_DOUBLE_EQ(zero.hi, 1.2);
  EXPECT_EQ(zero.step, 0.25);
}

TEST(CurvePointOffsetTest, SpreadsValuesAcrossTheWidth) {
  EXPECT_EQ(curvePointOffset(0, 100, 340), 0);
  EXPECT_DOUBLE_EQ(curvePointOffset(99, 100, 340), 340);
  EXPECT_DOUBLE_EQ(curvePointOffset(33, 100, 340), 340 * 33 / 99.0);
  // The divisor is normally the count less one, which would be 0 for a single value; the expected
  // offsets 0 and 340 treat it as one interval.
  EXPECT_EQ(curvePointOffset(0, 1, 340), 0);
  EXPECT_EQ(curvePointOffset(1, 1, 340), 340);
}

}  // namespace
