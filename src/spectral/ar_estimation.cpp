#include "spectral/ar_estimation.h"

#include <cassert>
#include <cmath>

#include "menus/dialogue.h"
#include "menus/text.h"
#include "platform/console.h"
#include "series/get_data_menu.h"
#include "spectral/autocovariance.h"

namespace {

// Below this share of gamma[0] a prediction-error variance is rounding noise.
constexpr double kNegligibleErrorVariance = 1e-13;
// A variance below this share of the mean square of the values is the
// rounding noise of a constant series (a deviation of 1e-12 of the level).
constexpr double kNegligibleSampleVariance = 1e-24;

const char kKeptNotice[] = "    The estimate is left as it was.";
const char kZeroVarianceMessage[] =
    "    The series has zero variance: no autoregressive model can be fitted.";
const char kNonFiniteVarianceMessage[] =
    "    The variance of the series is not a finite number: no model can be fitted.";

// Values of an overflowed computation (inf or nan) in x[0..T-1].
bool hasNonFiniteValues(int16_t T, const Vector& data) {
  for (int t = 0; t < T; ++t) {
    if (!std::isfinite(data[t])) return true;
  }
  return false;
}

bool allFinite(const CoefficientVector& gamma, int p) {
  for (int j = 0; j <= p; ++j) {
    if (!std::isfinite(gamma[j])) return false;
  }
  return true;
}

void reportAndPause(const std::string& message) {
  writeLine();
  reportFault(message);
  writeLine(kKeptNotice);
  writeLine();
  waitForReturn(60);
  clearScreen();
}

const char* failureMessage(YuleWalkerStatus status) {
  switch (status) {
    case YuleWalkerStatus::zeroVariance:
      return kZeroVarianceMessage;
    case YuleWalkerStatus::nonFiniteVariance:
      return kNonFiniteVarianceMessage;
    default:
      return "    A prediction-error variance vanishes: the model cannot be fitted.";
  }
}

bool wantsCircularAutocovariances() {
  for (;;) {
    writeLine("    Type (c) for circular autocovariances (a) for ordinary autocovariances");
    char answer = readCharacter();
    if (answer == 'c' || answer == 'C') return true;
    if (answer == 'a' || answer == 'A') return false;
  }
}

void listEstimates(const ArmaModel& estimate) {
  writeLine("    THE YULE--WALKER ESTIMATES");
  writeLine();
  for (int k = 0; k <= estimate.p; ++k) {
    writeLine("    alpha[" + formatInteger(k) + "] = " + formatReal(estimate.alpha[k], 6, 4));
  }
  writeLine();
}

}  // namespace

bool hasNegligibleVariance(int16_t T, const Vector& data, double variance) {
  double meanSquare = 0.0;
  for (int t = 0; t < T; ++t) meanSquare += data[t] * data[t];
  meanSquare /= T;
  return !(variance > kNegligibleSampleVariance * meanSquare);
}

YuleWalkerStatus yuleWalkerEstimate(const CoefficientVector& gamma, ArmaModel& estimate,
                                    bool& arEstimated) {
  const int p = estimate.p;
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

  estimate.q = 0;
  for (int j = 0; j <= p; ++j) estimate.alpha[j] = a[j];
  estimate.mu[0] = 1.0;
  estimate.varEpsilon = varEpsilon;
  arEstimated = true;
  return YuleWalkerStatus::estimated;
}

void autoregressiveEstimationMenu(ProgramState& state) {
  if (!state.dataPresent) {
    getDataMenu(state);
    if (!state.dataPresent) {
      clearScreen();
      return;
    }
  }
  const int16_t T = state.series.length;
  clearScreen();
  writeLine();
  writeLine("    AUTOREGRESSIVE ESTIMATION");
  writeLine();
  writeLine();
  if (T < 1) {
    reportAndPause("    The series has no values: there is nothing to estimate.");
    return;
  }
  CoefficientVector gamma;
  ordinaryAutocovariances(T, 0, state.data, gamma);
  // Squares beyond the range of reals make gamma[0] inf, which the test for a
  // negligible variance would take for zero.
  if (hasNonFiniteValues(T, state.data) || !std::isfinite(gamma[0])) {
    reportAndPause(kNonFiniteVarianceMessage);
    return;
  }
  if (hasNegligibleVariance(T, state.data, gamma[0])) {
    reportAndPause(kZeroVarianceMessage);
    return;
  }

  writeLine("    What is the order of the estimated autoregressive model?");
  const int16_t order = readIntegerInRange(0, kMaxEstimatedOrder);
  writeLine();
  if (wantsCircularAutocovariances()) {
    // Lags up to the order suffice; they equal those of the full circular
    // sequence, which has period T.
    circularAutocovariances(T, order, state.data, gamma);
  } else {
    ordinaryAutocovariances(T, order, state.data, gamma);
  }

  const int16_t previousOrder = state.estimate.p;
  state.estimate.p = order;
  YuleWalkerStatus status = yuleWalkerEstimate(gamma, state.estimate, state.arEstimated);
  if (status != YuleWalkerStatus::estimated) {
    state.estimate.p = previousOrder;
    reportAndPause(failureMessage(status));
    return;
  }
  listEstimates(state.estimate);
  waitForReturn(60);
  clearScreen();
}
