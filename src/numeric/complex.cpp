// Scalar helpers and complex arithmetic. Every complex operation copies its
// operands into locals first, so the result may alias either operand.
#include "numeric/complex.h"

#include <cmath>

int16_t signOf(double x) { return x >= 0.0 ? 1 : -1; }

double complexModulus(const Complex& z) { return std::sqrt(z.re * z.re + z.im * z.im); }

void complexAdd(const Complex& a, const Complex& b, Complex& result) {
  const double re = a.re + b.re;
  const double im = a.im + b.im;
  result.re = re;
  result.im = im;
}

void complexSubtract(const Complex& a, const Complex& b, Complex& result) {
  const double re = a.re - b.re;
  const double im = a.im - b.im;
  result.re = re;
  result.im = im;
}

void complexMultiply(const Complex& a, const Complex& b, Complex& result) {
  const double re = a.re * b.re - a.im * b.im;
  const double im = a.re * b.im + a.im * b.re;
  result.re = re;
  result.im = im;
}

void complexDivide(const Complex& a, const Complex& b, Complex& result) {
  const double d = b.re * b.re + b.im * b.im;
  const double re = (b.re * a.re + b.im * a.im) / d;
  const double im = (b.re * a.im - a.re * b.im) / d;
  result.re = re;
  result.im = im;
}

void complexSqrt(const Complex& z, Complex& result) {
  const double x = z.re;
  const double y = z.im;
  const double r = std::sqrt(x * x + y * y);
  // max(.., 0) guards against a tiny negative argument from rounding
  // when |y| is negligible beside |x|.
  const double re = std::sqrt(std::fmax((x + r) / 2.0, 0.0));
  const double im = signOf(y) * std::sqrt(std::fmax((r - x) / 2.0, 0.0));
  result.re = re;
  result.im = im;
}
