#include "spectral/ar_estimation.h"

#include <cassert>
#include <cmath>

namespace {

// Below this share of gamma[0] a prediction-error variance is rounding noise.
constexpr double kNegligibleErrorVariance = 1e-13;
// A variance below this share of the mean square of the values is the
// rounding noise of a constant series (a deviation of 1e-12 of the level).
constexpr double kNegligibleSampleVariance = 1e-24;

bool allFinite(const CoefficientVector& gamma, int p) {
  for (int j = 0; j <= p; ++j) {
    if (!std::isfinite(gamma[j])) return false;
  }
  return true;
}

}  // namespace

bool hasNegligibleVariance(int16_t T, const Vector& data, double variance) {
  double squares = 0.0;
  for (int t = 0; t < T; ++t) squares += data[t] * data[t];
  return negligibleVariance(T, squares, variance);
}

bool negligibleVariance(int16_t T, double squares, double variance) {
  const double meanSquare = squares / T;
  return !(variance > kNegligibleSampleVariance * meanSquare);
}

YuleWalkerStatus yuleWalkerEstimate(const CoefficientVector& gamma, int16_t p, ArmaModel& estimate,
                                    bool& arEstimated) {
  assert(p >= 0 && p < kCoefficientMaxIndex);
  if (!allFinite(gamma, p)) return YuleWalkerStatus::nonFiniteVariance;
  if (!(gamma[0] > 0.0)) return YuleWalkerStatus::zeroVariance;
  CoefficientVector a;  // the coefficients alpha of the current order
  CoefficientVector v;  // prediction-error variances of orders 0..p
  a[0] = 1.0;
  v[0] = gamma[0];
  for (int k = 0; k < p; ++k) {
    double sum = 0.0;
    for (int j = 0; j <= k; ++j) sum += a[j] * gamma[k + 1 - j];
    const double r = sum / v[k];  // partial autocorrelation of lag k + 1
    for (int j = 1; j <= k / 2; ++j) {
      double low = a[j];
      a[j] = low - r * a[k + 1 - j];
      a[k + 1 - j] = a[k + 1 - j] - low * r;
    }
    if (k % 2 == 1) a[k / 2 + 1] = (1.0 - r) * a[k / 2 + 1];  // the middle one, once
    a[k + 1] = -r;
    v[k + 1] = (1.0 - a[k + 1] * a[k + 1]) * v[k];
    if (!(v[k + 1] > kNegligibleErrorVariance * gamma[0])) {
      return YuleWalkerStatus::zeroPredictionErrorVariance;
    }
  }
  double varEpsilon = 0.0;
  for (int j = 0; j <= p; ++j) varEpsilon += gamma[j] * a[j];
  if (!std::isfinite(varEpsilon)) return YuleWalkerStatus::nonFiniteVariance;
  if (!(varEpsilon > 0.0)) return YuleWalkerStatus::zeroPredictionErrorVariance;

  estimate.p = p;
  estimate.q = 0;
  for (int j = 0; j <= p; ++j) estimate.alpha[j] = a[j];
  estimate.mu[0] = 1.0;
  estimate.varEpsilon = varEpsilon;
  arEstimated = true;
  return YuleWalkerStatus::estimated;
}
