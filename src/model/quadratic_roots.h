#pragma once
// The two roots of a second-order autoregressive polynomial in closed form.

#include "numeric/complex.h"
#include "numeric/vector.h"
#include "records/arma_model.h"

// The roots r of a[0] r^2 + a[1] r + a[2] = 0, the reciprocals of the zeros of
// a(z) = a[0] + a[1] z + a[2] z^2 (a[0] != 0; every caller has a[0] = 1), into
// roots[1..2] and polar[1..2] (argument in degrees, modulus).
// Real roots (discriminant >= 0): polar entry i holds root i itself, sign kept,
// with argument 0. Complex roots: root 1 has the positive imaginary part when
// a[0] > 0; its argument is arctan(im/re), plus 180 for re < 0, and +-90 (the
// sign of im) for re = 0; root 2 and polar entry 2 are the conjugate.
void quadraticRoots(const CoefficientVector& a, ComplexTable& roots, PolarTable& polar);
