// The vector of one instruction set for kernels that keep samples side by
// side in lanes: included inside a namespace per set, after the namespace's
// kVectorWidth (the doubles of one register) and, for the wider sets, within
// the set's #pragma GCC target. Every operation on a Vec is the IEEE
// operation of each lane on its own, rounded as the scalar one is (products
// are not contracted into multiply-adds: the build turns contraction off).
// No include guard: each namespace includes it once.

using Vec = double __attribute__((vector_size(kVectorWidth * sizeof(double))));

KESTRON_LANE_KERNEL Vec loadVec(const double* p) {
  Vec v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

KESTRON_LANE_KERNEL void storeVec(double* p, Vec v) { __builtin_memcpy(p, &v, sizeof v); }

// The value in every lane as it stands (a sum with zero would turn -0 into +0).
KESTRON_LANE_KERNEL Vec splatVec(double value) {
  Vec v;
  for (int i = 0; i < kVectorWidth; ++i) v[i] = value;
  return v;
}

#if !defined(__clang__)
using LaneMask = long long __attribute__((vector_size(kVectorWidth * sizeof(long long))));

// The shuffle of one stage of transposeBlock, halves of h lanes apart: the
// lanes of the upper row of each pair, or those of the lower one (an index
// from kVectorWidth on takes the second row's lane).
template <int H, bool Upper, int... J>
constexpr LaneMask halvesMask(std::integer_sequence<int, J...> /*lanes*/) {
  if constexpr (Upper) return LaneMask{((J & H) != 0 ? kVectorWidth + J - H : J)...};
  return LaneMask{((J & H) != 0 ? kVectorWidth + J : J + H)...};
}
template <int H>
constexpr LaneMask kUpperHalves =
    halvesMask<H, true>(std::make_integer_sequence<int, kVectorWidth>{});
template <int H>
constexpr LaneMask kLowerHalves =
    halvesMask<H, false>(std::make_integer_sequence<int, kVectorWidth>{});

template <int H>
KESTRON_LANE_KERNEL void transposeStage(Vec row[]) {
  if constexpr (H >= 1) {
#pragma GCC unroll 8
    for (int a = 0; a < kVectorWidth; ++a) {
      if ((a & H) != 0) continue;
      const Vec top = row[a];
      const Vec bottom = row[a + H];
      row[a] = __builtin_shuffle(top, bottom, kUpperHalves<H>);
      row[a + H] = __builtin_shuffle(top, bottom, kLowerHalves<H>);
    }
    transposeStage<H / 2>(row);
  }
}
#endif

// Transposes the block of kVectorWidth registers: row[k][j] becomes the
// former row[j][k]. The off-diagonal halves of ever smaller blocks swap
// places, one stage of shuffles per halving; only values move.
KESTRON_LANE_KERNEL void transposeBlock(Vec row[]) {
#if defined(__clang__)
  Vec moved[kVectorWidth];
  for (int k = 0; k < kVectorWidth; ++k) {
    for (int j = 0; j < kVectorWidth; ++j) moved[k][j] = row[j][k];
  }
  for (int k = 0; k < kVectorWidth; ++k) row[k] = moved[k];
#else
  transposeStage<kVectorWidth / 2>(row);
#endif
}
