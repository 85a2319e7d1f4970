/*
 * Averages a series by plain summation; both kinds of autocovariance subtract the result.
 */
#include "spectral/autocovariance.h"

double seriesMean(int16_t T, const Vector& x) {
  double sum = 0.0;
  for (int t = 0; t < T; ++t) sum += x[t];
  return T > 0 ? sum / T : 0.0;
}
