#include "filters/polynomial_trend.h"

void orthogonalPolynomialFit(const Vector& x, const Vector& y, int16_t n, int16_t d, Vector& f) {
  if (n < 1) return;
  if (d >= n) d = static_cast<int16_t>(n - 1);
  Vector p;  // the current orthogonal polynomial at each abscissa
  Vector q;  // the previous one
  double sumY = 0.0;
  double sumX = 0.0;
  for (int t = 0; t < n; ++t) {
    sumY += y[t];
    sumX += x[t];
  }
  const double c0 = sumY / n;
  const double alpha1 = sumX / n;
  for (int t = 0; t < n; ++t) {
    q[t] = 1.0;
    p[t] = x[t] - alpha1;
    f[t] = c0;
  }
  // S of the previous polynomial; that of P0 = 1 is n.
  double previousS = n;
  for (int k = 1; k <= d; ++k) {
    double s = 0.0;
    double sumPY = 0.0;
    double sumXPP = 0.0;
    for (int t = 0; t < n; ++t) {
      s += p[t] * p[t];
      sumPY += p[t] * y[t];
      sumXPP += x[t] * p[t] * p[t];
    }
    // With distinct abscissae and k < n, P_k does not vanish at all of them: s > 0.
    const double c = sumPY / s;
    const double alpha = sumXPP / s;
    const double beta = s / previousS;
    previousS = s;
    for (int t = 0; t < n; ++t) {
      f[t] += c * p[t];
      const double next = (x[t] - alpha) * p[t] - beta * q[t];
      q[t] = p[t];
      p[t] = next;
    }
  }
}

void trendAndResiduals(int16_t d, const Series& series, Series& trendSeries, Series& residualSeries,
                       const Vector& data, Vector& trendData, Vector& residualData) {
  const int16_t n = series.length;
  if (n < 1) return;
  Vector x;
  for (int t = 0; t < n; ++t) x[t] = t;
  orthogonalPolynomialFit(x, data, n, d, trendData);
  for (int t = 0; t < n; ++t) residualData[t] = data[t] - trendData[t];
  residualSeries = series;
  describeValues(residualSeries, residualData);
  trendSeries = series;
  trendSeries.mean = summarizeValues(trendData, n).mean;
}
