#include "filters/lowpass_filter.h"

#include "numeric/constants.h"
#include "numeric/rounding.h"
#include "synth/fourier.h"

namespace {

// One running sum of trend[0..N-1] shifted one place on: trend[0..N], trend[0] = 0.
void sumOnce(int16_t N, Vector& trend) {
  for (int t = 1; t < N; ++t) trend[t] += trend[t - 1];
  for (int t = N; t >= 1; --t) trend[t] = trend[t - 1];
  trend[0] = 0.0;
}

// The double running sum of trend[0..N-1] shifted two places on: trend[0..N+1]
// with trend[0] = trend[1] = 0, whose second differences are the old values.
void sumTwice(int16_t N, Vector& trend) {
  if (N >= 2) trend[1] += 2.0 * trend[0];
  for (int t = 2; t < N; ++t) trend[t] += 2.0 * trend[t - 1] - trend[t - 2];
  for (int t = N + 1; t >= 2; --t) trend[t] = trend[t - 2];
  trend[1] = 0.0;
  trend[0] = 0.0;
}

// Adds the level fitted by least squares to data - trend over t = 0..n-1.
void fitLevel(int16_t n, const Vector& data, Vector& trend) {
  double sum = 0.0;
  for (int t = 0; t < n; ++t) sum += data[t] - trend[t];
  const double level = sum / n;
  for (int t = 0; t < n; ++t) trend[t] += level;
}

// Adds g1 (t + 1) + g0 t, fitted by least squares to r = data - trend over
// t = 0..n-1 (n >= 2, so that the two sequences are independent). The sums
// of squares and products of the basis are taken in closed form.
void fitLevelAndSlope(int16_t n, const Vector& data, Vector& trend) {
  double s1 = 0.0;
  double s0 = 0.0;
  for (int t = 0; t < n; ++t) {
    const double r = data[t] - trend[t];
    s1 += (t + 1.0) * r;
    s0 += t * r;
  }
  const double m = n;
  const double q11 = m * (m + 1.0) * (2.0 * m + 1.0) / 6.0;  // sum of (t + 1)^2
  const double q00 = (m - 1.0) * m * (2.0 * m - 1.0) / 6.0;  // sum of t^2
  const double q10 = q00 + (m - 1.0) * m / 2.0;              // sum of t (t + 1)
  const double det = q00 * q11 - q10 * q10;
  const double g1 = (q00 * s1 - q10 * s0) / det;
  const double g0 = (q11 * s0 - q10 * s1) / det;
  for (int t = 0; t < n; ++t) trend[t] += (t + 1.0) * g1 + t * g0;
}

}  // namespace

void differenceOnce(Series& s, Vector& y) {
  const int m = s.length;
  if (m < 2) return;
  for (int t = 0; t <= m - 2; ++t) y[t] = y[t + 1] - y[t];
  s.length = static_cast<int16_t>(m - 1);
  describeSeries(s, y);
}

void copyAndDifference(int16_t d, const Series& series, Series& trendSeries, const Vector& data,
                       Vector& trendData) {
  trendData = data;
  trendSeries = series;
  for (int count = 0; count < d; ++count) differenceOnce(trendSeries, trendData);
}

int16_t lowpassHarmonic(double cutOffDegrees, int16_t n, int16_t highestHarmonic) {
  // The cut-off c degrees is c pi / 180 radians, (c pi / 180) / (2 pi / n)
  // fundamentals; formed as c n / 360 so that exact halves stay exact.
  const double harmonics = cutOffDegrees * n / 360.0;
  if (harmonics >= highestHarmonic) return highestHarmonic;
  if (harmonics < -1.0) return -1;
  return static_cast<int16_t>(nint(harmonics));
}

void reintegrate(int16_t d, const Series& series, Series& trendSeries, const Vector& data,
                 Vector& trend) {
  const int16_t n = series.length;
  const int16_t N = trendSeries.length;
  if ((d != 1 && d != 2) || N < 1 || N + d != n) return;
  if (d == 1) {
    sumOnce(N, trend);
    fitLevel(n, data, trend);
  } else {
    sumTwice(N, trend);
    fitLevelAndSlope(n, data, trend);
  }
  trendSeries.length = n;
  describeSeries(trendSeries, trend);
}

void extractLowpassComponent(int16_t d, double cutOffDegrees, const Series& series,
                             const Vector& data, Series& trendSeries, Vector& trendData) {
  const int16_t n = series.length;
  if (n < 1 || d < 0 || d >= n) return;
  const double omega = 2.0 * kPi / n;
  copyAndDifference(d, series, trendSeries, data, trendData);
  HarmonicTable cosines;
  HarmonicTable sines;
  fourierCoefficients(trendSeries, trendData, omega, cosines, sines);
  const int16_t k = lowpassHarmonic(cutOffDegrees, n, static_cast<int16_t>(trendSeries.length / 2));
  // k <= 0 keeps only the constant.
  trigonometricSynthesis(trendSeries, k > 0 ? k : int16_t{0}, trendData, cosines, sines, omega);
  reintegrate(d, series, trendSeries, data, trendData);
}

void lowpassResiduals(const Series& series, const Vector& data, const Vector& trendData,
                      Series& residualSeries, Vector& residualData) {
  for (int t = 0; t < series.length; ++t) residualData[t] = data[t] - trendData[t];
  residualSeries = series;
  describeValues(residualSeries, residualData, true);
}
