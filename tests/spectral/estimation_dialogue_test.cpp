// The dialogue AUTOREGRESSIVE ESTIMATION.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "spectral/ar_estimation.h"
#include "spectral/ar_estimation_menu.h"
#include "spectral/autocovariance.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

// Tests count this text in the output to find how often the question was asked.
const char kAutocovarianceQuestion[] =
    "    Type (c) for circular autocovariances (a) for ordinary autocovariances\n";

class EstimationDialogueTest : public ::testing::Test {
 protected:
  // The values follow a first-order recursion with factor 0.5, driven by cosines of a quadratic
  // phase. The series looks irregular but is the same in every run, without a random generator.
  EstimationDialogueTest() {
    state.dataPresent = true;
    state.series.length = 100;
    double previous = 0.0;
    for (int t = 0; t < 100; ++t) {
      previous = 0.5 * previous + std::cos(2.1 * t * t + 0.3);
      state.data[t] = previous;
    }
    // Marks of an earlier estimate: a refused estimation must leave them in place, and
    // expectEstimateUnchanged looks for exactly these numbers.
    state.estimate.p = 3;
    state.estimate.alpha[1] = 0.125;
    state.estimate.varEpsilon = 9.0;
  }

  // Exact comparison is right here, since the fields should not have been written at all. The flag
  // must also still be false, or later steps would take the marks for a real estimate.
  void expectEstimateUnchanged() const {
    EXPECT_FALSE(state.arEstimated);
    EXPECT_EQ(state.estimate.p, 3);
    EXPECT_EQ(state.estimate.alpha[1], 0.125);
    EXPECT_EQ(state.estimate.varEpsilon, 9.0);
  }

  ProgramState state;
};

// The expected coefficients come from the same library functions called directly, so this checks
// the dialogue, its number format and what it stores, not the numerical method itself. The answers
// are order 2, ordinary autocovariances, and an empty line for the final pause.
TEST_F(EstimationDialogueTest, SecondOrderListing) {
  ScriptedConsole console("2\na\n\n");
  autoregressiveEstimationMenu(state);
  EXPECT_TRUE(console.exhausted());
  CoefficientVector g;
  ordinaryAutocovariances(100, 2, state.data, g);
  ArmaModel expected;
  bool flag = false;
  yuleWalkerEstimate(g, 2, expected, flag);
  char line1[64];
  char line2[64];
  // The listing shows four decimals, while the stored coefficients are compared below in full
  // precision.
  std::snprintf(line1, sizeof line1, "    alpha[1] = %6.4f\n", expected.alpha[1]);
  std::snprintf(line2, sizeof line2, "    alpha[2] = %6.4f\n", expected.alpha[2]);
  EXPECT_EQ(console.output(),
            std::string("\n    AUTOREGRESSIVE ESTIMATION\n\n\n"
                        "    What is the order of the estimated autoregressive model?\n\n") +
                kAutocovarianceQuestion +
                "    THE YULE--WALKER ESTIMATES\n\n"
                "    alpha[0] = 1.0000\n" +
                line1 + line2 + "\n" + std::string(60, ' ') + "<RETURN>\n");
  EXPECT_TRUE(state.arEstimated);
  EXPECT_EQ(state.estimate.p, 2);
  EXPECT_EQ(state.estimate.q, 0);
  EXPECT_EQ(state.estimate.alpha[2], expected.alpha[2]);
  EXPECT_EQ(state.estimate.varEpsilon, expected.varEpsilon);
}

// With order 0 nothing is predicted, so the error variance is gamma(0) itself and the listing
// stops after alpha[0].
TEST_F(EstimationDialogueTest, OrderZeroListsOneLineAndGivesTheSampleVariance) {
  ScriptedConsole console("0\nc\n\n");
  autoregressiveEstimationMenu(state);
  CoefficientVector g;
  ordinaryAutocovariances(100, 0, state.data, g);
  EXPECT_TRUE(contains(console.output(), "ESTIMATES\n\n    alpha[0] = 1.0000\n\n"));
  // The dialogue was told to use circular autocovariances, but at lag 0 nothing wraps round, so
  // both kinds agree up to rounding; hence a tolerance instead of equality.
  EXPECT_NEAR(state.estimate.varEpsilon, g[0], 1e-15);
}

// The answers end with their own newline; the test adds one more for the pause after the listing.
struct AnswerCase {
  const char* answers;  // order, then the autocovariance answers
  bool circular;
  int questions;  // times the autocovariance question is written
};

class AutocovarianceAnswerTest : public EstimationDialogueTest,
                                 public ::testing::WithParamInterface<AnswerCase> {};

// Upper and lower case must select the same kind. The reference follows the same path with the
// same data, so the coefficients have to agree to the last bit.
TEST_P(AutocovarianceAnswerTest, ChoosesTheKindWhateverTheCase) {
  const AnswerCase c = GetParam();
  ScriptedConsole console(std::string(c.answers) + "\n");
  autoregressiveEstimationMenu(state);
  EXPECT_TRUE(console.exhausted());
  CoefficientVector g;
  if (c.circular) {
    circularAutocovariances(100, 4, state.data, g);
  } else {
    ordinaryAutocovariances(100, 4, state.data, g);
  }
  ArmaModel expected;
  bool flag = false;
  yuleWalkerEstimate(g, 4, expected, flag);
  for (int k = 0; k <= 4; ++k) EXPECT_EQ(state.estimate.alpha[k], expected.alpha[k]);
  const std::string out = console.output();
  // A wrong letter brings back the question itself, without the separate message about typing a
  // single character.
  EXPECT_EQ(countOf(out, kAutocovarianceQuestion), c.questions);
  EXPECT_FALSE(contains(out, "Type a single character"));
}

// In the last case b and x are refused and C is accepted, so the question appears three times.
INSTANTIATE_TEST_SUITE_P(Answers, AutocovarianceAnswerTest,
                         ::testing::Values(AnswerCase{"4\na\n", false, 1},
                                           AnswerCase{"4\nA\n", false, 1},
                                           AnswerCase{"4\nc\n", true, 1},
                                           AnswerCase{"4\nC\n", true, 1},
                                           AnswerCase{"4\nb\nx\nC\n", true, 3}));

// Tests both sides of the limit: 16 is asked again and 15 is still accepted.
TEST_F(EstimationDialogueTest, OrderAboveFifteenIsAskedAgain) {
  ScriptedConsole console("16\n15\na\n\n");
  autoregressiveEstimationMenu(state);
  EXPECT_TRUE(contains(console.output(), "This integer exceeds 15!"));
  EXPECT_EQ(state.estimate.p, 15);
  EXPECT_TRUE(state.arEstimated);
}

// A series of equal values, of the given length, with the message it should produce.
struct DegenerateCase {
  const char* name;
  int length;
  double level;  // every value equals it
  const char* message;
};

class DegenerateSeriesTest : public EstimationDialogueTest,
                             public ::testing::WithParamInterface<DegenerateCase> {};

// The script holds only the line for the pause, so the series has to be judged before the order is
// asked for.
TEST_P(DegenerateSeriesTest, IsReportedAndTheEstimateKept) {
  const DegenerateCase c = GetParam();
  state.series.length = static_cast<int16_t>(c.length);
  // All 100 places are overwritten whatever the length, so nothing of the fixture's series remains
  // behind the shorter ones.
  for (int t = 0; t < 100; ++t) state.data[t] = c.level;
  ScriptedConsole console("\n");
  autoregressiveEstimationMenu(state);
  EXPECT_TRUE(console.exhausted());
  const std::string out = console.output();
  EXPECT_TRUE(contains(out, c.message)) << out;
  EXPECT_TRUE(contains(out, "    The estimate is left as it was.\n"));
  EXPECT_FALSE(contains(out, "What is the order"));
  EXPECT_FALSE(contains(out, "nan"));
  expectEstimateUnchanged();
}

// For a constant series the computed variance need not be exactly zero: 0.1 has no exact binary
// form, so the mean of 100 copies may be off by a rounding error and leave tiny squares. The check
// therefore has to allow for rounding relative to the size of the values, as with 123456.789, and
// not compare with 0 alone.
INSTANTIATE_TEST_SUITE_P(
    Series, DegenerateSeriesTest,
    ::testing::Values(DegenerateCase{"empty", 0, 1.0, "    The series has no values"},
                      DegenerateCase{"zeros", 50, 0.0, "    The series has zero variance"},
                      DegenerateCase{"constant", 100, 0.1, "    The series has zero variance"},
                      DegenerateCase{"large", 7, 123456.789, "    The series has zero variance"},
                      DegenerateCase{"single", 1, 2.5, "    The series has zero variance"}),
    [](const ::testing::TestParamInfo<DegenerateCase>& param) {
      // Names the cases in the test report. GoogleTest wants these names unique and made of
      // letters and digits, so no spaces or hyphens.
      return std::string(param.param.name);
    });

struct NonFiniteCase {
  const char* name;
  std::vector<double> values;
};

class NonFiniteVarianceTest : public EstimationDialogueTest,
                              public ::testing::WithParamInterface<NonFiniteCase> {};

// Squares beyond the range of reals make gamma(0) inf; inf or nan values make
// every sum undefined. Neither is a zero variance.
TEST_P(NonFiniteVarianceTest, IsReportedAsNotFiniteAndTheEstimateKept) {
  // The length comes from the list, so the fixture's remaining values lie beyond the end of the
  // series.
  const NonFiniteCase& c = GetParam();
  state.series.length = static_cast<int16_t>(c.values.size());
  for (std::size_t t = 0; t < c.values.size(); ++t) state.data[static_cast<int>(t)] = c.values[t];
  ScriptedConsole console("\n");
  autoregressiveEstimationMenu(state);
  EXPECT_TRUE(console.exhausted());
  const std::string out = console.output();
  EXPECT_TRUE(contains(out, "    The variance of the series is not a finite number")) << out;
  // Ordered comparisons with a nan are false, so a test for zero variance can easily sort a nan to
  // the wrong side; the two messages must stay distinct.
  EXPECT_FALSE(contains(out, "zero variance")) << out;
  EXPECT_FALSE(contains(out, "What is the order"));
  expectEstimateUnchanged();
}

const double kInf = std::numeric_limits<double>::infinity();

// In the first case the mean is a harmless 1/3, but 1e200 squared is 1e400, above the largest
// double of about 1.8e308, so gamma(0) becomes inf. In the others an infinite or nan mean turns
// the deviations into nan.
INSTANTIATE_TEST_SUITE_P(Series, NonFiniteVarianceTest,
                         ::testing::Values(NonFiniteCase{"hugeValues", {1e200, -1e200, 1.0}},
                                           NonFiniteCase{"infinite", {1.0, kInf, 2.0}},
                                           NonFiniteCase{"minusInfinite", {-kInf, 0.5, 2.0, 3.0}},
                                           NonFiniteCase{"notANumber",
                                                         {1.0, 2.0, std::nan(""), 4.0}}),
                         [](const ::testing::TestParamInfo<NonFiniteCase>& param) {
                           return std::string(param.param.name);
                         });

// Here gamma(0) = (1 + 1) / 2 = 1 and the circular gamma(1) = (-1 - 1) / 2 = -1, so the error
// variance is 1 * (1 - 1) = 0. The ordinary gamma(1) is only -1/2 and would leave 0.75, hence the
// answer c. The failure shows only after both questions, and the old estimate must still survive
// it.
TEST_F(EstimationDialogueTest, VanishingPredictionErrorIsReported) {
  // Two values (1, -1): the circular autocovariance of lag 1 is -gamma(0),
  // so the first-order prediction error vanishes.
  state.series.length = 2;
  state.data[0] = 1.0;
  state.data[1] = -1.0;
  ScriptedConsole console("1\nc\n\n");
  autoregressiveEstimationMenu(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_TRUE(contains(console.output(), "    A prediction-error variance vanishes"));
  EXPECT_FALSE(contains(console.output(), "ESTIMATES"));
  expectEstimateUnchanged();
}

// Choice 7 leaves the data menu with still no data, and the estimation must then return without a
// screen, a message or a pause.
TEST_F(EstimationDialogueTest, NoDataOffersTheGetTheDataMenuAndLeavesQuietly) {
  state.dataPresent = false;
  ScriptedConsole console("7\n");
  autoregressiveEstimationMenu(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_TRUE(contains(console.output(), "    GET THE DATA\n"));
  EXPECT_FALSE(contains(console.output(), "AUTOREGRESSIVE ESTIMATION"));
  expectEstimateUnchanged();
}

}  // namespace
