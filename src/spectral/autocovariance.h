#pragma once
// Sample autocovariances of a series. Both kinds remove the mean of
// x[0..T-1] and divide every lag by T (not by T - lag), so the sequence is
// positive semi-definite.

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "numeric/vector.h"

// Mean of x[0..T-1] summed in index order; 0 for T = 0.
double seriesMean(int16_t T, const Vector& x);

// gamma[lag] = (1/T) sum over t = lag..T-1 of (x[t-lag] - m)(x[t] - m), for
// lag = 0..maxLag (maxLag within gamma's capacity; lags of T or more give 0).
// T = 0 gives all zeros.
template <int MaxIndex>
void ordinaryAutocovariances(int16_t T, int16_t maxLag, const Vector& x,
                             IndexedVector<MaxIndex>& gamma);

// ordinaryAutocovariances about the mean m of x[0..T-1] as seriesMean forms
// it, for a caller that has it at hand; with squares, *squares is also the sum
// over t of x[t]^2 in index order, taken in the pass of the first lags.
template <int MaxIndex>
void autocovariancesAbout(int16_t T, int16_t maxLag, const Vector& x, double m,
                          IndexedVector<MaxIndex>& gamma, double* squares = nullptr) {
  assert(T >= 0 && T <= kDataCapacity && maxLag >= 0 && maxLag <= MaxIndex);
  // Each deviation from the mean once, for all the lags that use it.
  double deviations[kDataCapacity];
  for (int t = 0; t < T; ++t) deviations[t] = x[t] - m;
  // A few lags in one pass over t: their sums are independent of one another
  // and each still adds its terms in the order of t.
  constexpr int kLagsPerPass = 4;
  for (int first = 0; first <= maxLag; first += kLagsPerPass) {
    const int count = std::min(kLagsPerPass, maxLag - first + 1);
    double sums[kLagsPerPass] = {};
    const auto addTerms = [&](int t, int lags) {
#pragma GCC unroll 4
      for (int k = 0; k < lags; ++k) sums[k] += deviations[t - first - k] * deviations[t];
    };
    // While t < first + count - 1 the higher lags have no term yet.
    int t = first;
    if (first == 0 && squares != nullptr) {
      double squareSum = 0.0;
      for (; t < std::min<int>(T, count - 1); ++t) {
        addTerms(t, t + 1);
        squareSum += x[t] * x[t];
      }
      for (; t < T; ++t) {
        addTerms(t, count);
        squareSum += x[t] * x[t];
      }
      *squares = squareSum;
    } else {
      for (; t < std::min<int>(T, first + count - 1); ++t) addTerms(t, t - first + 1);
      for (; t < T; ++t) addTerms(t, count);
    }
    for (int k = 0; k < count; ++k) gamma[first + k] = T > 0 ? sums[k] / T : 0.0;
  }
}

template <int MaxIndex>
void ordinaryAutocovariances(int16_t T, int16_t maxLag, const Vector& x,
                             IndexedVector<MaxIndex>& gamma) {
  autocovariancesAbout(T, maxLag, x, seriesMean(T, x), gamma);
}

// gamma[lag] = (1/T) sum over t = 0..T-1 of (x[(t+lag) mod T] - m)(x[t] - m),
// for lag = 0..maxLag (maxLag within gamma's capacity; the sequence has period
// T). T = 0 gives all zeros.
template <int MaxIndex>
void circularAutocovariances(int16_t T, int16_t maxLag, const Vector& x,
                             IndexedVector<MaxIndex>& gamma) {
  assert(T >= 0 && T <= kDataCapacity && maxLag >= 0 && maxLag <= MaxIndex);
  const double m = seriesMean(T, x);
  for (int lag = 0; lag <= maxLag; ++lag) {
    double sum = 0.0;
    for (int t = 0; t < T; ++t) sum += (x[(t + lag) % T] - m) * (x[t] - m);
    gamma[lag] = T > 0 ? sum / T : 0.0;
  }
}
