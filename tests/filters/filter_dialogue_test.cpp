// The filtering menu and its two dialogues: what they ask for first, their
// screens, the refusals of series that cannot be fitted or differenced, the
// figures, the PostScript files and the replacement of the current series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>

#include "filters/filter_menu.h"
#include "filters/lowpass_filter_menu.h"
#include "filters/polynomial_trend_menu.h"
#include "platform/console.h"
#include "platform/screen_canvas.h"
#include "support/pixels.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

// Drives the filter menu and the polynomial and lowpass dialogues from end to end with scripted
// answers, then checks the console text, the pixels drawn, the files written and the shared
// program state. A test fills the state, creates a ScriptedConsole holding the answers, and calls
// a dialogue, which takes them in order. Running out of answers throws EndOfScript, while an
// exhausted console at the end shows that nothing was left unread. The fixture holds the state and
// directs the graphics offscreen. Parameterized fixtures derived from it repeat one scenario for
// several dialogues.
class FilterDialogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setGraphicsOffscreen(true);
    // A 12 cm x 8 cm frame about (0, 0), centred in the window by the first figure.
    state.frame.x1 = -170;
    state.frame.x2 = 170;
    state.frame.y1 = -116;
    state.frame.y2 = 116;
    state.page.x2 = 340;
    state.page.y2 = 226;
  }
  void TearDown() override { closeGraphics(); }

  // The current series: the given values with the index 0..n-1, page set.
  void useSeries(std::initializer_list<double> values) {
    state.series = Series{};
    int t = 0;
    for (double v : values) state.data[t++] = v;
    state.series.length = static_cast<int16_t>(t);
    describeSeries(state.series, state.data);
    state.dataPresent = true;
    state.pageParametersPending = false;
  }

  // The screen row of value v in the figure's plot range.
  int rowOf(double v, const Series& s) const {
    // Rows grow downwards, so yPlotMin falls on frame.y2 and yPlotMax on frame.y1; with a height
    // of 232, a value halfway up the range lies 116 rows above the bottom edge. The first figure
    // moves the frame, so ask for the row only after drawing.
    const int h = state.frame.y2 - state.frame.y1;
    return static_cast<int>(
        std::lrint(state.frame.y2 - h * (v - s.yPlotMin) / (s.yPlotMax - s.yPlotMin)));
  }

  ProgramState state;
};

TEST_F(FilterDialogueTest, MenuScreenAndReturn) {
  useSeries({1, 2, 3});
  ScriptedConsole console("3\n");
  filterMenu(state);
  EXPECT_TRUE(contains(console.output(),
                       "\n    FILTERING AND TREND EXTRACTION\n\n"
                       "         1. Extract a Polynomial Trend\n\n"
                       "         2. Apply a Lowpass Trigonometrical Filter\n\n"
                       "         3. RETURN to the Main Menu\n\n"
                       "                      Select a number and press RETURN\n"))
      << console.output();
  EXPECT_TRUE(console.exhausted());
}

// In the script 7 leaves the data menu and n, 12 and 8 answer the page dialogue. Towards the end,
// 1 is the degree, two empty lines pass the figures, n keeps the series and 3 leaves the menu.
TEST_F(FilterDialogueTest, WithoutDataOffersTheDataMenuThenThePageThenTheFileReader) {
  // Leave the get-the-data menu without data; the page dialogue follows; item 1
  // then reads a file of four values and fits a line.
  ScriptedConsole console("7\nn\n12\n8\n1\n" + fixturePath("two_headings_single.txt") +
                          "\n\n\nn\n1\n\n\nn\n3\n");
  try {
    filterMenu(state);
  } catch (const EndOfScript&) {
    FAIL() << console.output();
  }
  EXPECT_TRUE(containsInOrder(
      console.output(), {"GET THE DATA", "SPECIFY THE PAGE PARAMETERS",
                         "FILTERING AND TREND EXTRACTION", "READ A DATA FILE", "NAME THE DATA",
                         "FIT A POLYNOMIAL TREND", "What is the degree of the polynomial?",
                         "Do you wish to replace", "FILTERING AND TREND EXTRACTION"}))
      << console.output();
  EXPECT_TRUE(console.exhausted());
  EXPECT_EQ(state.series.length, 4);
  EXPECT_EQ(state.residualSeries.length, 4);
}

TEST_F(FilterDialogueTest, PendingPageIsAskedForBeforeTheMenu) {
  useSeries({1, 2, 3});
  state.pageParametersPending = true;
  ScriptedConsole console("n\n12\n8\n3\n");
  filterMenu(state);
  EXPECT_TRUE(
      containsInOrder(console.output(), {"SPECIFY THE PAGE PARAMETERS", "FILTERING AND TREND"}))
      << console.output();
  EXPECT_FALSE(contains(console.output(), "GET THE DATA"));
  EXPECT_FALSE(state.pageParametersPending);
}

// Degree 1, two RETURNs for the figures, then y. The limits 1 and 32 differ from the 0 and 5
// expected of six values, so a replacement that kept the old index would be noticed.
TEST_F(FilterDialogueTest, TrendReplacementGivesTheResidualsWithTheIndexFromZero) {
  useSeries({1, 4, 2, 8, 5, 7});
  state.series.xMin = 1;  // an index read from a file, nonlinear
  state.series.xMax = 32;
  state.series.xPlotMin = 1;
  state.series.xPlotMax = 32;
  ScriptedConsole console("1\n\n\ny\n");
  fitPolynomialTrend(state);
  EXPECT_TRUE(console.exhausted());
  double sum = 0.0;
  for (int t = 0; t < 6; ++t) {
    // The residuals are taken over unchanged, so the comparison is exact. The sum then comes from
    // the replaced data, and the descriptor's mean must agree with it, not with the old 4.5.
    EXPECT_EQ(state.data[t], state.residualData[t]);
    sum += state.data[t];
  }
  EXPECT_NEAR(state.series.mean, sum / 6, 1e-12);
  EXPECT_EQ(state.series.xMin, 0);
  EXPECT_EQ(state.series.xMax, 5);
  EXPECT_EQ(state.series.xPlotMax, 5);
  EXPECT_EQ(state.series.length, 6);
}

// Degree 0 fits the mean, 27 / 6 = 4.5, at every point. After n the trend is still in the state,
// but the data and their descriptor stay as given.
TEST_F(FilterDialogueTest, TrendRefusedReplacementKeepsTheSeries) {
  useSeries({1, 4, 2, 8, 5, 7});
  ScriptedConsole console("0\n\n\nn\n");
  fitPolynomialTrend(state);
  EXPECT_EQ(state.data[1], 4.0);
  EXPECT_EQ(state.series.mean, 4.5);
  EXPECT_NEAR(state.trendData[3], 4.5, 1e-12);
}

// A polynomial of degree 2 has three coefficients and passes through all three values, so the
// residuals vanish. The 5 is refused and the 2 is read in its place, before the two figures and
// the n.
TEST_F(FilterDialogueTest, DegreeNotBelowTheNumberOfValuesIsAskedForAgain) {
  useSeries({3, -1, 4});
  ScriptedConsole console("5\n2\n\n\nn\n");
  fitPolynomialTrend(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_TRUE(containsInOrder(
      console.output(),
      {"What is the degree", "The degree must be less than the number of data points, 3"}))
      << console.output();
  for (int t = 0; t < 3; ++t) EXPECT_NEAR(state.residualData[t], 0.0, 1e-12);
}

// The descriptor is left as the fixture creates it while dataPresent is set, so the dialogues get
// past the data menu and have to notice the missing values themselves. The single empty line
// acknowledges the message.
TEST_F(FilterDialogueTest, SeriesOfNoValuesIsRefusedByBothDialogues) {
  state.dataPresent = true;
  state.pageParametersPending = false;
  {
    ScriptedConsole console("\n");
    fitPolynomialTrend(state);
    EXPECT_TRUE(contains(console.output(), "There are no data to fit a trend to."));
    EXPECT_FALSE(contains(console.output(), "What is the degree"));
    EXPECT_TRUE(console.exhausted());
  }
  {
    ScriptedConsole console("\n");
    lowpassFilter(state);
    EXPECT_TRUE(contains(console.output(), "There are no data to filter."));
    EXPECT_FALSE(contains(console.output(), "EXTRACT A LOWPASS"));
    EXPECT_TRUE(console.exhausted());
  }
}

TEST_F(FilterDialogueTest, TrendIsDrawnOverTheDataInTheDataColour) {
  // A V: degree 0 gives the level line at the mean, yellow, across the frame.
  useSeries({10, 0, 10});
  ScriptedConsole console("0\n");
  EXPECT_THROW(fitPolynomialTrend(state), EndOfScript);  // stops in the first figure
  // A quarter of the way across is index 0.5 of 0..2, where the data line has fallen to 5 while
  // the mean is about 6.67; a yellow pixel in that row must come from the trend.
  const int x = state.frame.x1 + (state.frame.x2 - state.frame.x1) / 4;
  EXPECT_EQ(canvasPixel(x, rowOf(20.0 / 3.0, state.series)), kColourYellow);
  EXPECT_EQ(countOfColour(kColourRed), 0);
}

TEST_F(FilterDialogueTest, LowpassTrendIsDrawnRedOverTheData) {
  useSeries({10, 0, 10, 0});
  ScriptedConsole console("0\n0\n");
  EXPECT_THROW(lowpassFilter(state), EndOfScript);  // stops in the first figure
  // A sixth of the way across is index 0.5 of 0..3, where the data fall from 10 to 0 and pass
  // through 5, the mean. Both lines meet there, so red shows that the trend is drawn last.
  const int x = state.frame.x1 + (state.frame.x2 - state.frame.x1) / 6;
  const int y = rowOf(5.0, state.series);
  // Thick: the rows above and below belong to the level line too.
  for (int dy = -1; dy <= 1; ++dy) EXPECT_EQ(canvasPixel(x, y + dy), kColourRed) << dy;
  // Yellow again after the trend: the caption near the top is not red.
  int yellow = 0;
  int red = 0;
  // Yellow is counted as well to prove that these rows do hold caption pixels; without that the
  // absence of red would mean nothing.
  for (int row = 10; row < 18; ++row)
    for (int column = 0; column < kCanvasWidth; ++column) {
      if (canvasPixel(column, row) == kColourYellow) ++yellow;
      if (canvasPixel(column, row) == kColourRed) ++red;
    }
  EXPECT_GT(yellow, 0);
  EXPECT_EQ(red, 0);
}

TEST_F(FilterDialogueTest, LowpassScreensInOrder) {
  useSeries({1, 2, 3, 4, 5});
  ScriptedConsole console("1\n0\n\n\nn\nn\n");
  lowpassFilter(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_TRUE(
      containsInOrder(console.output(),
                      {"\n    EXTRACT A LOWPASS COMPONENT\n\n"
                       "    Before estimating the trend, you may need to reduce the data\n"
                       "    to stationarity via, at most, two differencing operations.\n\n"
                       "    Specify the number of differencing operations: 0/1/2.\n",
                       "    The trend comprises a set of sinusoidal components of\n"
                       "    frequencies that range from zero to the Fourier frequency\n"
                       "    nearest to a specified cut-off point.\n\n"
                       "    Specify the cut-off frequency in degrees.\n",
                       "    EXTRACT A LOWPASS COMPONENT\n\n"
                       "    Do you wish to replace the data series by the residual series Y/N?\n\n"
                       "    Do you wish to replace the data vector by the trend vector Y/N?"}))
      << console.output();
  // Neither replacement: the series is unchanged; the line is its own trend.
  EXPECT_EQ(state.data[4], 5.0);
  // The four differences are all 1, so their mean is 1, and summing it back gives 1, 2, 3, 4, 5
  // again.
  for (int t = 0; t < 5; ++t) EXPECT_NEAR(state.trendData[t], t + 1.0, 1e-12);
}

// Two differencings of two values would leave 2 - 2 = 0 values. One leaves the single difference
// 3, from which the trend 2, 5 is rebuilt.
TEST_F(FilterDialogueTest, DifferencingThatLeavesNoValuesIsAskedForAgain) {
  useSeries({2, 5});
  ScriptedConsole console("2\n1\n0\n\n\nn\nn\n");
  lowpassFilter(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_TRUE(contains(console.output(), "A series of 2 values cannot be differenced 2 times!"));
  EXPECT_NEAR(state.trendData[0], 2.0, 1e-12);
  EXPECT_NEAR(state.trendData[1], 5.0, 1e-12);
}

// The mean is 5, so the residuals alternate between -2 and 2. Once y has replaced the data by
// them, the second question is dropped and the script needs no answer for it.
TEST_F(FilterDialogueTest, LowpassReplacementByResidualsAsksOnlyOnce) {
  useSeries({3, 7, 3, 7, 3, 7});
  ScriptedConsole console("0\n0\n\n\ny\n");
  lowpassFilter(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_FALSE(contains(console.output(), "by the trend vector"));
  // The empty line after the first question is written whatever the answer.
  const std::string out = console.output();
  EXPECT_EQ(out.substr(out.size() - 6), "Y/N?\n\n");
  for (int t = 0; t < 6; ++t) EXPECT_NEAR(state.data[t], t % 2 == 0 ? -2.0 : 2.0, 1e-12);
  EXPECT_NEAR(state.series.yMax, 2.0, 1e-12);
  EXPECT_NEAR(state.series.yMin, -2.0, 1e-12);
  EXPECT_NEAR(state.series.mean, 0.0, 1e-12);
  EXPECT_EQ(state.series.length, 6);
}

TEST_F(FilterDialogueTest, LowpassReplacementByTheTrendTakesTheSynthesisDescriptor) {
  // No differencing, cut-off 0: the trend is the mean 5, and the descriptor is
  // the one the synthesis left, whose range includes zero.
  useSeries({3, 7, 3, 7, 3, 7});
  state.series.xMin = 1;  // an index read from a file
  state.series.xMax = 11;
  ScriptedConsole console("0\n0\n\n\nn\ny\n");
  lowpassFilter(state);
  EXPECT_TRUE(console.exhausted());
  for (int t = 0; t < 6; ++t) EXPECT_NEAR(state.data[t], 5.0, 1e-12);
  EXPECT_EQ(state.series.length, 6);
  EXPECT_NEAR(state.series.yMax, 5.0, 1e-12);
  // All six values are 5, so a range taken from the values alone would start at 5; the 0 shows
  // whose descriptor was kept.
  EXPECT_EQ(state.series.yMin, 0.0);
  EXPECT_EQ(state.series.xMin, 0.0);
  EXPECT_EQ(state.series.xMax, 5.0);
  EXPECT_EQ(state.series.xPlotMax, 5.0);
}

TEST_F(FilterDialogueTest, LowpassReplacementByTheDifferencedTrendDescribesTheNValues) {
  // Once differenced, cut-off 0: the trend is the least-squares line 2 + 3 t.
  useSeries({2, 5, 8, 11, 14, 17, 20});
  ScriptedConsole console("1\n0\n\n\nn\ny\n");
  lowpassFilter(state);
  EXPECT_TRUE(console.exhausted());
  // Differencing leaves six values, and the re-integration brings the count back to seven; a
  // descriptor still made for the differences would end at index 5 with a mean of 3, instead of 6
  // and 11.
  EXPECT_EQ(state.series.length, 7);
  EXPECT_EQ(state.series.xMax, 6);
  EXPECT_EQ(state.series.xPlotMax, 6);
  EXPECT_NEAR(state.series.yMin, 2.0, 1e-12);
  EXPECT_NEAR(state.series.yMax, 20.0, 1e-12);
  EXPECT_NEAR(state.series.mean, 11.0, 1e-12);
  for (int t = 0; t < 7; ++t) EXPECT_NEAR(state.data[t], 2.0 + 3.0 * t, 1e-12);
}

class PostScriptFigures : public FilterDialogueTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PostScriptFigures, TwoFilesDataWithTrendThenResiduals) {
  const bool lowpass = GetParam();
  useSeries({1, 4, 2, 8, 5, 7});
  state.postScriptOutput = true;
  state.figureNumber = 4;
  const std::string dir = scratchDirectory();
  const std::string trendFile = dir + "/trend.ps";
  const std::string residualFile = dir + "/residuals.ps";
  // Each figure takes an empty line and then a file name. The lowpass script has one answer more
  // at both ends: a cut-off after the number of differencings, and a second n. The conversion to
  // std::string makes the + join strings, not pointers.
  const std::string answers = std::string(lowpass ? "0\n30\n" : "1\n") + "\n" + trendFile + "\n\n" +
                              residualFile + "\n" + (lowpass ? "n\nn\n" : "n\n");
  ScriptedConsole console(answers);
  if (lowpass) {
    lowpassFilter(state);
  } else {
    fitPolynomialTrend(state);
  }
  EXPECT_TRUE(console.exhausted());
  EXPECT_EQ(countOf(console.output(), "    Name the PostScript File = "), 2);
  // The residual figure opens on a console cleared of the first file's prompt,
  // showing the RETURN line it waits for.
  EXPECT_EQ(countOf(console.output(),
                    "    Name the PostScript File = \n" + std::string(60, ' ') + "<RETURN>\n"),
            1);
  const std::string first = readWholeFile(trendFile);
  const std::string second = readWholeFile(residualFile);
  // rfind with position 0 looks only at the start, so a result of 0 means the file begins with
  // %!PS.
  EXPECT_EQ(first.rfind("%!PS", 0), 0u);
  EXPECT_EQ(second.rfind("%!PS", 0), 0u);
  // One such loop is expected per curve: data and trend in the first file, residuals alone in the
  // second.
  EXPECT_EQ(countOf(first, "{lineto} repeat"), 2);
  EXPECT_EQ(countOf(second, "{lineto} repeat"), 1);
  EXPECT_TRUE(contains(first, "%% Figure 4.  "));
  EXPECT_TRUE(contains(second, "%% Figure 5.  "));
  EXPECT_EQ(state.figureNumber, 6);
}

INSTANTIATE_TEST_SUITE_P(BothDialogues, PostScriptFigures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? std::string("Lowpass") : std::string("Polynomial");
                         });

}  // namespace

namespace {

class OneValueSeries : public FilterDialogueTest {};

// With one value, degree 1 is not below the count and one differencing would leave nothing, so the
// leading 1 is refused in both scripts and the 0 accepted. NaN compares unequal to everything, so
// the exact checks would fail on it.
TEST_F(OneValueSeries, IsItsOwnTrendInBothDialoguesWithoutNaN) {
  useSeries({4.5});
  {
    ScriptedConsole console("1\n0\n\n\nn\n");
    fitPolynomialTrend(state);
    EXPECT_TRUE(console.exhausted());
    EXPECT_EQ(state.trendData[0], 4.5);
    EXPECT_EQ(state.residualSeries.mean, 0.0);
  }
  {
    ScriptedConsole console("1\n0\n90\n\n\nn\nn\n");
    lowpassFilter(state);
    EXPECT_TRUE(console.exhausted());
    EXPECT_EQ(state.trendData[0], 4.5);
    EXPECT_EQ(state.residualSeries.mean, 0.0);
    EXPECT_EQ(state.residualSeries.yMax, 0.0);
  }
}

}  // namespace

namespace {

enum class Dialogue { Menu, Polynomial, Lowpass };

struct BeepCase {
  Dialogue dialogue;
  std::string answers;
  const char* firstScreen;
  std::size_t beepsBeforeFirst;
  const char* secondScreen;
  std::size_t beepsBetween;
};

class BeepsBeforeTheScreens : public FilterDialogueTest,
                              public ::testing::WithParamInterface<BeepCase> {};

// Without data and with the page parameters pending, each dialogue beeps in
// its own places before the page dialogue and the data reading.
TEST_P(BeepsBeforeTheScreens, InTheirPlaces) {
  const BeepCase c = GetParam();
  state.dataPresent = false;
  state.pageParametersPending = true;
  ScriptedConsole console(c.answers, true);
  // The scripts end in the middle of a dialogue, so EndOfScript is expected and ignored; the texts
  // looked for are already written by then.
  try {
    if (c.dialogue == Dialogue::Menu) filterMenu(state);
    if (c.dialogue == Dialogue::Polynomial) fitPolynomialTrend(state);
    if (c.dialogue == Dialogue::Lowpass) lowpassFilter(state);
  } catch (const EndOfScript&) {
  }
  const std::string out = console.output();
  const std::size_t first = out.find(c.firstScreen);
  const std::size_t second = out.find(c.secondScreen);
  // These checks have to stop the test: npos, or a second text before the first, would give the
  // counts below an invalid range of the string.
  ASSERT_NE(first, std::string::npos) << out;
  ASSERT_NE(second, std::string::npos) << out;
  ASSERT_LT(first, second);
  EXPECT_EQ(std::count(out.begin(), out.begin() + first, '\a'), c.beepsBeforeFirst);
  EXPECT_EQ(std::count(out.begin() + first, out.begin() + second, '\a'), c.beepsBetween);
}

// The dialogues differ in the first count: the polynomial one beeps once before the page dialogue,
// the lowpass one not at all. The menu row starts from the data menu, which 7 leaves.
INSTANTIATE_TEST_SUITE_P(
    Table, BeepsBeforeTheScreens,
    ::testing::Values(BeepCase{Dialogue::Menu, "7\nn\n12\n8\n", "GET THE DATA", 0,
                               "SPECIFY THE PAGE PARAMETERS", 1},
                      BeepCase{Dialogue::Polynomial, "n\n12\n8\n", "SPECIFY THE PAGE PARAMETERS", 1,
                               "READ A DATA FILE", 1},
                      BeepCase{Dialogue::Lowpass, "n\n12\n8\n", "SPECIFY THE PAGE PARAMETERS", 0,
                               "READ A DATA FILE", 1}),
    [](const ::testing::TestParamInfo<BeepCase>& param) {
      switch (param.param.dialogue) {
        case Dialogue::Menu:
          return std::string("Menu");
        case Dialogue::Polynomial:
          return std::string("Polynomial");
        default:
          return std::string("Lowpass");
      }
    });

}  // namespace
