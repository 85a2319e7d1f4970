// Jury's stability test and Muller's root finder with deflation.
#include "model/roots.h"

#include <cmath>

#include "model/root_tables.h"
#include "platform/console.h"

namespace {

constexpr int kMullerIterations = 60;
// A step below this fraction of |x3| no longer changes the point materially.
constexpr double kRelativeStep = 1e-14;
// A value below this multiple of sum |a[k]| |x|^k is rounding noise of the
// evaluation itself: the point is a zero as far as the polynomial can tell.
constexpr double kRoundingUnits = 4e-16;
// A new value more than kGrowthLimit times the last one has its step halved, at
// most kStepHalvings times.
constexpr double kGrowthLimit = 10.0;
constexpr int kStepHalvings = 20;
constexpr double kPi = 3.14159265358979323846;

// sum |a[k]| |x|^k, the scale of the rounding error of a(x) by Horner's rule.
double evaluationScale(const ComplexTable& a, int16_t n, const Complex& x) {
  const double r = complexModulus(x);
  double scale = complexModulus(a[n]);
  for (int k = n - 1; k >= 0; --k) scale = scale * r + complexModulus(a[k]);
  return scale;
}

bool isNegligibleValue(const ComplexTable& a, int16_t n, const Complex& x, const Complex& f) {
  return complexModulus(f) <= kRoundingUnits * evaluationScale(a, n, x);
}

Complex scaled(const Complex& z, double factor) { return {z.re * factor, z.im * factor}; }

// The coefficients A, B of the parabola A (x - x2)^2 + B (x - x2) + f2 through
// the three points; false when two of the points coincide.
bool parabolaThrough(const Complex x[3], const Complex f[3], Complex& A, Complex& B) {
  Complex g1, g0, h1, h0, h10, D;
  complexSubtract(f[1], f[2], g1);
  complexSubtract(f[0], f[2], g0);
  complexSubtract(x[1], x[2], h1);
  complexSubtract(x[0], x[2], h0);
  complexSubtract(x[1], x[0], h10);
  complexMultiply(h1, h0, D);
  complexMultiply(D, h10, D);
  // Close points are no reason to stop: the divided differences stay
  // meaningful until two points are the same number.
  if (complexModulus(D) == 0.0) return false;
  Complex t1, t2;
  complexMultiply(h0, g1, t1);
  complexMultiply(h1, g0, t2);
  complexSubtract(t1, t2, A);
  complexDivide(A, D, A);
  complexMultiply(t1, h0, t1);
  complexMultiply(t2, h1, t2);
  complexSubtract(t2, t1, B);
  complexDivide(B, D, B);
  return true;
}

}  // namespace

bool juryStabilityTest(const CoefficientVector& a, int16_t p) {
  CoefficientVector v = a;
  bool stable = true;
  if (std::fabs(v[0]) <= std::fabs(v[p])) {
    stable = false;
    writeLine("Abs(alpha[0]) <= Abs(alpha[p]): stable is false");
  }
  double atOne = 0.0;
  double atMinusOne = 0.0;
  for (int j = 0; j <= p; ++j) {
    atOne += v[j];
    atMinusOne += (j % 2 == 0) ? v[j] : -v[j];
  }
  if (!(atOne > 0.0)) {
    stable = false;
    writeLine("q(1) <= 0: stable is false");
  }
  if (!(atMinusOne > 0.0)) {
    stable = false;
    writeLine(" q(-1) <= 0: stable is false");
  }
  if (!stable || p <= 2) return stable;
  writeLine("    The polynomial has passed the preliminary tests");
  writeLine();
  // Each reduction k -> k-1: v[j] := v[0] v[j] - v[k] v[k-j].
  for (int k = p; k >= 3; --k) {
    const double b0 = v[0];
    const double bk = v[k];
    v[0] = b0 * b0 - bk * bk;
    for (int j = 1; j <= k / 2; ++j) {
      const double x = v[k - j];
      const double y = v[j];
      v[j] = y * b0 - x * bk;
      v[k - j] = x * b0 - y * bk;
    }
    if (std::fabs(v[0]) <= std::fabs(v[k - 1])) {
      stable = false;
      writeLine("    THE POLYNOMIAL IS UNSTABLE");
      writeLine();
    }
  }
  return stable;
}

void hornerDeflate(ComplexTable a, int16_t n, const Complex& x, ComplexTable& quotient,
                   Complex& value) {
  quotient[n - 1] = a[n];
  for (int k = n - 1; k >= 1; --k) {
    complexMultiply(quotient[k], x, quotient[k - 1]);
    complexAdd(quotient[k - 1], a[k], quotient[k - 1]);
  }
  complexMultiply(quotient[0], x, value);
  complexAdd(value, a[0], value);
}

void mullerRoot(int16_t n, const ComplexTable& a, Complex& s, ComplexTable& quotient) {
  Complex x[3] = {{-0.75 * s.re - 1.0, s.im}, {0.75 * s.re, 1.2 * s.im + 1.0}, s};
  Complex f[3];
  hornerDeflate(a, n, x[2], quotient, f[2]);
  hornerDeflate(a, n, x[1], quotient, f[1]);
  hornerDeflate(a, n, x[0], quotient, f[0]);
  Complex A;
  Complex B;
  Complex x3 = x[2];
  bool converged = false;
  for (int iteration = 0; !converged && iteration < kMullerIterations; ++iteration) {
    if (!parabolaThrough(x, f, A, B)) {
      // Two points coincide: the last point is the best there is.
      Complex f2;
      hornerDeflate(a, n, x[2], quotient, f2);
      x3 = x[2];
      break;
    }
    const bool flat = complexModulus(A) == 0.0 && complexModulus(B) == 0.0;
    const Complex C = f[2];
    Complex disc;
    Complex ac;
    complexMultiply(B, B, disc);
    complexMultiply(A, C, ac);
    complexSubtract(disc, scaled(ac, 4.0), disc);
    Complex r;
    complexSqrt(disc, r);
    // The larger of B +- r in modulus gives the smaller, well-conditioned step.
    Complex den;
    if (B.re * r.re + B.im * r.im > 0.0) {
      complexAdd(B, r, den);
    } else {
      complexSubtract(B, r, den);
    }
    Complex step;
    if (complexModulus(den) == 0.0) {
      x3 = Complex{};
      complexSubtract(x[2], x3, step);
    } else {
      complexDivide(scaled(C, 2.0), den, step);
      complexSubtract(x[2], step, x3);
    }
    Complex f3;
    hornerDeflate(a, n, x3, quotient, f3);
    // Where the polynomial is nearly flat the parabola can throw the point far
    // off; halving the step brings it back to where the value does not grow.
    for (int halving = 0;
         halving < kStepHalvings && complexModulus(f3) > kGrowthLimit * complexModulus(f[2]);
         ++halving) {
      step = scaled(step, 0.5);
      complexSubtract(x[2], step, x3);
      hornerDeflate(a, n, x3, quotient, f3);
    }
    converged = complexModulus(step) <= kRelativeStep * complexModulus(x3) ||
                isNegligibleValue(a, n, x3, f3) || flat;
    x[0] = x[1];
    f[0] = f[1];
    x[1] = x[2];
    f[1] = f[2];
    x[2] = x3;
    f[2] = f3;
  }
  s = x3;
}

void allRoots(int16_t n, const ComplexTable& a, ComplexTable& work, ComplexTable& zeros) {
  work = a;
  if (n <= 0) return;
  for (int i = 0; i <= n - 2; ++i) {
    Complex s{};
    ComplexTable quotient;
    mullerRoot(static_cast<int16_t>(n - i), work, s, quotient);
    zeros[i + 1] = s;
    work = quotient;
  }
  zeros[n] = {-work[0].re / a[n].re, -work[0].im / a[n].re};
}

double argumentInDegrees(const Complex& z, double threshold) {
  if (std::fabs(z.re) < threshold) return z.im >= 0.0 ? 90.0 : -90.0;
  const double degrees = std::atan(z.im / z.re) * 180.0 / kPi;
  return z.re < 0.0 ? degrees + 180.0 : degrees;
}

void polynomialRoots(int16_t n, const ComplexTable& gamma, ComplexTable& roots, PolarTable& polar) {
  if (n <= 0) return;
  ComplexTable reversed;
  for (int j = 0; j <= n; ++j) reversed[j] = {gamma[n - j].re, 0.0};
  ComplexTable work;
  allRoots(n, reversed, work, roots);
  for (int j = 1; j <= n; ++j) {
    polar[j].rho = rootModulus(roots[j]);
    polar[j].theta = argumentInDegrees(roots[j], 1e-10);
  }
}
