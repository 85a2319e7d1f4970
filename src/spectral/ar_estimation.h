#pragma once
// Autoregressive estimation by the Yule-Walker equations, solved by the
// Durbin-Levinson recursion. The estimated model is
// x(t) + alpha[1] x(t-1) + ... + alpha[p] x(t-p) = e(t), var e = varEpsilon.

#include <cstdint>

#include "menus/program_state.h"
#include "model/arma_model.h"
#include "numeric/vector.h"

// Largest order the estimation dialogue accepts.
constexpr int kMaxEstimatedOrder = 15;

enum class YuleWalkerStatus {
  estimated,
  zeroVariance,                 // gamma[0] is not positive
  zeroPredictionErrorVariance,  // some v[k], k = 1..p, vanished to rounding
  nonFiniteVariance,            // some gamma[k] or the innovation variance is inf or nan
};

// Fits the order estimate.p (0..199, set by the caller) to the autocovariances
// gamma[0..p]. On success writes q = 0, alpha[0..p] (alpha[0] = 1), mu[0] = 1
// and varEpsilon = sum of gamma[j] alpha[j], and sets arEstimated. Otherwise
// changes neither the estimate nor arEstimated. Autocovariances that are not
// all finite (a series whose squares overflow) are refused before gamma[0] is
// judged; a prediction-error variance of at most 1e-13 gamma[0] counts as zero.
YuleWalkerStatus yuleWalkerEstimate(const CoefficientVector& gamma, ArmaModel& estimate,
                                    bool& arEstimated);

// True when the variance of x[0..T-1] is only the rounding noise of a constant
// series (below 1e-24 of the mean square of the values), or T is 0: no model
// can be fitted to it.
bool hasNegligibleVariance(int16_t T, const Vector& data, double variance);

// Main-menu item: AUTOREGRESSIVE ESTIMATION of the current series. Offers the
// get-the-data menu when no series is present; reads the order (0..15) and the
// kind of autocovariances; lists alpha[0..p]. A series without values, with
// values or a variance that are not finite, or with zero variance, and a
// vanishing prediction-error variance, are reported and leave the estimate as
// it was.
void autoregressiveEstimationMenu(ProgramState& state);
