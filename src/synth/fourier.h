#pragma once
// A series as a trigonometric polynomial: its Fourier coefficients and the
// evaluation of the polynomial at any number of equally spaced points.

#include <cassert>
#include <cstdint>

#include "numeric/large_array.h"
#include "numeric/vector.h"
#include "records/series.h"

// Harmonics 0..300: enough for any series of the data capacity (601 values).
constexpr int kMaxHarmonic = 300;

// Coefficients of harmonics 0..300; index j belongs to the j-th harmonic.
struct HarmonicTable {
  double value[kMaxHarmonic + 1] = {};

  double& operator[](int j) {
    assert(j >= 0 && j <= kMaxHarmonic);
    return value[j];
  }
  const double& operator[](int j) const {
    assert(j >= 0 && j <= kMaxHarmonic);
    return value[j];
  }
};

// Cosine and sine coefficients of the N = series.length values x[0..N-1] for
// the step w (radians per sample; 2 pi / N reproduces the values exactly):
// x[t] = C[0] + sum over j = 1..N div 2 of C[j] cos(j w t) + S[j] sin(j w t).
// C[0] is the mean; for even N the highest harmonic has C[N/2] = mean of
// (-1)^t x[t] and S[N/2] = 0. N = 0 leaves every coefficient 0. Plain sums.
void fourierCoefficients(const Series& series, const Vector& x, double w, HarmonicTable& C,
                         HarmonicTable& S);

// Evaluates harmonics 0..M (M <= 300) at T = series.length points t w,
// t = 0..T-1, into x[0..T-1], and updates the descriptor. The recorded
// extremes start from 0, so yMax >= 0 >= yMin; the mean is that of the values.
void trigonometricSynthesis(Series& series, int16_t M, Vector& x, const HarmonicTable& C,
                            const HarmonicTable& S, double w);

// Tabulated sums for runs of many samples of the same lengths. Each table
// entry is the library's sine or cosine of the very argument the direct
// routines form, and every sum adds the same terms in the same order (only
// independent sums are interleaved), so the results are bit for bit those of
// the direct routines.
//
// A table holds, for each term of the sums in order, one entry per sum (its
// columns), and is kept in panels of kPanelWidth columns: a panel holds the
// entries of its columns term after term, so that the sums of a panel read
// their entries as one stream. The columns are padded with zeros to whole panels.
constexpr int kPanelWidth = 8;

struct TrigonometricTable {
  int16_t length = 0;     // points of the sum: N or T
  int16_t harmonics = 0;  // harmonics 1..harmonics of the full sums
  int terms = 0;          // the terms of each sum
  int columns = 0;        // the sums, padded to whole panels
  int sines = 0;          // analysis: the column of the first sine sum
  LargeArray<double> panels;
};

// The table of fourierCoefficients for N values (0..kDataCapacity) at the
// step w: harmonics 1..(N - 1) div 2 (the mean and the Nyquist harmonic of an
// even N are plain sums); term t holds cos(t (j w)) in column j - 1 and
// sin(t (j w)) in column sines + j - 1.
void buildAnalysisTable(int16_t N, double w, TrigonometricTable& table);
// The table of trigonometricSynthesis at T points (0..kDataCapacity),
// harmonics 1..M (M <= kMaxHarmonic), at the step w: terms 2 (j - 1) and
// 2 j - 1 hold cos(j (t w)) and sin(j (t w)) in column t.
void buildSynthesisTable(int16_t T, int16_t M, double w, TrigonometricTable& table);

// The builds above in steps: the table sized (its padding zeroed), then its
// rows firstRow..endRow-1 at the step w, in any order and on any threads side
// by side (no two rows share an entry or a cache line). Analysis rows are the
// points t (0..N-1), synthesis rows the harmonics j - 1 (0..M-1).
void prepareAnalysisTable(int16_t N, TrigonometricTable& table);
void fillAnalysisRows(int firstRow, int endRow, double w, TrigonometricTable& table);
void prepareSynthesisTable(int16_t T, int16_t M, TrigonometricTable& table);
void fillSynthesisRows(int firstRow, int endRow, double w, TrigonometricTable& table);

// Samples the tabulated sums take side by side in one pass over their table.
constexpr int kMaxBatch = 16;

// The vector instructions of the tabulated sums: by default the widest the
// processor offers; a narrower set gives the same bits (tests compare them).
enum class VectorSet { automatic, plain, avx2, avx512 };
bool vectorSetAvailable(VectorSet set);

// fourierCoefficients of count (1..kMaxBatch) samples of the table's N
// values x[i][0..N-1] into C[i] and S[i].
void tabulatedFourierCoefficients(const TrigonometricTable& table, int count, const Vector x[],
                                  HarmonicTable C[], HarmonicTable S[],
                                  VectorSet set = VectorSet::automatic);

// The same of count samples laid side by side in lanes: value t of sample i
// at values[t * stride + i] (count <= stride).
void tabulatedFourierCoefficients(const TrigonometricTable& table, int count, const double* values,
                                  int stride, HarmonicTable C[], HarmonicTable S[],
                                  VectorSet set = VectorSet::automatic);

// trigonometricSynthesis of count (1..kMaxBatch) samples at the table's T
// points (series[i].length must be T) from C[i] and S[i] into x[i].
void tabulatedSynthesis(const TrigonometricTable& table, int count, Series series[], Vector x[],
                        const HarmonicTable C[], const HarmonicTable S[],
                        VectorSet set = VectorSet::automatic);

// The values of tabulatedSynthesis alone, x[i][0..T-1], the descriptors left
// to the caller (who adds noise first, say).
void tabulatedSynthesisValues(const TrigonometricTable& table, int count, Vector x[],
                              const HarmonicTable C[], const HarmonicTable S[],
                              VectorSet set = VectorSet::automatic);

// Makes the calling thread's scratch of the tabulated sums (see
// prepareThreadScratch). Throws std::bad_alloc when it cannot be made.
void prepareTabulatedSumsScratch();
