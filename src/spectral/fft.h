#pragma once
// Mixed-radix fast Fourier transform of a real series.
//
// A real series of even length T' is packed into a complex sequence of half
// length M = T'/2 (even observations as real parts, odd ones as imaginary
// parts), transformed by a decimation-in-frequency transform whose stages are
// the prime factors of M (each at most 23), reordered from digit-reversed to
// natural order and unpacked into the coefficients of the real series.
// Everything is of fixed size; nothing is allocated.

#include <cstdint>

#include "numeric/vector.h"

// The shortest series the transform takes: its half-length needs three prime factors.
constexpr int16_t kMinTransformLength = 16;
// The longest transform: the half-length is at most 300 (T' <= 600).
constexpr int16_t kMaxTransformLength = 600;
// Room of the factor list (M <= 300 never needs more than 8 factors).
constexpr int kMaxFactorCount = 50;
// The largest prime factor a stage may have; the factor matrices are 24 x 24.
constexpr int kMaxRadix = 23;

// The prime factors F(1)..F(count) of a half-length in stage order; F(0) holds
// 1 during the transform.
struct FactorList {
  int16_t factor[kMaxFactorCount + 1] = {};
};

// Per-stage tables, indices 0..count: productBefore(s) is the product of the
// factors used before stage s (1 for s = 0 and 1); stride(s) = M / (F(1)...F(s))
// (M for s = 0), the distance between the points of one group at stage s.
// At every stage M = productBefore(s) F(s) stride(s).
struct StageTables {
  int16_t productBefore[kMaxFactorCount + 1] = {};
  int16_t stride[kMaxFactorCount + 1] = {};
};

// Discrete Fourier coefficients Y(j) = (1/T') sum_t x[t] e^(-2 pi i j t / T') of the
// longest even leading stretch x[0..T'-1] whose half-length M = T'/2 has at least three
// prime factors, all at most 23. x is the transform's own copy; the caller's vector is
// unchanged and values beyond T' have no influence.
// T: in, the series length (16..601); out, T' (even, 16 <= T' <= T, T' <= 600). A length
// below 16 has no such stretch: T becomes 0 and out is cleared.
// out (packed): out[j] = Re Y(j), j = 0..M; out[M+j] = Im Y(j), j = 1..M-1.
void realFourierTransform(Vector x, Vector& out, int16_t& T);

// Prime factors of n (1..32767) into factors.factor[1..count], rearranged into stage
// order (for example 12 -> 2, 3, 2; 182 -> 13, 2, 7); returns count. n = 1 gives the
// single entry 1.
int16_t factorizeLength(int16_t n, FactorList& factors);

// In-place forward transform of the complex sequence re[m] + i im[m], m = 0..M-1:
// afterwards Z(k) = sum_m z(m) e^(-2 pi i k m / M) stands at digitReversedIndex(k).
// factors: the stage order of M from factorizeLength (F(0) is set to 1 here); count
// its length. Fills stages for indices 0..count.
void mixedRadixTransform(Vector& re, Vector& im, FactorList& factors, int16_t count, int16_t M,
                         StageTables& stages);

// The position at which the coefficient of frequency k (0..M-1) stands after the
// stages: the digits of k in the mixed radix F(1), F(2), ... (least significant
// first), each weighted by its stride.
int16_t digitReversedIndex(int16_t k, int16_t count, const StageTables& stages);

// Permutes re[0..M-1] and im[0..M-1] in place, one cycle at a time, so that position
// k receives the value that stood at digitReversedIndex(k).
void reorderDigitReversed(Vector& re, Vector& im, const StageTables& stages, int16_t M,
                          int16_t count);
