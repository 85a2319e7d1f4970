#pragma once
// The running sums of the numerical trials and the averages formed from them.

#include <cstdint>

#include "numeric/vector.h"
#include "records/arma_model.h"

// Orders and numbers of trials the dialogue accepts.
constexpr int kMaxTrialOrder = 15;
constexpr int kMaxNumericalTrials = 10000;

struct TrialSums {
  double alpha[kMaxTrialOrder + 1] = {};  // sums of alpha[0..k]
  double varEpsilon = 0.0;
  int16_t used = 0;     // trials whose estimate entered the sums
  int16_t skipped = 0;  // trials with an empty sample or a refused estimation
  // Second-order fits only, classified by the discriminant of the estimate.
  int16_t complexCount = 0;
  int16_t realCount = 0;
  double complexAlpha1 = 0.0;
  double complexAlpha2 = 0.0;
  double realAlpha1 = 0.0;
  double realAlpha2 = 0.0;
};

// The averaged polynomials of a second-order fit: all trials (A), the trials
// with complex roots (Q) and with real roots (R); entry 0 of Q and R is 1.
struct TrialAverages {
  CoefficientVector all;
  CoefficientVector complexRoots;
  CoefficientVector realRoots;
  int16_t trials = 0;
  int16_t complexCount = 0;
  int16_t realCount = 0;
};

// Adds alpha[0..k] (k <= kMaxTrialOrder) and varEpsilon of a fitted estimate;
// for k = 2 also classifies it: d = alpha[1]^2 - 4 alpha[0] alpha[2] < 0 is a
// complex case, d >= 0 (an exact 0 included) a real one.
void addEstimate(const ArmaModel& estimate, int16_t k, TrialSums& sums);

// estimate.p := k, alpha[0..k] and varEpsilon := the means over sums.used
// trials (used > 0).
void averageEstimate(const TrialSums& sums, int16_t k, ArmaModel& estimate);

// The three averaged polynomials of a second-order fit; a class without
// trials keeps its vector at zero.
void formTrialAverages(const TrialSums& sums, TrialAverages& averages);
