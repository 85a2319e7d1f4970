#pragma once
// Fixed-capacity real vectors indexed from -2, as every series, spectrum and
// coefficient table of the program is. Indices -2 and -1 exist but are never used.

#include <cassert>
#include <cstddef>
#include <cstdint>

// A data vector holds indices -2..600: a series has at most 601 values (0..600).
constexpr int kDataMaxIndex = 600;
constexpr int kDataCapacity = kDataMaxIndex + 1;
// A coefficient vector holds indices -2..200: polynomial coefficients and
// autocovariances from index 0.
constexpr int kCoefficientMaxIndex = 200;

template <int MaxIndex>
struct IndexedVector {
  static constexpr int kLowIndex = -2;
  static constexpr int kHighIndex = MaxIndex;
  double value[static_cast<std::size_t>(MaxIndex) + 3] = {};

  double& operator[](int i) {
    assert(i >= kLowIndex && i <= kHighIndex);
    return value[i + 2];
  }
  const double& operator[](int i) const {
    assert(i >= kLowIndex && i <= kHighIndex);
    return value[i + 2];
  }
};

// Values of a series, a periodogram, a spectrum or a transform (indices 0..600).
using Vector = IndexedVector<kDataMaxIndex>;
// Polynomial coefficients and autocovariances (indices 0..200).
using CoefficientVector = IndexedVector<kCoefficientMaxIndex>;
