#pragma once
// Conversions between the root, polar and coefficient tables of a polynomial.

#include <cstdint>

#include "numeric/complex.h"
#include "records/arma_model.h"

// c[0..n] with c[0] + c[1] z + ... + c[n] z^n = (1 - r(1) z) ... (1 - r(n) z),
// for the roots r(1..n), n <= 20.
void polynomialFromRoots(int16_t n, const ComplexTable& roots, ComplexTable& coefficients);

// Puts roots[1..n] (of a real polynomial, n <= 20) in the order of the root
// forms: each complex root with a positive imaginary part, followed by its
// partner stored as its exact conjugate, then the real roots (imaginary part
// set to 0), each group in the order found. A root counts as real when its
// imaginary part is below 1e-9 times max(1, |root|). A complex root without a
// partner (or a NaN root) is never paired: it follows the pairs as computed,
// imaginary part kept. Exactly n entries are written whatever the roots are.
// Rewrites polar[1..n] from the arranged roots and returns the number of
// conjugate pairs.
int16_t arrangeConjugatePairs(int16_t n, ComplexTable& roots, PolarTable& polar);

// True when table[first..last] and their moduli are all finite (no infinity,
// no NaN).
bool allFinite(int16_t first, int16_t last, const ComplexTable& table);

// True when roots r(1..n) (n <= 20) and every coefficient of their product
// (1 - r(1) z) ... (1 - r(n) z) are finite. Once a coefficient overflows the
// expansion never returns to finite values, so checking roots 1..j as they are
// typed finds the first root that makes the product unusable.
bool expandsFinitely(int16_t n, const ComplexTable& roots);
