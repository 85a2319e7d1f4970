// The steps and means of the ARMA samples side by side, for one instruction
// set: included by arma_lanes.cpp inside the set's namespace, after
// numeric/lane_vector.h. No include guard: each namespace includes it once.

// The registers across the lanes of one step.
constexpr int kGroups = kSampleLanes / kVectorWidth;
constexpr std::ptrdiff_t kStride = kSampleLanes;

// The steps 0..steps-1 of the kSampleLanes recursions: e and y hold the
// innovations and outputs of step i of sample r at i * kSampleLanes + r,
// point at the first step and hold zeros at the lags before it.
// Autoregressive terms from the highest lag down, then moving-average terms
// from the highest lag down, then the current innovation, in every lane as
// armaRecursion takes them. The latest outputs stay in registers (the
// fixed orders keep all their lags there), so that a step does not wait for
// the previous one's store. Order is the autoregressive order where it is
// fixed at compile time (positive), p otherwise; Divide whether the value is
// divided by alpha[0]; MovingAverage whether there are terms for q.
template <int Order, bool Divide, bool MovingAverage>
void runLaneSteps(int steps, int p, int q, const CoefficientVector& alpha,
                  const CoefficientVector& mu, const double* e, double* y) {
  constexpr int kLags = Order > 0 ? Order : 1;
  const int order = Order > 0 ? Order : p;
  Vec a[kLags + 1];
  for (int k = 0; k <= kLags; ++k) a[k] = splatVec(alpha[k]);
  const Vec leading = splatVec(alpha[0]);
  const Vec mu0 = splatVec(mu[0]);
  // lag[k - 1][g]: the output k steps back of register g.
  Vec lag[kLags][kGroups] = {};
  for (std::ptrdiff_t i = 0; i < steps; ++i) {
#pragma GCC unroll 8
    for (int g = 0; g < kGroups; ++g) {
      const std::ptrdiff_t at = i * kStride + g * kVectorWidth;
      Vec sum = {};
      if constexpr (Order > 0) {
#pragma GCC unroll 4
        for (int k = Order; k >= 1; --k) sum = sum - a[k] * lag[k - 1][g];
      } else {
        for (int k = order; k >= 2; --k)
          sum = sum - splatVec(alpha[k]) * loadVec(y + at - k * kStride);
        if (order >= 1) sum = sum - a[1] * lag[0][g];
      }
      if constexpr (MovingAverage) {
        for (int k = q; k >= 1; --k) sum = sum + splatVec(mu[k]) * loadVec(e + at - k * kStride);
      }
      Vec value = sum + mu0 * loadVec(e + at);
      if constexpr (Divide) value = value / leading;
      storeVec(y + at, value);
#pragma GCC unroll 4
      for (int k = kLags - 1; k >= 1; --k) lag[k][g] = lag[k - 1][g];
      lag[0][g] = value;
    }
  }
}

using LaneStepRunner = void (*)(int steps, int p, int q, const CoefficientVector& alpha,
                                const CoefficientVector& mu, const double* e, double* y);

// The autoregressive orders with steps of their own; the others take the
// general steps, at index 0.
constexpr int kFixedLaneOrders = 4;

template <bool Divide, bool MovingAverage, int... Orders>
constexpr std::array<LaneStepRunner, sizeof...(Orders)> laneRunnersOf(
    std::integer_sequence<int, Orders...> /*orders*/) {
  return {&runLaneSteps<Orders, Divide, MovingAverage>...};
}

template <bool Divide, bool MovingAverage>
constexpr auto kLaneRunners =
    laneRunnersOf<Divide, MovingAverage>(std::make_integer_sequence<int, kFixedLaneOrders + 1>{});

void runSteps(int steps, int p, int q, bool divide, const CoefficientVector& alpha,
              const CoefficientVector& mu, const double* e, double* y) {
  const auto order = static_cast<std::size_t>(p <= kFixedLaneOrders ? p : 0);
  LaneStepRunner run = nullptr;
  if (divide) {
    run = q > 0 ? kLaneRunners<true, true>[order] : kLaneRunners<true, false>[order];
  } else {
    run = q > 0 ? kLaneRunners<false, true>[order] : kLaneRunners<false, false>[order];
  }
  run(steps, p, q, alpha, mu, e, y);
}

// The means of the T (>= 1) values of every lane, each summed in the order
// of t and divided by T as describeMean forms it.
void laneMeans(int T, const double* x, double mean[]) {
  Vec sum[kGroups] = {};
  for (std::ptrdiff_t t = 0; t < T; ++t) {
#pragma GCC unroll 8
    for (int g = 0; g < kGroups; ++g) sum[g] = sum[g] + loadVec(x + t * kStride + g * kVectorWidth);
  }
  const Vec n = splatVec(T);
  for (int g = 0; g < kGroups; ++g) storeVec(mean + g * kVectorWidth, sum[g] / n);
}
