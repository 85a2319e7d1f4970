#include "synth/fourier.h"

#include <cmath>
#include <cstddef>
#include <memory>

// The tabulated sums run in the widest vector registers the processor offers.
// Every lane does what the scalar code does, a product and then a sum, each
// rounded on its own, so the results are the same on every processor.
// The kernels are inlined into each clone, so that they are compiled for it.
// Clang builds (the fuzz targets) take the plain code: its clones do not link here.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define KESTRON_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#define KESTRON_KERNEL inline __attribute__((always_inline))
#else
#define KESTRON_VECTOR_CLONES
#define KESTRON_KERNEL inline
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

int roundUpToLanes(int n) { return (n + kLanes - 1) / kLanes * kLanes; }

// rows rows of table.stride zeros in both tables.
void allocateRows(int rows, TrigonometricTable& table) {
  const auto size = static_cast<std::size_t>(rows) * static_cast<std::size_t>(table.stride);
  table.cosine.assign(size, 0.0);
  table.sine.assign(size, 0.0);
}

// C[0] (the mean) and, for an even N, the highest harmonic; returns count,
// the harmonics 1..count that follow as full sums.
int startCoefficients(int n, const Vector& x, HarmonicTable& C, HarmonicTable& S) {
  assert(n >= 0 && n <= kDataCapacity);
  C[0] = 0.0;
  S[0] = 0.0;
  C[n / 2] = 0.0;
  if (n == 0) return 0;
  double sum = 0.0;
  for (int t = 0; t < n; ++t) sum += x[t];
  C[0] = sum / n;
  if (n % 2 == 0) {
    double alternating = 0.0;
    for (int t = 0; t < n; ++t) alternating += (t % 2 == 0) ? x[t] : -x[t];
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

// The sums of a batch of samples, on the heap: a worker thread's stack may be small.
struct AnalysisSums {
  double cosine[kMaxBatch][kMaxHarmonic + kLanes];
  double sine[kMaxBatch][kMaxHarmonic + kLanes];
};

struct SynthesisSums {
  double value[kMaxBatch][kDataCapacity + kLanes];
};

// Harmonics and terms a pass of the tabulated sums takes at once: each sum
// stays in a register over them and still adds its terms one by one in order.
constexpr int kTermsPerPass = 4;

// The analysis sums c[j] and s[j] of every harmonic (j < table.stride) after
// the terms t..t+H-1: c[j] := c[j] + cos x[t], then the term t + 1, and so on.
template <int H>
KESTRON_KERNEL void addAnalysisTerms(const TrigonometricTable& table, int t, const Vector& x,
                                     double* c, double* s) {
  static_assert(H >= 1 && H <= kTermsPerPass);
  const double* cosines[kTermsPerPass];
  const double* sines[kTermsPerPass];
  double values[kTermsPerPass];
  for (int h = 0; h < H; ++h) {
    cosines[h] = table.cosine.data() + static_cast<std::ptrdiff_t>(t + h) * table.stride;
    sines[h] = table.sine.data() + static_cast<std::ptrdiff_t>(t + h) * table.stride;
    values[h] = x[t + h];
  }
  for (int j = 0; j < table.stride; j += kLanes) {
    double cosineSums[kLanes];
    double sineSums[kLanes];
    for (int lane = 0; lane < kLanes; ++lane) {
      cosineSums[lane] = c[j + lane];
      sineSums[lane] = s[j + lane];
    }
    for (int h = 0; h < H; ++h) {
      for (int lane = 0; lane < kLanes; ++lane) {
        cosineSums[lane] = cosineSums[lane] + cosines[h][j + lane] * values[h];
        sineSums[lane] = sineSums[lane] + sines[h][j + lane] * values[h];
      }
    }
    for (int lane = 0; lane < kLanes; ++lane) {
      c[j + lane] = cosineSums[lane];
      s[j + lane] = sineSums[lane];
    }
  }
}

// The synthesis sums of every point (t < table.stride) after the harmonics
// j..j+H-1: sums[t] := C[j] cos + sums[t], then S[j] sin + sums[t], then the
// harmonic j + 1, and so on.
template <int H>
KESTRON_KERNEL void addSynthesisTerms(const TrigonometricTable& table, int j,
                                      const HarmonicTable& C, const HarmonicTable& S,
                                      double* sums) {
  static_assert(H >= 1 && H <= kTermsPerPass);
  const double* cosines[kTermsPerPass];
  const double* sines[kTermsPerPass];
  double a[kTermsPerPass];
  double b[kTermsPerPass];
  for (int h = 0; h < H; ++h) {
    cosines[h] = table.cosine.data() + static_cast<std::ptrdiff_t>(j - 1 + h) * table.stride;
    sines[h] = table.sine.data() + static_cast<std::ptrdiff_t>(j - 1 + h) * table.stride;
    a[h] = C[j + h];
    b[h] = S[j + h];
  }
  for (int t = 0; t < table.stride; t += kLanes) {
    double v[kLanes];
    for (int lane = 0; lane < kLanes; ++lane) v[lane] = sums[t + lane];
    for (int h = 0; h < H; ++h) {
      for (int lane = 0; lane < kLanes; ++lane) {
        v[lane] = a[h] * cosines[h][t + lane] + v[lane];
        v[lane] = b[h] * sines[h][t + lane] + v[lane];
      }
    }
    for (int lane = 0; lane < kLanes; ++lane) sums[t + lane] = v[lane];
  }
}

}  // namespace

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

void prepareAnalysisTable(int16_t N, TrigonometricTable& table) {
  assert(N >= 0 && N <= kDataCapacity);
  table.length = N;
  table.harmonics = static_cast<int16_t>(N > 0 ? (N - 1) / 2 : 0);
  table.stride = roundUpToLanes(table.harmonics);
  allocateRows(N, table);
}

void fillAnalysisRows(int firstRow, int endRow, double w, TrigonometricTable& table) {
  assert(firstRow >= 0 && endRow <= table.length);
  for (int t = firstRow; t < endRow; ++t) {
    double* cosines = table.cosine.data() + static_cast<std::ptrdiff_t>(t) * table.stride;
    double* sines = table.sine.data() + static_cast<std::ptrdiff_t>(t) * table.stride;
    for (int j = 1; j <= table.harmonics; ++j) {
      const double a = analysisArgument(t, j, w);
      cosines[j - 1] = std::cos(a);
      sines[j - 1] = std::sin(a);
    }
  }
}

void buildAnalysisTable(int16_t N, double w, TrigonometricTable& table) {
  prepareAnalysisTable(N, table);
  fillAnalysisRows(0, N, w, table);
}

void prepareSynthesisTable(int16_t T, int16_t M, TrigonometricTable& table) {
  assert(T >= 0 && T <= kDataCapacity && M >= 0 && M <= kMaxHarmonic);
  table.length = T;
  table.harmonics = M;
  table.stride = roundUpToLanes(T);
  allocateRows(M, table);
}

void fillSynthesisRows(int firstRow, int endRow, double w, TrigonometricTable& table) {
  assert(firstRow >= 0 && endRow <= table.harmonics);
  for (int j = firstRow + 1; j <= endRow; ++j) {
    double* cosines = table.cosine.data() + static_cast<std::ptrdiff_t>(j - 1) * table.stride;
    double* sines = table.sine.data() + static_cast<std::ptrdiff_t>(j - 1) * table.stride;
    for (int t = 0; t < table.length; ++t) {
      const double a = synthesisArgument(j, t, w);
      cosines[t] = std::cos(a);
      sines[t] = std::sin(a);
    }
  }
}

void buildSynthesisTable(int16_t T, int16_t M, double w, TrigonometricTable& table) {
  prepareSynthesisTable(T, M, table);
  fillSynthesisRows(0, M, w, table);
}

KESTRON_VECTOR_CLONES void tabulatedFourierCoefficients(const TrigonometricTable& table, int count,
                                                        const Vector x[], HarmonicTable C[],
                                                        HarmonicTable S[]) {
  assert(count >= 1 && count <= kMaxBatch);
  const int n = table.length;
  // The sums of all harmonics of all samples advance together, term t after
  // term t - 1; a row of the table serves every sample while it is at hand.
  const auto sums = std::make_unique_for_overwrite<AnalysisSums>();
  auto& c = sums->cosine;
  auto& s = sums->sine;
  for (int i = 0; i < count; ++i) {
    startCoefficients(n, x[i], C[i], S[i]);
    for (int j = 0; j < table.stride; ++j) c[i][j] = s[i][j] = 0.0;
  }
  int t = 0;
  for (; t + kTermsPerPass <= n; t += kTermsPerPass) {
    for (int i = 0; i < count; ++i) addAnalysisTerms<kTermsPerPass>(table, t, x[i], c[i], s[i]);
  }
  for (; t < n; ++t) {
    for (int i = 0; i < count; ++i) addAnalysisTerms<1>(table, t, x[i], c[i], s[i]);
  }
  for (int i = 0; i < count; ++i) {
    for (int j = 1; j <= table.harmonics; ++j) {
      C[i][j] = 2.0 * c[i][j - 1] / n;
      S[i][j] = 2.0 * s[i][j - 1] / n;
    }
  }
}

KESTRON_VECTOR_CLONES void tabulatedSynthesis(const TrigonometricTable& table, int count,
                                              Series series[], Vector x[], const HarmonicTable C[],
                                              const HarmonicTable S[]) {
  assert(count >= 1 && count <= kMaxBatch);
  // The sums of all points of all samples advance together, harmonic j
  // after harmonic j - 1; a row of the table serves every sample in turn.
  const auto sums = std::make_unique_for_overwrite<SynthesisSums>();
  auto& values = sums->value;
  for (int i = 0; i < count; ++i) {
    assert(series[i].length == table.length);
    for (int t = 0; t < table.stride; ++t) values[i][t] = C[i][0];
  }
  int j = 1;
  for (; j + kTermsPerPass - 1 <= table.harmonics; j += kTermsPerPass) {
    for (int i = 0; i < count; ++i)
      addSynthesisTerms<kTermsPerPass>(table, j, C[i], S[i], values[i]);
  }
  for (; j <= table.harmonics; ++j) {
    for (int i = 0; i < count; ++i) addSynthesisTerms<1>(table, j, C[i], S[i], values[i]);
  }
  for (int i = 0; i < count; ++i) {
    for (int t = 0; t < table.length; ++t) x[i][t] = values[i][t];
    describeSynthesis(series[i], x[i]);
  }
}
