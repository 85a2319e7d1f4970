// Jury's stability test and the Muller root finder against polynomials built
// plainly from known roots.
#include "model/roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

#include "model/model_dialogue.h"
#include "model/polar_form.h"
#include "model/root_tables.h"
#include "support/polynomials.h"
#include "support/scripted_console.h"

namespace {

using C = std::complex<double>;

CoefficientVector vectorOf(const std::vector<double>& a) {
  CoefficientVector v;
  for (std::size_t j = 0; j < a.size(); ++j) v[static_cast<int>(j)] = a[j];
  return v;
}

ComplexTable tableOf(const std::vector<double>& a) {
  ComplexTable t;
  for (std::size_t j = 0; j < a.size(); ++j) t[static_cast<int>(j)] = {a[j], 0.0};
  return t;
}

// Largest distance between the expected roots and the found ones, matched one
// to one (each expected root takes the nearest unused found root).
double setDistance(const std::vector<C>& expected, const ComplexTable& found) {
  const int n = static_cast<int>(expected.size());
  std::vector<bool> used(static_cast<std::size_t>(n) + 1, false);
  double worst = 0.0;
  for (const C& e : expected) {
    int best = 0;
    double bestDistance = 1e300;
    for (int j = 1; j <= n; ++j) {
      const double d = std::abs(C(found[j].re, found[j].im) - e);
      if (!used[static_cast<std::size_t>(j)] && d < bestDistance) {
        best = j;
        bestDistance = d;
      }
    }
    if (best == 0) return 1e300;
    used[static_cast<std::size_t>(best)] = true;
    worst = std::max(worst, bestDistance);
  }
  return worst;
}

struct JuryCase {
  const char* name;
  std::vector<double> a;
  bool stable;
  const char* transcript;
};

class JuryTest : public ::testing::TestWithParam<JuryCase> {};

// The test itself writes nothing; the dialogue's report of its verdict gives
// the diagnostic lines.
TEST_P(JuryTest, VerdictAndDiagnosticLines) {
  const JuryCase& c = GetParam();
  ScriptedConsole console;
  const CoefficientVector a = vectorOf(c.a);
  CoefficientVector copy = a;
  const JuryVerdict verdict = juryStabilityTest(copy, static_cast<int16_t>(c.a.size() - 1));
  EXPECT_EQ(verdict.stable(), c.stable);
  EXPECT_EQ(console.output(), "");
  writeStabilityReport(verdict);
  EXPECT_EQ(console.output(), c.transcript);
  for (std::size_t j = 0; j < c.a.size(); ++j) {
    EXPECT_EQ(copy[static_cast<int>(j)], c.a[j]);  // the caller's vector is kept
  }
}

const char kPassed[] = "    The polynomial has passed the preliminary tests\n\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, JuryTest,
    ::testing::Values(
        JuryCase{"FirstOrderStable", {1, -0.5}, true, ""},
        JuryCase{"UnitRoot",
                 {1, -1},
                 false,
                 "Abs(alpha[0]) <= Abs(alpha[p]): stable is false\nq(1) <= 0: stable is false\n"},
        JuryCase{"RootsOneAndHalf", {1, -1.5, 0.5}, false, "q(1) <= 0: stable is false\n"},
        JuryCase{"RootMinusOne",
                 {1, 1},
                 false,
                 "Abs(alpha[0]) <= Abs(alpha[p]): stable is false\n q(-1) <= 0: stable is false\n"},
        JuryCase{"CubicNearCircle", {1, 0, 0, -0.9}, true, kPassed},
        JuryCase{"NegatedCoefficients",
                 {-1, 0.5},
                 false,
                 "q(1) <= 0: stable is false\n q(-1) <= 0: stable is false\n"},
        // Roots 0.5 +- 0.9i (modulus 1.03) and 0.1: the preliminary tests pass.
        JuryCase{"ComplexPairOutside",
                 {1, -1.1, 1.16, -0.106},
                 false,
                 "    The polynomial has passed the preliminary tests\n\n"
                 "    THE POLYNOMIAL IS UNSTABLE\n\n"},
        // The reductions go on after the first failure: two of the three fail.
        JuryCase{"TwoFailedReductions",
                 {1, -0.9, 0.6, -0.1, 0.8},
                 false,
                 "    The polynomial has passed the preliminary tests\n\n"
                 "    THE POLYNOMIAL IS UNSTABLE\n\n"
                 "    THE POLYNOMIAL IS UNSTABLE\n\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The verdict agrees with the moduli of the roots the polynomial was built from.
TEST(JuryAgreementTest, AgreesWithKnownRoots) {
  std::mt19937 generator(2024);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  ScriptedConsole console;
  for (int trial = 0; trial < 400; ++trial) {
    const int n = 1 + trial % 12;
    std::vector<C> roots;
    double largest = 0.0;
    while (static_cast<int>(roots.size()) < n) {
      const double modulus = 0.2 + 0.95 * unit(generator);
      // Keep clear of the circle itself, where rounding decides.
      if (std::fabs(modulus - 1.0) < 0.02) continue;
      largest = std::max(largest, modulus);
      if (n - static_cast<int>(roots.size()) >= 2 && unit(generator) < 0.6) {
        const double angle = 3.0 * unit(generator);
        roots.push_back(std::polar(modulus, angle));
        roots.push_back(std::polar(modulus, -angle));
      } else {
        roots.push_back(unit(generator) < 0.5 ? modulus : -modulus);
      }
    }
    const std::vector<double> a = productOfFactors(roots);
    EXPECT_EQ(juryStabilityTest(vectorOf(a), static_cast<int16_t>(n)).stable(), largest < 1.0)
        << "trial " << trial;
  }
}

// Orders 1 to 20 from chosen roots: the first root (or pair) of modulus 0.95
// or 0.999 (stable) or 1.001 or 1.05 (unstable), the others drawn from
// 0.5 .. 0.999 or from 0.9 .. 0.999. Each reduction squares the size of the
// terms: with many roots near the circle the leading term of the high orders
// shrinks below the range of the arithmetic, and so do coefficients scaled to
// about 1e-150, while those scaled to about 1e150 grow beyond it.
TEST(JuryAgreementTest, OrdersUpToTwentyOnBothSidesOfTheCircle) {
  std::mt19937 generator(1958);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  ScriptedConsole console;
  for (int n = 1; n <= kMaxRoots; ++n) {
    for (const double lowest : {0.5, 0.9}) {
      for (const double first : {0.95, 0.999, 1.001, 1.05}) {
        std::vector<C> roots;
        while (static_cast<int>(roots.size()) < n) {
          const double modulus =
              roots.empty() ? first : lowest + (0.999 - lowest) * unit(generator);
          if (n - static_cast<int>(roots.size()) >= 2 && unit(generator) < 0.7) {
            const double angle = 0.05 + 3.0 * unit(generator);
            roots.push_back(std::polar(modulus, angle));
            roots.push_back(std::polar(modulus, -angle));
          } else {
            roots.push_back(unit(generator) < 0.5 ? modulus : -modulus);
          }
        }
        const std::vector<double> a = productOfFactors(roots);
        for (const double scale : {1.0, 1e150, 1e-150}) {
          CoefficientVector v;
          for (int j = 0; j <= n; ++j) v[j] = a[static_cast<std::size_t>(j)] * scale;
          EXPECT_EQ(juryStabilityTest(v, static_cast<int16_t>(n)).stable(), first < 1.0)
              << "order " << n << " roots from " << lowest << ", first " << first << " scale "
              << scale;
        }
      }
    }
  }
}

TEST(HornerDeflateTest, ValueAndQuotient) {
  // a(z) = 2 - 3z + z^3 = (z - 1)(z^2 + z - 2) + 0; at z = 2 the value is 4.
  const ComplexTable a = tableOf({2, -3, 0, 1});
  ComplexTable quotient;
  Complex value;
  hornerDeflate(a, 3, {1, 0}, quotient, value);
  EXPECT_DOUBLE_EQ(value.re, 0.0);
  EXPECT_DOUBLE_EQ(quotient[0].re, -2.0);
  EXPECT_DOUBLE_EQ(quotient[1].re, 1.0);
  EXPECT_DOUBLE_EQ(quotient[2].re, 1.0);
  hornerDeflate(a, 3, {2, 0}, quotient, value);
  EXPECT_DOUBLE_EQ(value.re, 4.0);
  // Deflating in place: the quotient may be the coefficient table itself.
  ComplexTable inPlace = a;
  hornerDeflate(inPlace, 3, {1, 0}, inPlace, value);
  EXPECT_DOUBLE_EQ(inPlace[0].re, -2.0);
  EXPECT_DOUBLE_EQ(inPlace[1].re, 1.0);
  EXPECT_DOUBLE_EQ(inPlace[2].re, 1.0);
}

TEST(PolynomialRootsTest, SecondOrderExample) {
  ComplexTable roots;
  PolarTable polar;
  polynomialRoots(2, tableOf({1, -1, 0.5}), roots, polar);
  EXPECT_LT(setDistance({C(0.5, 0.5), C(0.5, -0.5)}, roots), 1e-12);
  for (int j = 1; j <= 2; ++j) {
    EXPECT_NEAR(polar[j].rho, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(std::fabs(polar[j].theta), 45.0, 1e-9);
  }
  EXPECT_NEAR(polar[1].theta, -polar[2].theta, 1e-9);
}

TEST(PolynomialRootsTest, FirstOrderKeepsLeadingCoefficient) {
  ComplexTable roots;
  PolarTable polar;
  polynomialRoots(1, tableOf({2, -1}), roots, polar);
  EXPECT_DOUBLE_EQ(roots[1].re, 0.5);
  EXPECT_DOUBLE_EQ(roots[1].im, 0.0);
  EXPECT_DOUBLE_EQ(polar[1].theta, 0.0);
  EXPECT_DOUBLE_EQ(polar[1].rho, 0.5);
}

TEST(PolynomialRootsTest, DegreeZeroWritesNothing) {
  ComplexTable roots;
  roots[1] = {7, 7};
  PolarTable polar;
  polynomialRoots(0, tableOf({3}), roots, polar);
  EXPECT_EQ(roots[1].re, 7.0);
  EXPECT_EQ(polar[1].rho, 0.0);
}

struct KnownRootsCase {
  const char* name;
  std::vector<C> roots;
};

class KnownRootsTest : public ::testing::TestWithParam<KnownRootsCase> {};

TEST_P(KnownRootsTest, FoundAsASet) {
  const KnownRootsCase& c = GetParam();
  const int n = static_cast<int>(c.roots.size());
  ComplexTable roots;
  PolarTable polar;
  polynomialRoots(static_cast<int16_t>(n), tableOf(productOfFactors(c.roots)), roots, polar);
  EXPECT_LT(setDistance(c.roots, roots), 1e-8);
  for (int j = 1; j <= n; ++j) {
    EXPECT_NEAR(polar[j].rho, std::abs(C(roots[j].re, roots[j].im)), 1e-15);
  }
}

// n roots spread over a circle of the given modulus, in conjugate pairs
// (and one real root when n is odd).
std::vector<C> ring(int n, double modulus, double offset) {
  std::vector<C> roots;
  for (int k = 0; k < n / 2; ++k) {
    const double angle = offset + (3.14159265358979 - 2 * offset) * k / (n / 2);
    roots.push_back(std::polar(modulus, angle));
    roots.push_back(std::polar(modulus, -angle));
  }
  if (n % 2 == 1) roots.push_back(-modulus);
  return roots;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KnownRootsTest,
    ::testing::Values(
        KnownRootsCase{"RealRoots", {0.9, -0.7, 0.3, -0.1}}, KnownRootsCase{"ZeroRoot", {0.0, 0.5}},
        KnownRootsCase{"OutsideTheCircle", {2.0, C(0.3, 1.5), C(0.3, -1.5)}},
        KnownRootsCase{"Mixed",
                       {C(0.2, 0.9), C(0.2, -0.9), -0.95, 0.6, C(-0.5, 0.1), C(-0.5, -0.1)}},
        KnownRootsCase{"Ring10", ring(10, 0.9, 0.2)}, KnownRootsCase{"Ring15", ring(15, 0.8, 0.1)},
        KnownRootsCase{"Ring20", ring(20, 0.95, 0.1)},
        KnownRootsCase{"TwoRings20",
                       [] {
                         std::vector<C> r = ring(10, 0.9, 0.15);
                         for (const C& x : ring(10, 0.45, 0.3)) r.push_back(x);
                         return r;
                       }()},
        KnownRootsCase{"Small20", ring(20, 0.3, 0.1)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Random real polynomials of degree 1 to 20 with roots of modulus up to 0.98,
// kept at least 0.05 apart so that every root is well determined.
TEST(PolynomialRootsTest, RandomSeparatedRootsUpToDegreeTwenty) {
  std::mt19937 generator(77);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 200; ++trial) {
    const int n = 1 + trial % 20;
    std::vector<C> roots;
    while (static_cast<int>(roots.size()) < n) {
      const bool pair = n - static_cast<int>(roots.size()) >= 2 && unit(generator) < 0.6;
      const C candidate = pair ? std::polar(0.98 * unit(generator), 3.14 * unit(generator))
                               : C(0.98 * (2 * unit(generator) - 1), 0.0);
      bool separated = !pair || candidate.imag() > 0.025;
      for (const C& r : roots) separated = separated && std::abs(r - candidate) > 0.05;
      if (!separated) continue;
      roots.push_back(candidate);
      if (pair) roots.push_back(std::conj(candidate));
    }
    ComplexTable found;
    PolarTable polar;
    polynomialRoots(static_cast<int16_t>(n), tableOf(productOfFactors(roots)), found, polar);
    EXPECT_LT(setDistance(roots, found), 1e-7) << "trial " << trial << " degree " << n;
  }
}

// max |g[0] (1 - r(1) z) ... (1 - r(n) z) - g(z)| over the coefficients, beside
// the largest |g[j]|: how well the roots found make up the polynomial.
double expansionMismatch(const std::vector<C>& g, const ComplexTable& found) {
  std::vector<C> roots;
  for (std::size_t j = 1; j < g.size(); ++j) {
    roots.push_back(C(found[static_cast<int>(j)].re, found[static_cast<int>(j)].im));
  }
  const std::vector<C> product = complexProductOfFactors(roots);
  double mismatch = 0.0;
  double scale = 0.0;
  for (std::size_t j = 0; j < g.size(); ++j) {
    mismatch = std::max(mismatch, std::abs(g[0] * product[j] - g[j]));
    scale = std::max(scale, std::abs(g[j]));
  }
  return mismatch / scale;
}

std::vector<C> complexOf(const std::vector<double>& a) { return {a.begin(), a.end()}; }

// True when c(0), c(i) and c(-1) are the same number: the three points the
// first search starts from lie on a flat parabola.
bool flatAtTheStartingPoints(const ComplexTable& c, int16_t n) {
  ComplexTable quotient;
  Complex at0;
  Complex atI;
  Complex atMinus1;
  hornerDeflate(c, n, {0.0, 0.0}, quotient, at0);
  hornerDeflate(c, n, {0.0, 1.0}, quotient, atI);
  hornerDeflate(c, n, {-1.0, 0.0}, quotient, atMinus1);
  return at0.re == atI.re && at0.im == atI.im && at0.re == atMinus1.re && at0.im == atMinus1.im;
}

ComplexTable reversedTable(const std::vector<double>& gamma) {
  ComplexTable c;
  const int n = static_cast<int>(gamma.size()) - 1;
  for (int j = 0; j <= n; ++j) c[j] = {gamma[static_cast<std::size_t>(n - j)], 0.0};
  return c;
}

struct FlatStartCase {
  const char* name;
  std::vector<double> gamma;
};

class FlatStartTest : public ::testing::TestWithParam<FlatStartCase> {};

TEST_P(FlatStartTest, RootsMakeUpThePolynomial) {
  const std::vector<double>& gamma = GetParam().gamma;
  const int16_t n = static_cast<int16_t>(gamma.size() - 1);
  ASSERT_TRUE(flatAtTheStartingPoints(reversedTable(gamma), n));
  ComplexTable roots;
  PolarTable polar;
  polynomialRoots(n, tableOf(gamma), roots, polar);
  EXPECT_LT(expansionMismatch(complexOf(gamma), roots), 1e-13);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlatStartTest,
                         ::testing::Values(FlatStartCase{"StableQuartic", {1, 1, 1, 1, 0.4}},
                                           FlatStartCase{"Doubled", {2, 2, 2, 2, 0.5}},
                                           FlatStartCase{"Quintic", {1, 1, 1, 1, 0, 0.7}},
                                           FlatStartCase{"Unstable", {1, 0, 0, 0, -1, -0.2}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Computed independently: the stable quartic has no root at 0 or on the circle.
TEST(FlatStartTest, StableQuarticKeepsItsPoles) {
  ComplexTable roots;
  PolarTable polar;
  polynomialRoots(4, tableOf({1, 1, 1, 1, 0.4}), roots, polar);
  EXPECT_LT(setDistance({C(0.13305, 0.93120), C(0.13305, -0.93120), C(-0.63305, 0.22652),
                         C(-0.63305, -0.22652)},
                        roots),
            1e-5);
}

// Coefficients (increasing powers) of p(z) q(z).
std::vector<C> multiplied(const std::vector<C>& p, const std::vector<C>& q) {
  std::vector<C> product(p.size() + q.size() - 1, 0.0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    for (std::size_t j = 0; j < q.size(); ++j) product[i + j] += p[i] * q[j];
  }
  return product;
}

// c(z) = c0 + flat(z) q(z), where flat vanishes at 0, i and -1 and q has the
// chosen roots: c takes the value c0 at the three starting points. Roots and
// c0 are multiples of 1/4, so every coefficient and the three values are
// exact and the start is flat to the last bit.
std::vector<C> flatStartPolynomial(const std::vector<C>& flat, int degree, bool realRoots,
                                   std::mt19937& generator) {
  std::uniform_int_distribution<int> quarter(-5, 5);
  std::uniform_int_distribution<int> positiveQuarter(1, 5);
  std::vector<C> q{1.0};
  while (static_cast<int>(q.size()) + static_cast<int>(flat.size()) - 2 < degree) {
    const int left = degree - (static_cast<int>(q.size()) + static_cast<int>(flat.size()) - 2);
    const C root(quarter(generator) / 4.0, positiveQuarter(generator) / 4.0);
    if (realRoots && left >= 2) {
      q = multiplied(q, {std::norm(root), -2.0 * root.real(), 1.0});
    } else {
      q = multiplied(q, {-(realRoots ? C(root.real(), 0.0) : root), 1.0});
    }
  }
  std::vector<C> c = multiplied(flat, q);
  c[0] = C(positiveQuarter(generator) / 4.0 * (quarter(generator) < 0 ? -1 : 1), 0.0);
  return c;
}

// Real polynomials can be flat at the three points only from degree 4 (c - c0
// then has the roots 0, -1, i and -i); the deflated polynomials the search
// meets are complex, and those can be flat from degree 3. Lower degrees take
// three equal values only as constants.
TEST(FlatStartTest, ConstructedPolynomialsUpToDegreeTwenty) {
  std::mt19937 generator(31);
  const std::vector<C> realFlat{0.0, 1.0, 1.0, 1.0, 1.0};                  // z (z + 1) (z^2 + 1)
  const std::vector<C> complexFlat{0.0, C(0.0, -1.0), C(1.0, -1.0), 1.0};  // z (z + 1) (z - i)
  for (int degree = 3; degree <= kMaxRoots; ++degree) {
    for (int trial = 0; trial < 5; ++trial) {
      const bool real = degree >= 4 && trial % 2 == 0;
      const std::vector<C> c =
          flatStartPolynomial(real ? realFlat : complexFlat, degree, real, generator);
      ComplexTable a;
      for (int j = 0; j <= degree; ++j) a[j] = {c[j].real(), c[j].imag()};
      const int16_t n = static_cast<int16_t>(degree);
      ASSERT_TRUE(flatAtTheStartingPoints(a, n)) << "degree " << degree;
      ComplexTable work;
      ComplexTable zeros;
      if (real) {
        std::vector<double> gamma;
        for (int j = degree; j >= 0; --j) gamma.push_back(c[static_cast<std::size_t>(j)].real());
        PolarTable polar;
        polynomialRoots(n, tableOf(gamma), zeros, polar);
        EXPECT_LT(expansionMismatch(complexOf(gamma), zeros), 1e-10)
            << "degree " << degree << " trial " << trial;
      } else {
        // The zeros z(k) of c are the roots of its reversed form.
        allRoots(n, a, work, zeros);
        const std::vector<C> reversed(c.rbegin(), c.rend());
        EXPECT_LT(expansionMismatch(reversed, zeros), 1e-10)
            << "degree " << degree << " trial " << trial;
      }
    }
  }
}

// |c(r)| / sum |c[k]| |r|^k for c[j] = gamma[n - j], whose zeros are the roots
// r: the measure by which the root finder accepts a zero, 1e-9 at most.
double relativeValueAt(const std::vector<double>& gamma, const Complex& root) {
  const C r(root.re, root.im);
  C value = 0.0;
  double scale = 0.0;
  for (double g : gamma) {
    value = value * r + g;
    scale = scale * std::abs(r) + std::fabs(g);
  }
  return std::abs(value) / scale;
}

// Every root finite and accepted by the relative test, and the roots together
// giving the coefficients back; the first fault found, or "" when there is none.
std::string rootFault(const std::vector<double>& gamma) {
  const int16_t n = static_cast<int16_t>(gamma.size() - 1);
  ComplexTable roots;
  PolarTable polar;
  polynomialRoots(n, tableOf(gamma), roots, polar);
  if (!allFinite(1, n, roots)) return "a root is not finite";
  for (int j = 1; j <= n; ++j) {
    const double value = relativeValueAt(gamma, roots[j]);
    if (!(value <= 1e-9))
      return "root " + std::to_string(j) + " has the relative value " + std::to_string(value);
  }
  const double mismatch = expansionMismatch(complexOf(gamma), roots);
  if (!(mismatch < 1e-12))
    return "the roots give the coefficients back to " + std::to_string(mismatch);
  return "";
}

// One-decimal polynomials, degrees 10 to 20, whose reversed forms take one
// value at 0, i and -1 (root moduli 0.35 to 2.4): on each, some search from
// the usual and the turned starting points ends on no zero.
class FlatOneDecimalTest : public ::testing::TestWithParam<std::vector<double>> {};

TEST_P(FlatOneDecimalTest, EveryRootFound) { EXPECT_EQ(rootFault(GetParam()), ""); }

INSTANTIATE_TEST_SUITE_P(
    Degrees, FlatOneDecimalTest,
    ::testing::Values(
        std::vector<double>{-1.7, 0.4, -1.9, 1.2, -0.6, 1.1, 0.5, -2.6, 0.9, -2.9, 1.0},
        std::vector<double>{1.2, 1.8, -0.4, -0.1, -0.5, 1.6, -1.1, 0.4, -0.4, -3.1, 1.8, -0.8},
        std::vector<double>{-0.8, 1.4, 0.6, 1.5, 0.2, -1.7, 1.3, 2.0, 1.5, 1.2, -1.0, -2.6, -0.9},
        std::vector<double>{1.2, 0.4, 1.4, -2.0, -0.8, 0.6, -0.4, -1.6, 1.0, -0.8, -0.8, 3.8, -1.2,
                            0.7},
        std::vector<double>{-0.9, 0.1, -0.5, 1.0, 1.8, 0.3, 1.1, -0.7, 1.1, -0.3, -0.1, 0.2, -1.5,
                            0.4, 0.6},
        std::vector<double>{-1.5, 0.6, -0.3, -1.0, -1.6, -1.5, 1.9, 1.6, -0.2, 1.5, 0.5, -0.4, 3.5,
                            -0.4, -1.9, -1.8},
        std::vector<double>{0.8, 0.9, 0.7, 1.5, 1.5, 1.0, 1.9, 0.5, -0.1, -0.4, -1.5, -1.5, -1.6,
                            -0.9, -0.5, 0.1, 0.2},
        std::vector<double>{-2.0, 0.2, -0.9, -0.3, -1.2, -0.7, -1.2, -1.9, 0.2, 0.7, 1.9, -1.3, 0.3,
                            -2.9, -2.5, 0.8, 1.5},
        std::vector<double>{-2.0, -0.5, -0.2, 1.8, 0.9, 1.5, 1.4, 0.8, -0.2, -1.8, -0.6, -0.9, 0.3,
                            1.0, -0.4, -1.5, 1.2, -1.6},
        std::vector<double>{1.8, -0.4, -1.5, -1.4, -1.8, 0.0, 0.0, 0.8, 1.7, 0.7, 0.9, -1.4, 0.9,
                            1.8, 0.9, 2.3, -2.3, -1.8, 1.7},
        std::vector<double>{1.8,  0.6, -1.1, -1.7, -2.0, -1.4, 1.2,  0.1,  0.8, 0.7,
                            -1.3, 0.2, -1.5, 0.6,  -1.0, -0.8, -1.3, -2.7, 0.0, 0.7},
        std::vector<double>{1.0,  0.1,  1.0, -0.4, 0.0,  -1.6, 0.8,  -1.4, -0.6, -0.1, 0.1,
                            -1.0, -1.4, 2.0, -0.4, -1.0, -0.8, -2.2, -3.3, 2.0,  -1.8}));

// A one-decimal polynomial gamma[0..n] (tenths from -2 to 2, a few up to 4)
// whose reversed form c takes one value at 0, i and -1: c1, c2 and c3 are
// solved from the others, in whole tenths, so the three values agree exactly
// in decimal arithmetic.
std::vector<double> flatOneDecimal(int n, std::mt19937& generator) {
  std::uniform_int_distribution<int> tenths(-20, 20);
  for (;;) {
    std::vector<int> c(static_cast<std::size_t>(n) + 1);
    for (int& x : c) x = tenths(generator);
    const auto at = [&c](int j) -> int& { return c[static_cast<std::size_t>(j)]; };
    // c(i) = c(0): -c2 + c4 - c6 + ... = 0 and c1 - c3 + c5 - ... = 0;
    // c(-1) = c(0): c1 + c3 + c5 + ... = c2 + c4 + c6 + ...
    int evenRest = 0;
    int oddRest = 0;
    int oddSum = 0;
    for (int j = 4; j <= n; j += 2) evenRest += (j % 4 == 0) ? at(j) : -at(j);
    at(2) = evenRest;
    int evenSum = 0;
    for (int j = 2; j <= n; j += 2) evenSum += at(j);
    for (int j = 5; j <= n; j += 2) {
      oddRest += (j % 4 == 1) ? at(j) : -at(j);
      oddSum += at(j);
    }
    const int both = evenSum - oddSum;  // c1 + c3, and c1 - c3 = -oddRest
    if ((both - oddRest) % 2 != 0) continue;
    at(1) = (both - oddRest) / 2;
    at(3) = (both + oddRest) / 2;
    bool inRange = at(0) != 0 && at(n) != 0;
    for (int x : c) inRange = inRange && std::abs(x) <= 40;
    if (!inRange) continue;
    std::vector<double> gamma;
    for (int j = n; j >= 0; --j) gamma.push_back(at(j) / 10.0);
    return gamma;
  }
}

// About one in twenty of these defeats the searches from the usual and the
// turned starting points.
TEST(FlatOneDecimalTest, ThreeThousandRandomPolynomials) {
  std::mt19937 generator(15);
  std::uniform_int_distribution<int> degree(10, kMaxRoots);
  for (int trial = 0; trial < 3000; ++trial) {
    const std::vector<double> gamma = flatOneDecimal(degree(generator), generator);
    const std::string fault = rootFault(gamma);
    if (fault.empty()) continue;
    std::string typed;
    for (double g : gamma) typed += " " + std::to_string(g);
    ADD_FAILURE() << "trial " << trial << ":" << typed << ": " << fault;
    return;
  }
}

// a(z) = 1 + i z has the zero i; a complex leading coefficient divides as a
// complex number, also where the last zero comes from the linear quotient.
TEST(AllRootsTest, ComplexLeadingCoefficient) {
  ComplexTable a;
  a[0] = {1.0, 0.0};
  a[1] = {0.0, 1.0};
  ComplexTable work;
  ComplexTable zeros;
  allRoots(1, a, work, zeros);
  EXPECT_EQ(zeros[1].re, 0.0);
  EXPECT_EQ(zeros[1].im, 1.0);
  // (2 - i) (z - 0.5) (z + 2i) (z - 1 + i)
  const std::vector<C> expected{0.5, C(0.0, -2.0), C(1.0, -1.0)};
  std::vector<C> c{C(2.0, -1.0)};
  for (const C& z : expected) c = multiplied(c, {-z, 1.0});
  for (int j = 0; j <= 3; ++j)
    a[j] = {c[static_cast<std::size_t>(j)].real(), c[static_cast<std::size_t>(j)].imag()};
  allRoots(3, a, work, zeros);
  EXPECT_LT(setDistance(expected, zeros), 1e-14);
}

// Computed roots put in the order of the root forms. Entries n+1 and beyond,
// and index 0, must stay as they were whatever the roots are.
struct ArrangeCase {
  const char* name;
  std::vector<C> roots;
  int16_t pairs;
  std::vector<C> arranged;  // NaN entries stand for "NaN in either part"
};

void PrintTo(const ArrangeCase& c, std::ostream* os) { *os << c.name; }

class ArrangeTest : public ::testing::TestWithParam<ArrangeCase> {};

bool sameRoot(const C& expected, const Complex& actual) {
  if (std::isnan(expected.real())) return std::isnan(actual.re) || std::isnan(actual.im);
  return expected.real() == actual.re && expected.imag() == actual.im;
}

TEST_P(ArrangeTest, FillsExactlyTheRootsGiven) {
  const ArrangeCase& c = GetParam();
  const int n = static_cast<int>(c.roots.size());
  ComplexTable roots;
  for (int k = 0; k <= kMaxRoots; ++k) roots[k] = {-7.0, -7.0};
  for (int k = 1; k <= n; ++k) {
    roots[k] = {c.roots[static_cast<std::size_t>(k - 1)].real(),
                c.roots[static_cast<std::size_t>(k - 1)].imag()};
  }
  PolarTable polar;
  EXPECT_EQ(arrangeConjugatePairs(static_cast<int16_t>(n), roots, polar), c.pairs);
  for (int k = 1; k <= n; ++k) {
    EXPECT_TRUE(sameRoot(c.arranged[static_cast<std::size_t>(k - 1)], roots[k]))
        << "root " << k << " = " << roots[k].re << ", " << roots[k].im;
  }
  EXPECT_EQ(roots[0].re, -7.0);
  for (int k = n + 1; k <= kMaxRoots; ++k) EXPECT_EQ(roots[k].re, -7.0) << "root " << k;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, ArrangeTest,
    ::testing::Values(ArrangeCase{"PairBeforeRealRoot",
                                  {0.3, C(0.5, -0.5), C(0.5, 0.5)},
                                  1,
                                  {C(0.5, 0.5), C(0.5, -0.5), 0.3}},
                      // A root finder defeated by overflow returns NaN roots; each is kept
                      // once, never paired with itself.
                      ArrangeCase{"TwelveNaNRoots", std::vector<C>(12, C(kNaN, kNaN)), 0,
                                  std::vector<C>(12, C(kNaN, kNaN))},
                      ArrangeCase{"NaNBesideAPair",
                                  {C(kNaN, kNaN), C(0.2, 0.4), C(0.2, -0.4), C(kNaN, 0.0)},
                                  1,
                                  {C(0.2, 0.4), C(0.2, -0.4), C(kNaN, kNaN), C(kNaN, kNaN)}},
                      // Two roots above the axis and none below: no pair, and the imaginary
                      // parts stay as computed.
                      ArrangeCase{"ComplexRootsWithoutPartners",
                                  {C(0.1, 0.3), 0.5, C(0.2, 0.6)},
                                  0,
                                  {C(0.1, 0.3), 0.5, C(0.2, 0.6)}},
                      ArrangeCase{"NearlyRealRootCountsAsReal", {C(0.5, 1e-12)}, 0, {0.5}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ExpansionTest, FiniteOnlyWhileTheProductFits) {
  ComplexTable roots;
  roots[1] = {1e200, 0.0};
  EXPECT_TRUE(expandsFinitely(1, roots));
  roots[2] = {1e200, 0.0};  // the constant term 1e400 overflows
  EXPECT_FALSE(expandsFinitely(2, roots));
  roots[2] = {0.0, std::numeric_limits<double>::infinity()};
  EXPECT_FALSE(expandsFinitely(2, roots));
  roots[2] = {kNaN, 0.0};
  EXPECT_FALSE(expandsFinitely(2, roots));
  roots[2] = {-3.0, 0.5};
  EXPECT_TRUE(expandsFinitely(2, roots));
  EXPECT_DOUBLE_EQ(rootModulus({3e200, 4e200}), 5e200);  // no overflow of the squares
}

TEST(ArgumentTest, QuadrantsAndAxes) {
  EXPECT_DOUBLE_EQ(argumentInDegrees({0, 0.5}, 1e-12), 90.0);
  EXPECT_DOUBLE_EQ(argumentInDegrees({0, -0.5}, 1e-12), -90.0);
  EXPECT_DOUBLE_EQ(argumentInDegrees({0, 0}, 1e-12), 90.0);
  EXPECT_NEAR(argumentInDegrees({-1, 1}, 1e-12), 135.0, 1e-12);
  EXPECT_NEAR(argumentInDegrees({-1, -1}, 1e-12), 225.0, 1e-12);
  EXPECT_NEAR(argumentInDegrees({1, -1}, 1e-12), -45.0, 1e-12);
  EXPECT_DOUBLE_EQ(argumentInDegrees({-0.5, 0}, 1e-12), 180.0);
}

}  // namespace
