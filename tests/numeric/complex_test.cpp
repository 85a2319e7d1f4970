// Scalar helpers and complex arithmetic.
#include "numeric/complex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

// Checks the sign helper, the four complex operations, the modulus and the square root. The
// operations return their result through a reference that may also be an operand, so the
// parameterized tests compute once into a separate variable and then repeat the call in place,
// expecting identical values. Reference values come from std::complex or from cases worked by
// hand, and a final grid squares each root to recover its argument.
TEST(ScalarHelpersTest, SignCountsZeroAsPositive) {
  EXPECT_EQ(signOf(0.0), 1);
  // Negative zero compares equal to zero, so a helper that looked at the sign bit would fail here.
  EXPECT_EQ(signOf(-0.0), 1);
  EXPECT_EQ(signOf(2.0), 1);
  EXPECT_EQ(signOf(-1e-300), -1);
}

struct BinaryCase {
  const char* name;
  Complex a;
  Complex b;
};

class ComplexBinaryTest : public ::testing::TestWithParam<BinaryCase> {};

// Each operation against std::complex, and written into each operand in turn.
TEST_P(ComplexBinaryTest, AgreesWithReferenceAndAllowsAliasing) {
  const BinaryCase& c = GetParam();
  const std::complex<double> a(c.a.re, c.a.im);
  const std::complex<double> b(c.b.re, c.b.im);
  using Op = void (*)(const Complex&, const Complex&, Complex&);
  const Op ops[] = {complexAdd, complexSubtract, complexMultiply, complexDivide};
  // Same order as ops, so the k printed on failure names the operation: 0 add, 1 subtract, 2
  // multiply, 3 divide.
  const std::complex<double> expected[] = {a + b, a - b, a * b, a / b};
  for (int k = 0; k < 4; ++k) {
    Complex fresh;
    ops[k](c.a, c.b, fresh);
    EXPECT_NEAR(fresh.re, expected[k].real(), 1e-12) << k;
    EXPECT_NEAR(fresh.im, expected[k].imag(), 1e-12) << k;
    Complex intoFirst = c.a;
    ops[k](intoFirst, c.b, intoFirst);
    // Equality is exact because aliasing must not change the arithmetic. For (1+2i)(3+4i), storing
    // the real part -5 before reading a.re again would give -5*4 + 2*3 = -14 instead of 10.
    EXPECT_EQ(intoFirst.re, fresh.re) << k;
    EXPECT_EQ(intoFirst.im, fresh.im) << k;
    Complex intoSecond = c.b;
    ops[k](c.a, intoSecond, intoSecond);
    EXPECT_EQ(intoSecond.re, fresh.re) << k;
    EXPECT_EQ(intoSecond.im, fresh.im) << k;
    Complex both = c.a;
    // Division makes this a / a, so the first operand of a case must not be zero.
    ops[k](both, both, both);
    Complex bothFresh;
    ops[k](c.a, c.a, bothFresh);
    EXPECT_EQ(both.re, bothFresh.re) << k;
    EXPECT_EQ(both.im, bothFresh.im) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ComplexBinaryTest,
                         ::testing::Values(BinaryCase{"example", {1, 2}, {3, 4}},
                                           BinaryCase{"reals", {2.5, 0}, {-0.5, 0}},
                                           BinaryCase{"imaginary", {0, 3}, {0, -2}},
                                           BinaryCase{"mixed", {-0.7, 0.2}, {0.1, 0.9}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ComplexArithmeticTest, DivisionExample) {
  Complex q;
  complexDivide({1, 2}, {3, 4}, q);
  // (1+2i)(3-4i) / 25 = (11+2i) / 25.
  EXPECT_NEAR(q.re, 0.44, 1e-15);
  EXPECT_NEAR(q.im, 0.08, 1e-15);
}

TEST(ComplexArithmeticTest, Modulus) {
  EXPECT_DOUBLE_EQ(complexModulus({3, -4}), 5.0);
  EXPECT_DOUBLE_EQ(complexModulus({0, 0}), 0.0);
}

struct SqrtCase {
  const char* name;
  Complex z;
  Complex root;
};

class ComplexSqrtTest : public ::testing::TestWithParam<SqrtCase> {};

TEST_P(ComplexSqrtTest, PrincipalBranch) {
  const SqrtCase& c = GetParam();
  Complex r;
  complexSqrt(c.z, r);
  EXPECT_NEAR(r.re, c.root.re, 1e-14);
  EXPECT_NEAR(r.im, c.root.im, 1e-14);
  // The tolerance above would let a tiny negative real part through; this does not.
  EXPECT_GE(r.re, 0.0);
  Complex inPlace = c.z;
  complexSqrt(inPlace, inPlace);
  EXPECT_EQ(inPlace.re, r.re);
  EXPECT_EQ(inPlace.im, r.im);
}

// A negative real gives the root on the positive imaginary axis even when its imaginary part is
// -0.0, where std::sqrt would give -2i.
INSTANTIATE_TEST_SUITE_P(Cases, ComplexSqrtTest,
                         ::testing::Values(SqrtCase{"negativeReal", {-4, 0}, {0, 2}},
                                           SqrtCase{"negativeRealMinusZero", {-4, -0.0}, {0, 2}},
                                           SqrtCase{"lowerHalf", {3, -4}, {2, -1}},
                                           SqrtCase{"upperHalf", {3, 4}, {2, 1}},
                                           SqrtCase{"positiveReal", {9, 0}, {3, 0}},
                                           SqrtCase{"zero", {0, 0}, {0, 0}},
                                           SqrtCase{"imaginary", {0, 2}, {1, 1}},
                                           SqrtCase{"negativeImaginary", {0, -2}, {1, -1}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The square of the root gives back z across the plane.
TEST(ComplexArithmeticTest, SqrtSquaresBack) {
  // 0.75 is exact in binary, so the steps hit 0 and 3.0 exactly: nine values per axis, both axes
  // included.
  for (double x = -3.0; x <= 3.0; x += 0.75) {
    for (double y = -3.0; y <= 3.0; y += 0.75) {
      Complex r;
      complexSqrt({x, y}, r);
      Complex sq;
      complexMultiply(r, r, sq);
      // Squaring cannot tell r from -r; the choice of root is checked by PrincipalBranch.
      EXPECT_NEAR(sq.re, x, 1e-12) << x << "," << y;
      EXPECT_NEAR(sq.im, y, 1e-12) << x << "," << y;
    }
  }
}

}  // namespace
