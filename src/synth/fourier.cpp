#include "synth/fourier.h"

#include <cmath>

void fourierCoefficients(const Series& series, const Vector& x, double w, HarmonicTable& C,
                         HarmonicTable& S) {
  const int n = series.length;
  assert(n >= 0 && n <= kDataCapacity);
  int m = n / 2;
  C[0] = 0.0;
  S[0] = 0.0;
  C[m] = 0.0;
  if (n == 0) return;
  double sum = 0.0;
  for (int t = 0; t < n; ++t) sum += x[t];
  C[0] = sum / n;
  if (n % 2 == 0) {
    double alternating = 0.0;
    for (int t = 0; t < n; ++t) alternating += (t % 2 == 0) ? x[t] : -x[t];
    C[m] = alternating / n;
    S[m] = 0.0;
  } else {
    m = m + 1;
  }
  for (int j = 1; j < m; ++j) {
    double a = j * w;
    double c = 0.0;
    double s = 0.0;
    for (int t = 0; t < n; ++t) {
      c += std::cos(t * a) * x[t];
      s += std::sin(t * a) * x[t];
    }
    C[j] = 2.0 * c / n;
    S[j] = 2.0 * s / n;
  }
}

void trigonometricSynthesis(Series& series, int16_t M, Vector& x, const HarmonicTable& C,
                            const HarmonicTable& S, double w) {
  const int n = series.length;
  assert(n >= 0 && n <= kDataCapacity && M >= 0 && M <= kMaxHarmonic);
  double high = 0.0;
  double low = 0.0;
  double sum = 0.0;
  for (int t = 0; t < n; ++t) {
    double s = t * w;
    double value = C[0];
    for (int j = 1; j <= M; ++j) {
      value = C[j] * std::cos(j * s) + value;
      value = S[j] * std::sin(j * s) + value;
    }
    x[t] = value;
    if (value > high) high = value;
    if (value < low) low = value;
    sum += value;
  }
  series.yMax = high;
  series.yMin = low;
  if (n > 0) series.mean = sum / n;
  series.xMax = n - 1;
  series.xMin = 0;
  series.xPlotMin = 0;
  series.xPlotMax = n - 1;
}
