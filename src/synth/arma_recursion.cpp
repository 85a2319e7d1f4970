#include "synth/arma_recursion.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <utility>

#include "numeric/random.h"
#include "numeric/thread_scratch.h"
#include "synth/arma_lanes.h"

namespace {

// Outputs and innovations of the steps in plain arrays, step by step from
// t = -10p, with room before the first step for the zero values of the lags
// that reach back beyond it.
struct RecursionHistory {
  double outputs[kMaxRecursionOrder + kMaxRecursionDeviates];
  double innovations[kMaxRecursionOrder + kMaxRecursionDeviates];
};

// The steps 0..steps-1 of the recursion of Lanes samples side by side: y
// and e hold the outputs and innovations of step i of sample r at
// i * Lanes + r, point at the first step and hold zeros at the lags before
// it. Autoregressive terms from the highest lag down, then moving-average
// terms from the highest lag down, then the current innovation, for every
// sample alike. Order is the autoregressive order, fixed at compile time
// where it is positive (the common small orders), p otherwise; Divide whether
// the value is divided by alpha[0]; MovingAverage whether there are terms for q.
template <int Order, bool Divide, bool MovingAverage, int Lanes>
void runSteps(int steps, int p, int q, const CoefficientVector& alpha, const CoefficientVector& mu,
              const double* e, double* y) {
  const int order = Order > 0 ? Order : p;
  const double leading = alpha[0];
  for (std::ptrdiff_t i = 0; i < steps; ++i) {
    double sum[std::size_t{Lanes}];
    for (int r = 0; r < Lanes; ++r) sum[r] = 0.0;
#pragma GCC unroll 4
    for (int k = order; k >= 1; --k) {
      const double* lagged = y + (i - k) * Lanes;
      for (int r = 0; r < Lanes; ++r) sum[r] -= alpha[k] * lagged[r];
    }
    if (MovingAverage) {
      for (int k = q; k >= 1; --k) {
        const double* lagged = e + (i - k) * Lanes;
        for (int r = 0; r < Lanes; ++r) sum[r] += mu[k] * lagged[r];
      }
    }
    for (int r = 0; r < Lanes; ++r) {
      double value = sum[r] + mu[0] * e[i * Lanes + r];
      if (Divide) value = value / leading;
      y[i * Lanes + r] = value;
    }
  }
}

using StepRunner = void (*)(int steps, int p, int q, const CoefficientVector& alpha,
                            const CoefficientVector& mu, const double* e, double* y);

// The autoregressive orders with steps of their own; the others take the
// general steps, at index 0.
constexpr int kFixedOrders = 4;

template <bool Divide, bool MovingAverage, int Lanes, int... Orders>
constexpr std::array<StepRunner, sizeof...(Orders)> runnersOf(
    std::integer_sequence<int, Orders...> /*orders*/) {
  return {&runSteps<Orders, Divide, MovingAverage, Lanes>...};
}

template <bool Divide, bool MovingAverage, int Lanes>
constexpr auto kRunners =
    runnersOf<Divide, MovingAverage, Lanes>(std::make_integer_sequence<int, kFixedOrders + 1>{});

template <int Lanes>
StepRunner stepRunner(int p, int q, bool divide) {
  const auto order = static_cast<std::size_t>(p <= kFixedOrders ? p : 0);
  if (divide) {
    return q > 0 ? kRunners<true, true, Lanes>[order] : kRunners<true, false, Lanes>[order];
  }
  return q > 0 ? kRunners<false, true, Lanes>[order] : kRunners<false, false, Lanes>[order];
}

// A zero alpha[0] is taken as 1, and dividing by 1 changes no bit: the
// division is left out then.
bool dividesByLeading(const CoefficientVector& alpha) { return alpha[0] != 0.0 && alpha[0] != 1.0; }

}  // namespace

void armaRecursion(int16_t T, int16_t p, const CoefficientVector& alpha,
                   const CoefficientVector& mu, int16_t q, Vector& data, int32_t& seed,
                   const DeviateTable* deviates) {
  assert(T >= 0 && T <= kDataMaxIndex);
  assert(p >= 0 && p <= kMaxRecursionOrder && q >= 0 && q <= kMaxRecursionOrder);
  RecursionHistory history;
  double* y = history.outputs + kMaxRecursionOrder;
  double* e = history.innovations + kMaxRecursionOrder;
  const int lags = std::max(p, q);
  std::fill(y - lags, y, 0.0);
  std::fill(e - lags, e, 0.0);
  // The innovations in the order the steps take them, drawn before the steps.
  const int steps = armaDeviates(T, p);
  drawNormals(seed, steps, e, deviates);
  stepRunner<1>(p, q, dividesByLeading(alpha))(steps, p, q, alpha, mu, e, y);
  // Step t = 0 comes after the 10p warm-up steps.
  for (int t = 0; t <= T; ++t) data[t] = y[10 * p + t];
}

int armaDeviates(int16_t T, int16_t p) { return T + 10 * p + 1; }

void prepareSideBySideScratch() { prepareThreadScratch<LaneHistory>(); }

void armaRecursionsSideBySide(int count, int16_t T, int16_t p, const CoefficientVector& alpha,
                              const CoefficientVector& mu, int16_t q,
                              const double* const innovations[], Vector* const data[]) {
  assert(count >= 1 && count <= kRecursionLanes);
  assert(T >= 0 && T <= kDataMaxIndex);
  assert(p >= 0 && p <= kMaxRecursionOrder && q >= 0 && q <= kMaxRecursionOrder);
  constexpr std::ptrdiff_t kLanes = kRecursionLanes;  // an offset: pointers move by it
  // The outputs in the first half of the block, the innovations in the second.
  double* const history = threadScratch<LaneHistory>().outputs;
  double* y = history + kMaxRecursionOrder * kLanes;
  double* e = history + (LaneHistory::kSteps + kMaxRecursionOrder) * kLanes;
  const int lags = std::max(p, q);
  std::fill(y - lags * kLanes, y, 0.0);
  std::fill(e - lags * kLanes, e, 0.0);
  // Lanes beyond count run on zeros; their outputs are not used.
  const int steps = armaDeviates(T, p);
  for (std::ptrdiff_t i = 0; i < steps; ++i) {
    for (int r = 0; r < kLanes; ++r) e[i * kLanes + r] = r < count ? innovations[r][i] : 0.0;
  }
  stepRunner<kRecursionLanes>(p, q, dividesByLeading(alpha))(steps, p, q, alpha, mu, e, y);
  for (int r = 0; r < count; ++r) {
    for (int t = 0; t <= T; ++t) (*data[r])[t] = y[(10 * p + t) * kLanes + r];
  }
}

void generateArmaSeries(const ArmaModel& model, Series& series, Vector& data, int32_t& seed,
                        const DeviateTable* deviates, SampleDescriptor descriptor) {
  armaRecursion(series.length, model.p, model.alpha, model.mu, model.q, data, seed, deviates);
  if (descriptor == SampleDescriptor::meanOnly) {
    describeMean(series, data);
  } else if (descriptor == SampleDescriptor::full) {
    describeSeries(series, data);
  }
}
