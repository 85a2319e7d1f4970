// The autocovariances of samples side by side, for one instruction set:
// included by lane_autocovariance.cpp inside the set's namespace, after
// numeric/lane_vector.h. No include guard: each namespace includes it once.

constexpr int kGroups = kSampleLanes / kVectorWidth;
// The registers of lanes one pass over t takes at once: their sums are
// independent, so their additions overlap.
constexpr int kGroupsAtOnce = kGroups < 2 ? kGroups : 2;
constexpr std::ptrdiff_t kStride = kSampleLanes;

// Lags first..first+Lags-1 (Lags 1..4) of the lanes, with the sums of squares
// where squares is given (first = 0), as one pass of autocovariancesAbout
// takes them: the deviations from the mean, each lag's terms in the order of
// t, then a division by T. The deviations of the lags stay in registers,
// moved on by one at every t.
template <int Lags>
void lagPass(int T, int first, const double* x, const double* mean, double (*gamma)[kSampleLanes],
             double* squares) {
  constexpr auto kLagSums = static_cast<std::size_t>(Lags);
  for (int g0 = 0; g0 < kGroups; g0 += kGroupsAtOnce) {
    Vec m[kGroupsAtOnce];
    Vec sums[kLagSums][kGroupsAtOnce] = {};
    Vec squareSums[kGroupsAtOnce] = {};
    // window[k][g]: the deviation at t - first - k.
    Vec window[kLagSums][kGroupsAtOnce] = {};
    for (int g = 0; g < kGroupsAtOnce; ++g) m[g] = loadVec(mean + (g0 + g) * kVectorWidth);
    const auto at = [&](std::ptrdiff_t t, int g) {
      return loadVec(x + t * kStride + (g0 + g) * kVectorWidth);
    };
    // While t < first + Lags - 1 the higher lags have no term yet.
    int t = first;
    const int head = std::min(T, first + Lags - 1);
    for (; t < head; ++t) {
      for (int g = 0; g < kGroupsAtOnce; ++g) {
        const Vec d = at(t, g) - m[g];
        for (int k = 0; k <= t - first; ++k)
          sums[k][g] = sums[k][g] + (at(t - first - k, g) - m[g]) * d;
        if (squares != nullptr) squareSums[g] = squareSums[g] + at(t, g) * at(t, g);
      }
    }
    if (t < T) {
      // The window as the t before the first full one leaves it.
      for (int g = 0; g < kGroupsAtOnce; ++g) {
#pragma GCC unroll 4
        for (int k = 0; k < Lags - 1; ++k) window[k][g] = at(t - 1 - first - k, g) - m[g];
      }
    }
    for (; t < T; ++t) {
#pragma GCC unroll 2
      for (int g = 0; g < kGroupsAtOnce; ++g) {
        const Vec value = at(t, g);
        const Vec d = value - m[g];
#pragma GCC unroll 4
        for (int k = Lags - 1; k >= 1; --k) window[k][g] = window[k - 1][g];
        window[0][g] = first == 0 ? d : at(t - first, g) - m[g];
#pragma GCC unroll 4
        for (int k = 0; k < Lags; ++k) sums[k][g] = sums[k][g] + window[k][g] * d;
        if (squares != nullptr) squareSums[g] = squareSums[g] + value * value;
      }
    }
    const Vec n = splatVec(T);
    for (int g = 0; g < kGroupsAtOnce; ++g) {
      const std::ptrdiff_t lane = (g0 + g) * kVectorWidth;
      for (int k = 0; k < Lags; ++k) {
        storeVec(gamma[first + k] + lane, T > 0 ? sums[k][g] / n : Vec{});
      }
      if (squares != nullptr) storeVec(squares + lane, squareSums[g]);
    }
  }
}

void autocovariances(int T, int maxLag, const double* x, const double* mean,
                     double (*gamma)[kSampleLanes], double* squares) {
  for (int first = 0; first <= maxLag; first += 4) {
    double* const passSquares = first == 0 ? squares : nullptr;
    switch (std::min(4, maxLag - first + 1)) {
      case 4:
        lagPass<4>(T, first, x, mean, gamma, passSquares);
        break;
      case 3:
        lagPass<3>(T, first, x, mean, gamma, passSquares);
        break;
      case 2:
        lagPass<2>(T, first, x, mean, gamma, passSquares);
        break;
      default:
        lagPass<1>(T, first, x, mean, gamma, passSquares);
        break;
    }
  }
}
