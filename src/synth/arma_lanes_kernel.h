// The steps and means of the ARMA samples side by side, for one instruction
// set: included by arma_lanes.cpp inside the set's namespace, after
// numeric/lane_vector.h. No include guard: each namespace includes it once.

// The registers across the lanes of one step.
constexpr int kGroups = kSampleLanes / kVectorWidth;
constexpr std::ptrdiff_t kStride = kSampleLanes;

// The values i..i+kVectorWidth-1 of the kSampleLanes rows (row r of lane
// r), one block per register of lanes transposed: block[g][k] holds value
// i + k of the lanes of register g.
KESTRON_LANE_KERNEL void rowBlocks(std::ptrdiff_t i, const double* const rows[],
                                   Vec block[][kVectorWidth]) {
#pragma GCC unroll 8
  for (int g = 0; g < kGroups; ++g) {
#pragma GCC unroll 8
    for (int j = 0; j < kVectorWidth; ++j) block[g][j] = loadVec(rows[g * kVectorWidth + j] + i);
    transposeBlock(block[g]);
  }
}

// Value i of the rows in the lanes, one value at a time.
KESTRON_LANE_KERNEL void rowValues(std::ptrdiff_t i, const double* const rows[], Vec value[]) {
  double values[kSampleLanes];
  for (int r = 0; r < kSampleLanes; ++r) values[r] = rows[r][i];
  for (int g = 0; g < kGroups; ++g) value[g] = loadVec(values + g * kVectorWidth);
}

// Values 0..n-1 of the rows (see rowBlocks) into lanes: value i of row r at
// lanes[i * kSampleLanes + r].
void rowsIntoLanes(int n, const double* const rows[], double* lanes) {
  std::ptrdiff_t i = 0;
  for (; i + kVectorWidth <= n; i += kVectorWidth) {
    Vec block[kGroups][kVectorWidth];
    rowBlocks(i, rows, block);
#pragma GCC unroll 8
    for (int g = 0; g < kGroups; ++g) {
#pragma GCC unroll 8
      for (int k = 0; k < kVectorWidth; ++k) {
        storeVec(lanes + (i + k) * kStride + g * kVectorWidth, block[g][k]);
      }
    }
  }
  for (; i < n; ++i) {
    Vec value[kGroups];
    rowValues(i, rows, value);
    for (int g = 0; g < kGroups; ++g) storeVec(lanes + i * kStride + g * kVectorWidth, value[g]);
  }
}

// The steps 0..steps-1 of the kSampleLanes recursions into y, which holds
// the output of step i of sample r at i * kSampleLanes + r, points at the
// first step and holds zeros at the lags before it. The innovations come from
// their rows, sample r's steps in drawn[r] (see rowBlocks), transposed on
// the way; with moving-average terms from e, which holds them in lanes as y
// does, with zeros before them (see rowsIntoLanes).
// Autoregressive terms from the highest lag down, then moving-average terms
// from the highest lag down, then the current innovation, in every lane as
// armaRecursion takes them. The latest outputs stay in registers (the
// fixed orders keep all their lags there), so that a step does not wait for
// the previous one's store. The T values from step warmUp on, the sample,
// are summed on the way in the order of t, and mean (T >= 1) is their sum
// divided by T as describeMean forms it. Order is the autoregressive order
// where it is fixed at compile time (positive), p otherwise; Divide whether
// the value is divided by alpha[0]; MovingAverage whether there are terms
// for q.
template <int Order, bool Divide, bool MovingAverage>
void runLaneSteps(const LaneRecursion& run, const double* const drawn[], const double* e, double* y,
                  double* mean) {
  constexpr int kLags = std::max(Order, 1);
  constexpr auto kLagRegisters = static_cast<std::size_t>(kLags);
  const int order = Order > 0 ? Order : run.p;
  const CoefficientVector& alpha = *run.alpha;
  const CoefficientVector& mu = *run.mu;
  Vec a[kLagRegisters + 1];
  for (int k = 0; k <= kLags; ++k) a[k] = splatVec(alpha[k]);
  const Vec leading = splatVec(alpha[0]);
  const Vec mu0 = splatVec(mu[0]);
  // lag[k - 1][g]: the output k steps back of register g.
  Vec lag[kLagRegisters][kGroups] = {};
  Vec sum[kGroups] = {};
  const std::ptrdiff_t sampleEnd = run.warmUp + run.T;
  const auto step = [&](std::ptrdiff_t i, const Vec* innovation) __attribute__((always_inline)) {
    const bool summed = i >= run.warmUp && i < sampleEnd;
#pragma GCC unroll 8
    for (int g = 0; g < kGroups; ++g) {
      const std::ptrdiff_t at = i * kStride + g * kVectorWidth;
      Vec terms = {};
      if constexpr (Order > 0) {
#pragma GCC unroll 4
        for (int k = Order; k >= 1; --k) terms = terms - a[k] * lag[k - 1][g];
      } else {
        for (int k = order; k >= 2; --k) {
          terms = terms - splatVec(alpha[k]) * loadVec(y + at - k * kStride);
        }
        if (order >= 1) terms = terms - a[1] * lag[0][g];
      }
      if constexpr (MovingAverage) {
        for (int k = run.q; k >= 1; --k) {
          terms = terms + splatVec(mu[k]) * loadVec(e + at - k * kStride);
        }
      }
      Vec value = terms + mu0 * innovation[g];
      if constexpr (Divide) value = value / leading;
      storeVec(y + at, value);
#pragma GCC unroll 4
      for (int k = kLags - 1; k >= 1; --k) lag[k][g] = lag[k - 1][g];
      lag[0][g] = value;
      if (summed) sum[g] = sum[g] + value;
    }
  };
  std::ptrdiff_t i = 0;
  if constexpr (MovingAverage) {
    for (; i < run.steps; ++i) {
      Vec innovation[kGroups];
      for (int g = 0; g < kGroups; ++g) innovation[g] = loadVec(e + i * kStride + g * kVectorWidth);
      step(i, innovation);
    }
  }
  for (; i + kVectorWidth <= run.steps; i += kVectorWidth) {
    Vec block[kGroups][kVectorWidth];
    rowBlocks(i, drawn, block);
#pragma GCC unroll 8
    for (int k = 0; k < kVectorWidth; ++k) {
      Vec innovation[kGroups];
#pragma GCC unroll 8
      for (int g = 0; g < kGroups; ++g) innovation[g] = block[g][k];
      step(i + k, innovation);
    }
  }
  for (; i < run.steps; ++i) {
    Vec innovation[kGroups];
    rowValues(i, drawn, innovation);
    step(i, innovation);
  }
  if (run.T >= 1) {
    const Vec n = splatVec(run.T);
    for (int g = 0; g < kGroups; ++g) storeVec(mean + g * kVectorWidth, sum[g] / n);
  }
}

using LaneStepRunner = void (*)(const LaneRecursion& run, const double* const drawn[],
                                const double* e, double* y, double* mean);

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

// The recursions of the lanes (see runLaneSteps), the innovations of sample
// r in rows[r]; e, with room for the lags before it, is scratch for them in
// lanes, and so is y for its lags. With moving-average terms, the rows may
// lie where the outputs go: they are laid into e before the steps begin.
void runSteps(const LaneRecursion& run, const double* const rows[], double* e, double* y,
              double* mean) {
  const auto order = static_cast<std::size_t>(run.p <= kFixedLaneOrders ? run.p : 0);
  LaneStepRunner steps = nullptr;
  if (run.divide) {
    steps = run.q > 0 ? kLaneRunners<true, true>[order] : kLaneRunners<true, false>[order];
  } else {
    steps = run.q > 0 ? kLaneRunners<false, true>[order] : kLaneRunners<false, false>[order];
  }
  const std::ptrdiff_t lags = std::max(run.p, run.q);
  if (run.q > 0) {
    rowsIntoLanes(run.steps, rows, e);
    std::fill(e - lags * kStride, e, 0.0);
  }
  std::fill(y - lags * kStride, y, 0.0);
  steps(run, rows, e, y, mean);
}
