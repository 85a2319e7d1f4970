#include "synth/arma_recursion.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <utility>

#include "numeric/random.h"

namespace {

// Outputs and innovations of the steps in plain arrays, step by step from
// t = -10p, with room before the first step for the zero values of the lags
// that reach back beyond it.
struct RecursionHistory {
  double outputs[kMaxRecursionOrder + kMaxRecursionDeviates];
  double innovations[kMaxRecursionOrder + kMaxRecursionDeviates];
};

// The steps 0..steps-1 of the recursion: y and e hold the outputs and
// innovations of step i at i, point at the first step and hold zeros at the
// lags before it. Autoregressive terms from the highest lag down, then
// moving-average terms from the highest lag down, then the current
// innovation. Order is the autoregressive order, fixed at compile time where
// it is positive (the common small orders), p otherwise; Divide whether the
// value is divided by alpha[0]; MovingAverage whether there are terms for q.
template <int Order, bool Divide, bool MovingAverage>
void runSteps(int steps, int p, int q, const CoefficientVector& alpha, const CoefficientVector& mu,
              const double* e, double* y) {
  const int order = Order > 0 ? Order : p;
  const double leading = alpha[0];
  for (std::ptrdiff_t i = 0; i < steps; ++i) {
    double sum = 0.0;
#pragma GCC unroll 4
    for (int k = order; k >= 1; --k) sum -= alpha[k] * y[i - k];
    if (MovingAverage) {
      for (int k = q; k >= 1; --k) sum += mu[k] * e[i - k];
    }
    double value = sum + mu[0] * e[i];
    if (Divide) value = value / leading;
    y[i] = value;
  }
}

using StepRunner = void (*)(int steps, int p, int q, const CoefficientVector& alpha,
                            const CoefficientVector& mu, const double* e, double* y);

// The autoregressive orders with steps of their own; the others take the
// general steps, at index 0.
constexpr int kFixedOrders = 4;

template <bool Divide, bool MovingAverage, int... Orders>
constexpr std::array<StepRunner, sizeof...(Orders)> runnersOf(
    std::integer_sequence<int, Orders...> /*orders*/) {
  return {&runSteps<Orders, Divide, MovingAverage>...};
}

template <bool Divide, bool MovingAverage>
constexpr auto kRunners =
    runnersOf<Divide, MovingAverage>(std::make_integer_sequence<int, kFixedOrders + 1>{});

StepRunner stepRunner(int p, int q, bool divide) {
  const auto order = static_cast<std::size_t>(p <= kFixedOrders ? p : 0);
  if (divide) return q > 0 ? kRunners<true, true>[order] : kRunners<true, false>[order];
  return q > 0 ? kRunners<false, true>[order] : kRunners<false, false>[order];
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
  stepRunner(p, q, dividesByLeading(alpha))(steps, p, q, alpha, mu, e, y);
  // Step t = 0 comes after the 10p warm-up steps.
  for (int t = 0; t <= T; ++t) data[t] = y[10 * p + t];
}

int armaDeviates(int16_t T, int16_t p) { return T + 10 * p + 1; }

void generateArmaSeries(const ArmaModel& model, Series& series, Vector& data, int32_t& seed,
                        const DeviateTable* deviates, SampleDescriptor descriptor) {
  armaRecursion(series.length, model.p, model.alpha, model.mu, model.q, data, seed, deviates);
  if (descriptor == SampleDescriptor::meanOnly) {
    describeMean(series, data);
  } else if (descriptor == SampleDescriptor::full) {
    describeSeries(series, data);
  }
}
