// The dialogue NUMERICAL TRIALS: averages against a plain loop over the same
// samples, the log file, refused trials and the order bound.
#include "montecarlo/numerical_trials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "support/models.h"
#include "support/scripted_console.h"
#include "support/transcript.h"
#include "synth/arma_recursion.h"

namespace {

// Mean-corrected autocovariances divided by T, written out plainly.
void plainAutocovariances(int T, const Vector& x, double g[3]) {
  // The mean is taken over all T values and is used for both factors at every lag. For x = 1, 2, 3
  // it is 2, which gives g = 2/3, 0, -1/3.
  double m = 0.0;
  for (int t = 0; t < T; ++t) m += x[t];
  m /= T;
  for (int lag = 0; lag <= 2; ++lag) {
    double s = 0.0;
    // Starting at t = lag keeps x[t - lag] inside the sample, so lag 2 sums T - 2 products.
    for (int t = lag; t < T; ++t) s += (x[t] - m) * (x[t - lag] - m);
    // The divisor stays T at each lag, although fewer products are summed. Dividing by T - lag
    // would give different Yule-Walker estimates from those the dialogue is compared with.
    g[lag] = s / T;
  }
}

// The three doubles hold sums while the trials run and become means at the end. The counts are
// never divided, and they stay 0 for order 1, where roots are not classified.
struct PlainAverages {
  double alpha1 = 0.0, alpha2 = 0.0, varEpsilon = 0.0;
  int complexCount = 0, realCount = 0;
};

// n ordinary trials of order k (1 or 2) after the dialogue's first sample,
// with the Yule-Walker equations solved in closed form.
PlainAverages plainTrials(const ArmaModel& model, int T, int k, int n) {
  // The comparison to 1e-12 works only if this loop draws the very numbers the dialogue draws, so
  // it starts from the same seed and lets each call carry the generator state on to the next.
  int32_t seed = kStartSeed;
  Series series;
  series.length = static_cast<int16_t>(T);
  Vector data;
  // This sample is drawn only to advance the seed and is then overwritten. Without it each trial
  // here would use the sample that belongs to the trial before it.
  generateArmaSeries(model, series, data, seed);  // the dialogue's sample
  PlainAverages sum;
  for (int trial = 0; trial < n; ++trial) {
    generateArmaSeries(model, series, data, seed);
    double g[3];
    plainAutocovariances(T, data, g);
    // The order 1 solution, negative because the model is written 1 + a1 z. The sample must vary:
    // a constant one has g[0] = 0 and the division would fail.
    double a1 = -g[1] / g[0];
    double a2 = 0.0;
    if (k == 2) {
      // Cramer's rule for g0 a1 + g1 a2 = -g1 and g1 a1 + g0 a2 = -g2. With g = 1, 0.5, 0 the
      // determinant is 0.75, a1 = -0.6667 and a2 = 0.3333. Then a1^2 - 4 a2 = -0.89 is negative,
      // so the trial counts as complex; a zero discriminant counts as real.
      const double det = g[0] * g[0] - g[1] * g[1];
      a1 = -(g[1] * g[0] - g[1] * g[2]) / det;
      a2 = -(g[0] * g[2] - g[1] * g[1]) / det;
      (a1 * a1 - 4.0 * a2 < 0.0 ? sum.complexCount : sum.realCount) += 1;
    }
    sum.alpha1 += a1;
    sum.alpha2 += a2;
    // The innovation variance that goes with the coefficients; in the example above it is 1 -
    // 0.3333 + 0 = 0.6667. For order 1 a2 is 0 and the last term drops out.
    sum.varEpsilon += g[0] + a1 * g[1] + a2 * g[2];
  }
  sum.alpha1 /= n;
  sum.alpha2 /= n;
  sum.varEpsilon /= n;
  return sum;
}

class NumericalTrialsTest : public ::testing::Test {
 protected:
  NumericalTrialsTest() {
    // alpha(z) = 1 - z + 0.5 z^2: the poles 0.5 +- 0.5i.
    ArmaModel& model = state.model;
    model = armaModel({1.0, -1.0, 0.5}, {1.0}, 0.0);
    model.arPairs = 1;
    // The polar form has to agree with the coefficients above: 2 rho cos 45 = 1 and rho^2 = 0.5
    // give 1 - z + 0.5 z^2. The entries count from 1.
    model.arPolar[1] = PolarEntry{45.0, std::sqrt(0.5)};
    model.arPolar[2] = PolarEntry{-45.0, std::sqrt(0.5)};
    state.modelSpecified = true;
    logPath = scratchDirectory() + "/trials.log";
  }

  // Introduction, ordinary data from the kept model, T, k, n, log name.
  std::string ordinaryAnswers(int T, int k, int n) const {
    // The answers must stand in the order of the questions. logPath is read when this is called,
    // so a test that wants another file has to change it first.
    return "\nN\nY\n" + std::to_string(T) + "\n" + std::to_string(k) + "\n" + std::to_string(n) +
           "\n" + logPath + "\n";
  }
  static constexpr char kAfterReport[] = "\n\n\n\n";  // report pause, the analysis' three

  ProgramState state;
  std::string logPath;
};

TEST_F(NumericalTrialsTest, SecondOrderAveragesMatchAPlainLoopOverTheSameSamples) {
  ScriptedConsole console(ordinaryAnswers(60, 2, 40) + kAfterReport);
  numericalTrials(state);
  EXPECT_TRUE(console.exhausted());
  // The dialogue keeps the model, so state.model still describes the data that were generated.
  const PlainAverages plain = plainTrials(state.model, 60, 2, 40);
  EXPECT_EQ(state.estimate.p, 2);
  EXPECT_NEAR(state.estimate.alpha[0], 1.0, 1e-15);
  EXPECT_NEAR(state.estimate.alpha[1], plain.alpha1, 1e-12);
  EXPECT_NEAR(state.estimate.alpha[2], plain.alpha2, 1e-12);
  EXPECT_NEAR(state.estimate.varEpsilon, plain.varEpsilon, 1e-12);

  const std::string out = console.output();
  const std::string log = readWholeFile(logPath);
  EXPECT_TRUE(contains(out, "    AVERAGED OVER    40 TRIALS \n")) << out;
  // The expected text is 90 characters long, and comparing from position 0 also shows that nothing
  // precedes the heading in the log.
  EXPECT_EQ(log.substr(0, 90),
            "\n    THE VALUES OF THE ESTIMATED PARAMETERS\n    AVERAGED OVER    40 TRIALS \n\n"
            "    alpha[0] ");
  // The padding keeps the last digit in one column, and with 40 trials the count has at most two
  // digits.
  ASSERT_GT(plain.complexCount, 0);
  EXPECT_TRUE(contains(log, "    The number of cases with complex-valued roots was " +
                                std::string(plain.complexCount < 10 ? "   " : "  ") +
                                std::to_string(plain.complexCount) + "\n"))
      << log;
  // The section on real roots is expected only if some trial had them.
  EXPECT_EQ(countOf(log, "    IN THE CASE OF REAL ROOT3\n"), plain.realCount > 0 ? 1 : 0);
  // The console shows the report lines first, then the analysis.
  EXPECT_LT(out.find("    AVERAGED OVER "), out.find("    ANALYSIS OF ESTIMATES"));
  EXPECT_FALSE(contains(out, "    THE EFFECTIVE PARAMETERS"));
}

TEST_F(NumericalTrialsTest, LongSamplesAverageCloseToTheModel) {
  ScriptedConsole console(ordinaryAnswers(500, 2, 20) + kAfterReport);
  numericalTrials(state);
  const std::string log = readWholeFile(logPath);
  // At T = 500 every one of the 20 trials should find the complex pair, so the real section is
  // absent.
  EXPECT_TRUE(contains(log, "    The number of cases with complex-valued roots was   20\n")) << log;
  EXPECT_FALSE(contains(log, "REAL ROOT3"));
  // The standard error of one estimate is about sqrt((1 - 0.25) / 500) = 0.039, and of the mean of
  // 20 about 0.009, so 0.05 leaves ample room.
  EXPECT_NEAR(state.estimate.alpha[1], -1.0, 0.05);
  EXPECT_NEAR(state.estimate.alpha[2], 0.5, 0.05);
}

class OtherOrdersTest : public NumericalTrialsTest, public ::testing::WithParamInterface<int> {};

TEST_P(OtherOrdersTest, LeaveTheLogEmptyAndAnalyseTheAverage) {
  const int k = GetParam();
  ScriptedConsole console(ordinaryAnswers(50, k, 10) + kAfterReport);
  numericalTrials(state);
  EXPECT_TRUE(console.exhausted());
  // Checked separately, so that the empty text below means a file that was created and left empty.
  ASSERT_TRUE(std::filesystem::exists(logPath));
  EXPECT_EQ(readWholeFile(logPath), "");
  EXPECT_EQ(state.estimate.p, k);
  const std::string out = console.output();
  EXPECT_FALSE(contains(out, "    AVERAGED OVER "));
  // The highest pole index equals the order, so this line shows that the analysis covered all k
  // roots.
  EXPECT_TRUE(contains(out, "    poles[" + std::to_string(k) + "].re = "));
  // The closed form covers orders 1 and 2 only; order 3 is checked by its order and screens.
  if (k == 1) {
    const PlainAverages plain = plainTrials(state.model, 50, 1, 10);
    EXPECT_NEAR(state.estimate.alpha[1], plain.alpha1, 1e-12);
    EXPECT_NEAR(state.estimate.varEpsilon, plain.varEpsilon, 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, OtherOrdersTest, ::testing::Values(1, 3));

TEST_F(NumericalTrialsTest, EmptyNameWritesTheDefaultLogInTheWorkingDirectory) {
  const auto previous = std::filesystem::current_path();
  // The default name is relative, so the test moves to the scratch directory to keep the log out
  // of the caller's directory.
  std::filesystem::current_path(std::filesystem::path(logPath).parent_path());
  {
    // The first return after the 3 ends that answer and the second is the empty file name.
    ScriptedConsole console("\nN\nY\n30\n2\n3\n\n" + std::string(kAfterReport));
    numericalTrials(state);
  }
  // Has to be read before the directory is restored, since the name is resolved against the
  // current one.
  const std::string log = readWholeFile(kDefaultLogName);
  std::filesystem::current_path(previous);
  EXPECT_TRUE(contains(log, "    AVERAGED OVER     3 TRIALS \n"));
}

TEST_F(NumericalTrialsTest, ALogThatCannotBeCreatedIsReportedAndTheTrialsGoOn) {
  // Replaced before the answers are built. The parent directory is missing, so opening the file
  // fails, and the report is still expected on the console.
  logPath = "/nonexistent-kestron-directory/trials.log";
  ScriptedConsole console(ordinaryAnswers(30, 2, 3) + kAfterReport);
  numericalTrials(state);
  EXPECT_TRUE(console.exhausted());
  const std::string out = console.output();
  EXPECT_TRUE(contains(out,
                       "    The file /nonexistent-kestron-directory/trials.log cannot be created: "
                       "No such file or directory."))
      << out;
  EXPECT_TRUE(contains(out, "    AVERAGED OVER     3 TRIALS \n"));
  EXPECT_TRUE(contains(out, "    ANALYSIS OF ESTIMATES"));
}

TEST_F(NumericalTrialsTest, ALogThatCannotBeWrittenIsReported) {
  // This Linux device can be opened, but writes to it fail as if the disk were full. That reaches
  // the failure after opening, which has its own message.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  logPath = "/dev/full";
  ScriptedConsole console(ordinaryAnswers(30, 2, 3) + kAfterReport);
  numericalTrials(state);
  EXPECT_TRUE(console.exhausted());
  const std::string out = console.output();
  EXPECT_TRUE(contains(out, "    The file /dev/full could not be written completely: ")) << out;
  EXPECT_TRUE(contains(out, "    ANALYSIS OF ESTIMATES"));
}

// theta = 90 and T = 2 or 3 leave one point of the ordinary sample: every
// band-limited sample is constant (with T = 3 but for the rounding of its mean)
// and no estimation can be made. The order must stay below T, so T is refused first.
struct ConstantSampleCase {
  const char* answers;
  const char* orderRefusal;
};

// GoogleTest picks up this overload when it prints the parameter, so a case is labelled by its
// refusal message.
void PrintTo(const ConstantSampleCase& c, std::ostream* os) { *os << c.orderRefusal; }

class ConstantSampleTrialsTest : public NumericalTrialsTest,
                                 public testing::WithParamInterface<ConstantSampleCase> {};

TEST_P(ConstantSampleTrialsTest, RefusedEstimatesAreLeftOutAndCounted) {
  // A marker: the order accepted later is 1, so a 4 at the end shows that the kept estimate was
  // not overwritten.
  state.estimate.p = 4;
  // One return ends the file name and one answers a pause. The analysis is skipped, so its returns
  // are not supplied.
  ScriptedConsole console(GetParam().answers + logPath + "\n\n");
  numericalTrials(state);
  EXPECT_TRUE(console.exhausted());
  const std::string out = console.output();
  EXPECT_TRUE(contains(out, GetParam().orderRefusal)) << out;
  EXPECT_TRUE(contains(out, "    5 of the 5 trials gave no estimate")) << out;
  EXPECT_TRUE(
      contains(out, "    No trial gave an estimate: there is nothing to average or analyse."));
  // An average over no trials would be 0 / 0, which must not reach the screen.
  EXPECT_FALSE(contains(out, "nan"));
  EXPECT_FALSE(contains(out, "    ANALYSIS OF ESTIMATES"));
  EXPECT_EQ(state.estimate.p, 4);
  EXPECT_EQ(readWholeFile(logPath), "");
}

// In the first row the answers are band-limited, 90 degrees, T = 2, no noise and the kept model.
// Order 2 is then refused, order 1 accepted, and 5 trials run.
INSTANTIATE_TEST_SUITE_P(
    SampleSizes, ConstantSampleTrialsTest,
    testing::Values(ConstantSampleCase{"\nY\n90\n2\nN\nY\n2\n1\n5\n", "This integer exceeds 1!"},
                    ConstantSampleCase{"\nY\n90\n3\nN\nY\n3\n1\n5\n", "This integer exceeds 2!"}));

TEST_F(NumericalTrialsTest, BandLimitedTrialsEndWithTheEffectiveParameters) {
  // Written out because ordinaryAnswers declines band-limited data. The last return is for the
  // additional screen, whose values are 45 * 90 / 180 = 22.5 and sqrt(0.5)^0.5 = 0.8409.
  ScriptedConsole console("\nY\n90\n100\nN\nY\n2\n5\n" + logPath + "\n" + kAfterReport + "\n");
  numericalTrials(state);
  EXPECT_TRUE(console.exhausted());
  const std::string out = console.output();
  EXPECT_TRUE(contains(out, "    AVERAGED OVER     5 TRIALS \n")) << out;
  // Poles at 45 degrees and modulus sqrt(0.5), band limit 90.
  EXPECT_TRUE(contains(out,
                       "    The effective argument  = 22.5000\n"
                       "    True effective molulus  = 0.8409\n"))
      << out;
}

TEST_F(NumericalTrialsTest, IntroductionAndQuestionsAsTheUserSeesThem) {
  ScriptedConsole console(ordinaryAnswers(30, 1, 2) + kAfterReport);
  numericalTrials(state);
  const std::string out = console.output();
  const std::string introduction =
      "\n   NUMERICAL TRIALS\n\n"
      "   The purpose of these trials is to estimate the mean values of the estimated\n"
      "   parameters  of autoregressive models that  are fitted to the  pseudo random\n"
      "   data. A model is  specified for generating  the data. This is an ARMA model\n"
      "   that may  be defined on a subset of the Nyquist interval that runs from the\n"
      "   zero frequency to some limiting value up to the Nyquist value of pi radians\n"
      "   per sample interval at  most. There  is also a provison for adding a  white\n"
      "   noise contamination to the data.\n" +
      std::string(70, ' ') + "<RETURN>\n    Do your wish to generate band-limited data Y/N?\n";
  // Comparing from the first character also rules out any output before the introduction. The text
  // is matched exactly, spacing included.
  EXPECT_EQ(out.substr(0, introduction.size()), introduction) << out;
  // The questions follow one another directly because the scripted answers do not appear in the
  // output.
  EXPECT_TRUE(contains(out,
                       "    What is size T of the data sample you wish to generate?\n"
                       "    What is the order of the estimated autoregressive model?\n\n"
                       "    How many trials do you wish to perform?\n"
                       "    Name the file for the simulation results\n"))
      << out;
}

}  // namespace
