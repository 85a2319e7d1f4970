#include "synth/fourier.h"

#include <cmath>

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
  double high = 0.0;
  double low = 0.0;
  double sum = 0.0;
  for (int t = 0; t < n; ++t) {
    if (x[t] > high) high = x[t];
    if (x[t] < low) low = x[t];
    sum += x[t];
  }
  series.yMax = high;
  series.yMin = low;
  if (n > 0) series.mean = sum / n;
  series.xMax = n - 1;
  series.xMin = 0;
  series.xPlotMin = 0;
  series.xPlotMax = n - 1;
}

// sums[i] := sums[i] + row[i] factor for i < length, a multiple of kLanes;
// the fixed inner count lets the compiler use vector registers.
void addScaledRow(int length, const double* row, double factor, double* sums) {
  for (int i = 0; i < length; i += kLanes) {
    for (int lane = 0; lane < kLanes; ++lane) sums[i + lane] += row[i + lane] * factor;
  }
}

// sums[i] := factor row[i] + sums[i], the order of the synthesis sums.
void addRowScaled(int length, double factor, const double* row, double* sums) {
  for (int i = 0; i < length; i += kLanes) {
    for (int lane = 0; lane < kLanes; ++lane) {
      sums[i + lane] = factor * row[i + lane] + sums[i + lane];
    }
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

void buildAnalysisTable(int16_t N, double w, TrigonometricTable& table) {
  assert(N >= 0 && N <= kDataCapacity);
  table.length = N;
  table.harmonics = static_cast<int16_t>(N > 0 ? (N - 1) / 2 : 0);
  table.stride = roundUpToLanes(table.harmonics);
  allocateRows(N, table);
  for (int t = 0; t < N; ++t) {
    double* cosines = table.cosine.data() + t * table.stride;
    double* sines = table.sine.data() + t * table.stride;
    for (int j = 1; j <= table.harmonics; ++j) {
      const double a = analysisArgument(t, j, w);
      cosines[j - 1] = std::cos(a);
      sines[j - 1] = std::sin(a);
    }
  }
}

void buildSynthesisTable(int16_t T, int16_t M, double w, TrigonometricTable& table) {
  assert(T >= 0 && T <= kDataCapacity && M >= 0 && M <= kMaxHarmonic);
  table.length = T;
  table.harmonics = M;
  table.stride = roundUpToLanes(T);
  allocateRows(M, table);
  for (int j = 1; j <= M; ++j) {
    double* cosines = table.cosine.data() + (j - 1) * table.stride;
    double* sines = table.sine.data() + (j - 1) * table.stride;
    for (int t = 0; t < T; ++t) {
      const double a = synthesisArgument(j, t, w);
      cosines[t] = std::cos(a);
      sines[t] = std::sin(a);
    }
  }
}

void tabulatedFourierCoefficients(const TrigonometricTable& table, const Vector& x,
                                  HarmonicTable& C, HarmonicTable& S) {
  const int n = table.length;
  const int count = startCoefficients(n, x, C, S);
  // The sums of all harmonics advance together, term t after term t - 1.
  double c[kMaxHarmonic + kLanes] = {};
  double s[kMaxHarmonic + kLanes] = {};
  for (int t = 0; t < n; ++t) {
    addScaledRow(table.stride, table.cosine.data() + t * table.stride, x[t], c);
    addScaledRow(table.stride, table.sine.data() + t * table.stride, x[t], s);
  }
  for (int j = 1; j <= count; ++j) {
    C[j] = 2.0 * c[j - 1] / n;
    S[j] = 2.0 * s[j - 1] / n;
  }
}

void tabulatedSynthesis(const TrigonometricTable& table, Series& series, Vector& x,
                        const HarmonicTable& C, const HarmonicTable& S) {
  const int n = table.length;
  assert(series.length == n);
  // The sums of all points advance together, harmonic j after harmonic j - 1.
  double values[kDataCapacity + kLanes];
  for (int t = 0; t < table.stride; ++t) values[t] = C[0];
  for (int j = 1; j <= table.harmonics; ++j) {
    addRowScaled(table.stride, C[j], table.cosine.data() + (j - 1) * table.stride, values);
    addRowScaled(table.stride, S[j], table.sine.data() + (j - 1) * table.stride, values);
  }
  for (int t = 0; t < n; ++t) x[t] = values[t];
  describeSynthesis(series, x);
}
