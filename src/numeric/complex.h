#pragma once
// Scalar helpers and complex arithmetic shared by the numerical code.
//
// Every complex operation reads its operands completely before it writes the
// result, so the result may be the same record as either operand.

#include <cassert>
#include <cstdint>

struct Complex {
  double re = 0.0;
  double im = 0.0;
};

// Root and coefficient tables: 41 entries indexed -20..20; coefficients use
// 0..20 and roots 1..20, so a polynomial has degree 20 at most.
constexpr int kMaxRoots = 20;

struct ComplexTable {
  Complex entry[2 * kMaxRoots + 1] = {};

  Complex& operator[](int i) {
    assert(i >= -kMaxRoots && i <= kMaxRoots);
    return entry[i + kMaxRoots];
  }
  const Complex& operator[](int i) const {
    assert(i >= -kMaxRoots && i <= kMaxRoots);
    return entry[i + kMaxRoots];
  }
};

int16_t signOf(double x);  // +1 for x >= 0 (zero counts as positive), else -1

double complexModulus(const Complex& z);  // sqrt(re^2 + im^2), no scaling
void complexAdd(const Complex& a, const Complex& b, Complex& result);
void complexSubtract(const Complex& a, const Complex& b, Complex& result);
void complexMultiply(const Complex& a, const Complex& b, Complex& result);
// a / b by the textbook formula; b must not be zero.
void complexDivide(const Complex& a, const Complex& b, Complex& result);
// Principal root: real part >= 0, imaginary part with the sign of z.im
// (z.im = 0, also -0.0, gives a non-negative imaginary part).
void complexSqrt(const Complex& z, Complex& result);
