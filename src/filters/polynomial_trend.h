#pragma once
// The polynomial trend of a series: the least-squares polynomial in the time
// index t = 0..n-1, fitted through the three-term recurrence of polynomials
// orthogonal on the abscissae, so that no system of normal equations is formed.

#include <cstdint>

#include "numeric/vector.h"
#include "records/series.h"

// Least-squares polynomial of degree d through the n points (x[t], y[t]),
// t = 0..n-1 (1 <= n <= kDataCapacity, distinct abscissae): f[0..n-1] gets the
// fitted values. The fit needs d < n (the polynomial of degree n would vanish
// at every abscissa); a larger d is lowered to n - 1, where the fit already
// interpolates. n < 1 leaves f unchanged. All sums are accumulated in doubles.
void orthogonalPolynomialFit(const Vector& x, const Vector& y, int16_t n, int16_t d, Vector& f);

// Fits the trend of degree d to data[0..n-1] (n = series.length >= 1) into
// trendData and forms residualData = data - trendData. trendSeries is series
// with the mean of the trend, keeping the extremes and the plot range of the
// data so that the trend is drawn in the data's scale; residualSeries is series
// with the extremes and the mean of the residuals. n < 1 changes nothing.
void trendAndResiduals(int16_t d, const Series& series, Series& trendSeries, Series& residualSeries,
                       const Vector& data, Vector& trendData, Vector& residualData);
