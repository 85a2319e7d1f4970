// The periodogram menu: its three choice screens and the characters each
// accepts, the figure titles, the refusal of a short series, and the figure
// drawn off-screen with its PostScript file.
#include "spectral/periodogram_menu.h"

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

const char kSyntheticTitle[] = "The periodogram of the pseudo random data";
const char kEmpiricalTitle[] = "The peridodogram of an empirical data sequence";

// ---- Choice screens -----------------------------------------------------------

const char kScreenHead[] = "\n    PLOT THE PERIODOGRAM\n\n";
const char kOptionD[] = "        (d)  Plot the periodogram of the data\n\n";
const char kOptionE[] =
    "        (e)  Plot the periodogram of the data and the parametric\n"
    "             spectrum of the model estimated from the data\n\n";
const char kOptionG[] =
    "        (g)  Plot the periodogram of the data and the parametric\n"
    "             spectrum of the process generating the data \n\n";

enum class Situation { empiricalEstimated, synthetic, syntheticEstimated };

ProgramState stateFor(Situation situation) {
  ProgramState state;
  state.empiricalData = situation == Situation::empiricalEstimated;
  state.syntheticData = !state.empiricalData;
  state.arEstimated = situation != Situation::synthetic;
  return state;
}

std::string screenOf(Situation situation) {
  switch (situation) {
    case Situation::empiricalEstimated:
      return std::string(kScreenHead) + kOptionD + kOptionE +
             "    Type <d> or <e> and press <RETURN>\n";
    case Situation::synthetic:
      return std::string(kScreenHead) + kOptionD + kOptionG +
             "    Type <d>  or <g> and press <RETURN>\n";
    case Situation::syntheticEstimated:
      return std::string(kScreenHead) + kOptionD + kOptionG + kOptionE +
             "    Type <d> or <e> or <g> and press <RETURN>\n";
  }
  return "";
}

TEST(PeriodogramChoice, EachSituationShowsItsScreen) {
  for (Situation s :
       {Situation::empiricalEstimated, Situation::synthetic, Situation::syntheticEstimated}) {
    ScriptedConsole console("d\n");
    std::string title;
    EXPECT_EQ(periodogramChoice(stateFor(s), title), 'd');
    EXPECT_EQ(console.output(), screenOf(s));
    EXPECT_EQ(title, "");
  }
}

struct AnswerCase {
  Situation situation;
  char answer;
  bool accepted;
  const char* appended;  // phrase appended to the title when accepted
};

class PeriodogramAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// A refused character beeps and draws the whole screen again; "d" then ends it.
TEST_P(PeriodogramAnswerTest, AcceptsOnlyTheOfferedLetters) {
  const AnswerCase c = GetParam();
  ScriptedConsole console(std::string(1, c.answer) + "\nd\n");
  std::string title = "T";
  const char choice = periodogramChoice(stateFor(c.situation), title);
  if (c.accepted) {
    EXPECT_EQ(choice, c.answer);
    EXPECT_EQ(title, std::string("T") + c.appended);
    EXPECT_EQ(countOf(console.output(), "PLOT THE PERIODOGRAM"), 1);
    EXPECT_FALSE(console.exhausted());
  } else {
    EXPECT_EQ(choice, 'd');
    EXPECT_EQ(title, "T");
    EXPECT_EQ(console.output(), screenOf(c.situation) + screenOf(c.situation));
  }
}

const char kNone[] = "";
const char kEstimatedFirst[] = " superimposed on the parametric spectrum of an estimated model";
const char kEstimatedThird[] = " superimposed on the parametric spectrum of an estimated model ";
const char kGenerating[] = " superimposed on the spectrum of the process generating the data";

INSTANTIATE_TEST_SUITE_P(
    Answers, PeriodogramAnswerTest,
    ::testing::Values(AnswerCase{Situation::empiricalEstimated, 'd', true, kNone},
                      AnswerCase{Situation::empiricalEstimated, 'D', true, kNone},
                      AnswerCase{Situation::empiricalEstimated, 'e', true, kEstimatedFirst},
                      AnswerCase{Situation::empiricalEstimated, 'E', true, kEstimatedFirst},
                      AnswerCase{Situation::empiricalEstimated, 'g', false, kNone},
                      AnswerCase{Situation::empiricalEstimated, 'x', false, kNone},
                      AnswerCase{Situation::synthetic, 'D', true, kNone},
                      AnswerCase{Situation::synthetic, 'g', true, kGenerating},
                      AnswerCase{Situation::synthetic, 'G', true, kGenerating},
                      AnswerCase{Situation::synthetic, 'e', false, kNone},
                      AnswerCase{Situation::synthetic, 'E', false, kNone},
                      AnswerCase{Situation::syntheticEstimated, 'd', true, kNone},
                      AnswerCase{Situation::syntheticEstimated, 'e', true, kEstimatedThird},
                      AnswerCase{Situation::syntheticEstimated, 'E', true, kEstimatedThird},
                      AnswerCase{Situation::syntheticEstimated, 'g', true, kGenerating},
                      AnswerCase{Situation::syntheticEstimated, 'G', true, kGenerating},
                      AnswerCase{Situation::syntheticEstimated, 'x', false, kNone},
                      AnswerCase{Situation::syntheticEstimated, '1', false, kNone}));

TEST(PeriodogramChoice, EmpiricalDataWithoutEstimateOffersNoScreen) {
  ProgramState state;
  state.empiricalData = true;
  ScriptedConsole console;
  std::string title = "T";
  EXPECT_EQ(periodogramChoice(state, title), kNoChoice);
  EXPECT_EQ(console.output(), "");
  EXPECT_EQ(title, "T");
}

// ---- The whole menu -----------------------------------------------------------

class PeriodogramMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useOffscreenFigures(state);
    usePaperFrame(state, kW, kH);
    directory = scratchDirectory();
  }
  void TearDown() override { closeGraphics(); }

  std::string run(const std::string& answers) {
    ScriptedConsole console(answers);
    periodogramMenu(state);
    EXPECT_TRUE(console.exhausted());
    return console.output();
  }

  // n values of an AR(1) series x(t) = 0.5 x(t-1) + e(t) with a fixed
  // deterministic e(t), as generated data of the model alpha = (1, -0.5).
  void syntheticSeries(int n) {
    double previous = 0.0;
    for (int t = 0; t < n; ++t) {
      previous = 0.5 * previous + std::sin(12.9898 * t + 78.233 * t * t);
      state.data[t] = previous;
    }
    state.series = Series{};
    state.series.length = static_cast<int16_t>(n);
    describeSeries(state.series, state.data);
    state.dataPresent = true;
    state.syntheticData = true;
    state.model = armaModel({1.0, -0.5}, {1.0}, 1.0);
  }

  void empiricalSeries(int n) {
    syntheticSeries(n);
    for (int t = 0; t < n; ++t) state.data[t] += 10.0;
    describeSeries(state.series, state.data);
    state.syntheticData = false;
    state.empiricalData = true;
  }

  // The largest ordinate I[1..H-1] of the data (T' = n), summed plainly.
  double largestOrdinate(int n, bool centred) const {
    double mean = 0.0;
    for (int t = 0; t < n; ++t) mean += state.data[t] / n;
    double largest = 0.0;
    for (int j = 1; j < n / 2; ++j) {
      std::complex<double> sum = 0.0;
      for (int t = 0; t < n; ++t)
        sum += (state.data[t] - (centred ? mean : 0.0)) *
               std::exp(std::complex<double>(0, -2.0 * kPi * j * t / n));
      largest = std::fmax(largest, std::norm(sum) / (2.0 * kPi * n));
    }
    return largest;
  }

  // x(t) = cos(2 pi j0 t / n), t = 0 .. n - 1, as generated data.
  void cosineSeries(int n, int j0) {
    syntheticSeries(n);
    for (int t = 0; t < n; ++t) state.data[t] = std::cos(2.0 * kPi * j0 * t / n);
    describeSeries(state.series, state.data);
  }

  std::string figurePath(const char* name) const { return directory + "/" + name; }

  ProgramState state;
  std::string directory;
};

TEST_F(PeriodogramMenuTest, SeriesShorterThanSixteenIsRefusedWithoutAFigure) {
  for (int length : {15, 1, 0}) {
    syntheticSeries(length);
    state.postScriptOutput = true;
    const std::string transcript = run("\n");
    EXPECT_TRUE(contains(transcript, "needs at least 16 values")) << transcript;
    EXPECT_TRUE(contains(transcript, "<RETURN>"));
    EXPECT_FALSE(contains(transcript, "PLOT THE PERIODOGRAM"));
    EXPECT_FALSE(contains(transcript, "Name the PostScript File"));
    EXPECT_EQ(state.figureNumber, 1);
    // The first figure window would have centred the frame.
    EXPECT_TRUE(state.frameCentringPending);
  }
}

// Values near 1e160 overflow the squares of the ordinates: refused, no figure.
TEST_F(PeriodogramMenuTest, OrdinatesBeyondTheRangeOfRealsAreRefusedWithoutAFigure) {
  empiricalSeries(40);
  for (int t = 0; t < 40; ++t) state.data[t] *= 1e160;
  describeSeries(state.series, state.data);
  state.postScriptOutput = true;
  const std::string transcript = run("\n");
  EXPECT_TRUE(contains(transcript, "exceed the range of real numbers")) << transcript;
  EXPECT_FALSE(contains(transcript, "Name the PostScript File"));
  EXPECT_TRUE(state.frameCentringPending);
}

// Pending page parameters come first; with no series the get-the-data menu is
// offered, and leaving it without data returns with no screen and no figure.
TEST_F(PeriodogramMenuTest, PageDialogueThenGetDataAndNoDataReturns) {
  state.pageParametersPending = true;
  state.postScriptOutput = true;
  const std::string transcript = run("n\n12\n8\n7\n");
  const std::size_t page = transcript.find("SPECIFY THE PAGE PARAMETERS");
  const std::size_t data = transcript.find("GET THE DATA");
  ASSERT_NE(page, std::string::npos) << transcript;
  ASSERT_NE(data, std::string::npos) << transcript;
  EXPECT_LT(page, data);
  EXPECT_FALSE(state.pageParametersPending);
  EXPECT_FALSE(state.dataPresent);
  EXPECT_FALSE(contains(transcript, "PLOT THE PERIODOGRAM"));
  EXPECT_FALSE(contains(transcript, "needs at least"));
  EXPECT_TRUE(state.frameCentringPending);  // no figure window was opened
}

// Empirical data without an estimate: no choice screen, the periodogram alone
// on its own vertical range, and a file with the empirical title.
TEST_F(PeriodogramMenuTest, EmpiricalDataDrawsThePeriodogramAlone) {
  empiricalSeries(64);
  state.postScriptOutput = true;
  const std::string path = figurePath("empirical.ps");
  const std::string transcript = run("\n" + path + "\n");
  EXPECT_FALSE(contains(transcript, "PLOT THE PERIODOGRAM"));
  EXPECT_FALSE(colourInBox(kColourRed, kX1, kX1 + kW, kY1, kY2));

  // The largest ordinate sits at 1 / 1.2 of the height: the range is 0..1.2 max.
  EXPECT_TRUE(colourInBox(kColourYellow, kX1 + 1, kX1 + kW - 1,
                          kY2 - static_cast<int>(std::lrint(kH / 1.2)),
                          kY2 - static_cast<int>(std::lrint(kH / 1.2))));
  EXPECT_FALSE(colourInBox(kColourYellow, kX1 + 1, kX1 + kW - 1, kY1 + 1,
                           kY2 - static_cast<int>(std::lrint(kH / 1.2)) - 2));

  const std::string file = readWholeFile(path);
  EXPECT_TRUE(contains(file, std::string("%% Figure 1. ") + kEmpiricalTitle + "\n"));
  EXPECT_FALSE(contains(file, "abscissa"));
  EXPECT_TRUE(contains(file, " 32 {lineto} repeat"));  // I[0..H], H = 32
  EXPECT_EQ(state.figureNumber, 2);
  expectGhostscriptRenders(path);
}

struct FigureCase {
  const char* name;
  char answer;
  bool bandLimited;
  bool estimated;
  bool texFormat;
  const char* titleEnd;
  const char* spectrumRepeat;  // what the spectrum curve's repeat line holds
};

void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

class PeriodogramFigureTest : public PeriodogramMenuTest,
                              public ::testing::WithParamInterface<FigureCase> {};

TEST_P(PeriodogramFigureTest, DrawsTheChosenSpectrumAndWritesTheFile) {
  const FigureCase c = GetParam();
  syntheticSeries(120);
  if (c.bandLimited) {
    state.model.bandLimited = true;
    state.model.bandLimit = 60.0;
  }
  if (c.estimated) {
    state.arEstimated = true;
    state.estimate = armaModel({1.0, -0.45}, {1.0}, 1.0);
  }
  state.postScriptOutput = true;
  state.texFormat = c.texFormat;
  const std::string path = figurePath("figure.ps");
  run(std::string(1, c.answer) + "\n\n" + path + "\n");

  const bool spectrum = c.answer != 'd';
  EXPECT_EQ(colourInBox(kColourRed, kX1, kX1 + kW, kY1, kY2), spectrum);
  if (c.bandLimited && spectrum) {
    // Marker at the band limit, nothing red beyond it.
    const int marker = kX1 + kW / 3;
    for (int y : {kY1 + 2, (kY1 + kY2) / 2, kY2 - 2})
      EXPECT_EQ(canvasPixel(marker, y), kColourYellow) << y;
    EXPECT_FALSE(colourInBox(kColourRed, marker + 3, kX1 + kW, kY1, kY2));
  }
  if (c.answer == 'g' && !c.bandLimited) {
    // f(0) = 2/pi on the range 0..1.2 max(periodogram, spectrum).
    const double top = 1.2 * std::fmax(largestOrdinate(120, false), 2.0 / kPi);
    EXPECT_TRUE(colourInBox(kColourRed, kX1, kX1 + 1,
                            kY2 - static_cast<int>(std::lrint(2.0 / kPi * kH / top)) - 1,
                            kY2 - static_cast<int>(std::lrint(2.0 / kPi * kH / top)) + 1));
  }

  const std::string file = readWholeFile(path);
  const std::string title = std::string(kSyntheticTitle) + c.titleEnd;
  if (c.texFormat) {
    EXPECT_TRUE(contains(file, title + "\\par}\n"));
  } else {
    EXPECT_TRUE(contains(file, "%% Figure 1. " + title + "\n"));
    expectGhostscriptRenders(path);
  }
  EXPECT_EQ(contains(file, "setlinewidth"), c.bandLimited && spectrum);
  if (*c.spectrumRepeat != '\0') {
    EXPECT_TRUE(contains(file, c.spectrumRepeat)) << file;
  }
  EXPECT_TRUE(contains(file, " 60 {lineto} repeat"));  // T' = 120: I[0..60]
  EXPECT_EQ(state.figureNumber, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PeriodogramFigureTest,
    ::testing::Values(
        FigureCase{"DataAlone", 'd', false, false, false, "", ""},
        FigureCase{"GeneratingSpectrum", 'g', false, false, false, kGenerating,
                   "340 {/abscissa abscissa 1 sub def abscissa exch lineto} repeat"},
        FigureCase{"BandLimitedSpectrum", 'G', true, false, false, kGenerating,
                   "226 {/abscissa abscissa 0.50 sub def abscissa exch lineto} repeat"},
        FigureCase{"EstimateSpectrum", 'e', false, true, false, kEstimatedThird,
                   "340 {/abscissa abscissa 1 sub def abscissa exch lineto} repeat"},
        FigureCase{"EstimateSpectrumTex", 'E', false, true, true, kEstimatedThird,
                   "340 {/abscissa abscissa 1 sub def abscissa exch lineto} repeat"}));

// ---- The frequency grid ------------------------------------------------------

// The highest yellow pixels inside the frame, clear of the ticks of the
// vertical axis: the peak of the periodogram curve.
PixelBox periodogramPeak() {
  return highestRowOfColour(kColourYellow, kX1 + 6, kX1 + kW - 1, kY1 + 1, kY2 - 1);
}

struct HarmonicCase {
  int length;    // T = T'
  int harmonic;  // j0
};

void PrintTo(const HarmonicCase& c, std::ostream* os) { *os << c.length << "/" << c.harmonic; }

class PeriodogramGridTest : public PeriodogramMenuTest,
                            public ::testing::WithParamInterface<HarmonicCase> {};

// A cosine at harmonic j0 has one ordinate, I[j0] = T'/(8 pi), at the frequency
// 2 pi j0 / T' = pi j0 / H: drawn at x1 + j0 W / H on the screen and at j0 W / H
// in the file, where every I[j] stands at j W / H, I[H] at pi.
TEST_P(PeriodogramGridTest, CosinePeaksAtItsFrequency) {
  const HarmonicCase c = GetParam();
  cosineSeries(c.length, c.harmonic);
  state.postScriptOutput = true;
  const std::string path = figurePath("grid.ps");
  run("d\n\n" + path + "\n");
  const int h = c.length / 2;
  const PixelBox peak = periodogramPeak();
  EXPECT_EQ(peak.top, kY2 - std::lrint(kH / 1.2));
  EXPECT_EQ(peak.left, kX1 + std::lrint(c.harmonic * static_cast<double>(kW) / h));
  EXPECT_EQ(peak.right, peak.left);

  const std::vector<std::pair<double, double>> points = pairPathPoints(readWholeFile(path));
  ASSERT_EQ(points.size(), static_cast<std::size_t>(h) + 1);
  for (int j = 0; j <= h; ++j) {
    EXPECT_NEAR(points[static_cast<std::size_t>(j)].first, j * static_cast<double>(kW) / h, 0.005)
        << "I[" << j << "]";
  }
  EXPECT_EQ(highestPathPoint(points), static_cast<std::size_t>(c.harmonic));
  EXPECT_NEAR(points[static_cast<std::size_t>(c.harmonic)].second, kH / 1.2, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Lengths, PeriodogramGridTest,
                         ::testing::Values(HarmonicCase{16, 3}, HarmonicCase{500, 37}));

// A cosine at harmonic 3 of 16 values plus a larger alternation (-1)^t, whose
// ordinate is I[8] at pi: the range still comes from I[3] alone, and I[8]
// stands on the top edge at x2, on the screen and in the file.
TEST_F(PeriodogramMenuTest, OrdinateAtPiKeepsTheRangeAndStandsOnTheTopEdge) {
  cosineSeries(16, 3);
  for (int t = 0; t < 16; ++t) state.data[t] += 2.0 * (t % 2 == 0 ? 1.0 : -1.0);
  describeSeries(state.series, state.data);
  state.postScriptOutput = true;
  const std::string path = figurePath("pi.ps");
  run("d\n\n" + path + "\n");
  // The last stretch climbs to the top edge at x2 (an edge line itself).
  const PixelBox climb = periodogramPeak();
  EXPECT_LE(climb.top, kY1 + 8);
  EXPECT_GE(climb.left, kX1 + kW - 2);
  EXPECT_TRUE(colourInBox(kColourYellow, kX1 + 128, kX1 + 128, kY2 - std::lrint(kH / 1.2),
                          kY2 - std::lrint(kH / 1.2)));
  const std::vector<std::pair<double, double>> points = pairPathPoints(readWholeFile(path));
  ASSERT_EQ(points.size(), 9u);
  EXPECT_NEAR(points[3].second, kH / 1.2, 0.005);
  EXPECT_EQ(points[8].first, kW);
  EXPECT_EQ(points[8].second, kH);
}

class PeriodogramWithSpectrumGridTest : public PeriodogramMenuTest,
                                        public ::testing::WithParamInterface<char> {};

// T' = 40 and W = 340: I[j] at 17 j, the column of the spectrum at the same
// frequency pi j / 20. A cosine at j0 = 5 and a spectrum peaked at pi/4 put
// both peaks in column 85, on the screen and in the file.
TEST_P(PeriodogramWithSpectrumGridTest, BothCurvesPeakInOneColumn) {
  cosineSeries(40, 5);
  state.model = secondOrderPeakedAt(kPi / 4.0, 0.9);
  state.estimate = state.model;
  state.arEstimated = true;
  state.postScriptOutput = true;
  const std::string path = figurePath("both.ps");
  run(std::string(1, GetParam()) + "\n\n" + path + "\n");
  expectPeaksInOneColumn(path, kX1, kY1, kY2, kW, 20, 5, 85);
}

INSTANTIATE_TEST_SUITE_P(Spectra, PeriodogramWithSpectrumGridTest, ::testing::Values('e', 'g'));

struct OverflowCase {
  const char* name;
  char answer;
  bool bandLimited;
};

void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }

class SuperimposedOverflowTest : public PeriodogramMenuTest,
                                 public ::testing::WithParamInterface<OverflowCase> {};

// A spectrum that exceeds the range of reals (1 + 1e250 z, or an estimate
// whose variance does so at its peak) is refused after the choice, before the
// window opens; no file is asked for and nothing changes.
TEST_P(SuperimposedOverflowTest, IsRefusedBeforeTheWindowOpens) {
  const OverflowCase c = GetParam();
  syntheticSeries(120);
  state.model.q = 1;
  state.model.mu[1] = 1e250;
  state.model.bandLimited = c.bandLimited;
  state.model.bandLimit = 60.0;
  state.arEstimated = true;
  state.estimate = armaModel({1.0, -0.9}, {1.0}, 1e308);
  state.postScriptOutput = true;
  const ProgramState before = state;
  const std::string transcript = run(std::string(1, c.answer) + "\n\n");
  EXPECT_TRUE(contains(transcript, "    Type <d> or <e> or <g> and press <RETURN>\n\n" +
                                       std::string(kSpectrumOverflow) + "\n\n" +
                                       std::string(60, ' ') + "<RETURN>"))
      << transcript;
  EXPECT_FALSE(contains(transcript, "Name the PostScript File"));
  EXPECT_TRUE(state.frameCentringPending);  // no window was opened
  EXPECT_EQ(state.figureNumber, before.figureNumber);
  EXPECT_EQ(state.model.mu[1], before.model.mu[1]);
  EXPECT_EQ(state.estimate.varEpsilon, before.estimate.varEpsilon);
}

INSTANTIATE_TEST_SUITE_P(Choices, SuperimposedOverflowTest,
                         ::testing::Values(OverflowCase{"GeneratingSpectrum", 'g', false},
                                           OverflowCase{"BandLimitedSpectrum", 'G', true},
                                           OverflowCase{"EstimateSpectrum", 'e', false}),
                         [](const testing::TestParamInfo<OverflowCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(PeriodogramMenuTest, EmptyFileNameWritesNothing) {
  syntheticSeries(64);
  state.postScriptOutput = true;
  run("d\n\n\n");
  EXPECT_EQ(state.figureNumber, 1);
  EXPECT_TRUE(std::filesystem::is_empty(directory));
}

TEST_F(PeriodogramMenuTest, UnwritableFileIsReportedAndKeepsTheFigureNumber) {
  syntheticSeries(64);
  state.postScriptOutput = true;
  const std::string path = directory + "/missing/figure.ps";
  // The fault's RETURN, then the name asked again and given up.
  const std::string transcript = run("d\n\n" + path + "\n\n\n");
  EXPECT_TRUE(contains(transcript, path)) << transcript;
  EXPECT_EQ(countOf(transcript, "    Name the PostScript File = "), 2) << transcript;
  EXPECT_EQ(state.figureNumber, 1);
}

TEST_F(PeriodogramMenuTest, PostScriptOffAsksForNoFile) {
  syntheticSeries(64);
  const std::string transcript = run("g\n\n");
  EXPECT_FALSE(contains(transcript, "Name the PostScript File"));
  EXPECT_EQ(state.figureNumber, 1);
}

}  // namespace
