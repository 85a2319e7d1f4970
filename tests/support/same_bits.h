#pragma once
// Bit-for-bit comparisons of results that two ways of computing must share.

#include "numeric/vector.h"
#include "records/series.h"

// True when a and b have the same bits (a nan equals itself, 0 differs from -0).
bool sameBits(double a, double b);

// The number of t in 0..n-1 at which a[t] and b[t] differ in any bit.
int differingValues(const Vector& a, const Vector& b, int n);

// True when the value fields, index range and length agree bit for bit.
bool sameDescriptor(const Series& a, const Series& b);
