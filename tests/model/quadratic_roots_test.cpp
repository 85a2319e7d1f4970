// The closed-form roots of a second-order polynomial and their polar form.
#include "model/quadratic_roots.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct QuadraticCase {
  const char* name;
  double a1, a2;
  Complex root1, root2;
  PolarEntry polar1, polar2;
};

class QuadraticRootsTest : public ::testing::TestWithParam<QuadraticCase> {};

TEST_P(QuadraticRootsTest, RootsAndPolarEntries) {
  const QuadraticCase& c = GetParam();
  CoefficientVector a;
  a[0] = 1.0;
  a[1] = c.a1;
  a[2] = c.a2;
  ComplexTable roots;
  PolarTable polar;
  quadraticRoots(a, roots, polar);
  EXPECT_NEAR(roots[1].re, c.root1.re, 1e-12);
  EXPECT_NEAR(roots[1].im, c.root1.im, 1e-12);
  EXPECT_NEAR(roots[2].re, c.root2.re, 1e-12);
  EXPECT_NEAR(roots[2].im, c.root2.im, 1e-12);
  EXPECT_NEAR(polar[1].theta, c.polar1.theta, 1e-10);
  EXPECT_NEAR(polar[1].rho, c.polar1.rho, 1e-12);
  EXPECT_NEAR(polar[2].theta, c.polar2.theta, 1e-10);
  EXPECT_NEAR(polar[2].rho, c.polar2.rho, 1e-12);
  // Each root r satisfies r^2 + a1 r + a2 = 0.
  for (int i = 1; i <= 2; ++i) {
    const Complex& r = roots[i];
    EXPECT_NEAR(r.re * r.re - r.im * r.im + c.a1 * r.re + c.a2, 0.0, 1e-12);
    EXPECT_NEAR(2.0 * r.re * r.im + c.a1 * r.im, 0.0, 1e-12);
  }
}

const double kHalfRoot2 = std::sqrt(0.5);

INSTANTIATE_TEST_SUITE_P(
    Discriminants, QuadraticRootsTest,
    ::testing::Values(
        // d > 0: (1 - 0.5z)(1 - 0.4z); the polar entries hold the roots, signs kept.
        QuadraticCase{"positive", -0.9, 0.2, {0.5, 0}, {0.4, 0}, {0, 0.5}, {0, 0.4}},
        QuadraticCase{"positiveMixedSigns", 0.1, -0.2, {0.4, 0}, {-0.5, 0}, {0, 0.4}, {0, -0.5}},
        // d = 0: a double root.
        QuadraticCase{"zero", -1.0, 0.25, {0.5, 0}, {0.5, 0}, {0, 0.5}, {0, 0.5}},
        // d < 0: 0.5 +- 0.5i, and a pair in the left half plane (+180).
        QuadraticCase{
            "negative", -1.0, 0.5, {0.5, 0.5}, {0.5, -0.5}, {45, kHalfRoot2}, {-45, kHalfRoot2}},
        QuadraticCase{"negativeLeft",
                      1.0,
                      0.5,
                      {-0.5, 0.5},
                      {-0.5, -0.5},
                      {135, kHalfRoot2},
                      {-135, kHalfRoot2}},
        // re = 0 (from a zero a1, i.e. -0.0): the argument is +90, not -90.
        QuadraticCase{"imaginary", 0.0, 0.25, {0, 0.5}, {0, -0.5}, {90, 0.5}, {-90, 0.5}}),
    [](const ::testing::TestParamInfo<QuadraticCase>& test) { return test.param.name; });

}  // namespace
