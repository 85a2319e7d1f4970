// The spectrum menu: its four situations drawn off-screen (screen texts, which
// curves in which colour, the vertical range rule) and the figure files.
#include "spectral/spectrum_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "platform/screen_canvas.h"
#include "spectral/parametric_spectrum.h"
#include "support/figures.h"
#include "support/models.h"
#include "support/pixels.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

constexpr double kPi = std::numbers::pi;
// A 340 x 232 frame, centred in the window at (319, 219) by the first figure.
constexpr int kX1 = 149, kY1 = 103, kY2 = 335;
constexpr int kW = 340, kH = 232;

// AR(1) alpha = (1, -0.5) by its coefficients, no zeros.
const char kFirstOrderModelAnswers[] = "y\nn\nn\n1\n1\n-0.5\nn\n\n";

// (s^2 / 2 pi) / |1 + a1 e^-iw|^2 (or the constant 1 when a1 is 0).
double firstOrderDensity(double a1, double variance, double omega) {
  return variance / (2.0 * kPi) / std::norm(1.0 + a1 * std::exp(std::complex<double>(0, -omega)));
}

// The screen row of spectral value v on the plot range 0..range, origin at the bottom.
int rowOf(double v, double range) { return kY2 - static_cast<int>(std::lrint(v * kH / range)); }

// The model (1 + a1 L) y(t) = e(t).
ArmaModel firstOrder(double a1, double variance) { return armaModel({1.0, a1}, {1.0}, variance); }

class SpectrumMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useOffscreenFigures(state);
    usePaperFrame(state, kW, kH);
  }
  void TearDown() override { closeGraphics(); }

  // Runs the menu on the answers; the transcript, with every answer read.
  std::string run(const std::string& answers) {
    ScriptedConsole console(answers);
    spectrumMenu(state);
    EXPECT_TRUE(console.exhausted());
    return console.output();
  }

  // An empirical series of 64 values: a cosine at j = 5 of amplitude a over a
  // small irregular wiggle, mean 2.
  void empiricalSeries(double amplitude) {
    state.series = Series{};
    state.series.length = 64;
    for (int t = 0; t < 64; ++t) {
      state.data[t] =
          2.0 + amplitude * std::cos(2.0 * kPi * 5 * t / 64) + 0.3 * std::sin(1.7 * t * t + 0.2);
    }
    describeSeries(state.series, state.data);
    state.dataPresent = true;
    state.empiricalData = true;
  }

  // The largest periodogram ordinate I[1..31] of that series, written out.
  double largestOrdinate() const {
    double mean = 0.0;
    for (int t = 0; t < 64; ++t) mean += state.data[t] / 64;
    double largest = 0.0;
    for (int j = 1; j < 32; ++j) {
      std::complex<double> sum = 0.0;
      for (int t = 0; t < 64; ++t) {
        sum += (state.data[t] - mean) * std::exp(std::complex<double>(0, -2.0 * kPi * j * t / 64));
      }
      largest = std::fmax(largest, std::norm(sum) / (2.0 * kPi * 64));
    }
    return largest;
  }

  std::string scratchFile(const std::string& name) {
    if (directory.empty()) directory = scratchDirectory();
    return directory + "/" + name;
  }

  ProgramState state;
  std::string directory;
};

TEST_F(SpectrumMenuTest, SpecifiedModelAloneIsDrawnInYellow) {
  state.modelSpecified = true;
  state.model = firstOrder(-0.5, 1.0);
  const std::string transcript = run("\n\n");
  EXPECT_TRUE(contains(transcript,
                       "\n    PLOT THE SPECTRUM\n\n"
                       "    You have specified an ARMA model that may be used to generate\n"
                       "    pseudo-random data. The spectrum of the  model is displayed.\n\n" +
                           std::string(57, ' ') + "<RETURN>"));
  const double range = 1.2 * 2.0 / kPi;  // f(0) = 2 / pi is the largest value
  for (int j : {20, 100, 250, 339}) {
    const double v = firstOrderDensity(-0.5, 1.0, j * kPi / kW);
    EXPECT_EQ(canvasPixel(kX1 + j, rowOf(v, range)), kColourYellow) << "column " << j;
  }
  EXPECT_FALSE(colourInBox(kColourRed, kX1, kX1 + kW, kY2 - kH, kY2));
}

TEST_F(SpectrumMenuTest, PendingPageParametersAreAskedFirst) {
  state.pageParametersPending = true;
  state.modelSpecified = true;
  state.model = firstOrder(-0.5, 1.0);
  // PostScript yes, TeX no, 12 cm x 8 cm; RETURN twice; no file name.
  const std::string transcript = run("y\nn\n12\n8\n\n\n\n");
  const std::size_t page = transcript.find("SPECIFY THE PAGE PARAMETERS");
  ASSERT_NE(page, std::string::npos);
  EXPECT_GT(transcript.find("    PLOT THE SPECTRUM"), page);
  EXPECT_FALSE(state.pageParametersPending);
  EXPECT_TRUE(contains(transcript, "    Name the PostScript File = "));
}

TEST_F(SpectrumMenuTest, BandLimitedModelFillsOnlyItsBand) {
  state.modelSpecified = true;
  state.model = firstOrder(-0.5, 1.0);
  state.model.bandLimited = true;
  state.model.bandLimit = 90.0;
  run("\n\n");
  // Twice the ordinary density at twice the frequency; the largest is 2 f(0).
  const double range = 1.2 * 4.0 / kPi;
  for (int j : {10, 60, 150}) {
    const double v = 2.0 * firstOrderDensity(-0.5, 1.0, 2.0 * j * kPi / kW);
    EXPECT_EQ(canvasPixel(kX1 + j, rowOf(v, range)), kColourYellow) << "column " << j;
  }
  // Beyond the band (column 170) nothing above the ticks of the bottom edge.
  EXPECT_FALSE(colourInBox(kColourYellow, kX1 + 180, kX1 + kW - 5, kY2 - kH + 5, kY2 - 6));
}

TEST_F(SpectrumMenuTest, NoModelLeadsIntoTheModelDialogueAndItsFigure) {
  state.model.varEpsilon = 4.0;
  const std::string transcript = run(std::string("\n") + kFirstOrderModelAnswers + "\n");
  const std::size_t intro = transcript.find(
      "    You have not specified an ARMA model and you have not estimated\n"
      "    any parameters. You are asked to specify an ARMA model of which\n"
      "    the spectral density function will be displayed.\n\n" +
      std::string(59, ' ') + "<RETURN>");
  ASSERT_NE(intro, std::string::npos);
  EXPECT_GT(transcript.find("Are there any poles"), intro);
  EXPECT_TRUE(state.modelSpecified);
  EXPECT_EQ(state.model.varEpsilon, 1.0);
  EXPECT_EQ(state.model.p, 1);
  const double range = 1.2 * 2.0 / kPi;
  for (int j : {30, 200}) {
    const double v = firstOrderDensity(-0.5, 1.0, j * kPi / kW);
    EXPECT_EQ(canvasPixel(kX1 + j, rowOf(v, range)), kColourYellow) << "column " << j;
  }
}

struct TwoSpectraCase {
  const char* name;
  double modelCoefficient;
  double estimateCoefficient;
};

class EstimateAndModelTest : public SpectrumMenuTest,
                             public ::testing::WithParamInterface<TwoSpectraCase> {};

// The range follows the larger maximum; the estimate is red, the model yellow.
TEST_P(EstimateAndModelTest, SharedRangeOfTheLargerMaximum) {
  const TwoSpectraCase c = GetParam();
  state.modelSpecified = true;
  state.arEstimated = true;
  state.model = firstOrder(c.modelCoefficient, 1.0);
  state.estimate = firstOrder(c.estimateCoefficient, 1.0);
  const std::string transcript = run("\n\n");
  EXPECT_TRUE(contains(transcript,
                       "    You  have estimated  an AR model from  pseudo-random  data.\n"
                       "    The parametric spectrum of the estimated model is displayed\n"
                       "    together with that of the process generating the data.\n\n" +
                           std::string(55, ' ') + "<RETURN>"));
  const double range = 1.2 * std::fmax(firstOrderDensity(c.modelCoefficient, 1.0, 0.0),
                                       firstOrderDensity(c.estimateCoefficient, 1.0, 0.0));
  const int j = 20;
  const double omega = j * kPi / kW;
  EXPECT_EQ(
      canvasPixel(kX1 + j, rowOf(firstOrderDensity(c.estimateCoefficient, 1.0, omega), range)),
      kColourRed);
  EXPECT_EQ(canvasPixel(kX1 + j, rowOf(firstOrderDensity(c.modelCoefficient, 1.0, omega), range)),
            kColourYellow);
}

INSTANTIATE_TEST_SUITE_P(Maxima, EstimateAndModelTest,
                         ::testing::Values(TwoSpectraCase{"EstimateHigher", -0.5, -0.8},
                                           TwoSpectraCase{"ModelHigher", -0.9, -0.5}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The estimate is drawn after the model: where the two curves coincide, the
// curve is red throughout.
TEST_F(SpectrumMenuTest, EstimateIsDrawnOverTheModelCurve) {
  state.modelSpecified = true;
  state.arEstimated = true;
  state.model = firstOrder(-0.5, 1.0);
  state.estimate = firstOrder(-0.5, 1.0);
  run("\n\n");
  const double range = 1.2 * 2.0 / kPi;
  for (int j : {5, 40, 170, 330}) {
    const double v = firstOrderDensity(-0.5, 1.0, j * kPi / kW);
    EXPECT_EQ(canvasPixel(kX1 + j, rowOf(v, range)), kColourRed) << "column " << j;
  }
}

struct DataCase {
  const char* name;
  double amplitude;
  double estimateCoefficient;
  double estimateVariance;
};

class EstimateAndDataTest : public SpectrumMenuTest,
                            public ::testing::WithParamInterface<DataCase> {};

// The periodogram (yellow) and the thick red estimate share the larger maximum.
TEST_P(EstimateAndDataTest, SharedRangeOfTheLargerMaximum) {
  const DataCase c = GetParam();
  empiricalSeries(c.amplitude);
  state.arEstimated = true;
  state.estimate = firstOrder(c.estimateCoefficient, c.estimateVariance);
  const std::string transcript = run("\n\n");
  EXPECT_TRUE(contains(transcript,
                       "    You have  estimated an AR model from empirical data. The\n"
                       "    parametric spectrum of the estimated  model is displayed\n"
                       "    together with the periodogram of the data.\n\n" +
                           std::string(52, ' ') + "<RETURN>"));
  const double peak = largestOrdinate();
  const double range =
      1.2 * std::fmax(peak, firstOrderDensity(c.estimateCoefficient, c.estimateVariance, 0.0));
  for (int j : {60, 300}) {
    const int row =
        rowOf(firstOrderDensity(c.estimateCoefficient, c.estimateVariance, j * kPi / kW), range);
    EXPECT_EQ(canvasPixel(kX1 + j, row), kColourRed) << "column " << j;
    EXPECT_EQ(canvasPixel(kX1 + j, row - 1), kColourRed) << "thick line, column " << j;
  }
  // The periodogram's peak at frequency 5 of 32, in yellow at its height.
  const int peakRow = rowOf(peak, range);
  EXPECT_TRUE(colourInBox(kColourYellow, kX1 + 40, kX1 + 70, peakRow - 1, peakRow + 1));
}

INSTANTIATE_TEST_SUITE_P(Maxima, EstimateAndDataTest,
                         ::testing::Values(DataCase{"PeriodogramHigher", 3.0, -0.3, 0.5},
                                           DataCase{"EstimateHigher", 3.0, -0.95, 1.0}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// T' = 40 and W = 340: I[j] stands at 17 j, the column of the estimate at the
// same frequency pi j / 20. A cosine at j0 = 5 and an estimate peaked at pi/4
// put both peaks in column 85, on the screen and in the file.
TEST_F(SpectrumMenuTest, PeriodogramAndEstimateShareOneFrequencyGrid) {
  state.series = Series{};
  state.series.length = 40;
  for (int t = 0; t < 40; ++t) state.data[t] = std::cos(2.0 * kPi * 5 * t / 40);
  describeSeries(state.series, state.data);
  state.dataPresent = true;
  state.empiricalData = true;
  state.arEstimated = true;
  state.estimate = secondOrderPeakedAt(kPi / 4.0, 0.9);
  state.postScriptOutput = true;
  const std::string path = scratchFile("grid.ps");
  run("\n\n" + path + "\n");
  expectPeaksInOneColumn(path, kX1, kY1, kY2, kW, 20, 5, 85);
}

TEST_F(SpectrumMenuTest, EstimateWithTooShortASeriesIsRefused) {
  empiricalSeries(1.0);
  state.series.length = 15;
  state.arEstimated = true;
  state.estimate = firstOrder(-0.5, 1.0);
  const std::string transcript = run("\n");
  EXPECT_TRUE(
      contains(transcript, "     The periodogram needs at least 16 values; the series has 15.\n"));
  EXPECT_FALSE(contains(transcript, "PLOT THE SPECTRUM"));
}

struct OverflowCase {
  const char* name;
  bool modelSpecified;
  bool estimated;
  bool bandLimited;
  bool hugeModel;  // 1 + 1e250 z, else the mild AR(1)
};

void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }

class SpectrumFigureOverflowTest : public SpectrumMenuTest,
                                   public ::testing::WithParamInterface<OverflowCase> {};

// A spectrum beyond the range of reals is refused after the introduction and
// before any window opens; the estimate that overflows does so at its peak
// (1e308 / (2 pi 0.01) at frequency 0). No file is asked for, nothing changes.
TEST_P(SpectrumFigureOverflowTest, IsRefusedBeforeAnyWindow) {
  const OverflowCase c = GetParam();
  if (!c.modelSpecified) empiricalSeries(1.0);
  state.modelSpecified = c.modelSpecified;
  state.model = firstOrder(-0.5, 1.0);
  if (c.hugeModel) {
    state.model.q = 1;
    state.model.mu[1] = 1e250;
  }
  state.model.bandLimited = c.bandLimited;
  state.model.bandLimit = 60.0;
  state.arEstimated = c.estimated;
  state.estimate = firstOrder(-0.9, c.hugeModel ? 1.0 : 1e308);
  state.postScriptOutput = true;
  const ProgramState before = state;
  const std::string transcript = run("\n\n");
  EXPECT_TRUE(contains(
      transcript, std::string(kSpectrumOverflow) + "\n\n" + std::string(60, ' ') + "<RETURN>\n"))
      << transcript;
  EXPECT_TRUE(contains(transcript, "    PLOT THE SPECTRUM\n"));
  EXPECT_FALSE(contains(transcript, "Name the PostScript File"));
  EXPECT_TRUE(state.frameCentringPending);  // no window was opened
  EXPECT_EQ(state.figureNumber, before.figureNumber);
  EXPECT_EQ(state.modelSpecified, before.modelSpecified);
  EXPECT_EQ(state.model.mu[1], before.model.mu[1]);
  EXPECT_EQ(state.estimate.varEpsilon, before.estimate.varEpsilon);
}

INSTANTIATE_TEST_SUITE_P(
    Situations, SpectrumFigureOverflowTest,
    ::testing::Values(OverflowCase{"SpecifiedModel", true, false, false, true},
                      OverflowCase{"BandLimitedModel", true, false, true, true},
                      OverflowCase{"ModelUnderTheEstimate", true, true, false, true},
                      OverflowCase{"EstimateOverTheModel", true, true, true, false},
                      OverflowCase{"EstimateOverThePeriodogram", false, true, false, false}),
    [](const testing::TestParamInfo<OverflowCase>& param) {
      return std::string(param.param.name);
    });

struct FileCase {
  const char* name;
  bool modelSpecified;
  bool estimated;
  bool bandLimited;
  double bandLimit;
  const char* caption;
  // Lines the file holds, in this order: the curves after the axes, then the caption.
  std::vector<std::string> curveLines;
};

class SpectrumFileTest : public SpectrumMenuTest, public ::testing::WithParamInterface<FileCase> {};

// Every situation writes its figure after the screen one; Ghostscript runs it.
TEST_P(SpectrumFileTest, FigureFileIsWrittenAndRenders) {
  const FileCase c = GetParam();
  state.postScriptOutput = true;
  state.modelSpecified = c.modelSpecified;
  state.arEstimated = c.estimated;
  state.model = firstOrder(-0.6, 1.0);
  state.model.bandLimited = c.bandLimited;
  state.model.bandLimit = c.bandLimit;
  state.estimate = firstOrder(-0.4, 1.2);
  if (!c.modelSpecified) empiricalSeries(2.0);
  const std::string path = scratchFile(std::string(c.name) + ".ps");
  const std::string transcript = run("\n\n" + path + "\n");
  EXPECT_TRUE(contains(transcript, "    Name the PostScript File = "));
  const std::string text = readWholeFile(path);
  ASSERT_FALSE(text.empty());
  EXPECT_TRUE(contains(text, c.caption));
  std::vector<std::string> sequence = {"(0) showyhatch", "(p) showxhatch"};
  sequence.insert(sequence.end(), c.curveLines.begin(), c.curveLines.end());
  sequence.push_back(std::string("%% Figure 1. ") + c.caption);
  EXPECT_TRUE(containsInOrder(text, sequence)) << text;
  EXPECT_FALSE(contains(text, "setlinewidth"));  // no band-limit marker in these figures
  EXPECT_FALSE(contains(text, "nan"));
  EXPECT_FALSE(contains(text, "inf"));
  expectGhostscriptRenders(path);
  EXPECT_EQ(state.figureNumber, 2);
}

const char kModelCaption[] = "The parametric spectrum of a model specified by the user";
const char kTwoSpectraCaption[] =
    "The specta of the estimated model (in red) and of the process generating the data";
const char kDataCaption[] =
    "The spectum of the estimated model and the periododogram of the empirical data.";

// The curve of W + 1 = 341 values, one per point of the width.
const char kFullWidthStart[] = "/abscissa 340 def";
const char kFullWidthRepeat[] = "340 {/abscissa abscissa 1 sub def abscissa exch lineto} repeat";

INSTANTIATE_TEST_SUITE_P(
    Situations, SpectrumFileTest,
    ::testing::Values(
        FileCase{
            "Model", true, false, false, 0.0, kModelCaption, {kFullWidthStart, kFullWidthRepeat}},
        // 40 degrees: 76 points of the band on the fine grid of quarter points.
        FileCase{"BandLimitedModel",
                 true,
                 false,
                 true,
                 40.0,
                 kModelCaption,
                 {"/abscissa  76 def",
                  "304 {/abscissa abscissa 0.25 sub def abscissa exch lineto} repeat"}},
        FileCase{"BandOfNoWidth",
                 true,
                 false,
                 true,
                 0.0,
                 kModelCaption,
                 {"  4 {/abscissa abscissa 0.25 sub def abscissa exch lineto} repeat"}},
        FileCase{"EstimateAndModel",
                 true,
                 true,
                 false,
                 0.0,
                 kTwoSpectraCaption,
                 {kFullWidthStart, kFullWidthRepeat, kFullWidthStart, kFullWidthRepeat}},
        // 60 degrees: 113 points of the band on the fine grid of half points,
        // then the estimate across the width.
        FileCase{"EstimateAndBandLimitedModel",
                 true,
                 true,
                 true,
                 60.0,
                 kTwoSpectraCaption,
                 {"/abscissa 113 def",
                  "226 {/abscissa abscissa 0.50 sub def abscissa exch lineto} repeat",
                  kFullWidthStart, kFullWidthRepeat}},
        // 64 values: the periodogram's ordinates I[0..32], then the estimate.
        FileCase{"EstimateAndData",
                 false,
                 true,
                 false,
                 0.0,
                 kDataCaption,
                 {" 32 {lineto} repeat", kFullWidthStart, kFullWidthRepeat}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(SpectrumMenuTest, EmptyFileNameWritesNothing) {
  state.postScriptOutput = true;
  state.modelSpecified = true;
  state.model = firstOrder(-0.5, 1.0);
  const std::string transcript = run("\n\n\n");
  EXPECT_TRUE(contains(transcript, "    Name the PostScript File = "));
  EXPECT_EQ(state.figureNumber, 1);
}

}  // namespace
