// ANALYSIS OF ESTIMATES and the effective root parameters of band-limited data.
#include "montecarlo/estimate_analysis.h"

#include <gtest/gtest.h>

#include "montecarlo/effective_roots.h"
#include "support/models.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

// Checks how a root given as an angle in degrees and a modulus is converted for band-limited data,
// then checks the screen that reports an estimated model. The conversion runs over a table of
// cases. The screen tests share one fixture, feed scripted key presses to the dialogue and search
// the captured text.
struct EffectiveCase {
  const char* name;
  double bandLimit, theta, rho;
  double argument, modulus;
};

class EffectiveParametersTest : public ::testing::TestWithParam<EffectiveCase> {};

TEST_P(EffectiveParametersTest, ArgumentScalesAndModulusIsRaisedToTheBandShare) {
  const EffectiveCase& c = GetParam();
  // No case expects a negative result, so an output the call leaves unset fails the comparison.
  double argument = -1.0;
  double modulus = -1.0;
  effectiveRootParameters(PolarEntry{c.theta, c.rho}, c.bandLimit, argument, modulus);
  EXPECT_NEAR(argument, c.argument, 1e-12);
  EXPECT_NEAR(modulus, c.modulus, 1e-12);
}

// The band share is bandLimit / 180. At 90 degrees it is 0.5, so 60 becomes 30 and 0.81 becomes
// its square root, 0.9. In the last case, -0.64 at 0 is 0.64 at 180, giving 90 and 0.8.
INSTANTIATE_TEST_SUITE_P(
    Roots, EffectiveParametersTest,
    ::testing::Values(EffectiveCase{"quarterBand", 90, 60, 0.81, 30, 0.9},
                      EffectiveCase{"fullBand", 180, 60, 0.81, 60, 0.81},
                      EffectiveCase{"zeroModulus", 90, 45, 0.0, 22.5, 0.0},
                      // -0.81 at 60 degrees is 0.81 at 240, i.e. the pair at +-120.
                      EffectiveCase{"negativeModulus", 90, 60, -0.81, 60, 0.9},
                      EffectiveCase{"negativeModulusAtZero", 90, 0, -0.64, 90, 0.8}),
    [](const ::testing::TestParamInfo<EffectiveCase>& test) { return test.param.name; });

class AnalysisScreenTest : public ::testing::Test {
 protected:
  AnalysisScreenTest() {
    estimate = armaModel({1.0, -1.0, 0.5}, {1.0}, 1.25);
    model.arPairs = 1;
    // The model's pair differs on purpose from the estimate's roots, which have modulus 0.7071 at
    // 45 degrees, so the effective figures 30 and 0.9 can only come from the model.
    model.arPolar[1] = PolarEntry{60.0, 0.81};
    model.arPolar[2] = PolarEntry{-60.0, 0.81};
    // Only the limit is set here; the flag bandLimited is left to the test that needs it.
    model.bandLimit = 90.0;
  }
  ArmaModel model;
  ArmaModel estimate;
};

const char kEffectiveTitle[] = "    THE EFFECTIVE PARAMETERS OF THE BAND-LIMITED PROCESS\n";

TEST_F(AnalysisScreenTest, OrdinaryDataEndAfterThePoles) {
  ScriptedConsole console("\n\n\n");
  analyseEstimates(model, estimate);
  EXPECT_TRUE(console.exhausted());
  const std::string out = console.output();
  EXPECT_TRUE(
      contains(out, "    alpha[1] = -1.0000\n    alpha[2] = 0.5000\n\n    varEpsilon = 1.2500\n"))
      << out;
  // The pair 0.5 +- 0.5i in the order the root finder gives it.
  EXPECT_TRUE(contains(out, "   poles[1].im = "));
  // No line end is matched, so further digits may follow.
  EXPECT_TRUE(contains(out, "    poles[1].re = 0.50000")) << out;
  EXPECT_TRUE(contains(out, "    poles[2].re = 0.50000")) << out;
  EXPECT_TRUE(contains(out, "    root(1).modu =   0.7071\n"));
  EXPECT_TRUE(contains(out, "    root(2).argu = "));
  EXPECT_FALSE(contains(out, kEffectiveTitle));
}

TEST_F(AnalysisScreenTest, BandLimitedDataShowTheEffectiveParametersOfEachPair) {
  model.bandLimited = true;
  // One more RETURN than for ordinary data, for the additional screen.
  ScriptedConsole console("\n\n\n\n");
  analyseEstimates(model, estimate);
  EXPECT_TRUE(console.exhausted());
  const std::string out = console.output();
  EXPECT_TRUE(
      contains(out, std::string(kEffectiveTitle) +
                        "\n"
                        "    The parameters of the process that  has generated the data were\n"))
      << out;
  EXPECT_TRUE(contains(out,
                       "    to the values that are relevant to the band-limited process.\n\n"
                       "    The effective argument  = 30.0000\n"
                       "    True effective molulus  = 0.9000\n"))
      << out;
}

}  // namespace
