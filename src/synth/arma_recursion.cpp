#include "synth/arma_recursion.h"

#include <cassert>

#include "numeric/random.h"

namespace {

// Past outputs and innovations live in rings longer than the largest lag, so
// the lag k value of step t sits at (t - k) mod kRingSize.
constexpr int kRingSize = 256;
static_assert(kRingSize > kMaxRecursionOrder);

// t mod kRingSize, also for negative t: the ring size is a power of two.
static_assert((kRingSize & (kRingSize - 1)) == 0);
int ringIndex(int t) { return t & (kRingSize - 1); }

// The most deviates a recursion draws: T + 10p + 1 at the largest T and p.
constexpr int kMaxRecursionDeviates = kDataMaxIndex + 10 * kMaxRecursionOrder + 1;

}  // namespace

void armaRecursion(int16_t T, int16_t p, const CoefficientVector& alpha,
                   const CoefficientVector& mu, int16_t q, Vector& data, int32_t& seed,
                   const DeviateTable* deviates) {
  assert(T >= 0 && T <= kDataMaxIndex);
  assert(p >= 0 && p <= kMaxRecursionOrder && q >= 0 && q <= kMaxRecursionOrder);
  double y[kRingSize] = {};
  double e[kRingSize] = {};
  // The innovations in the order the steps take them, drawn before the steps.
  double innovations[kMaxRecursionDeviates];
  drawNormals(seed, armaDeviates(T, p), innovations, deviates);
  const double leading = alpha[0] == 0.0 ? 1.0 : alpha[0];
  // Dividing by 1 changes no bit: the division is left out then.
  const bool divide = leading != 1.0;
  for (int t = -10 * p; t <= T; ++t) {
    // Autoregressive terms from the highest lag down, then moving-average
    // terms from the highest lag down, then the current innovation.
    double sum = 0.0;
    for (int k = p; k >= 1; --k) sum -= alpha[k] * y[ringIndex(t - k)];
    for (int k = q; k >= 1; --k) sum += mu[k] * e[ringIndex(t - k)];
    const double innovation = innovations[t + 10 * p];
    e[ringIndex(t)] = innovation;
    double value = sum + mu[0] * innovation;
    if (divide) value = value / leading;
    y[ringIndex(t)] = value;
    if (t >= 0) data[t] = value;
  }
}

int armaDeviates(int16_t T, int16_t p) { return T + 10 * p + 1; }

void generateArmaSeries(const ArmaModel& model, Series& series, Vector& data, int32_t& seed,
                        const DeviateTable* deviates) {
  armaRecursion(series.length, model.p, model.alpha, model.mu, model.q, data, seed, deviates);
  describeSeries(series, data);
}
