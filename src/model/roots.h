#pragma once
// Stability and roots of real polynomials a(z) = a[0] + a[1] z + ... + a[n] z^n.
//
// The "roots" r(k) reported here are the reciprocals of the zeros of a(z), so
// a(z) = a[0] (1 - r(1) z) ... (1 - r(n) z) and a stable autoregressive
// polynomial has every |r(k)| < 1. Degrees are at most kMaxRoots (20).

#include <cstdint>

#include "numeric/complex.h"
#include "numeric/vector.h"
#include "records/arma_model.h"

// What Jury's test found: the verdict and each condition that failed, in the
// order the test checks them.
struct JuryVerdict {
  bool constantNotDominant = false;    // |a[0]| <= |a[p]|
  bool notPositiveAtOne = false;       // a(1) <= 0
  bool notPositiveAtMinusOne = false;  // a(-1) <= 0
  // The three conditions above hold and p > 2, so the reductions ran.
  bool passedPreliminaryTests = false;
  int16_t failedReductions = 0;  // reductions whose leading term is not dominant
  // Stable when no condition failed.
  bool stable() const {
    return !constantNotDominant && !notPositiveAtOne && !notPositiveAtMinusOne &&
           failedReductions == 0;
  }
};

// Jury's test of a[0..p] (p <= 200; the vector is copied, the caller's is left
// alone): stable when every zero of a(z) lies outside the unit circle. a[0] is
// taken as positive. The three preliminary conditions are all checked; when
// they hold and p > 2, every reduction is made and checked, also after one has
// failed. Degree 0 always fails (|a[0]| <= |a[0]|). The copy and each reduced
// polynomial are scaled by a power of two to bring their largest term near 1,
// so no order up to 200 and no finite coefficients make the terms underflow or
// overflow; where the unscaled steps stay in range the decisions are theirs
// exactly.
JuryVerdict juryStabilityTest(const CoefficientVector& a, int16_t p);

// Value of a(x) and the quotient b with a(z) = (z - x) b(z) + value, for a of
// degree n (1..20) in entries 0..n; b fills entries 0..n-1. The table a is taken
// by value, so quotient may be the same table.
void hornerDeflate(ComplexTable a, int16_t n, const Complex& x, ComplexTable& quotient,
                   Complex& value);

// One zero of a (degree n, 1..20) by Muller's method from the starting point s;
// s receives the zero and quotient the polynomial deflated by it (degree n-1).
// The search stops when the step is small beside the point, when the value is
// below the rounding bound of its evaluation, when the parabola degenerates (two
// points coincide, or it is flat), or after 60 iterations; it always returns its
// last point. A step that makes the value grow more than tenfold is halved.
void mullerRoot(int16_t n, const ComplexTable& a, Complex& s, ComplexTable& quotient);

// All n zeros (n <= 20) of a, with a[n] != 0, into zeros[1..n], by successive
// Muller searches from the origin with deflation. work holds the last quotient.
// A search is taken as a zero only when its value is below 1e-9 of
// sum |a[k]| |x|^k; otherwise (a flat start, where the polynomial takes one
// value at 0, i and -1, or a search that wandered off) it is repeated from the
// starting points turned and widened, and the best point is kept. Each zero is
// then polished by Newton's method on a itself, a polished zero being kept
// only when the zeros together reproduce a no worse. When even the best point
// of a search fails that test, or a zero comes out infinite or NaN, the
// eigenvalues of the companion matrix (companion_roots.h), polished the same
// way, are taken instead wherever their largest relative value on a is the
// smaller. Zeros come out infinite or NaN only where the ratios a[k] / a[n] or
// the zeros themselves are beyond the range of doubles.
void allRoots(int16_t n, const ComplexTable& a, ComplexTable& work, ComplexTable& zeros);

// The roots r(1..n) of gamma (degree n <= 20, real parts of gamma[0..n] used,
// gamma[0] != 0) and their polar form (argument in degrees, modulus), in the
// order found. Degree 0 gives no roots.
void polynomialRoots(int16_t n, const ComplexTable& gamma, ComplexTable& roots, PolarTable& polar);
