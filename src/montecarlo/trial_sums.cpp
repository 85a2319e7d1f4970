/*
 * Sums fitted coefficients trial by trial, then turns the sums into means that leave the sums
 * themselves unchanged.
 */
#include "montecarlo/trial_sums.h"

#include <cassert>

void addEstimate(const ArmaModel& estimate, int16_t k, TrialSums& sums) {
  assert(k >= 0 && k <= kMaxTrialOrder);
  for (int j = 0; j <= k; ++j) sums.alpha[j] += estimate.alpha[j];
  sums.varEpsilon += estimate.varEpsilon;
  // The one divisor for each alpha[j], so a TrialSums must collect fits of a single order k.
  ++sums.used;
  if (k != 2) return;
  // With alpha = 1, -1, 0.5, d = 1 - 2 = -1 counts as complex; a NaN d fails the test below and
  // counts as real.
  const double d =
      estimate.alpha[1] * estimate.alpha[1] - 4.0 * estimate.alpha[0] * estimate.alpha[2];
  if (d < 0.0) {
    ++sums.complexCount;
    sums.complexAlpha1 += estimate.alpha[1];
    sums.complexAlpha2 += estimate.alpha[2];
  } else {
    ++sums.realCount;
    sums.realAlpha1 += estimate.alpha[1];
    sums.realAlpha2 += estimate.alpha[2];
  }
}

void averageEstimate(const TrialSums& sums, int16_t k, ArmaModel& estimate) {
  assert(sums.used > 0 && k >= 0 && k <= kMaxTrialOrder);
  estimate.p = k;
  // Entries above k keep what the caller's estimate held.
  for (int j = 0; j <= k; ++j) estimate.alpha[j] = sums.alpha[j] / sums.used;
  estimate.varEpsilon = sums.varEpsilon / sums.used;
}

void formTrialAverages(const TrialSums& sums, TrialAverages& averages) {
  averages = TrialAverages{};
  averages.trials = sums.used;
  averages.complexCount = sums.complexCount;
  averages.realCount = sums.realCount;
  if (sums.used > 0) {
    for (int j = 0; j <= 2; ++j) averages.all[j] = sums.alpha[j] / sums.used;
  }
  if (sums.complexCount > 0) {
    // The class sums carry no alpha[0], so the leading 1 is set here, whereas all[0] is a mean.
    averages.complexRoots[0] = 1.0;
    averages.complexRoots[1] = sums.complexAlpha1 / sums.complexCount;
    averages.complexRoots[2] = sums.complexAlpha2 / sums.complexCount;
  }
  if (sums.realCount > 0) {
    averages.realRoots[0] = 1.0;
    averages.realRoots[1] = sums.realAlpha1 / sums.realCount;
    averages.realRoots[2] = sums.realAlpha2 / sums.realCount;
  }
}
