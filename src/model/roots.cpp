// Jury's stability test and Muller's root finder with deflation.
#include "model/roots.h"

#include <cmath>
#include <complex>
#include <limits>

#include "model/companion_roots.h"
#include "model/polar_form.h"
#include "model/root_tables.h"

namespace {

constexpr int kMullerIterations = 60;
// A step below this fraction of |x3| no longer changes the point materially.
constexpr double kRelativeStep = 1e-14;
// A value below this multiple of sum |a[k]| |x|^k is rounding noise of the
// evaluation itself: the point is a zero as far as the polynomial can tell.
constexpr double kRoundingUnits = 4e-16;
constexpr double kUnitRoundoff = std::numeric_limits<double>::epsilon() / 2;
// A new value more than kGrowthLimit times the last one has its step halved, at
// most kStepHalvings times.
constexpr double kGrowthLimit = 10.0;
constexpr int kStepHalvings = 20;
// A search result is taken as a zero only when its value is below this
// fraction of sum |a[k]| |x|^k. Every search that converges ends far below it
// (rounding leaves about 1e-15, a multiple root somewhat more); a flat start or
// a search that wandered off leaves a value of the order of the scale itself.
constexpr double kAcceptedValue = 1e-9;
// Further searches when the first one fails that test: the starting triple
// turned by multiples of the golden angle and widened step by step, so that a
// polynomial taking one value at the three usual points gets fresh ones.
constexpr int kRestarts = 12;
constexpr double kRestartAngle = 2.39996322972865332;
constexpr double kRestartWidening = 0.25;
// Newton steps on the undeflated polynomial for each root; from a root that
// deflation left close, two or three reach rounding level.
constexpr int kPolishSteps = 8;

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

// Horner's rule for a degree-n polynomial errs by up to about 2 n unit
// roundoffs of sum |a[k]| |x|^k; a value below that says nothing more about
// where the zero is, so a root there is not moved.
bool isRoundingNoise(const ComplexTable& a, int16_t n, const Complex& x, const Complex& f) {
  return complexModulus(f) <= 2.0 * n * kUnitRoundoff * evaluationScale(a, n, x);
}

Complex scaled(const Complex& z, double factor) { return {z.re * factor, z.im * factor}; }

// |a(x)| / sum |a[k]| |x|^k: how far from a zero x is, in units of the size of
// the terms that make up a(x).
double relativeValue(const ComplexTable& a, int16_t n, const Complex& x) {
  ComplexTable quotient;
  Complex f;
  hornerDeflate(a, n, x, quotient, f);
  const double scale = evaluationScale(a, n, x);
  return scale > 0.0 ? complexModulus(f) / scale : 0.0;
}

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

// v[0..k] times the power of two that brings the largest |v[j]| into [1, 2).
// The test reads only the signs and the ratios of the terms, which a power of
// two keeps exactly, while each reduction squares their size: unscaled, the
// terms of orders from about 16 underflow to zero and coefficients near 1e150
// overflow.
void scaleToUnity(CoefficientVector& v, int k) {
  double largest = 0.0;
  for (int j = 0; j <= k; ++j) largest = std::fmax(largest, std::fabs(v[j]));
  if (!(largest > 0.0) || !std::isfinite(largest)) return;
  const int exponent = std::ilogb(largest);
  for (int j = 0; j <= k; ++j) v[j] = std::ldexp(v[j], -exponent);
}

}  // namespace

JuryVerdict juryStabilityTest(const CoefficientVector& a, int16_t p) {
  CoefficientVector v = a;
  scaleToUnity(v, p);
  JuryVerdict verdict;
  verdict.constantNotDominant = std::fabs(v[0]) <= std::fabs(v[p]);
  double atOne = 0.0;
  double atMinusOne = 0.0;
  for (int j = 0; j <= p; ++j) {
    atOne += v[j];
    atMinusOne += (j % 2 == 0) ? v[j] : -v[j];
  }
  verdict.notPositiveAtOne = !(atOne > 0.0);
  verdict.notPositiveAtMinusOne = !(atMinusOne > 0.0);
  if (!verdict.stable() || p <= 2) return verdict;
  verdict.passedPreliminaryTests = true;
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
    scaleToUnity(v, k - 1);
    if (std::fabs(v[0]) <= std::fabs(v[k - 1])) ++verdict.failedReductions;
  }
  return verdict;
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

namespace {

// Muller's iteration from the three starting points x (x[2] the last); returns
// the last point, with quotient the deflation of a by it.
Complex mullerSearch(int16_t n, const ComplexTable& a, Complex x[3], ComplexTable& quotient) {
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
  return x3;
}

// A zero of a (degree n >= 2) and the quotient by it: Muller's search from the
// origin, and while the point it ends on is no zero by kAcceptedValue, the
// searches from the turned and widened starting points. The point of smallest
// relative value is kept, so a flat start never stands as a root when any
// other start finds one; accepted tells whether that point passed the test.
Complex acceptedZero(int16_t n, const ComplexTable& a, ComplexTable& quotient, bool& accepted) {
  Complex best{};
  mullerRoot(n, a, best, quotient);
  double bestValue = relativeValue(a, n, best);
  const Complex usual[3] = {{-1.0, 0.0}, {0.0, 1.0}, {0.0, 0.0}};
  for (int k = 1; k <= kRestarts && bestValue > kAcceptedValue; ++k) {
    const double radius = 1.0 + kRestartWidening * k;
    const Complex turn{radius * std::cos(kRestartAngle * k), radius * std::sin(kRestartAngle * k)};
    Complex x[3];
    for (int i = 0; i < 3; ++i) complexMultiply(usual[i], turn, x[i]);
    ComplexTable candidateQuotient;
    const Complex candidate = mullerSearch(n, a, x, candidateQuotient);
    const double value = relativeValue(a, n, candidate);
    if (value < bestValue) {
      best = candidate;
      bestValue = value;
      quotient = candidateQuotient;
    }
  }
  // Written so that a NaN value (a search that overflowed) is no zero.
  accepted = bestValue <= kAcceptedValue;
  return best;
}

// a(x) and a'(x) by Horner's rule.
void valueAndSlope(const ComplexTable& a, int16_t n, const Complex& x, Complex& f, Complex& slope) {
  f = a[n];
  slope = Complex{};
  for (int k = n - 1; k >= 0; --k) {
    complexMultiply(slope, x, slope);
    complexAdd(slope, f, slope);
    complexMultiply(f, x, f);
    complexAdd(f, a[k], f);
  }
}

// Newton steps on a (the undeflated polynomial) from the root x, each kept
// only when it lowers |a(x)|, until the value is rounding noise: what the
// deflations' rounding added to the root is taken off again.
void polishRoot(int16_t n, const ComplexTable& a, Complex& x) {
  Complex f;
  Complex slope;
  valueAndSlope(a, n, x, f, slope);
  for (int step = 0; step < kPolishSteps && !isRoundingNoise(a, n, x, f); ++step) {
    if (complexModulus(slope) == 0.0) return;
    Complex next;
    complexDivide(f, slope, next);
    complexSubtract(x, next, next);
    Complex nextF;
    Complex nextSlope;
    valueAndSlope(a, n, next, nextF, nextSlope);
    if (!(complexModulus(nextF) < complexModulus(f))) return;
    x = next;
    f = nextF;
    slope = nextSlope;
  }
}

// max |a[n] (z - zeros[1]) ... (z - zeros[n]) - a(z)| over the coefficients:
// how well the zeros as a set reproduce the polynomial.
double factorMismatch(int16_t n, const ComplexTable& a, const ComplexTable& zeros) {
  ComplexTable product;
  product[0] = a[n];
  for (int k = 1; k <= n; ++k) {
    product[k] = product[k - 1];
    for (int j = k - 1; j >= 1; --j) {
      Complex term;
      complexMultiply(product[j], zeros[k], term);
      complexSubtract(product[j - 1], term, product[j]);
    }
    complexMultiply(product[0], zeros[k], product[0]);
    product[0] = scaled(product[0], -1.0);
  }
  double mismatch = 0.0;
  for (int j = 0; j <= n; ++j) {
    Complex d;
    complexSubtract(product[j], a[j], d);
    mismatch = std::fmax(mismatch, complexModulus(d));
  }
  return mismatch;
}

// Each root polished on a, the undeflated polynomial; a polished root is kept
// only when the roots together reproduce a at least as well as before, so the
// roots of a close cluster, where every value is near rounding level and
// Newton's steps wander, are not pulled onto one another.
void polishRoots(int16_t n, const ComplexTable& a, ComplexTable& zeros) {
  double mismatch = factorMismatch(n, a, zeros);
  for (int k = 1; k <= n; ++k) {
    ComplexTable trial = zeros;
    polishRoot(n, a, trial[k]);
    const double trialMismatch = factorMismatch(n, a, trial);
    if (trialMismatch <= mismatch) {
      zeros = trial;
      mismatch = trialMismatch;
    }
  }
}

// x / y, y != 0. A real y divides each part, as exactly as the arithmetic
// can; a complex one by the library's division, which scales its operands so
// that no square overflows where the quotient does not.
Complex quotientOf(const Complex& x, const Complex& y) {
  if (y.im == 0.0) return {x.re / y.re, x.im / y.re};
  const std::complex<double> q =
      std::complex<double>(x.re, x.im) / std::complex<double>(y.re, y.im);
  return {q.real(), q.imag()};
}

// |a(x)| / sum |a[k]| |x|^k without overflow: outside the unit circle the
// same ratio is taken of the reversed polynomial at 1 / x, whose powers shrink,
// as a(x) = x^n a_reversed(1 / x).
double relativeValueAnywhere(const ComplexTable& a, int16_t n, const Complex& x) {
  if (complexModulus(x) <= 1.0) return relativeValue(a, n, x);
  ComplexTable reversed;
  for (int k = 0; k <= n; ++k) reversed[k] = a[n - k];
  return relativeValue(reversed, n, quotientOf({1.0, 0.0}, x));
}

// The largest relative value of a at zeros[1..n]; infinite when a zero or its
// value is not finite.
double worstRelativeValue(int16_t n, const ComplexTable& a, const ComplexTable& zeros) {
  constexpr double kInfinite = std::numeric_limits<double>::infinity();
  if (!allFinite(1, n, zeros)) return kInfinite;
  double worst = 0.0;
  for (int k = 1; k <= n; ++k) {
    const double value = relativeValueAnywhere(a, n, zeros[k]);
    if (std::isnan(value)) return kInfinite;
    worst = std::fmax(worst, value);
  }
  return worst;
}

}  // namespace

void mullerRoot(int16_t n, const ComplexTable& a, Complex& s, ComplexTable& quotient) {
  Complex x[3] = {{-0.75 * s.re - 1.0, s.im}, {0.75 * s.re, 1.2 * s.im + 1.0}, s};
  s = mullerSearch(n, a, x, quotient);
}

void allRoots(int16_t n, const ComplexTable& a, ComplexTable& work, ComplexTable& zeros) {
  work = a;
  if (n <= 0) return;
  bool everyZeroAccepted = true;
  for (int i = 0; i <= n - 2; ++i) {
    ComplexTable quotient;
    bool accepted = false;
    zeros[i + 1] = acceptedZero(static_cast<int16_t>(n - i), work, quotient, accepted);
    everyZeroAccepted = everyZeroAccepted && accepted;
    work = quotient;
  }
  // The linear quotient keeps the leading coefficient a[n].
  zeros[n] = quotientOf(scaled(work[0], -1.0), a[n]);
  polishRoots(n, a, zeros);
  if (everyZeroAccepted && allFinite(1, n, zeros)) return;
  // A search found no zero, so the deflations after it may have gone astray:
  // the companion matrix gives every zero at once, and its polished zeros
  // replace the searches' where they are nearer to zeros of a.
  ComplexTable eigenvalues;
  if (!companionZeros(n, a, eigenvalues)) return;
  polishRoots(n, a, eigenvalues);
  if (worstRelativeValue(n, a, eigenvalues) < worstRelativeValue(n, a, zeros)) zeros = eigenvalues;
}

void polynomialRoots(int16_t n, const ComplexTable& gamma, ComplexTable& roots, PolarTable& polar) {
  if (n <= 0) return;
  ComplexTable reversed;
  for (int j = 0; j <= n; ++j) reversed[j] = {gamma[n - j].re, 0.0};
  ComplexTable work;
  allRoots(n, reversed, work, roots);
  for (int j = 1; j <= n; ++j) polar[j] = polarForm(roots[j], kComputedAxisThreshold);
}
