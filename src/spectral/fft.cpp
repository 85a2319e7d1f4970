#include "spectral/fft.h"

#include <cassert>
#include <cmath>

#include "numeric/constants.h"

namespace {

constexpr double kTwoPi = 2.0 * kPi;

// The cosine and sine of the angles (h m mod F) 2 pi / F of one stage, h, m = 0..F-1.
struct FactorMatrix {
  double cosine[kMaxRadix + 1][kMaxRadix + 1];
  double sine[kMaxRadix + 1][kMaxRadix + 1];
};

// Trial division: the prime factors of n in nondecreasing order; returns their count.
int16_t primeFactors(int16_t n, FactorList& factors) {
  int16_t count = 1;
  int r = n;
  int g = 2;
  while (g * g <= r) {
    if (r % g == 0) {
      r /= g;
      factors.factor[count] = static_cast<int16_t>(g);
      ++count;
    } else {
      g = g == 2 ? 3 : g + 2;
    }
  }
  factors.factor[count] = static_cast<int16_t>(r);
  return count;
}

// Rotates the nondecreasing factors into stage order: repeatedly the smallest
// remaining factor is moved to the end of the unsettled stretch, and each
// factor equal to the one moved there settles one place at the front.
void arrangeStageOrder(FactorList& factors, int16_t count) {
  int16_t* f = factors.factor;
  int pos = 1;
  int size = count;
  while (pos < count && f[pos] <= f[pos + 1]) {
    const int16_t e = f[pos];
    for (int h = pos; h <= size - 1; ++h) f[h] = f[h + 1];
    f[size] = e;
    if (f[pos] == f[size]) ++pos;
    size = count + 1 - pos;
  }
}

// Symmetric fill: only m >= h is computed. The product h m is reduced modulo F
// before it is scaled, so the angle stays in [0, 2 pi).
void fillFactorMatrix(int f, FactorMatrix& matrix) {
  for (int h = 0; h < f; ++h) {
    for (int m = h; m < f; ++m) {
      const double theta = ((h * m) % f) * kTwoPi / f;
      matrix.cosine[h][m] = std::cos(theta);
      matrix.sine[h][m] = std::sin(theta);
      matrix.cosine[m][h] = matrix.cosine[h][m];
      matrix.sine[m][h] = matrix.sine[h][m];
    }
  }
}

// One group of F points at base + a stride, a = 0..F-1: a plain F-point DFT by
// the factor matrix, then (except at the last stage) the twiddle factors
// e^(-i phi), phi = (h b P mod M) 2 pi / M.
void transformGroup(Vector& re, Vector& im, const FactorMatrix& matrix, int f, int base, int stride,
                    int offset, int32_t twiddleBase, int M, bool lastStage) {
  double tr[kMaxRadix + 1];
  double ti[kMaxRadix + 1];
  for (int a = 0; a < f; ++a) {
    tr[a] = re[base + a * stride + offset];
    ti[a] = im[base + a * stride + offset];
  }
  for (int h = 0; h < f; ++h) {
    const int at = base + h * stride + offset;
    re[at] = 0.0;
    im[at] = 0.0;
    for (int m = 0; m < f; ++m) {
      re[at] += matrix.cosine[h][m] * tr[m] + matrix.sine[h][m] * ti[m];
      im[at] += matrix.cosine[h][m] * ti[m] - matrix.sine[h][m] * tr[m];
    }
    if (lastStage) continue;
    const int32_t turns = (static_cast<int32_t>(h) * twiddleBase) % M;
    const double phi = turns * kTwoPi / M;
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    const double r0 = re[at];
    re[at] = r0 * c + im[at] * s;
    im[at] = im[at] * c - r0 * s;
  }
}

// Follows the cycle of the digit-reversal permutation through i0 and rotates
// its values one step; counter counts the positions placed.
void rotateCycle(Vector& re, Vector& im, int16_t i0, int16_t count, const StageTables& stages,
                 int& counter) {
  int16_t j = digitReversedIndex(i0, count, stages);
  if (j == i0) {
    ++counter;
    return;
  }
  const double keptRe = re[i0];
  const double keptIm = im[i0];
  int16_t i = i0;
  do {
    re[i] = re[j];
    im[i] = im[j];
    ++counter;
    i = j;
    j = digitReversedIndex(i, count, stages);
  } while (j != i0);
  re[i] = keptRe;
  im[i] = keptIm;
  ++counter;
}

// The longest half-length M <= T/2 with at least three prime factors, all at
// most 23; fills its stage order. T >= 16 guarantees M = 8 at the latest.
int16_t chooseHalfLength(int16_t T, FactorList& factors, int16_t& count) {
  int16_t M = static_cast<int16_t>(T / 2 + 1);
  for (;;) {
    --M;
    count = factorizeLength(M, factors);
    int16_t largest = 0;
    for (int s = 1; s <= count; ++s)
      largest = factors.factor[s] > largest ? factors.factor[s] : largest;
    if (count >= 3 && largest <= kMaxRadix) return M;
  }
}

// Coefficients of the real series from the complex transform Z = R + iI of the
// packed sequence. The angle pi k / M is accumulated, not recomputed from k.
void unpack(const Vector& R, const Vector& I, int M, Vector& out) {
  double theta = 0.0;
  for (int k = 1; k <= M / 2; ++k) {
    theta += kPi / M;
    const double co = std::cos(theta);
    const double si = std::sin(theta);
    const double rs = (R[k] + R[M - k]) / 2.0;
    const double rd = (R[k] - R[M - k]) / 2.0;
    const double is = (I[k] + I[M - k]) / 2.0;
    const double id = (I[k] - I[M - k]) / 2.0;
    // For even M and k = M/2 the second write of each pair replaces the first.
    out[k] = is * co + rs - rd * si;
    out[M - k] = rs - is * co + rd * si;
    out[M + k] = id - rd * co - is * si;
    out[2 * M - k] = -id - rd * co - is * si;
  }
  out[0] = R[0] + I[0];
  out[M] = R[0] - I[0];
}

}  // namespace

int16_t factorizeLength(int16_t n, FactorList& factors) {
  assert(n >= 1);
  const int16_t count = primeFactors(n, factors);
  arrangeStageOrder(factors, count);
  return count;
}

void mixedRadixTransform(Vector& re, Vector& im, FactorList& factors, int16_t count, int16_t M,
                         StageTables& stages) {
  assert(count >= 1 && count <= kMaxFactorCount && M >= 1 && M <= kDataCapacity);
  FactorMatrix matrix;  // rebuilt at every stage
  factors.factor[0] = 1;
  stages.productBefore[0] = 1;
  stages.stride[0] = M;
  for (int s = 1; s <= count; ++s) {
    const int f = factors.factor[s];
    assert(f >= 1 && f <= kMaxRadix);
    stages.productBefore[s] =
        static_cast<int16_t>(stages.productBefore[s - 1] * factors.factor[s - 1]);
    stages.stride[s] = static_cast<int16_t>(stages.stride[s - 1] / f);
    const int p = stages.productBefore[s];
    const int q = stages.stride[s];
    fillFactorMatrix(f, matrix);
    for (int g = 0; g < p; ++g) {
      const int base = g * f * q;
      for (int b = 0; b < q; ++b) {
        // h b P(s) is formed in 32 bits: it may exceed the 16-bit range.
        const int32_t twiddleBase = static_cast<int32_t>(b) * p;
        transformGroup(re, im, matrix, f, base, q, b, twiddleBase, M, s == count);
      }
    }
  }
}

int16_t digitReversedIndex(int16_t k, int16_t count, const StageTables& stages) {
  const int16_t* p = stages.productBefore;
  const int16_t* q = stages.stride;
  int index = (k / p[count]) * q[count];
  for (int j = count - 1; j >= 1; --j) index += ((k % p[j + 1]) / p[j]) * q[j];
  return static_cast<int16_t>(index);
}

void reorderDigitReversed(Vector& re, Vector& im, const StageTables& stages, int16_t M,
                          int16_t count) {
  int counter = 1;  // position 0 never moves
  rotateCycle(re, im, 1, count, stages, counter);
  for (int16_t i = 2; i < M; ++i) {
    // i starts a cycle not yet rotated when following the cycle from i reaches
    // no smaller position before coming back to i.
    int16_t j = i;
    do {
      j = digitReversedIndex(j, count, stages);
    } while (j > i);
    if (j == i) rotateCycle(re, im, i, count, stages, counter);
    if (i == M - 1 || counter == M - 1) break;
  }
}

void realFourierTransform(Vector x, Vector& out, int16_t& T) {
  out = Vector{};
  if (T < kMinTransformLength) {
    T = 0;  // no half-length with three prime factors: nothing to transform
    return;
  }
  const int16_t available = T > kDataCapacity ? static_cast<int16_t>(kDataCapacity) : T;
  FactorList factors;
  int16_t count = 0;
  const int16_t M = chooseHalfLength(available, factors, count);
  T = static_cast<int16_t>(2 * M);

  Vector re;  // work vectors of the half-length sequence, 0..M-1
  Vector im;
  for (int k = 0; k < M; ++k) {
    re[k] = x[2 * k] / T;
    im[k] = x[2 * k + 1] / T;
  }
  StageTables stages;
  mixedRadixTransform(re, im, factors, count, M, stages);
  reorderDigitReversed(re, im, stages, M, count);
  unpack(re, im, M, out);
}
