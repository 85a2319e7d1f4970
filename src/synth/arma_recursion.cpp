#include "synth/arma_recursion.h"

#include <cassert>

#include "numeric/random.h"

namespace {

// Past outputs and innovations live in rings longer than the largest lag, so
// the lag k value of step t sits at (t - k) mod kRingSize.
constexpr int kRingSize = 256;
static_assert(kRingSize > kMaxRecursionOrder);

int ringIndex(int t) { return ((t % kRingSize) + kRingSize) % kRingSize; }

}  // namespace

void armaRecursion(int16_t T, int16_t p, const CoefficientVector& alpha,
                   const CoefficientVector& mu, int16_t q, Vector& data, int32_t& seed) {
  assert(T >= 0 && T <= kDataMaxIndex);
  assert(p >= 0 && p <= kMaxRecursionOrder && q >= 0 && q <= kMaxRecursionOrder);
  double y[kRingSize] = {};
  double e[kRingSize] = {};
  const double leading = alpha[0] == 0.0 ? 1.0 : alpha[0];
  for (int t = -10 * p; t <= T; ++t) {
    // Autoregressive terms from the highest lag down, then moving-average
    // terms from the highest lag down, then the current innovation.
    double sum = 0.0;
    for (int k = p; k >= 1; --k) sum -= alpha[k] * y[ringIndex(t - k)];
    for (int k = q; k >= 1; --k) sum += mu[k] * e[ringIndex(t - k)];
    double innovation = normalRandom(seed);
    e[ringIndex(t)] = innovation;
    double value = (sum + mu[0] * innovation) / leading;
    y[ringIndex(t)] = value;
    if (t >= 0) data[t] = value;
  }
}

int armaDeviates(int16_t T, int16_t p) { return T + 10 * p + 1; }

void generateArmaSeries(const ArmaModel& model, Series& series, Vector& data, int32_t& seed) {
  armaRecursion(series.length, model.p, model.alpha, model.mu, model.q, data, seed);
  describeSeries(series, data);
}
