// The lines of the figure files, written to a string: header and trailer in
// both forms, the paper axes of series and spectra, the curves, the grey curves
// and the marker.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/figure.h"
#include "graphics/figure_layout.h"
#include "graphics/paper_figure.h"
#include "graphics/postscript.h"
#include "records/arma_model.h"
#include "support/transcript.h"

namespace {

// The pieces of the paper renderer as the PostScript writer puts them into a
// figure file.
template <typename Piece>
void writeAsText(std::ostream& out, Piece piece) {
  // Each piece starts from an empty drawing, so the text holds the steps of that piece alone and
  // can be compared from its first line.
  PaperDrawing drawing;
  piece(drawing);
  writePaperDrawing(out, drawing);
}

void writeSeriesAxes(std::ostream& out, Series& s, PageSettings& page) {
  // The layout must come first: it sets the plot range in s and the origin in page, which the axes
  // then read. Both are changed for the caller, and the tests inspect them afterwards.
  layOutPaperSeries(s, page);
  writeAsText(out, [&](PaperDrawing& d) { paperSeriesAxes(d, s, page); });
}

void writeSpectrumAxes(std::ostream& out, Series& s, PageSettings& page) {
  // As for a series, the layout sets the plot range and the origin before the axes are drawn from
  // them.
  layOutPaperSpectrum(s, page);
  writeAsText(out, [&](PaperDrawing& d) { paperSpectrumAxes(d, s, page); });
}

void writeFrequencyLabels(std::ostream& out, const PageSettings& page) {
  writeAsText(out, [&](PaperDrawing& d) { paperFrequencyLabels(d, page); });
}

void writeSeriesCurve(std::ostream& out, const Series& s, const PageSettings& page,
                      const Vector& v) {
  // No layout is done here. The caller must have set the plot range in s and the origin in page,
  // either by writing the axes first or by hand.
  writeAsText(out, [&](PaperDrawing& d) { paperSeriesCurve(d, s, page, v); });
}

void writeSpectrumCurve(std::ostream& out, const Series& s, const PageSettings& page,
                        const Vector& v) {
  writeAsText(out, [&](PaperDrawing& d) { paperSpectrumCurve(d, s, page, v); });
}

void writeBandLimitedCurve(std::ostream& out, const ArmaModel& model, const Series& s,
                           const Vector& v, const PageSettings& page) {
  writeAsText(out, [&](PaperDrawing& d) { paperBandLimitedCurve(d, model.bandLimit, s, v, page); });
}

void writeBandLimitMarker(std::ostream& out, const PageSettings& page, const ArmaModel& model) {
  writeAsText(out, [&](PaperDrawing& d) { paperBandLimitMarker(d, page, model.bandLimit); });
}

PageSettings pageOf(int width, int height) {
  PageSettings page;
  page.x2 = static_cast<int16_t>(width);
  page.y2 = static_cast<int16_t>(height);
  return page;
}

// A descriptor of n values with the index 0..n-1 and the given extremes.
Series seriesOf(int n, double yMin, double yMax) {
  // The plot range is left as a new descriptor has it. Tests that draw a curve without axes set
  // yPlotMin and yPlotMax themselves. With n = 0 the index ends at -1, before it starts.
  Series s;
  s.length = static_cast<int16_t>(n);
  s.xMin = 0;
  s.xMax = n - 1;
  s.yMin = yMin;
  s.yMax = yMax;
  return s;
}

std::string fixed(double v) {
  char buffer[64];
  // Two decimals without padding. The series axes pad numbers to five characters, so a zero there
  // reads " 0.00" and must be spelled out in the expected text, while values from 10 upwards
  // already fill the width.
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

bool hasNonFinite(const std::string& text) {
  // These are the spellings printf gives for values that are not finite.
  return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

// ---- Header and trailer -------------------------------------------------------

struct HeaderCase {
  int width;
  int height;
  bool tex;
  std::vector<std::string> opening;  // the lines before the procedures
  std::string translation;
};

class FigureHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(FigureHeaderTest, OpeningProceduresAndTranslation) {
  const HeaderCase& c = GetParam();
  std::ostringstream out;
  writeFigureHeader(out, pageOf(c.width, c.height), c.tex);
  std::vector<std::string> lines = linesOf(out.str());
  const size_t opening = c.opening.size();
  // 30 lines of procedures and one translation follow the opening. The count must hold before the
  // lines are indexed.
  ASSERT_EQ(lines.size(), opening + 30 + 1);
  for (size_t i = 0; i < opening; ++i) EXPECT_EQ(lines[i], c.opening[i]);
  for (size_t i = 0; i < 30; ++i) EXPECT_EQ(lines[opening + i], kMarkProcedures[i]) << i;
  // Three lines are also spelled out, because a comparison with kMarkProcedures alone would follow
  // any change made to that table.
  EXPECT_EQ(lines[opening], "/showxhatch");
  EXPECT_EQ(lines[opening + 19], "label dup stringwidth pop neg 0 rmoveto show} def");
  EXPECT_EQ(lines[opening + 28], "30 -2 rmoveto");
  EXPECT_EQ(lines.back(), c.translation);
  EXPECT_EQ(out.str().find('\r'), std::string::npos);
  EXPECT_EQ(out.str().back(), '\n');
}

// The box is the frame with its margins around the corner at 160 560: 35 points left and right, 25
// below and 10 above.
const std::vector<std::string> kPlain340 = {"%!PS-Adobe-2.0", "%%Creator: Orvanti",
                                            "%%BoundingBox:125  535  535  796"};

// The plain form has one fixed translation. The TeX form centres the frame on a width of 340 and
// moves it down by its height plus 15: for 382 by 270 that is (340 - 382) / 2 = -21 and -285, for
// 256 by 170 it is 42 and -185.
INSTANTIATE_TEST_SUITE_P(
    Frames, FigureHeaderTest,
    testing::Values(HeaderCase{340, 226, false, kPlain340, "160  560 translate "},
                    HeaderCase{382,
                               270,
                               false,
                               {"%!PS-Adobe-2.0", "%%Creator: Orvanti",
                                "%%BoundingBox:125  535  577  840"},
                               "160  560 translate "},
                    HeaderCase{340, 226, true, {"\\special{postscript"}, " 0  -241  translate"},
                    HeaderCase{382, 270, true, {"\\special{postscript"}, "-21  -285  translate"},
                    HeaderCase{256, 170, true, {"\\special{postscript"}, "42  -185  translate"}));

TEST(FigureTrailerTest, PlainFormNumbersTheFigureAndAdvances) {
  std::ostringstream out;
  int16_t number = 7;
  writeFigureTrailer(out, pageOf(340, 226), "Data and trend", false, number);
  // The number printed is the one before the advance: 7 is written and 8 is left for the next
  // figure.
  EXPECT_EQ(out.str(), "showpage\n%%Trailer\n%%EOF\n%% Figure 7. Data and trend\n");
  EXPECT_EQ(number, 8);
}

TEST(FigureTrailerTest, TexFormReservesTheBoxAndSetsTheCaption) {
  std::ostringstream out;
  int16_t number = 12;
  writeFigureTrailer(out, pageOf(340, 226), "The periodogram", true, number);
  // The first brace closes the \special that the header opened. The reserved height is the frame
  // height plus 35, here 226 + 35 = 261.
  EXPECT_EQ(out.str(),
            "showpage}\n"
            "\\vbox to 261 pt\n"
            " {\\hrule width 12cm height 0cm depth 0cm \\vfill}\n"
            "\\medskip\n"
            "{\\par\\noindent{\\bf Figure 12.} \n"
            "The periodogram\\par}\n"
            "\\medskip\n");
  EXPECT_EQ(number, 13);
}

// ---- Axes --------------------------------------------------------------------

class SeriesAxesTest : public testing::Test {
 protected:
  // Fills text, which marks() searches, so it must run first. It also leaves the plot range in s
  // and the origin in page for the checks.
  std::vector<std::string> write(Series& s) {
    std::ostringstream out;
    writeSeriesAxes(out, s, page);
    text = out.str();
    return linesOf(text);
  }
  // The mark lines of the output that call the given procedure.
  std::vector<std::string> marks(const std::string& procedure) {
    std::vector<std::string> found;
    for (const std::string& line : linesOf(text))
      if (line.find(procedure) != std::string::npos) found.push_back(line);
    return found;
  }
  PageSettings page = pageOf(340, 226);
  std::string text;
};

TEST_F(SeriesAxesTest, WidePositiveDataFromZero) {
  Series s = seriesOf(100, 0.0, 10.0);
  std::vector<std::string> lines = write(s);
  ASSERT_GE(lines.size(), 9u);
  // The first nine lines are the same for every series: the label font in two, then the outline
  // from the lower left corner up, across and down, closed and stroked, and a new path for the
  // marks.
  EXPECT_EQ(lines[0], "/Symbol findfont");
  EXPECT_EQ(lines[1], "10 scalefont  setfont");
  EXPECT_EQ(lines[2], " 0.00   0.00  moveto");
  EXPECT_EQ(lines[3], " 0.00  226.00  lineto");
  EXPECT_EQ(lines[4], "340.00  226.00  lineto");
  EXPECT_EQ(lines[5], "340.00   0.00  lineto");
  EXPECT_EQ(lines[6], "closepath");
  EXPECT_EQ(lines[7], "stroke");
  EXPECT_EQ(lines[8], "newpath");
  // Plot range 0..12, marks every 2.5 at 226 * 2.5 / 12 points.
  std::vector<std::string> y = marks("showyhatch");
  const char* labels[] = {"0", "2.5", "5", "7.5", "10"};
  ASSERT_EQ(y.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    std::string expected =
        " 0.00  " + fixed(k * 226 * 2.5 / 12) + "  (" + labels[k] + ") showyhatch";
    // The zero is padded in the file, which fixed() does not do, so the first mark is written out.
    if (k == 0) expected = " 0.00   0.00  (0) showyhatch";
    EXPECT_EQ(y[k], expected);
  }
  // Index 0..99: marks 0, 20, .., 80, 340 * 20 / 99 points apart.
  std::vector<std::string> x = marks("showxhatch");
  // The next mark would be 100, past the last index 99, so the row ends at 80.
  ASSERT_EQ(x.size(), 5u);
  EXPECT_EQ(x[0], " 0.00   0.00  (0) showxhatch");
  EXPECT_EQ(x[4], fixed(4 * 340 * 20 / 99.0) + "   0.00  (80) showxhatch");
  EXPECT_EQ(lines.back(), "stroke");
  EXPECT_DOUBLE_EQ(s.yPlotMin, 0.0);
  // The top is the largest value 10 plus a fifth of the range from zero.
  EXPECT_DOUBLE_EQ(s.yPlotMax, 12.0);
  EXPECT_DOUBLE_EQ(s.xPlotMin, 0.0);
  EXPECT_DOUBLE_EQ(s.xPlotMax, 99.0);
  EXPECT_EQ(page.originX, 0);
  EXPECT_EQ(page.originY, 0);
}

TEST_F(SeriesAxesTest, NarrowPositiveDataStartAtTheTruncatedLow) {
  Series s = seriesOf(50, 0.8, 1.0);
  write(s);
  std::vector<std::string> y = marks("showyhatch");
  // The axis starts at 0.75, a multiple of the mark step 0.05 just below the smallest value, and
  // not at zero. 1.04 is 1.0 plus a fifth of the range 0.2.
  ASSERT_EQ(y.size(), 6u);  // 0.75, 0.8, .., 1
  EXPECT_EQ(y[0], " 0.00   0.00  (0.75) showyhatch");
  EXPECT_TRUE(contains(y[5], "(1) showyhatch"));
  EXPECT_DOUBLE_EQ(s.yPlotMin, 0.75);
  EXPECT_DOUBLE_EQ(s.yPlotMax, 1.04);
  // Zero lies 226 * 0.75 / 0.29 points below the bottom edge.
  EXPECT_EQ(page.originY, std::lrint(-226 * 0.75 / (1.04 - 0.75)));
}

TEST_F(SeriesAxesTest, StraddlingDataGetAZeroLineAndTwoRows) {
  Series s = seriesOf(100, -1.0, 3.0);
  std::vector<std::string> lines = write(s);
  // The range 4 is widened by a tenth at each end, to -1.4..3.6, so zero lies at 226 * 1.4 / 5 =
  // 63.28 points.
  const double z = 226 * 1.4 / 5.0;  // lo = -1.4, hi = 3.6
  // The zero line follows directly on the nine opening lines and crosses the whole frame.
  EXPECT_EQ(lines[9], " 0.00  " + fixed(z) + "  moveto");
  EXPECT_EQ(lines[10], "340.00  " + fixed(z) + "  lineto");
  std::vector<std::string> y = marks("showyhatch");
  // One unit is 162.72 / 3.6 = 45.2 points, the same below zero as above it.
  const double d = (226 - z) * 1.0 / 3.6;
  // The marks come in two rows that both start at zero: 0, 1, 2, 3 upwards, then 0, -1 downwards.
  // The zero mark is therefore written twice.
  ASSERT_EQ(y.size(), 6u);
  EXPECT_EQ(y[0], " 0.00  " + fixed(z) + "  (0) showyhatch");
  EXPECT_EQ(y[3], " 0.00  " + fixed(z + 3 * d) + "  (3) showyhatch");
  EXPECT_EQ(y[4], " 0.00  " + fixed(z) + "  (0) showyhatch");
  EXPECT_EQ(y[5], " 0.00  " + fixed(z - d) + "  (-1) showyhatch");
  EXPECT_EQ(page.originY, std::lrint(z));
}

TEST_F(SeriesAxesTest, NegativeDataRunDownFromTheTopEdge) {
  Series s = seriesOf(100, -10.0, -2.0);
  write(s);
  std::vector<std::string> y = marks("showyhatch");
  ASSERT_EQ(y.size(), 5u);
  EXPECT_EQ(y[0], " 0.00  226.00  (0) showyhatch");
  // The marks go down from the top edge in steps of 47.08 points, so -10 lies at 226 - 188.33 =
  // 37.67.
  EXPECT_EQ(y[4], " 0.00  " + fixed(226 - 4 * 226 * 2.5 / 12) + "  (-10) showyhatch");
  EXPECT_DOUBLE_EQ(s.yPlotMax, 0.0);
  EXPECT_DOUBLE_EQ(s.yPlotMin, -12.0);
  // Zero is the upper end of the plot range, so the origin is at the top edge of the frame.
  EXPECT_EQ(page.originY, 226);
}

TEST_F(SeriesAxesTest, IndexOfOneSignStartsAtItsFirstPaperMark) {
  Series s = seriesOf(51, 0.5, 2.0);
  // seriesOf starts the index at 0, so both ends are replaced. 51 values from 1950 end at 2000.
  s.xMin = 1950;
  s.xMax = 2000;
  write(s);
  std::vector<std::string> x = marks("showxhatch");
  ASSERT_EQ(x.size(), 6u);  // 1950, 1960, .., 2000
  EXPECT_EQ(x[0], " 0.00   0.00  (1950) showxhatch");
  EXPECT_EQ(x[5], "340.00   0.00  (2000) showxhatch");
  // Zero lies 340 * 1950 / 50 points left of the frame.
  EXPECT_EQ(page.originX, std::lrint(-340 * 1950 / 50.0));
}

TEST_F(SeriesAxesTest, NegativeIndexOfOneSignRunsLeftFromTheRightEdge) {
  Series s = seriesOf(51, 0.5, 2.0);
  s.xMin = -100;
  s.xMax = -50;
  write(s);
  std::vector<std::string> x = marks("showxhatch");
  ASSERT_EQ(x.size(), 6u);  // -50, -60, .., -100, 340 * 10 / 50 points apart
  // The row starts at the end nearest zero, which for a negative index is the right edge, and goes
  // left by 68 points a mark.
  EXPECT_EQ(x[0], "340.00   0.00  (-50) showxhatch");
  EXPECT_EQ(x[1], "272.00   0.00  (-60) showxhatch");
  EXPECT_EQ(x[5], " 0.00   0.00  (-100) showxhatch");
}

TEST_F(SeriesAxesTest, NegativeIndexGetsAVerticalZeroLine) {
  Series s = seriesOf(100, 0.5, 2.0);
  s.xMin = -50;
  s.xMax = 49;
  write(s);
  // Zero is 50 of the 99 index steps from the left edge, at 171.72 points.
  const double ox = 340 * 50 / 99.0;
  EXPECT_TRUE(contains(text, fixed(ox) + "   0.00  moveto\n" + fixed(ox) + "  226.00  lineto\n"));
  std::vector<std::string> x = marks("showxhatch");
  ASSERT_FALSE(x.empty());
  // The row to the right of zero is written first, so its first mark is the zero itself. The row
  // to the left reaches -40, as -60 would lie outside the index range.
  EXPECT_EQ(x[0], fixed(ox) + "   0.00  (0) showxhatch");
  EXPECT_TRUE(contains(text, "(-40) showxhatch"));
  EXPECT_EQ(page.originX, std::lrint(ox));
}

TEST_F(SeriesAxesTest, IndexFarFromZeroKeepsTheOriginInRange) {
  Series s = seriesOf(11, 0.5, 2.0);
  s.xMin = 30000;
  s.xMax = 30010;
  write(s);
  // Zero would lie 340 * 30000 / 10 = 1020000 points to the left, far past a 16-bit field, so the
  // origin stops at the smallest value the field holds.
  EXPECT_EQ(page.originX, -32768);
  EXPECT_FALSE(hasNonFinite(text));
}

// The labels of the mark lines that call the procedure, in the order written.
std::vector<std::string> markLabels(const std::string& text, const std::string& procedure) {
  std::vector<std::string> labels;
  for (const std::string& line : linesOf(text)) {
    const std::size_t end = line.rfind(") " + procedure);
    // The label is what stands between the closing bracket before the procedure and the last
    // opening bracket ahead of it; lines without the procedure are passed over.
    if (end != std::string::npos) {
      const std::size_t start = line.rfind('(', end) + 1;
      labels.push_back(line.substr(start, end - start));
    }
  }
  return labels;
}

struct DegenerateCase {
  const char* name;
  int length;
  double yMin, yMax, xMin, xMax;
  double yPlotMin, yPlotMax;  // the widened range
  // The expected origin holds for the 226-point height used in the test. For the constant 5 it is
  // -226 * 4.25 / 1.45, rounded to -662.
  int originY;
  std::vector<std::string> yLabels, xLabels;
};

class DegenerateAxesTest : public testing::TestWithParam<DegenerateCase> {};

// Equal extremes are widened by 10 % about the value (-1..1 about zero), an
// index range of no length to 0..1; the marks follow the widened ranges.
TEST_P(DegenerateAxesTest, WriteTheWidenedRanges) {
  const DegenerateCase& c = GetParam();
  Series s = seriesOf(c.length, c.yMin, c.yMax);
  s.xMin = c.xMin;
  s.xMax = c.xMax;
  PageSettings page = pageOf(340, 226);
  std::ostringstream out;
  writeSeriesAxes(out, s, page);
  EXPECT_FALSE(hasNonFinite(out.str())) << out.str();
  EXPECT_DOUBLE_EQ(s.yPlotMin, c.yPlotMin);
  EXPECT_DOUBLE_EQ(s.yPlotMax, c.yPlotMax);
  EXPECT_EQ(page.originY, c.originY);
  EXPECT_EQ(markLabels(out.str(), "showyhatch"), c.yLabels);
  EXPECT_EQ(markLabels(out.str(), "showxhatch"), c.xLabels);
}

const std::vector<std::string> kIndexTo99 = {"0", "20", "40", "60", "80"};
const std::vector<std::string> kUnitIndex = {"0", "0.25", "0.5", "0.75", "1"};
// A range across zero writes two rows from zero, one upwards and one downwards, so "0" appears
// twice.
const std::vector<std::string> kAboutZero = {"0", "0.25",  "0.5",  "0.75",  "1",
                                             "0", "-0.25", "-0.5", "-0.75", "-1"};

// The constant 5 is first widened to 4.5..5.5. The top then gets a fifth of that range and becomes
// 5.7, and the bottom goes to the mark 4.25. In the empty case the index ends before it starts,
// and it gets the range 0..1 like a single value.
INSTANTIATE_TEST_SUITE_P(
    Cases, DegenerateAxesTest,
    testing::Values(
        DegenerateCase{"constant",
                       100,
                       5,
                       5,
                       0,
                       99,
                       4.25,
                       5.7,
                       -662,
                       {"4.25", "4.5", "4.75", "5", "5.25", "5.5"},
                       kIndexTo99},
        DegenerateCase{"allZero", 100, 0, 0, 0, 99, -1.2, 1.2, 113, kAboutZero, kIndexTo99},
        DegenerateCase{"constantNegative",
                       100,
                       -3,
                       -3,
                       0,
                       99,
                       -3.42,
                       -2.4,
                       758,
                       {"-2.4", "-2.6", "-2.8", "-3", "-3.2", "-3.4"},
                       kIndexTo99},
        DegenerateCase{"oneValue",
                       1,
                       2,
                       2,
                       0,
                       0,
                       1.7,
                       2.28,
                       -662,
                       {"1.7", "1.8", "1.9", "2", "2.1", "2.2"},
                       kUnitIndex},
        DegenerateCase{"empty", 0, 0, 0, 0, -1, -1.2, 1.2, 113, kAboutZero, kUnitIndex}),
    [](const testing::TestParamInfo<DegenerateCase>& p) { return p.param.name; });

TEST(SpectrumAxesTest, IntegerOutlineAndMarksFromZero) {
  PageSettings page = pageOf(340, 226);
  Series d = seriesOf(341, 0.0, 1.0);
  std::ostringstream out;
  writeSpectrumAxes(out, d, page);
  std::vector<std::string> lines = linesOf(out.str());
  // Nine opening lines, five marks, then stroke and newpath. The series axes end with stroke
  // alone.
  ASSERT_EQ(lines.size(), 9u + 5 + 2);  // hi 1.2, marks 0, 0.25, .., 1
  EXPECT_EQ(lines[2], " 0   0  moveto");
  EXPECT_EQ(lines[3], " 0  226  lineto");
  EXPECT_EQ(lines[4], "340  226  lineto");
  EXPECT_EQ(lines[5], "340    0  lineto");
  // The marks of a spectrum are written without padding, so here fixed() gives the exact text even
  // for zero.
  EXPECT_EQ(lines[9], "0.00  0.00  (0) showyhatch");
  EXPECT_EQ(lines[10], "0.00  " + fixed(226 * 0.25 / 1.2) + "  (0.25) showyhatch");
  EXPECT_EQ(lines[13], "0.00  " + fixed(4 * 226 * 0.25 / 1.2) + "  (1) showyhatch");
  EXPECT_EQ(lines[14], "stroke");
  EXPECT_EQ(lines[15], "newpath");
  EXPECT_DOUBLE_EQ(d.yPlotMax, 1.2);
  EXPECT_DOUBLE_EQ(d.yPlotMin, 0.0);
  EXPECT_EQ(page.originX, 0);
  EXPECT_EQ(page.originY, 0);
}

TEST(SpectrumAxesTest, AllZeroSpectrumStillGetsARange) {
  PageSettings page = pageOf(340, 226);
  Series d = seriesOf(341, 0.0, 0.0);
  std::ostringstream out;
  writeSpectrumAxes(out, d, page);
  EXPECT_FALSE(hasNonFinite(out.str()));
  // The curves are scaled by the plot range, so a range of zero would leave nothing to divide by.
  EXPECT_GT(d.yPlotMax, 0.0);
}

TEST(FrequencyLabelsTest, FiveQuartersThenStroke) {
  std::ostringstream out;
  writeFrequencyLabels(out, pageOf(340, 226));
  // The labels stand at quarters of the width, 340 / 4 = 85 points apart. The letter p is printed
  // as the Greek pi because the marks are set in the Symbol font.
  EXPECT_EQ(out.str(),
            " 0.00   0.00  (0) showxhatch\n"
            "85.00   0.00  (p/4) showxhatch\n"
            "170.00   0.00  (p/2) showxhatch\n"
            "255.00   0.00  (3p/4) showxhatch\n"
            "340.00   0.00  (p) showxhatch\n"
            "stroke\nnewpath\n");
}

// ---- Curves ------------------------------------------------------------------

// Splits a curve's output into its moveto line, its data lines and the lines
// from the repeat on.
struct CurveParts {
  std::string moveto;
  std::vector<std::string> data;
  std::vector<std::string> tail;
};

CurveParts partsOf(const std::string& text, const std::string& repeatMark) {
  CurveParts parts;
  bool inTail = false;
  for (const std::string& line : linesOf(text)) {
    // Lines ahead of the first moveto belong to none of the parts and are dropped. Once the repeat
    // line is seen, everything after it goes to the tail.
    if (line.find(" moveto") != std::string::npos && parts.moveto.empty()) {
      parts.moveto = line;
    } else if (line.find(repeatMark) != std::string::npos || inTail) {
      inTail = true;
      parts.tail.push_back(line);
    } else if (!parts.moveto.empty()) {
      parts.data.push_back(line);
    }
  }
  return parts;
}

std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// For n values the moveto takes the last point and n - 1 pairs remain, eight to a line: 100 values
// leave 99 pairs, which fill 12 lines and put 3 on a 13th. The repeat count is padded to three
// characters.
struct SeriesCurveCase {
  int n;
  int lines;
  int lastLinePairs;
  std::string repeat;
};

class SeriesCurveTest : public testing::TestWithParam<SeriesCurveCase> {};

TEST_P(SeriesCurveTest, PairsEightALineFromTheLastPointBack) {
  const SeriesCurveCase& c = GetParam();
  PageSettings page = pageOf(340, 226);
  // The plot range alone would put zero at 226 * 0.1 / 1.2 = 18.83 points. The different value 20
  // shows that the curve takes its origin from the page.
  page.originY = 20;
  Series s = seriesOf(c.n, 0.0, 1.0);
  s.yPlotMin = -0.1;
  s.yPlotMax = 1.1;
  Vector v;
  for (int j = 0; j < c.n; ++j) v[j] = std::sin(0.3 * j);
  std::ostringstream out;
  writeSeriesCurve(out, s, page, v);
  CurveParts parts = partsOf(out.str(), "{lineto} repeat");
  ASSERT_EQ(static_cast<int>(parts.data.size()), c.lines);
  // Eight pairs are 16 numbers on each line but the last, which may be shorter.
  for (int i = 0; i + 1 < c.lines; ++i) EXPECT_EQ(wordsOf(parts.data[i]).size(), 16u);
  EXPECT_EQ(static_cast<int>(wordsOf(parts.data.back()).size()), 2 * c.lastLinePairs);
  ASSERT_EQ(parts.tail.size(), 2u);
  EXPECT_EQ(parts.tail[0], c.repeat);
  EXPECT_EQ(parts.tail[1], "stroke");
  // Points: x_j = j W / (n - 1), y_j = originY + Hp v_j / R.
  auto x = [&](int j) { return fixed(j * 340.0 / (c.n - 1)); };
  auto y = [&](int j) { return fixed(20 + 226 * v[j] / 1.2); };
  // The pairs are left on the PostScript stack in rising order, and each lineto takes the topmost
  // one. The curve is therefore drawn from the last point back to the first and must start at the
  // last.
  EXPECT_EQ(parts.moveto, x(c.n - 1) + " " + y(c.n - 1) + " moveto");
  std::vector<std::string> words;
  for (const std::string& line : parts.data)
    for (const std::string& w : wordsOf(line)) words.push_back(w);
  ASSERT_EQ(static_cast<int>(words.size()), 2 * (c.n - 1));
  for (int j = 0; j < c.n - 1; ++j) {
    EXPECT_EQ(words[2 * j], x(j)) << j;
    EXPECT_EQ(words[2 * j + 1], y(j)) << j;
  }
  for (const std::string& line : parts.data) EXPECT_NE(line.back(), ' ');
}

INSTANTIATE_TEST_SUITE_P(Lengths, SeriesCurveTest,
                         testing::Values(SeriesCurveCase{100, 13, 3, " 99 {lineto} repeat"},
                                         SeriesCurveCase{2, 1, 1, "  1 {lineto} repeat"},
                                         SeriesCurveCase{9, 1, 8, "  8 {lineto} repeat"},
                                         SeriesCurveCase{10, 2, 1, "  9 {lineto} repeat"},
                                         SeriesCurveCase{601, 75, 8, "600 {lineto} repeat"}));

TEST(SeriesCurveEdgeTest, OneValueIsALevelLineAcrossTheFrame) {
  PageSettings page = pageOf(340, 226);
  page.originY = 113;
  Series s = seriesOf(1, 2.0, 2.0);
  s.yPlotMin = -4;
  s.yPlotMax = 4;
  Vector v;
  v[0] = 2.0;
  std::ostringstream out;
  writeSeriesCurve(out, s, page, v);
  // One value gives no index step to divide the width by, so it is drawn as two points at the same
  // height: 113 + 226 * 2 / 8 = 169.5.
  EXPECT_EQ(out.str(), "340.00 169.50 moveto\n0.00 169.50\n  1 {lineto} repeat\nstroke\n");
}

TEST(SeriesCurveEdgeTest, NoValuesOrNoRangeWriteNothing) {
  PageSettings page = pageOf(340, 226);
  Vector v;
  Series empty = seriesOf(0, 0, 0);
  // With a plot range set, the missing values are the one reason why this series writes nothing.
  // The flat series has ten values but no plot range.
  empty.yPlotMax = 1;
  Series flat = seriesOf(10, 1, 1);
  std::ostringstream out;
  writeSeriesCurve(out, empty, page, v);
  writeSeriesCurve(out, flat, page, v);
  EXPECT_EQ(out.str(), "");
}

TEST(SeriesCurveEdgeTest, NonFiniteValuesAreNotWritten) {
  PageSettings page = pageOf(340, 226);
  Series s = seriesOf(4, 0, 1);
  s.yPlotMax = 1;
  Vector v;
  v[1] = NAN;
  v[2] = INFINITY;
  // This value is finite but far too large for the page, and it must be limited as well.
  v[3] = -1e300;
  std::ostringstream out;
  writeSeriesCurve(out, s, page, v);
  EXPECT_FALSE(hasNonFinite(out.str())) << out.str();
  // The search finds the limit of 100000 points with either sign.
  EXPECT_TRUE(contains(out.str(), "100000.00"));
}

TEST(SeriesCurveEdgeTest, ZeroFarBelowTheFrameKeepsTheCurveInside) {
  // Values 1000..1001: the zero level lies far below the frame, beyond what
  // the origin field holds; the curve still lands inside the frame.
  PageSettings page = pageOf(340, 226);
  Series s = seriesOf(2, 1000, 1001);
  std::ostringstream axes;
  // The axes are written for their layout, which sets the plot range in s; their text is not
  // looked at.
  writeSeriesAxes(axes, s, page);
  Vector v;
  v[0] = 1000;
  v[1] = 1001;
  std::ostringstream out;
  writeSeriesCurve(out, s, page, v);
  CurveParts parts = partsOf(out.str(), "{lineto} repeat");
  const double range = s.yPlotMax - s.yPlotMin;
  // The height is measured from the bottom of the plot range and not from the origin field, which
  // cannot hold the true level of zero.
  EXPECT_EQ(parts.moveto, "340.00 " + fixed(226 * (1001 - s.yPlotMin) / range) + " moveto");
  ASSERT_EQ(parts.data.size(), 1u);
  EXPECT_EQ(parts.data[0], "0.00 " + fixed(226 * (1000 - s.yPlotMin) / range));
}

class SpectrumCurveTest : public testing::TestWithParam<int> {};

TEST_P(SpectrumCurveTest, OneValuePerPointEightALine) {
  const int w = GetParam();
  PageSettings page = pageOf(w, 226);
  // A frame w points wide takes w + 1 values, one at each whole point from 0 to w.
  Series d = seriesOf(w + 1, 0, 1);
  d.yPlotMax = 1.2;
  Vector v;
  for (int j = 0; j <= w; ++j) v[j] = 0.5 + 0.4 * std::cos(0.05 * j);
  v[3] = 2.0;  // above the frame: lowered to its top edge
  std::ostringstream out;
  writeSpectrumCurve(out, d, page, v);
  std::vector<std::string> lines = linesOf(out.str());
  // The file holds heights only. The loop counts abscissa down by one a step, and exch puts it
  // under the height taken from the stack, so lineto gets x and y in order.
  const std::string repeat =
      std::to_string(w) + " {/abscissa abscissa 1 sub def abscissa exch lineto} repeat";
  auto y = [&](int j) { return fixed(std::fmin(226 * v[j] / 1.2, 226.0)); };
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "/abscissa " + std::to_string(w) + " def");
  EXPECT_EQ(lines[1], fixed(w) + " " + y(w) + " moveto");
  EXPECT_EQ(lines.back(), "stroke");
  std::vector<std::string> words;
  // The last data line also holds the repeat, so its words end up at the end of this list, and the
  // list may be longer than w.
  for (size_t i = 2; i + 1 < lines.size(); ++i)
    for (const std::string& word : wordsOf(lines[i])) words.push_back(word);
  // The values, then the count and the procedure of the repeat.
  ASSERT_GE(static_cast<int>(words.size()), w);
  for (int j = 0; j < w; ++j) EXPECT_EQ(words[j], y(j)) << j;
  EXPECT_EQ(words[3], "226.00");
  const std::string& last = lines[lines.size() - 2];
  // Values that do not fill a line of eight share it with the repeat: 4 for a width of 340, 6 for
  // 382. A width of 256 leaves none, and the repeat stands alone.
  const int rest = w % 8;
  EXPECT_EQ(static_cast<int>(wordsOf(last).size()), rest + 10);  // the repeat has 10 words
  EXPECT_EQ(last.substr(last.size() - repeat.size()), repeat);
  if (rest == 0) {
    EXPECT_EQ(last, repeat);
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, SpectrumCurveTest, testing::Values(340, 256, 382));

TEST(SpectrumCurveTest, LastLineOfA340PointFrame) {
  PageSettings page = pageOf(340, 226);
  Series d = seriesOf(341, 0, 1);
  d.yPlotMax = 1.2;
  Vector v;
  for (int j = 0; j <= 340; ++j) v[j] = 0.6;
  std::ostringstream out;
  writeSpectrumCurve(out, d, page, v);
  std::vector<std::string> lines = linesOf(out.str());
  // Two lines of start, 340 values in 42 full lines and one of four, and the stroke. Each height
  // is 226 * 0.6 / 1.2 = 113.
  ASSERT_EQ(lines.size(), 2u + 43 + 1);
  EXPECT_EQ(lines[44],
            "113.00 113.00 113.00 113.00 340 {/abscissa abscissa 1 sub def abscissa exch lineto} "
            "repeat");
}

// m is the limit in whole points of a frame 340 wide and n the number of steps up to it: 340 * 40
// / 180 = 75.56 gives 76, and 76 / 0.25 = 304. At 60 the step doubles, so 113 points take 226
// steps where 0.25 would need 452. A limit under one point is drawn to point 1.
struct BandCase {
  double bandLimit;
  int m;
  int n;
  const char* step;
};

class BandLimitedCurveTest : public testing::TestWithParam<BandCase> {};

TEST_P(BandLimitedCurveTest, FineGridEndsAtTheLimit) {
  const BandCase& c = GetParam();
  PageSettings page = pageOf(340, 226);
  ArmaModel model;
  model.bandLimit = c.bandLimit;
  Series d = seriesOf(c.n, 0, 1);
  d.yPlotMax = 2.0;
  Vector v;
  // n steps need n + 1 values; the last one is the start of the path.
  for (int j = 0; j <= c.n; ++j) v[j] = 1.0 + std::sin(0.1 * j);
  std::ostringstream out;
  writeBandLimitedCurve(out, model, d, v, page);
  std::vector<std::string> lines = linesOf(out.str());
  // Rounds up to whole lines of eight. The repeat has a line of its own here, unlike that of the
  // full spectrum, which explains the two lines added after the data.
  const int dataLines = (c.n + 7) / 8;
  ASSERT_EQ(static_cast<int>(lines.size()), 2 + dataLines + 2);
  char head[32];
  // The starting abscissa and the repeat count are padded to three characters, so a limit of one
  // point is written with two more blanks.
  std::snprintf(head, sizeof head, "/abscissa %3d def", c.m);
  EXPECT_EQ(lines[0], head);
  auto y = [&](int j) { return fixed(226 * v[j] / 2.0); };
  EXPECT_EQ(lines[1], fixed(c.m) + " " + y(c.n) + " moveto");
  std::vector<std::string> words;
  for (int i = 0; i < dataLines; ++i) {
    EXPECT_NE(lines[2 + i].back(), ' ');
    for (const std::string& word : wordsOf(lines[2 + i])) words.push_back(word);
  }
  ASSERT_EQ(static_cast<int>(words.size()), c.n);
  for (int j = 0; j < c.n; ++j) EXPECT_EQ(words[j], y(j)) << j;
  char repeat[96];
  std::snprintf(repeat, sizeof repeat,
                "%3d {/abscissa abscissa %s sub def abscissa exch lineto} repeat", c.n, c.step);
  EXPECT_EQ(lines[2 + dataLines], repeat);
  EXPECT_EQ(lines.back(), "stroke");
}

INSTANTIATE_TEST_SUITE_P(Limits, BandLimitedCurveTest,
                         testing::Values(BandCase{0.2, 1, 4, "0.25"},  // under one point
                                         BandCase{40, 76, 304, "0.25"},
                                         BandCase{60, 113, 226, "0.50"},
                                         BandCase{120, 227, 227, "1.00"}));

TEST(BandLimitMarkerTest, ThinVerticalLineAtTheUnroundedLimit) {
  ArmaModel model;
  model.bandLimit = 40;
  std::ostringstream out;
  writeBandLimitMarker(out, pageOf(340, 226), model);
  // The marker stands at 340 * 40 / 180 = 75.56, while the band-limited curve for the same limit
  // starts at the rounded 76.
  EXPECT_EQ(out.str(),
            "0.5 setlinewidth\nnewpath\n75.56 0.00 moveto\n75.56 226.00 lineto\nstroke\n");
}

// Curves drawn under the axes (the trials' estimates) are thin and grey, each
// on a new path, and start from the corner whatever origin an earlier figure
// left; the spectrum axes would put it there too. Black lines of normal
// width follow.
TEST(GreyCurvesTest, ThinGreyFromTheCornerThenBlackOfNormalWidth) {
  PageSettings page = pageOf(340, 226);
  // These leftovers would move the curves if they were used; the layout must return an origin of 0
  // 0 instead.
  page.originX = 77;
  page.originY = 55;
  Series d = seriesOf(341, 0, 1);
  d.yPlotMax = 1.2;
  Vector v;
  for (int j = 0; j <= 340; ++j) v[j] = 0.6;
  Figure figure;
  figure.scale = &d;
  // The axes are added for the screen only, so the paper text compared below holds no axis lines.
  addAxes(figure, FigureMedia::screen);
  addPaperInk(figure, PaperInk::grey);
  addCurve(figure, CurveShape::spectrum, v, 0, kRedPen);
  addCurve(figure, CurveShape::spectrum, v, 0, kRedPen);
  addPaperInk(figure, PaperInk::black);
  PaperDrawing drawing;
  const FigureScale layout = layoutFigure(figure, page, page);
  drawPaperFigure(figure, layout, drawing);
  std::ostringstream grey;
  writePaperDrawing(grey, drawing);
  EXPECT_EQ(layout.page.originX, 0);
  EXPECT_EQ(layout.page.originY, 0);
  std::ostringstream plain;
  // The expected curve is written through the single-curve path with the page from the layout, so
  // both texts rest on the same origin.
  writeSpectrumCurve(plain, d, layout.page, v);
  // Each curve starts with its own newpath, so that its stroke does not draw the one before it
  // again. Colour and line width are put back at the end for whatever is drawn next.
  EXPECT_EQ(grey.str(), "0.5 setlinewidth\n0.5 setgray\n" + ("newpath\n" + plain.str()) +
                            ("newpath\n" + plain.str()) + "0.0 setgray\n1.0 setlinewidth\n");
}

}  // namespace
