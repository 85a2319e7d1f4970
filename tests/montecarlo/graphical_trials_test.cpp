// The dialogue GRAPHICAL TRIALS drawn off-screen: the flat estimates of order
// 0, the replayed rescaled figure, the vertical range and the figure files.
#include "montecarlo/graphical_trials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "menus/text.h"
#include "platform/graphics.h"
#include "support/scripted_console.h"

namespace {

constexpr int kW = 340, kH = 232;
const char kBeforeSpectrum[] = "Before makeScreenband spec?\n";
const char kFileQuestion[] = "    Name the PostScript File = ";
// Each trial's curve in a figure file: a path of its own, then the curve.
const char kTrialCurve[] = "newpath\n/abscissa ";
const char kRescaleQuestion[] = "    Do you wish to rescale the bounding Box Y/N?\n";

int countOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

bool ghostscriptRenders(const std::string& path) {
  const std::string command =
      "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage '" + path + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// The ordinates j = 0..W-1 of the first trial's curve.
std::vector<double> firstTrialCurve(const std::string& file) {
  const auto start = file.find("moveto\n", file.find(kTrialCurve));
  const auto end = file.find(" {/abscissa", start);
  std::istringstream numbers(file.substr(start + 7, end - start - 7));
  std::vector<double> values;
  for (double v; numbers >> v;) values.push_back(v);
  values.pop_back();  // the repeat count
  return values;
}

class GraphicalTrialsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setGraphicsOffscreen(true);
    state.pageParametersPending = false;
    state.frame.x1 = -170;
    state.frame.x2 = 170;
    state.frame.y1 = -116;
    state.frame.y2 = 116;
    state.page.x2 = kW;
    state.page.y2 = kH;
    // alpha(z) = 1 - z + 0.5 z^2: the poles 0.5 +- 0.5i.
    state.model.p = 2;
    state.model.alpha[0] = 1.0;
    state.model.alpha[1] = -1.0;
    state.model.alpha[2] = 0.5;
    state.model.mu[0] = 1.0;
    state.modelSpecified = true;
  }
  void TearDown() override { closeGraphics(); }

  // Introduction, ordinary data of T = 100 from the kept model, k and n.
  static std::string ordinaryAnswers(int k, int n) {
    return "\nN\nY\n100\n" + std::to_string(k) + "\n" + std::to_string(n) + "\n";
  }

  std::string run(const std::string& answers) {
    ScriptedConsole console(answers);
    graphicalTrials(state);
    EXPECT_TRUE(console.exhausted());
    return console.output();
  }

  std::string scratchFile(const std::string& name) {
    if (directory.empty()) directory = scratchDirectory();
    return directory + "/" + name;
  }

  ProgramState state;
  std::string directory;
};

TEST_F(GraphicalTrialsTest, OneTrialOfOrderZeroIsAFlatRedLine) {
  // Before the spectrum, the one pause; after the figure, maxSpec and the question.
  const std::string out = run(ordinaryAnswers(0, 1) + "\n\nN\n");
  EXPECT_EQ(countOf(out, kBeforeSpectrum), 1);
  EXPECT_EQ(out.find(kFileQuestion), std::string::npos);
  EXPECT_NE(
      out.find("    How many trials do you wish to perform?\n" + std::string(kBeforeSpectrum)),
      std::string::npos)
      << out;
  // Order 0 fits the variance only: the spectrum gamma[0] / 2 pi everywhere.
  EXPECT_EQ(state.estimate.p, 0);
  EXPECT_TRUE(state.arEstimated);
  const double level = state.estimate.varEpsilon / (2.0 * std::numbers::pi);
  EXPECT_NE(out.find("    maxSpec = " + formatReal(level, 6, 4) + "\n\n" + kRescaleQuestion),
            std::string::npos)
      << out;
  std::set<int> redRows;
  for (int x = 0; x < kCanvasWidth; ++x)
    for (int y = 0; y < kCanvasHeight; ++y)
      if (canvasPixel(x, y) == kColourRed) redRows.insert(y);
  EXPECT_EQ(redRows.size(), 1u);
  // The thick model curve is yellow on top of the figure.
  EXPECT_EQ(out.find("nan"), std::string::npos);
}

TEST_F(GraphicalTrialsTest, RescaledPassReplaysTheSameTrials) {
  ProgramState once = state;
  {
    ScriptedConsole console(ordinaryAnswers(2, 5) + "\n\nN\n");
    graphicalTrials(once);
  }
  const std::string out = run(ordinaryAnswers(2, 5) + "\n\nY\n\n\n");
  EXPECT_EQ(countOf(out, kBeforeSpectrum), 2);
  EXPECT_EQ(countOf(out, kRescaleQuestion), 1);
  EXPECT_EQ(countOf(out, "    maxSpec = "), 1);
  // The second figure ends where the first did: same generator state, same
  // last estimate.
  EXPECT_EQ(state.seed, once.seed);
  for (int j = 0; j <= 2; ++j) EXPECT_EQ(state.estimate.alpha[j], once.estimate.alpha[j]);
  EXPECT_EQ(state.estimate.varEpsilon, once.estimate.varEpsilon);
}

TEST_F(GraphicalTrialsTest, IntroductionAndQuestionsAsTheUserSeesThem) {
  const std::string out = run(ordinaryAnswers(1, 1) + "\n\nN\n");
  const std::string introduction =
      "\n    GRAPHICAL TRIALS\n\n"
      "    This segment of the program plots the  parametric spectra of a succession\n"
      "    of  estimated AR models that are  obtained from  independent sequences of\n"
      "    pseudo random data  generated by a specified  ARMA  model. The parametric\n"
      "    spectrum of the model generating the data is also plotted,\n\n"
      "    A  provision has  been  made for generating band-limited  data sequences.\n"
      "    These are obtained  by sampling the continuous functions corresponding to\n"
      "    ordinary ARMA processes  at rates in exess of the unit sampling rate. The\n"
      "    continuous functions are formed  via  a process of interpolation based on\n"
      "    the Fourier ordinates of the discrete pseudo random  data sequence. There\n"
      "    is also a provision for adding a white noise contamination to the data.\n\n" +
      std::string(69, ' ') + "<RETURN>\n    Do your wish to generate band-limited data Y/N?\n";
  EXPECT_EQ(out.substr(0, introduction.size()), introduction) << out;
  EXPECT_NE(out.find("\n    MONTE CARLO TRIALS\n\n"
                     "    What is the order of the estimated autoregressive model?\n\n"
                     "    How many trials do you wish to perform?\n" +
                     std::string(kBeforeSpectrum)),
            std::string::npos)
      << out;
}

struct RangeCase {
  double modelMax;
  bool rescale;
  double maxSpec;
  double top;
};

class TrialRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(TrialRangeTest, TopOfTheVerticalRange) {
  const RangeCase& c = GetParam();
  EXPECT_DOUBLE_EQ(trialRangeTop(c.modelMax, c.rescale, c.maxSpec), c.top);
}

INSTANTIATE_TEST_SUITE_P(Passes, TrialRangeTest,
                         ::testing::Values(RangeCase{2.0, false, 9.0, 3.0},   // 1.5 x the model
                                           RangeCase{3.0, true, 1.0, 2.0},    // model / 1.5
                                           RangeCase{3.0, true, 2.5, 2.5}));  // at least maxSpec

TEST_F(GraphicalTrialsTest, FigureFileHasTheTrialCurvesFromTheFrameOriginAndRenders) {
  state.postScriptOutput = true;
  state.page.originX = 77;  // left by an earlier figure
  state.page.originY = 55;
  const std::string path = scratchFile("trials.ps");
  const std::string out = run(ordinaryAnswers(2, 3) + path + "\n\n\nN\n");
  // The name is asked once, before the pause that precedes the figure.
  EXPECT_NE(out.find(std::string(kFileQuestion) + kBeforeSpectrum), std::string::npos) << out;
  EXPECT_EQ(countOf(out, kFileQuestion), 1);
  const std::string file = readWholeFile(path);
  EXPECT_EQ(countOf(file, kTrialCurve), 3);
  EXPECT_LT(file.find("0.5 setlinewidth\n0.5 setgray\n"), file.find(kTrialCurve));
  EXPECT_LT(file.rfind(kTrialCurve), file.find("0.0 setgray\n1.0 setlinewidth\n"));
  // The estimated curve starts at the bottom edge: its lowest point lies near
  // zero, not above an origin of 55.
  std::vector<double> curve = firstTrialCurve(file);
  ASSERT_EQ(curve.size(), static_cast<size_t>(kW));
  double lowest = curve[0];
  for (double v : curve) lowest = std::fmin(lowest, v);
  EXPECT_GE(lowest, 0.0);
  EXPECT_LT(lowest, 10.0);
  EXPECT_EQ(state.figureNumber, 2);
  EXPECT_TRUE(ghostscriptRenders(path));
}

TEST_F(GraphicalTrialsTest, BandLimitedFigureFileRendersAndTheRescaledOneToo) {
  state.postScriptOutput = true;
  const std::string first = scratchFile("band1.ps");
  const std::string second = scratchFile("band2.ps");
  // Band limit 45 degrees, T = 100, no noise, the kept model.
  const std::string out =
      run("\nY\n45\n100\nN\nY\n2\n2\n" + first + "\n\n\nY\n" + second + "\n\n\n");
  EXPECT_EQ(countOf(out, kBeforeSpectrum), 2);
  for (const std::string& path : {first, second}) {
    const std::string file = readWholeFile(path);
    EXPECT_EQ(countOf(file, kTrialCurve), 2) << path;
    EXPECT_TRUE(ghostscriptRenders(path)) << path;
  }
  EXPECT_EQ(state.figureNumber, 3);
}

TEST_F(GraphicalTrialsTest, AFileThatCannotBeCreatedLeavesTheScreenFigure) {
  state.postScriptOutput = true;
  const std::string out =
      run(ordinaryAnswers(1, 2) + "/nonexistent-kestron-directory/t.ps\n\n\n\nN\n");
  EXPECT_NE(out.find("/nonexistent-kestron-directory/t.ps"), std::string::npos);
  EXPECT_EQ(countOf(out, kBeforeSpectrum), 1);
  EXPECT_NE(out.find("    maxSpec = "), std::string::npos);
  EXPECT_EQ(state.figureNumber, 1);
}

// theta = 90 and T = 2 leave one ordinary point: every sample is constant,
// no trial can be estimated, and the order must stay below T.
TEST_F(GraphicalTrialsTest, TrialsWithoutAnEstimateAreCountedAndNotDrawn) {
  state.estimate.p = 4;
  const std::string out = run("\nY\n90\n2\nN\nY\n3\n1\n3\n\n\nN\n");
  EXPECT_NE(out.find("This integer exceeds 1!"), std::string::npos) << out;
  EXPECT_NE(out.find("    3 of the 3 trials gave no estimate"), std::string::npos) << out;
  EXPECT_NE(out.find("    maxSpec = 0.0000\n"), std::string::npos);
  EXPECT_EQ(state.estimate.p, 4);
  for (int x = 0; x < kCanvasWidth; ++x)
    for (int y = 0; y < kCanvasHeight; ++y) ASSERT_NE(canvasPixel(x, y), kColourRed);
}

}  // namespace
