#include "synth/fourier.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "numeric/thread_scratch.h"

// The tabulated sums run in the widest vector registers the processor offers.
// Every lane does what the scalar code does, a product and then a sum, each
// rounded on its own, so the results are the same on every processor.
// The kernels are inlined into one function per instruction set, compiled for
// it; clang builds (the fuzz and thread-checking targets) take the plain code.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define KESTRON_X86_KERNELS 1
#define KESTRON_KERNEL inline __attribute__((always_inline))
#else
#define KESTRON_X86_KERNELS 0
#define KESTRON_KERNEL inline KESTRON_UNTRACED
#endif
// The fuzz builds trace every comparison of the code they cover; the sums'
// loops hold nothing to find and, traced, took most of a fuzzed session of
// trials (past the fuzzers' time for one input).
#if defined(__clang__)
#define KESTRON_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define KESTRON_UNTRACED
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The arguments of the two sums, formed in one place so that the tables hold
// exactly the values the direct sums evaluate.
double analysisArgument(int t, int j, double w) {
  const double a = j * w;
  return t * a;
}

double synthesisArgument(int j, int t, double w) {
  const double s = t * w;
  return j * s;
}

int roundUpToPanels(int n) { return (n + kPanelWidth - 1) / kPanelWidth * kPanelWidth; }

// The entry of term k in column c.
double& entry(TrigonometricTable& table, int k, int c) {
  const auto panel = static_cast<std::size_t>(c / kPanelWidth);
  const auto term = static_cast<std::size_t>(k);
  const auto terms = static_cast<std::size_t>(table.terms);
  return table
      .panels[(panel * terms + term) * kPanelWidth + static_cast<std::size_t>(c % kPanelWidth)];
}

// Panels for the table's terms and columns (realColumns of them in use): the
// padding columns are zeros, every other entry is left for the fill.
void allocatePanels(int realColumns, TrigonometricTable& table) {
  table.columns = roundUpToPanels(realColumns);
  const std::size_t entries =
      static_cast<std::size_t>(table.columns) * static_cast<std::size_t>(table.terms);
  table.panels = allocateLargeArray<double>(entries);
  std::fill_n(table.panels.get(), entries, 0.0);
}

// C[0] (the mean) and, for an even N, the highest harmonic; returns count,
// the harmonics 1..count that follow as full sums.
int startCoefficients(int n, const Vector& x, HarmonicTable& C, HarmonicTable& S) {
  assert(n >= 0 && n <= kDataCapacity);
  C[0] = 0.0;
  S[0] = 0.0;
  C[n / 2] = 0.0;
  if (n == 0) return 0;
  // The two sums side by side, each in the order of t.
  double sum = 0.0;
  double alternating = 0.0;
  for (int t = 0; t < n; ++t) {
    sum += x[t];
    alternating += (t % 2 == 0) ? x[t] : -x[t];
  }
  C[0] = sum / n;
  if (n % 2 == 0) {
    C[n / 2] = alternating / n;
    S[n / 2] = 0.0;
  }
  return (n - 1) / 2;
}

// The descriptor after a synthesis of x[0..T-1]: extremes from 0, the mean.
void describeSynthesis(Series& series, const Vector& x) {
  const int n = series.length;
  if (n > 0) {
    describeValues(series, x, true);
  } else {
    series.yMax = series.yMin = 0.0;
  }
  series.xMax = n - 1;
  series.xMin = 0;
  series.xPlotMin = 0;
  series.xPlotMax = n - 1;
}

// The most terms and columns of a table: N points and (N - 1) div 2 cosine
// and sine sums of an analysis, 2 M terms and T points of a synthesis.
constexpr int kMaxTerms = kDataCapacity;
static_assert(kMaxTerms >= 2 * kMaxHarmonic);
constexpr int kMaxColumns = (kDataCapacity + kPanelWidth - 1) / kPanelWidth * kPanelWidth;

// A batch's weights and sums: term k adds weight[i][k weightStride] times
// its entries to the sums of sample i, which start from start[i]. The
// weights are the samples' own values (in rows or side by side in lanes) or
// those laid out in weights.
struct TermSpace {
  const double* weight[kMaxBatch];
  std::ptrdiff_t weightStride;
  double weights[kMaxBatch][kMaxTerms];
  double start[kMaxBatch];
  double sums[kMaxBatch][kMaxColumns];
};

// The vector operations of each instruction set: loads and stores at any
// alignment, a value in every lane, and the lane-wise product and sum. The
// kernels of each set are compiled for it alone; the processor's widest set
// is chosen when the program runs.
namespace plain {
#if defined(__x86_64__)
struct Lanes2 {
  using Vec = __m128d;
  static constexpr int kWidth = 2;
  static KESTRON_KERNEL Vec load(const double* p) { return _mm_loadu_pd(p); }
  static KESTRON_KERNEL void store(double* p, Vec v) { _mm_storeu_pd(p, v); }
  static KESTRON_KERNEL Vec splat(double value) { return _mm_set1_pd(value); }
  static KESTRON_KERNEL Vec addProduct(Vec sum, Vec a, Vec b) {
    return _mm_add_pd(sum, _mm_mul_pd(a, b));
  }
};
#else
struct Lanes2 {
  struct Vec {
    double lane[2];
  };
  static constexpr int kWidth = 2;
  static KESTRON_KERNEL Vec load(const double* p) { return {{p[0], p[1]}}; }
  static KESTRON_KERNEL void store(double* p, Vec v) { p[0] = v.lane[0], p[1] = v.lane[1]; }
  static KESTRON_KERNEL Vec splat(double value) { return {{value, value}}; }
  static KESTRON_KERNEL Vec addProduct(Vec sum, Vec a, Vec b) {
    return {{sum.lane[0] + a.lane[0] * b.lane[0], sum.lane[1] + a.lane[1] * b.lane[1]}};
  }
};
#endif

#include "synth/tabulated_sums_kernel.h"

// 8 sums of 2 lanes, 4 entries and a weight of the 16 registers of SSE2.
KESTRON_UNTRACED void sumTerms(const TrigonometricTable& table, const TermSpace& space, int count,
                               double* const sums[]) {
  sumTerms<Lanes2, 2, 1>(table, space, count, sums);
}

KESTRON_UNTRACED void laneStartSums(const double* lanes, int n, double* sum, double* alternating) {
  laneStartSumsIn(lanes, n, sum, alternating);
}

KESTRON_UNTRACED void scaleSums(const double* from, double* to, int count, int n) {
  scaleSumsIn(from, to, count, n);
}
}  // namespace plain

#if KESTRON_X86_KERNELS
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
struct Lanes4 {
  using Vec = __m256d;
  static constexpr int kWidth = 4;
  static KESTRON_KERNEL Vec load(const double* p) { return _mm256_loadu_pd(p); }
  static KESTRON_KERNEL void store(double* p, Vec v) { _mm256_storeu_pd(p, v); }
  static KESTRON_KERNEL Vec splat(double value) { return _mm256_set1_pd(value); }
  static KESTRON_KERNEL Vec addProduct(Vec sum, Vec a, Vec b) {
    return _mm256_add_pd(sum, _mm256_mul_pd(a, b));
  }
};

#include "synth/tabulated_sums_kernel.h"

// 12 sums of 4 lanes, 2 entries and a weight of the 16 registers of AVX2.
void sumTerms(const TrigonometricTable& table, const TermSpace& space, int count,
              double* const sums[]) {
  sumTerms<Lanes4, 6, 1>(table, space, count, sums);
}

void laneStartSums(const double* lanes, int n, double* sum, double* alternating) {
  laneStartSumsIn(lanes, n, sum, alternating);
}

void scaleSums(const double* from, double* to, int count, int n) {
  scaleSumsIn(from, to, count, n);
}
}  // namespace avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f")
namespace avx512 {
struct Lanes8 {
  using Vec = __m512d;
  static constexpr int kWidth = 8;
  static KESTRON_KERNEL Vec load(const double* p) { return _mm512_loadu_pd(p); }
  static KESTRON_KERNEL void store(double* p, Vec v) { _mm512_storeu_pd(p, v); }
  static KESTRON_KERNEL Vec splat(double value) { return _mm512_set1_pd(value); }
  static KESTRON_KERNEL Vec addProduct(Vec sum, Vec a, Vec b) {
    return _mm512_add_pd(sum, _mm512_mul_pd(a, b));
  }
};

#include "synth/tabulated_sums_kernel.h"

// 24 sums of 8 lanes, 3 entries and a weight of the 32 registers of AVX-512:
// three panels at a time.
void sumTerms(const TrigonometricTable& table, const TermSpace& space, int count,
              double* const sums[]) {
  sumTerms<Lanes8, 8, 3>(table, space, count, sums);
}

void laneStartSums(const double* lanes, int n, double* sum, double* alternating) {
  laneStartSumsIn(lanes, n, sum, alternating);
}

void scaleSums(const double* from, double* to, int count, int n) {
  scaleSumsIn(from, to, count, n);
}
}  // namespace avx512
#pragma GCC pop_options
#endif

VectorSet widestVectorSet() {
#if KESTRON_X86_KERNELS
  static const VectorSet widest = __builtin_cpu_supports("avx512f") ? VectorSet::avx512
                                  : __builtin_cpu_supports("avx2")  ? VectorSet::avx2
                                                                    : VectorSet::plain;
  return widest;
#else
  return VectorSet::plain;
#endif
}

void sumTermsWith(VectorSet set, const TrigonometricTable& table, const TermSpace& space, int count,
                  double* const sums[]) {
  if (table.columns == 0) return;
  if (set == VectorSet::automatic) set = widestVectorSet();
  assert(vectorSetAvailable(set));
#if KESTRON_X86_KERNELS
  if (set == VectorSet::avx512) return avx512::sumTerms(table, space, count, sums);
  if (set == VectorSet::avx2) return avx2::sumTerms(table, space, count, sums);
#endif
  plain::sumTerms(table, space, count, sums);
}

void laneStartSumsWith(VectorSet set, const double* lanes, int n, double* sum,
                       double* alternating) {
  if (set == VectorSet::automatic) set = widestVectorSet();
#if KESTRON_X86_KERNELS
  if (set == VectorSet::avx512) return avx512::laneStartSums(lanes, n, sum, alternating);
  if (set == VectorSet::avx2) return avx2::laneStartSums(lanes, n, sum, alternating);
#endif
  plain::laneStartSums(lanes, n, sum, alternating);
}

void scaleSumsWith(VectorSet set, const double* from, double* to, int count, int n) {
  if (set == VectorSet::automatic) set = widestVectorSet();
#if KESTRON_X86_KERNELS
  if (set == VectorSet::avx512) return avx512::scaleSums(from, to, count, n);
  if (set == VectorSet::avx2) return avx2::scaleSums(from, to, count, n);
#endif
  plain::scaleSums(from, to, count, n);
}

}  // namespace

void prepareAnalysisTable(int16_t N, TrigonometricTable& table) {
  assert(N >= 0 && N <= kDataCapacity);
  table.length = N;
  table.harmonics = static_cast<int16_t>(N > 0 ? (N - 1) / 2 : 0);
  table.terms = N;
  table.sines = table.harmonics;
  allocatePanels(2 * table.harmonics, table);
}

void fillAnalysisRows(int firstRow, int endRow, double w, TrigonometricTable& table) {
  assert(firstRow >= 0 && endRow <= table.length);
  for (int t = firstRow; t < endRow; ++t) {
    for (int j = 1; j <= table.harmonics; ++j) {
      const double a = analysisArgument(t, j, w);
      entry(table, t, j - 1) = std::cos(a);
      entry(table, t, table.sines + j - 1) = std::sin(a);
    }
  }
}

void prepareSynthesisTable(int16_t T, int16_t M, TrigonometricTable& table) {
  assert(T >= 0 && T <= kDataCapacity && M >= 0 && M <= kMaxHarmonic);
  table.length = T;
  table.harmonics = M;
  table.terms = 2 * M;
  table.sines = 0;
  allocatePanels(T, table);
}

void fillSynthesisRows(int firstRow, int endRow, double w, TrigonometricTable& table) {
  assert(firstRow >= 0 && endRow <= table.harmonics);
  for (int j = firstRow + 1; j <= endRow; ++j) {
    for (int t = 0; t < table.length; ++t) {
      const double a = synthesisArgument(j, t, w);
      entry(table, 2 * (j - 1), t) = std::cos(a);
      entry(table, 2 * j - 1, t) = std::sin(a);
    }
  }
}

void fourierCoefficients(const Series& series, const Vector& x, double w, HarmonicTable& C,
                         HarmonicTable& S) {
  const int n = series.length;
  const int count = startCoefficients(n, x, C, S);
  for (int j = 1; j <= count; ++j) {
    double c = 0.0;
    double s = 0.0;
    for (int t = 0; t < n; ++t) {
      const double a = analysisArgument(t, j, w);
      c += std::cos(a) * x[t];
      s += std::sin(a) * x[t];
    }
    C[j] = 2.0 * c / n;
    S[j] = 2.0 * s / n;
  }
}

void trigonometricSynthesis(Series& series, int16_t M, Vector& x, const HarmonicTable& C,
                            const HarmonicTable& S, double w) {
  const int n = series.length;
  assert(n >= 0 && n <= kDataCapacity && M >= 0 && M <= kMaxHarmonic);
  for (int t = 0; t < n; ++t) {
    double value = C[0];
    for (int j = 1; j <= M; ++j) {
      const double a = synthesisArgument(j, t, w);
      value = C[j] * std::cos(a) + value;
      value = S[j] * std::sin(a) + value;
    }
    x[t] = value;
  }
  describeSynthesis(series, x);
}

void buildAnalysisTable(int16_t N, double w, TrigonometricTable& table) {
  prepareAnalysisTable(N, table);
  fillAnalysisRows(0, N, w, table);
}

void buildSynthesisTable(int16_t T, int16_t M, double w, TrigonometricTable& table) {
  prepareSynthesisTable(T, M, table);
  fillSynthesisRows(0, M, w, table);
}

bool vectorSetAvailable(VectorSet set) {
  switch (set) {
    case VectorSet::automatic:
    case VectorSet::plain:
      return true;
    case VectorSet::avx2:
      return widestVectorSet() == VectorSet::avx2 || widestVectorSet() == VectorSet::avx512;
    case VectorSet::avx512:
      return widestVectorSet() == VectorSet::avx512;
  }
  return false;
}

namespace {

// startCoefficients of count samples side by side, value t of sample i at
// x[i][t stride]: the same sums, each in the order of t, without waiting for
// one another.
void startCoefficientsSideBySide(int n, int count, const double* const x[], std::ptrdiff_t stride,
                                 HarmonicTable C[], HarmonicTable S[], VectorSet set) {
  assert(stride != kMaxBatch || count == 1 || x[1] == x[0] + 1);
  if (n == 0) {
    for (int i = 0; i < count; ++i) C[i][0] = S[i][0] = 0.0;
    return;
  }
  double sum[kMaxBatch] = {};
  double alternating[kMaxBatch] = {};
  if (stride == kMaxBatch) {
    // Side by side in lanes: the values of a point are one row, and the sums
    // of the samples go on in vector registers.
    laneStartSumsWith(set, x[0], n, sum, alternating);
  } else {
    for (int t = 0; t < n; ++t) {
      for (int i = 0; i < count; ++i) {
        const double value = x[i][t * stride];
        sum[i] += value;
        alternating[i] += (t % 2 == 0) ? value : -value;
      }
    }
  }
  for (int i = 0; i < count; ++i) {
    S[i][0] = 0.0;
    C[i][n / 2] = 0.0;
    C[i][0] = sum[i] / n;
    if (n % 2 == 0) {
      C[i][n / 2] = alternating[i] / n;
      S[i][n / 2] = 0.0;
    }
  }
}

// fourierCoefficients of count samples whose value t is x[i][t stride].
void coefficientsOf(const TrigonometricTable& table, int count, const double* const x[],
                    std::ptrdiff_t stride, HarmonicTable C[], HarmonicTable S[], VectorSet set) {
  assert(count >= 1 && count <= kMaxBatch);
  const int n = table.length;
  // Term t of every cosine and sine sum of every harmonic is x[t] times its entry.
  TermSpace* const space = &threadScratch<TermSpace>();
  double* sums[kMaxBatch];
  for (int i = 0; i < count; ++i) {
    space->start[i] = 0.0;
    space->weight[i] = x[i];
    sums[i] = space->sums[i];
  }
  space->weightStride = stride;
  sumTermsWith(set, table, *space, count, sums);
  startCoefficientsSideBySide(n, count, x, stride, C, S, set);
  for (int i = 0; i < count; ++i) {
    scaleSumsWith(set, sums[i], &C[i][1], table.harmonics, n);
    scaleSumsWith(set, sums[i] + table.sines, &S[i][1], table.harmonics, n);
  }
}

}  // namespace

void tabulatedFourierCoefficients(const TrigonometricTable& table, int count, const Vector x[],
                                  HarmonicTable C[], HarmonicTable S[], VectorSet set) {
  assert(count >= 1 && count <= kMaxBatch);
  const double* rows[kMaxBatch];
  for (int i = 0; i < count; ++i) rows[i] = &x[i][0];
  coefficientsOf(table, count, rows, 1, C, S, set);
}

void tabulatedFourierCoefficients(const TrigonometricTable& table, int count, const double* values,
                                  int stride, HarmonicTable C[], HarmonicTable S[], VectorSet set) {
  assert(count >= 1 && count <= kMaxBatch && count <= stride);
  const double* lanes[kMaxBatch];
  for (int i = 0; i < count; ++i) lanes[i] = values + i;
  coefficientsOf(table, count, lanes, stride, C, S, set);
}

void tabulatedSynthesisValues(const TrigonometricTable& table, int count, Vector x[],
                              const HarmonicTable C[], const HarmonicTable S[], VectorSet set) {
  assert(count >= 1 && count <= kMaxBatch);
  // From C[0], the terms C[1] cos, S[1] sin, C[2] cos, ... at every point.
  TermSpace* const space = &threadScratch<TermSpace>();
  double* values[kMaxBatch];
  // Where the table has no padding columns its sums are the values themselves.
  const bool inPlace = table.columns == table.length;
  for (int i = 0; i < count; ++i) {
    space->start[i] = C[i][0];
    double* const weight = space->weights[i];
    for (int j = 1, k = 0; j <= table.harmonics; ++j, k += 2) {
      weight[k] = C[i][j];
      weight[k + 1] = S[i][j];
    }
    space->weight[i] = weight;
    values[i] = inPlace ? &x[i][0] : space->sums[i];
  }
  space->weightStride = 1;
  sumTermsWith(set, table, *space, count, values);
  if (inPlace) return;
  for (int i = 0; i < count; ++i) {
    for (int t = 0; t < table.length; ++t) x[i][t] = values[i][t];
  }
}

void tabulatedSynthesis(const TrigonometricTable& table, int count, Series series[], Vector x[],
                        const HarmonicTable C[], const HarmonicTable S[], VectorSet set) {
  for (int i = 0; i < count; ++i) assert(series[i].length == table.length);
  tabulatedSynthesisValues(table, count, x, C, S, set);
  if (table.length < 1) {
    for (int i = 0; i < count; ++i) describeSynthesis(series[i], x[i]);
    return;
  }
  describeSeriesSideBySide(count, series, x, true);
}

void prepareTabulatedSumsScratch() { prepareThreadScratch<TermSpace>(); }
