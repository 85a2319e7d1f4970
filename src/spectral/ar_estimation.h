#pragma once
// Autoregressive estimation by the Yule-Walker equations, solved by the
// Durbin-Levinson recursion. The estimated model is
// x(t) + alpha[1] x(t-1) + ... + alpha[p] x(t-p) = e(t), var e = varEpsilon.

#include <cstdint>

#include "numeric/vector.h"
#include "records/arma_model.h"

// The estimators a run of trials may fit to each of its samples.
enum class ArEstimator {
  yuleWalker,  // yuleWalkerEstimate of the sample's autocovariances about its mean
};

enum class YuleWalkerStatus {
  estimated,
  zeroVariance,                 // gamma[0] is not positive
  zeroPredictionErrorVariance,  // some v[k], k = 1..p, vanished to rounding
  nonFiniteVariance,            // some gamma[k] or the innovation variance is inf or nan
};

// Fits the order p (0..199) to the autocovariances gamma[0..p]. On success
// writes p, q = 0, alpha[0..p] (alpha[0] = 1), mu[0] = 1 and varEpsilon = sum
// of gamma[j] alpha[j] into the estimate, and sets arEstimated. Otherwise
// changes neither the estimate nor arEstimated. Autocovariances that are not
// all finite (a series whose squares overflow) are refused before gamma[0] is
// judged; a prediction-error variance of at most 1e-13 gamma[0] counts as zero.
YuleWalkerStatus yuleWalkerEstimate(const CoefficientVector& gamma, int16_t p, ArmaModel& estimate,
                                    bool& arEstimated);

// True when the variance of x[0..T-1] is only the rounding noise of a constant
// series (below 1e-24 of the mean square of the values), or T is 0: no model
// can be fitted to it.
bool hasNegligibleVariance(int16_t T, const Vector& data, double variance);
// The same test from the sum of the squares of the T values, in index order.
bool negligibleVariance(int16_t T, double squares, double variance);
