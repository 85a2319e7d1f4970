#pragma once
// The zeros of a polynomial as the eigenvalues of its companion matrix: the
// root finder's fallback where Muller's searches from their starting points do
// not all end on a zero.

#include <cstdint>

#include "numeric/complex.h"

// The n zeros (1 <= n <= 20) of a[0] + a[1] z + ... + a[n] z^n, a[n] != 0, into
// zeros[1..n]: the eigenvalues of the companion matrix of the monic polynomial
// a / a[n], balanced by powers of two and reduced by the shifted QR algorithm.
// The balancing takes the spread of the coefficients' sizes out of the matrix,
// so each zero comes out with an error of a few units of rounding of the
// largest zero of its size. Returns false, leaving zeros alone, when a / a[n]
// is not finite or the QR iteration does not converge.
bool companionZeros(int16_t n, const ComplexTable& a, ComplexTable& zeros);
