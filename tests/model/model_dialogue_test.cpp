// The dialogue SPECIFY AN AUTOREGRESSIVE MODEL driven by scripted answers.
#include "model/model_dialogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "format/text.h"
#include "support/polynomials.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

using C = std::complex<double>;

// Runs the model dialogue on scripted answers and checks the text it writes and the model it
// leaves in the program state. Each script is a string with one answer per line: a prefix choosing
// how poles or zeros are given, then the order, the numbers, and an empty line for each pause.
// runDialogue plays it and hands back the final state, the transcript and whether the script was
// used up, which shows that the dialogue asked no fewer questions than expected. The parameterised
// suites cover answers refused and then corrected, polynomials whose roots are hard to reach, and
// the question about retaining a model. Root and polar tables are read from index 1, coefficient
// vectors from index 0.
struct DialogueRun {
  ProgramState state;
  std::string transcript;
  bool allAnswersRead = false;
};

// Runs the whole dialogue on the given answers (one per line).
DialogueRun runDialogue(const std::string& answers, ProgramState start = {}) {
  DialogueRun run;
  // A test can plant leftovers of a former model here and check afterwards which of them the
  // dialogue replaces.
  run.state = start;
  // The console must exist before specifyModel asks its first question, and must still be alive
  // when the transcript is taken.
  ScriptedConsole console(answers);
  specifyModel(run.state);
  run.transcript = console.output();
  run.allAnswersRead = console.exhausted();
  return run;
}

// Compares only as many entries as are expected, so the callers check p or q separately. The
// tolerance is absolute: beside a coefficient of 1e80 or 1e200 it is far below the spacing of
// doubles, and the two values must then be identical.
void expectCoefficients(const CoefficientVector& actual, const std::vector<double>& expected) {
  for (std::size_t j = 0; j < expected.size(); ++j) {
    EXPECT_NEAR(actual[static_cast<int>(j)], expected[j], 1e-12) << "coefficient " << j;
  }
}

// Poles: no polar form, Cartesian form.
const char kCartesianPoles[] = "y\nn\ny\n";
// One answer shorter than the Cartesian prefix: once the polar form is accepted, the Cartesian
// question is not asked.
const char kPolarPoles[] = "y\ny\n";
// Declining both root forms leads to the entry of the polynomial coefficients.
const char kCoefficientPoles[] = "y\nn\nn\n";

// Roots 0.5 +- 0.5i have the sum 1 and the product 0.25 + 0.25 = 0.5, hence alpha = 1, -1, 0.5.
TEST(ModelDialogueTest, CartesianPairGivesTheSecondOrderModel) {
  ProgramState start;
  // Three flags are set beforehand: contaminated must survive the dialogue, while bandLimited and
  // arEstimated must be cleared by it.
  start.model.contaminated = true;
  start.model.bandLimited = true;
  start.arEstimated = true;
  // After the prefix come order 2, one pair, its real and imaginary parts, two RETURNs for the two
  // root listings, "n" for no zeros, and the RETURN after the coefficients.
  const DialogueRun run =
      runDialogue(std::string(kCartesianPoles) + "2\n1\n0.5\n0.5\n\n\nn\n\n", start);
  const ArmaModel& m = run.state.model;
  EXPECT_TRUE(run.allAnswersRead);
  EXPECT_EQ(m.p, 2);
  EXPECT_EQ(m.arPairs, 1);
  EXPECT_EQ(m.q, 0);
  expectCoefficients(m.alpha, {1, -1, 0.5});
  EXPECT_EQ(m.mu[0], 1.0);
  // Only the first root of the pair was typed; the second entry must be its exact conjugate.
  EXPECT_EQ(m.arRoots[2].re, 0.5);
  EXPECT_EQ(m.arRoots[2].im, -0.5);
  EXPECT_NEAR(m.arPolar[1].rho, std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(m.arPolar[1].theta, 45.0, 1e-12);
  EXPECT_NEAR(m.arPolar[2].theta, -45.0, 1e-12);
  EXPECT_TRUE(contains(run.transcript,
                       "    Complex conjugate roots\n    Specify  root[1].re\n"
                       "    Specify  root[1].im\n\n    root(1).re =   0.5000\n"
                       "    root(1).im =   0.5000\n\n    root(2).re =   0.5000\n"
                       "    root(2).im =  -0.5000\n"));
  EXPECT_TRUE(
      contains(run.transcript, "    root(1).modu =   0.7071\n    root(1).argu =  45.0000\n"));
  EXPECT_TRUE(
      contains(run.transcript, "    root(2).modu =   0.7071\n    root(2).argu = -45.0000\n"));
  EXPECT_TRUE(contains(run.transcript,
                       "    Denominator Coefficients\n\n    alpha(0) =   1.0000\n"
                       "    alpha(1) =  -1.0000\n    alpha(2) =   0.5000\n\n"
                       "    Numerator Coefficients\n\n    mu(0) =   1.0000\n\n"
                       "    Press <RETURN> to continue\n"));
  // One pair uses up order 2 (2 - 2 * 1 = 0), so the heading for real roots must not appear.
  EXPECT_FALSE(contains(run.transcript, "    Real roots"));
  EXPECT_TRUE(run.state.modelSpecified);
  EXPECT_FALSE(run.state.arEstimated);
  EXPECT_FALSE(m.bandLimited);
  EXPECT_TRUE(m.contaminated);
  EXPECT_EQ(m.varEpsilon, 1.0);
}

// The polynomial is (1 - 0.81 z + 0.6561 z^2)(1 + 0.5 z), where 0.81 is 2 * 0.81 * cos 60 and
// 0.6561 is 0.81 squared. This gives alpha = 1, -0.31, 0.2511, 0.32805.
TEST(ModelDialogueTest, PolarPairAndSignedRealRoot) {
  // Pair at 60 degrees with modulus 0.81, real root -0.5; no zeros.
  const DialogueRun run = runDialogue(std::string(kPolarPoles) + "3\n1\n60\n0.81\n-0.5\n\n\nn\n\n");
  const ArmaModel& m = run.state.model;
  EXPECT_TRUE(run.allAnswersRead);
  EXPECT_EQ(m.p, 3);
  EXPECT_EQ(m.arPolar[2].theta, -60.0);
  EXPECT_EQ(m.arPolar[2].rho, 0.81);
  // A real root typed in polar form keeps its sign in rho with argument 0; it is not turned into
  // modulus 0.5 at 180 degrees.
  EXPECT_EQ(m.arPolar[3].rho, -0.5);
  EXPECT_EQ(m.arPolar[3].theta, 0.0);
  EXPECT_EQ(m.arRoots[3].re, -0.5);
  EXPECT_EQ(m.arRoots[3].im, 0.0);
  // The same pole computed apart from the dialogue: 0.405 + 0.7015i.
  const C pole = std::polar(0.81, 60.0 * 3.14159265358979323846 / 180.0);
  EXPECT_NEAR(m.arRoots[1].re, pole.real(), 1e-15);
  EXPECT_NEAR(m.arRoots[1].im, pole.imag(), 1e-15);
  expectCoefficients(m.alpha, productOfFactors({pole, std::conj(pole), -0.5}));
  EXPECT_TRUE(contains(run.transcript,
                       "    Specify  the argument theta[1] in degrees\n"
                       "    Specify  the modulus rho[1]\n    Real roots\n"
                       "    Specify  the real root: root[3]\n"));
  EXPECT_TRUE(contains(run.transcript, "    rho(3) =  -0.5000\n    theta(3) =   0.0000\n"));
  // The Cartesian listing follows the prompt directly, with no empty line.
  EXPECT_TRUE(contains(run.transcript,
                       "    theta(3) =   0.0000\n\n\n    Press <RETURN> to continue\n"
                       "    root(1).re =   0.4050\n    root(1).im =   0.7015\n"));
}

// The pair 0.9 +- 1.2i has modulus sqrt(0.81 + 1.44) = 1.5, so (1 - 1.8 z + 2.25 z^2)(1 - 2 z)
// gives mu = 1, -3.8, 5.85, -4.5. Poles of these moduli would be refused.
TEST(ModelDialogueTest, ZerosByRootsAreNotTestedForStability) {
  // No poles; one real zero of modulus 2 and a complex pair of modulus 1.5.
  const DialogueRun run = runDialogue("n\ny\nn\ny\n3\n1\n0.9\n1.2\n2\n\n\n\n");
  const ArmaModel& m = run.state.model;
  EXPECT_TRUE(run.allAnswersRead);
  EXPECT_EQ(m.p, 0);
  // Without poles the denominator is the constant 1.
  EXPECT_EQ(m.alpha[0], 1.0);
  EXPECT_EQ(m.q, 3);
  EXPECT_EQ(m.maPairs, 1);
  expectCoefficients(m.mu, productOfFactors({C(0.9, 1.2), C(0.9, -1.2), 2.0}));
  EXPECT_FALSE(contains(run.transcript, "less than unity"));
}

TEST(ModelDialogueTest, CoefficientsAreTurnedIntoPairedRoots) {
  // (1 - 0.3 z)(1 - z + 0.5 z^2): the real root is found first from the origin.
  const std::vector<double> gamma = productOfFactors({0.3, C(0.5, 0.5), C(0.5, -0.5)});
  std::string answers = std::string(kCoefficientPoles) + "3\n";
  // The coefficients are 1, -1.3, 0.8 and -0.15, so the six decimals of std::to_string lose
  // nothing beyond rounding error.
  for (double g : gamma) answers += std::to_string(g) + "\n";
  ProgramState start;
  // A stale count, which the number of pairs found among the computed roots must replace.
  start.model.arPairs = 7;
  const DialogueRun run = runDialogue(answers + "n\n\n", start);
  const ArmaModel& m = run.state.model;
  EXPECT_TRUE(run.allAnswersRead);
  EXPECT_TRUE(contains(run.transcript,
                       "    You have chosen to specify the polynomial coefficients\n"
                       "    What is the order of the polynomial?\n\n"
                       "    Real coefficients\n\n    Specify   gamma[0]\n"));
  EXPECT_TRUE(contains(run.transcript, "    The polynomial has passed the preliminary tests"));
  EXPECT_EQ(m.p, 3);
  EXPECT_EQ(m.arPairs, 1);
  expectCoefficients(m.alpha, gamma);
  // The pair takes entries 1 and 2 and the real root entry 3, whatever order the search found them
  // in.
  EXPECT_NEAR(m.arRoots[1].re, 0.5, 1e-12);
  EXPECT_NEAR(m.arRoots[1].im, 0.5, 1e-12);
  // Compared exactly although the roots are computed numerically: the two partners must mirror
  // each other to the last bit.
  EXPECT_EQ(m.arRoots[2].re, m.arRoots[1].re);
  EXPECT_EQ(m.arRoots[2].im, -m.arRoots[1].im);
  EXPECT_NEAR(m.arRoots[3].re, 0.3, 1e-12);
  EXPECT_EQ(m.arRoots[3].im, 0.0);
  EXPECT_NEAR(m.arPolar[1].theta, 45.0, 1e-9);
  EXPECT_NEAR(m.arPolar[2].theta, -45.0, 1e-9);
  EXPECT_NEAR(m.arPolar[1].rho, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(m.arPolar[3].rho, 0.3, 1e-12);
}

// For 2 - z the root is 1 / 2 = 0.5. The typed coefficients stay 2 and -1; they are not divided by
// gamma[0], whereas the root forms give a polynomial starting with 1.
TEST(ModelDialogueTest, CoefficientFormKeepsTheLeadingCoefficient) {
  const DialogueRun run = runDialogue(std::string(kCoefficientPoles) + "1\n2\n-1\nn\n\n");
  const ArmaModel& m = run.state.model;
  EXPECT_EQ(m.p, 1);
  expectCoefficients(m.alpha, {2, -1});
  EXPECT_DOUBLE_EQ(m.arRoots[1].re, 0.5);
  EXPECT_EQ(m.arPairs, 0);
  EXPECT_TRUE(contains(run.transcript, "    alpha(0) =   2.0000\n    alpha(1) =  -1.0000\n"));
}

TEST(ModelDialogueTest, ZerosByCoefficientsGetPairedToo) {
  const DialogueRun run = runDialogue("n\ny\nn\nn\n2\n1\n-1\n0.5\n\n");
  const ArmaModel& m = run.state.model;
  EXPECT_TRUE(run.allAnswersRead);
  EXPECT_EQ(m.q, 2);
  EXPECT_EQ(m.maPairs, 1);
  // The member of the pair above the real axis comes first, as it does for the poles.
  EXPECT_GT(m.maRoots[1].im, 0.0);
  expectCoefficients(m.mu, {1, -1, 0.5});
}

// A refusal, then an accepted answer: the message appears, and the model is
// the one of the accepted answer.
struct RefusalCase {
  // Becomes part of the test name, so it must be unique within the suite and made of characters
  // GoogleTest accepts in a name.
  const char* name;
  // The complete script, including the prefix that chooses the form of the poles.
  std::string answers;
  std::string message;
  // The exact number of times the message appears. Zero marks an answer that must be accepted
  // without it.
  int times;
  int16_t p;
  std::vector<double> alpha;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// a dump of the object.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class ModelRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Counting the message, rather than only finding it, also catches a refusal repeated once too
// often. The model is then checked against the last, accepted answer.
TEST_P(ModelRefusalTest, RefusesThenAccepts) {
  const RefusalCase& c = GetParam();
  const DialogueRun run = runDialogue(c.answers);
  EXPECT_TRUE(run.allAnswersRead);
  EXPECT_EQ(countOf(run.transcript, c.message), c.times) << run.transcript;
  EXPECT_EQ(run.state.model.p, c.p);
  expectCoefficients(run.state.model.alpha, c.alpha);
}

// These texts are matched as they stand, with their indentation and line ends, so a change of
// wording in the dialogue must be repeated here.
const char kUnity[] = "    The modulus of the root must be less than unity\n";
const char kOverflow[] = "    The root is too large: the polynomial coefficients overflow\n";
const char kNoRoots[] = "    The roots cannot be computed!\n    Respecify the coefficients.\n";

// Numbers typed out in full digits: 1e80, 1e200, 1e250 and 1e-250.
const std::string kHuge80 = "1" + std::string(80, '0');
// Representable on its own, but the product of two such roots, 1e400, is beyond the largest
// double, about 1.8e308.
const std::string kHuge200 = "1" + std::string(200, '0');
const std::string kHuge250 = "1" + std::string(250, '0');
// 249 zeros after the point put the 1 in the 250th decimal place.
const std::string kTiny250 = "0." + std::string(249, '0') + "1";

// gamma[0] = 1e80 and gamma[1..order] = 1: a stable polynomial whose roots,
// of modulus about 1e-80^(1/order), Muller's search does not reach.
std::string hugeThenOnes(int order) {
  // Yields order + 1 lines, one for each coefficient. The line with the order itself is left to
  // the caller.
  std::string answers = kHuge80 + "\n";
  for (int j = 1; j <= order; ++j) answers += "1\n";
  return answers;
}

// gamma[0] = 1e-250, gamma[1] = 1e250 and gamma[2..order] = 1: one root is
// about -gamma[1] / gamma[0] = -1e500, beyond the range of doubles.
std::string rootBeyondRange(int order) {
  // The first two lines are written whatever the order, so order must be at least 1 for the script
  // to hold order + 1 coefficients.
  std::string answers = kTiny250 + "\n" + kHuge250 + "\n";
  for (int j = 2; j <= order; ++j) answers += "1\n";
  return answers;
}

// 1 - 0.5 z typed as a polynomial of the given order.
std::vector<double> firstOrderCoefficients(int order) {
  // The order must be at least 1, since c[1] is written below; the higher coefficients stay zero.
  std::vector<double> c(static_cast<std::size_t>(order) + 1, 0.0);
  c[0] = 1.0;
  c[1] = -0.5;
  return c;
}

// The values 1, -0.5 and 0 are exact in the six decimals of std::to_string. The trailing zeros are
// typed too, and the model keeps the full order, not 1.
std::string firstOrderPadded(int order) {
  std::string answers;
  for (double c : firstOrderCoefficients(order)) answers += std::to_string(c) + "\n";
  return answers;
}

const char kUnstable[] = "    The roots are unstable!\n    Respecify the coefficients.\n";

// Some traces: the pair 0.8 +- 0.6i has modulus 1, so both its parts are asked again. Two pairs
// need four roots, so with order 3 the pairs question appears twice. 1 - 1.5 z + 0.5 z^2 has the
// roots 1 and 0.5; all its coefficients are asked again, but not the order. A constant 2 has no
// roots and is accepted. Modulus -0.5 at 45 degrees is accepted and turns the pair round: the
// middle coefficient becomes +2 * 0.5 * cos 45 = 0.7071.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelRefusalTest,
    ::testing::Values(
        RefusalCase{"CartesianRealPoleOnTheCircle",
                    std::string(kCartesianPoles) + "1\n1\n-0.4\n\n\nn\n\n",
                    kUnity,
                    1,
                    1,
                    {1, 0.4}},
        RefusalCase{"CartesianPairOutsideAskedFromItsRealPart",
                    std::string(kCartesianPoles) + "2\n1\n0.8\n0.6\n0.5\n0.5\n\n\nn\n\n",
                    kUnity,
                    1,
                    2,
                    {1, -1, 0.5}},
        RefusalCase{"PolarPairOfModulusOne",
                    std::string(kPolarPoles) + "2\n1\n45\n1\n45\n-1.5\n45\n0.5\n\n\nn\n\n",
                    kUnity,
                    2,
                    2,
                    {1, -std::sqrt(0.5), 0.25}},
        RefusalCase{"PolarRealPoleBelowMinusOne",
                    std::string(kPolarPoles) + "1\n-1.2\n0.25\n\n\nn\n\n",
                    kUnity,
                    1,
                    1,
                    {1, -0.25}},
        RefusalCase{"UnstableCoefficientsAskedAgainWhole",
                    std::string(kCoefficientPoles) + "2\n1\n-1.5\n0.5\n1\n-1\n0.5\nn\n\n",
                    kUnstable,
                    1,
                    2,
                    {1, -1, 0.5}},
        RefusalCase{"NoPolesGivenAsAConstant",
                    std::string(kCoefficientPoles) + "0\n2\nn\n\n",
                    kUnstable,
                    0,
                    0,
                    {2}},
        RefusalCase{"ZeroLeadingCoefficient",
                    std::string(kCoefficientPoles) + "0\n0\n3\nn\n\n",
                    "    The coefficient gamma[0] must not be zero.\n",
                    1,
                    0,
                    {3}},
        RefusalCase{"OrderAboveTwenty",
                    std::string(kCartesianPoles) + "21\n1\n0.5\n\n\nn\n\n",
                    "    This integer exceeds 20! (Try again).\n",
                    1,
                    1,
                    {1, -0.5}},
        RefusalCase{"CoefficientOrderAboveTwenty",
                    std::string(kCoefficientPoles) + "25\n1\n1\n-0.5\nn\n\n",
                    "    This integer exceeds 20! (Try again).\n",
                    1,
                    1,
                    {1, -0.5}},
        RefusalCase{"PairsAboveTwenty",
                    std::string(kCartesianPoles) + "2\n21\n0\n0.5\n0.2\n\n\nn\n\n",
                    "    This integer exceeds 20! (Try again).\n",
                    1,
                    2,
                    {1, -0.7, 0.1}},
        RefusalCase{"MorePairsThanTheOrderAllows",
                    std::string(kCartesianPoles) + "3\n2\n0\n0.5\n0.2\n0.1\n\n\nn\n\n",
                    "    How may pairs of complex conjugates?\n", 2, 3,
                    productOfFactors({0.5, 0.2, 0.1})},
        RefusalCase{"PolarPairWithNegativeModulusPointsTheOtherWay",
                    std::string(kPolarPoles) + "2\n1\n45\n-0.5\n\n\nn\n\n",
                    kUnity,
                    0,
                    2,
                    {1, std::sqrt(0.5), 0.25}},
        RefusalCase{"TextWhereANumberIsRead",
                    std::string(kCartesianPoles) + "1\nhalf\n0.5\n\n\nn\n\n",
                    "Type a number ! ",
                    1,
                    1,
                    {1, -0.5}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Zeros are not tested for stability, but they too must give finite roots and
// coefficients: a refusal, then an accepted answer.
struct ZeroRefusalCase {
  const char* name;
  // Starts at the choice of form: unlike in RefusalCase, the answers for no poles and for zeros
  // are put in front by the test.
  std::string answers;
  std::string message;
  int16_t q;
  std::vector<double> mu;
};

void PrintTo(const ZeroRefusalCase& c, std::ostream* os) { *os << c.name; }

class ZeroRefusalTest : public ::testing::TestWithParam<ZeroRefusalCase> {};

TEST_P(ZeroRefusalTest, RefusesOnceThenAccepts) {
  const ZeroRefusalCase& c = GetParam();
  // "n" declines poles and "y" announces zeros, so every script here works on the moving-average
  // side.
  const DialogueRun run = runDialogue("n\ny\n" + c.answers);
  EXPECT_TRUE(run.allAnswersRead);
  EXPECT_EQ(countOf(run.transcript, c.message), 1) << run.transcript;
  // An overflowed value must not reach the listings, not even before the refusal.
  EXPECT_FALSE(contains(run.transcript, "inf")) << run.transcript;
  EXPECT_FALSE(contains(run.transcript, "nan")) << run.transcript;
  EXPECT_EQ(run.state.model.q, c.q);
  expectCoefficients(run.state.model.mu, c.mu);
}

// These prefixes follow the answer that there are zeros: no polar form, then Cartesian form.
const char kCartesianZeros[] = "n\ny\n";
const char kPolarZeros[] = "y\n";
// Both root forms declined, so the coefficients are asked for.
const char kCoefficientZeros[] = "n\nn\n";

// In the first case 1e200 is accepted once and refused as second zero; 0 then gives mu = 1,
// -1e200, 0. A pair 0 +- 1e200i fails at once, its modulus squared being 1e400. The polar pair of
// modulus 2 at 45 degrees gives 1, -4 cos 45 = -2.8284, 4. In the coefficient cases the order is
// typed once and the whole set of coefficients twice. Expected huge values are converted from the
// typed text, as only the identical double meets the tolerance.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZeroRefusalTest,
    ::testing::Values(
        // The second zero of 1e200 would make the constant term 1e400: that
        // root is asked again.
        ZeroRefusalCase{
            "CartesianProductOverflows",
            std::string(kCartesianZeros) + "2\n0\n" + kHuge200 + "\n" + kHuge200 + "\n0\n\n\n\n",
            kOverflow, 2, productOfFactors({textToReal(kHuge200), 0.0})},
        ZeroRefusalCase{
            "CartesianPairProductOverflows",
            std::string(kCartesianZeros) + "2\n1\n0\n" + kHuge200 + "\n0.5\n0.5\n\n\n\n",
            kOverflow,
            2,
            {1, -1, 0.5}},
        ZeroRefusalCase{
            "PolarRealRootsProductOverflows",
            std::string(kPolarZeros) + "2\n0\n" + kHuge200 + "\n" + kHuge200 + "\n-2\n\n\n\n",
            kOverflow, 2, productOfFactors({textToReal(kHuge200), -2.0})},
        ZeroRefusalCase{"PolarPairProductOverflows",
                        std::string(kPolarZeros) + "2\n1\n45\n" + kHuge200 + "\n45\n2\n\n\n\n",
                        kOverflow,
                        2,
                        {1, -2 * std::sqrt(2.0), 4}},
        ZeroRefusalCase{"CoefficientsOfOrderSixteenWhoseRootsOverflow",
                        std::string(kCoefficientZeros) + "16\n" + rootBeyondRange(16) +
                            firstOrderPadded(16) + "\n",
                        kNoRoots, 16, firstOrderCoefficients(16)},
        ZeroRefusalCase{"CoefficientsOfOrderTwentyWhoseRootsOverflow",
                        std::string(kCoefficientZeros) + "20\n" + rootBeyondRange(20) +
                            firstOrderPadded(20) + "\n",
                        kNoRoots, 20, firstOrderCoefficients(20)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Stable coefficients whose roots Muller's searches cannot reach (1e80 beside
// ones: their squares overflow) and a moving-average polynomial on which every
// search starts flat: accepted at once, the roots from the companion matrix.
struct UnreachedRootsCase {
  const char* name;
  std::string answers;
  // Chooses the side that is checked: true for p, alpha and the ar tables, false for q, mu and the
  // ma tables.
  bool poles;
  // Constant term first, so the order is the size less one.
  std::vector<double> gamma;
  // Inclusive bounds on the rho of every root. Being positive, they also require a computed
  // negative real root to be stored with a positive modulus.
  double smallestModulus;
  double largestModulus;
};

void PrintTo(const UnreachedRootsCase& c, std::ostream* os) { *os << c.name; }

class UnreachedRootsTest : public ::testing::TestWithParam<UnreachedRootsCase> {};

TEST_P(UnreachedRootsTest, AcceptedWithEveryRoot) {
  const UnreachedRootsCase& c = GetParam();
  const DialogueRun run = runDialogue(c.answers);
  EXPECT_TRUE(run.allAnswersRead);
  // Both messages that reject a set of coefficients contain this word, so its absence shows that
  // the first set was accepted.
  EXPECT_FALSE(contains(run.transcript, "Respecify")) << run.transcript;
  const ArmaModel& m = run.state.model;
  const int order = static_cast<int>(c.gamma.size()) - 1;
  EXPECT_EQ(c.poles ? m.p : m.q, order);
  expectCoefficients(c.poles ? m.alpha : m.mu, c.gamma);
  const PolarTable& polar = c.poles ? m.arPolar : m.maPolar;
  const ComplexTable& roots = c.poles ? m.arRoots : m.maRoots;
  std::vector<C> found;
  for (int j = 1; j <= order; ++j) {
    EXPECT_GE(polar[j].rho, c.smallestModulus) << "root " << j;
    EXPECT_LE(polar[j].rho, c.largestModulus) << "root " << j;
    found.push_back(C(roots[j].re, roots[j].im));
  }
  // gamma[0] (1 - r(1) z) ... (1 - r(n) z) gives the coefficients back, to
  // rounding beside the largest of them.
  const std::vector<C> product = complexProductOfFactors(found);
  // The allowance follows the largest coefficient. With gamma[0] = 1e80 it is 1e68, so in that
  // case the bounds on the moduli say more about the roots than the expansion does.
  double largest = 0.0;
  for (double g : c.gamma) largest = std::max(largest, std::fabs(g));
  for (int j = 0; j <= order; ++j) {
    const double g = c.gamma[static_cast<std::size_t>(j)];
    // The product of the factors starts with 1, so it is multiplied by gamma[0] before the
    // comparison.
    EXPECT_LE(std::abs(c.gamma[0] * product[static_cast<std::size_t>(j)] - g), 1e-12 * largest)
        << "coefficient " << j;
  }
}

// The numbers that hugeThenOnes types, with gamma[0] converted from the same text so that it is
// the same double.
std::vector<double> hugeThenOnesCoefficients(int order) {
  std::vector<double> gamma(static_cast<std::size_t>(order) + 1, 1.0);
  gamma[0] = textToReal(kHuge80);
  return gamma;
}

// Order 16, largest root modulus 1.23: gamma(0) = gamma(i) = gamma(-1) for the
// reversed polynomial, the three points every search starts from.
const std::vector<double> kFlatMovingAverage{0.8,  0.9,  0.7,  1.5,  1.5,  1.0,  1.9, 0.5, -0.1,
                                             -0.4, -1.5, -1.5, -1.6, -0.9, -0.5, 0.1, 0.2};

// Writes the order line as well, unlike hugeThenOnes. gamma must not be empty, because size() - 1
// is unsigned and would wrap round.
std::string typed(const std::vector<double>& gamma) {
  std::string answers = std::to_string(gamma.size() - 1) + "\n";
  for (double g : gamma) answers += formatReal(g, 0, 1) + "\n";
  return answers;
}

// |r|^12 = 1e-80: |r| = 2.154e-7.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreachedRootsTest,
    ::testing::Values(UnreachedRootsCase{"HugeConstantPoles",
                                         std::string(kCoefficientPoles) + "12\n" +
                                             hugeThenOnes(12) + "n\n\n",
                                         true, hugeThenOnesCoefficients(12), 2.15e-7, 2.16e-7},
                      UnreachedRootsCase{"FlatStartZeros",
                                         std::string("n\ny\n") + kCoefficientZeros +
                                             typed(kFlatMovingAverage) + "\n",
                                         false, kFlatMovingAverage, 0.425, 1.231}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Twenty poles, the capacity of the root tables: ten pairs typed in polar form,
// and the same polynomial typed as coefficients.
TEST(ModelDialogueTest, OrderTwentyInPolarFormAndAsCoefficients) {
  std::vector<C> poles;
  std::string answers = std::string(kPolarPoles) + "20\n10\n";
  for (int k = 1; k <= 10; ++k) {
    // Arguments 16, 32, ... 160 degrees: ten different poles above the real axis, so with their
    // conjugates they fill order 20 and leave no real root.
    answers += std::to_string(16 * k) + "\n0.6\n";
    poles.push_back(std::polar(0.6, 16 * k * 3.14159265358979323846 / 180.0));
    poles.push_back(std::conj(poles.back()));
  }
  const std::vector<double> gamma = productOfFactors(poles);
  const DialogueRun byRoots = runDialogue(answers + "\n\nn\n\n");
  EXPECT_TRUE(byRoots.allAnswersRead);
  EXPECT_EQ(byRoots.state.model.p, 20);
  EXPECT_EQ(byRoots.state.model.arPairs, 10);
  expectCoefficients(byRoots.state.model.alpha, gamma);
  // The last entry of the root tables must be listed too.
  EXPECT_TRUE(contains(byRoots.transcript, "    root(20).im = "));

  std::string typed = std::string(kCoefficientPoles) + "20\n";
  char number[40];
  for (double g : gamma) {
    // Seventeen decimals are needed: the last coefficient is 0.6^20, about 3.656e-5, which
    // std::to_string would cut to 0.000037. No coefficient exceeds 1.6^20, about 12089, so the
    // text fits the buffer.
    std::snprintf(number, sizeof number, "%.17f\n", g);
    typed += number;
  }
  const DialogueRun byCoefficients = runDialogue(typed + "n\n\n");
  const ArmaModel& m = byCoefficients.state.model;
  EXPECT_TRUE(byCoefficients.allAnswersRead);
  EXPECT_EQ(m.p, 20);
  EXPECT_EQ(m.arPairs, 10);
  // The odd entries hold the first member of each pair. The order in which the pairs are found is
  // not prescribed, so only the modulus they share is compared.
  for (int j = 1; j <= 20; j += 2) {
    // Much wider than the tolerance for order 3, since the roots are computed from rounded
    // coefficients of order 20.
    EXPECT_NEAR(m.arPolar[j].rho, 0.6, 1e-6) << j;
    EXPECT_EQ(m.arRoots[j + 1].im, -m.arRoots[j].im) << j;
  }
}

TEST(ModelDialogueTest, NoPolesAndNoZerosLeaveNoPairs) {
  // A former model had pairs; a model without poles or zeros has none to report.
  ProgramState start;
  start.model.arPairs = 2;
  start.model.maPairs = 1;
  // Declines poles, declines zeros, then answers the one pause after the coefficients.
  const DialogueRun run = runDialogue("n\nn\n\n", start);
  EXPECT_TRUE(run.allAnswersRead);
  EXPECT_EQ(run.state.model.p, 0);
  EXPECT_EQ(run.state.model.q, 0);
  EXPECT_EQ(run.state.model.arPairs, 0);
  EXPECT_EQ(run.state.model.maPairs, 0);
}

TEST(ModelDialogueTest, OrderOneSkipsThePairsQuestion) {
  // The root follows the order directly. If the pairs were asked for, 0.5 would be read as their
  // number and the rest of the script would be out of step.
  const DialogueRun run = runDialogue(std::string(kCartesianPoles) + "1\n0.5\n\n\nn\n\n");
  EXPECT_TRUE(run.allAnswersRead);
  EXPECT_FALSE(contains(run.transcript, "pairs"));
  EXPECT_TRUE(contains(run.transcript, "    Real roots\n    Specify  root[1].re\n"));
}

// With a real part of 0 the quotient im / re does not exist, yet the argument must be exactly 90
// and its conjugate's -90. The model is 1 + 0.25 z^2.
TEST(ModelDialogueTest, ImaginaryAxisPoleHasArgumentNinety) {
  const DialogueRun run = runDialogue(std::string(kCartesianPoles) + "2\n1\n0\n0.5\n\n\nn\n\n");
  EXPECT_EQ(run.state.model.arPolar[1].theta, 90.0);
  EXPECT_EQ(run.state.model.arPolar[2].theta, -90.0);
  expectCoefficients(run.state.model.alpha, {1, 0, 0.25});
}

TEST(ModelDialogueTest, RealRootAfterAComplexOneHasNoImaginaryPart) {
  ProgramState start;
  // The leftover shares its real part with the first new root, so only the imaginary part can
  // reveal that the old entry was not fully replaced.
  start.model.arRoots[1] = {0.3, 0.4};
  const DialogueRun run =
      runDialogue(std::string(kCartesianPoles) + "2\n0\n0.3\n0.2\n\n\nn\n\n", start);
  EXPECT_EQ(run.state.model.arRoots[1].im, 0.0);
  EXPECT_EQ(run.state.model.arPairs, 0);
  // (1 - 0.3 z)(1 - 0.2 z) = 1 - 0.5 z + 0.06 z^2.
  expectCoefficients(run.state.model.alpha, {1, -0.5, 0.06});
}

// The question before a new sample: retain the model already specified?
struct RetainCase {
  const char* name;
  bool specified;
  // Empty when no question is expected, so that a question asked by mistake finds no answer and
  // shows in the transcript.
  const char* answers;
  // Expected both as the return value and as the state of modelSpecified afterwards.
  bool retained;
  // The whole output, compared for equality and not searched for a part.
  const char* transcript;
};

void PrintTo(const RetainCase& c, std::ostream* os) { *os << c.name; }

const char kRetainQuestion[] =
    "    You have already specified the model. Do you wish to retain it Y/N?\n";

// With no model specified the result is false without a question; with one, the answer alone
// decides.
const RetainCase kRetainCases[] = {
    {"Yes", true, "y\n", true, kRetainQuestion},
    {"No", true, "n\n", false, kRetainQuestion},
    {"NoModelAsksNothing", false, "", false, ""},
};

class RetainModelTest : public testing::TestWithParam<RetainCase> {};

TEST_P(RetainModelTest, KeepsTheModelOnlyOnYes) {
  const RetainCase& c = GetParam();
  ProgramState state;
  state.modelSpecified = c.specified;
  ScriptedConsole console(c.answers);
  EXPECT_EQ(retainSpecifiedModel(state), c.retained);
  // Answering no must also clear the flag, so that the state no longer counts as having a model.
  EXPECT_EQ(state.modelSpecified, c.retained);
  EXPECT_EQ(console.output(), c.transcript);
  EXPECT_TRUE(console.exhausted());
}

INSTANTIATE_TEST_SUITE_P(Answers, RetainModelTest, testing::ValuesIn(kRetainCases),
                         [](const testing::TestParamInfo<RetainCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
