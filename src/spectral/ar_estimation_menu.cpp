// The dialogue AUTOREGRESSIVE ESTIMATION: checks of the series, the order and
// the kind of autocovariances, the Yule-Walker estimates listed.
#include "spectral/ar_estimation_menu.h"

#include <cmath>
#include <string>

#include "dialogue/prompts.h"
#include "format/text.h"
#include "platform/console.h"
#include "series/get_data_menu.h"
#include "spectral/ar_estimation.h"
#include "spectral/autocovariance.h"

namespace {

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

void reportAndPause(const std::string& message) {
  writeLine();
  reportFault(message);
  writeLine(kKeptNotice);
  writeLine();
  waitForReturn(kReturnWidthUnderText);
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
    refuseAnswer("neither c nor a");  // asked again, without a word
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

  YuleWalkerStatus status = yuleWalkerEstimate(gamma, order, state.estimate, state.arEstimated);
  if (status != YuleWalkerStatus::estimated) {
    reportAndPause(failureMessage(status));
    return;
  }
  listEstimates(state.estimate);
  waitForReturn(kReturnWidthUnderText);
  clearScreen();
}
