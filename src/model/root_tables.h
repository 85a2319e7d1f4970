#pragma once
// Conversions between the root, polar and coefficient tables of a polynomial.

#include <cstdint>

#include "model/arma_model.h"
#include "numeric/complex.h"

// c[0..n] with c[0] + c[1] z + ... + c[n] z^n = (1 - r(1) z) ... (1 - r(n) z),
// for the roots r(1..n), n <= 20.
void polynomialFromRoots(int16_t n, const ComplexTable& roots, ComplexTable& coefficients);

// Puts roots[1..n] (of a real polynomial, n <= 20) in the order of the root
// forms: each complex root with a positive imaginary part, followed by its
// partner stored as its exact conjugate, then the real roots (imaginary part
// set to 0), each group in the order found. A root counts as real when its
// imaginary part is below 1e-9 times max(1, |root|); a complex root without a
// partner is taken as real. Rewrites polar[1..n] from the arranged roots and
// returns the number of conjugate pairs.
int16_t arrangeConjugatePairs(int16_t n, ComplexTable& roots, PolarTable& polar);
