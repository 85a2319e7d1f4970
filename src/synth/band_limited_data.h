#pragma once
// Band-limited ARMA data: an ordinary sample of N = trunc(T theta / 180)
// points, written as a trigonometric polynomial of period N, is evaluated at T
// equally spaced points over the same period. Its spectrum on [0, pi] is thereby
// compressed onto [0, pi N / T], about [0, theta].

#include <cstdint>
#include <functional>
#include <optional>

#include "numeric/random.h"
#include "numeric/vector.h"
#include "records/arma_model.h"
#include "records/series.h"
#include "synth/fourier.h"

// The longest band-limited sample, T data points.
constexpr int kMaxBandLimitedSample = 512;

// The effective sample size trunc(T theta / 180) for theta in degrees.
int16_t effectiveSampleSize(int16_t T, double theta);

// contaminationVariance := proportion gamma(0), the variance of the ARMA
// process, and contaminationProportion := proportion. False, leaving them unchanged, when gamma(0)
// is not a finite positive number: with roots crowding near the unit circle the autocovariance
// equations are so badly conditioned that it may come out negative or not finite.
bool setContaminationVariance(ArmaModel& model, double proportion);

// The normal deviates generateBandLimitedSeries draws for T values: those of
// the ordinary sample of the effective size N and, with contamination, T more;
// none when N is 0.
int bandLimitedDeviates(const ArmaModel& model, int16_t T);

// The sine and cosine tables of the construction for samples of T values at a
// band limit, built once for a run of trials.
struct BandLimitedTables {
  TrigonometricTable analysis;   // the N points of the ordinary sample
  TrigonometricTable synthesis;  // the T points of the band-limited one
};

// Runs part(k) once for every k = 0..parts-1, on threads of its choosing
// (the calling one among them), and returns once every one has run. The
// parts do not throw.
using PartsRunner = std::function<void(int parts, const std::function<void(int part)>& part)>;

// Tables for T values at model.bandLimit (effective size >= 1). Their sines
// and cosines are filled in parts, by runner where there is one (the trials'
// threads, side by side), else one part after another on the calling thread:
// the same entries either way.
void buildBandLimitedTables(const ArmaModel& model, int16_t T, BandLimitedTables& tables,
                            const PartsRunner& runner = nullptr);

// Tables for samples of T values at model.bandLimit, built as above; none
// when the band gives no effective sample or there is no memory for them (the
// direct sums give the same values).
std::optional<BandLimitedTables> bandLimitedTablesFor(const ArmaModel& model, int16_t T,
                                                      const PartsRunner& runner = nullptr);

// Makes the calling thread's scratch of generateBandLimitedBatch (see
// prepareThreadScratch). Throws std::bad_alloc when it cannot be made.
void prepareBandLimitedScratch();

// Generates T = series.length band-limited values from the model (bandLimit,
// contaminated, contaminationVariance) into data, drawing from seed; sets
// varEpsilon to 1. Returns false, changing nothing, when the effective sample
// size is 0. With tables built for the same T and band limit the sums are
// taken from them: the same values, bit for bit, in a fraction of the time.
// With a deviate table the deviates come from it. With tables the descriptor
// may be asked for its mean only; the direct sums describe the sample in full.
bool generateBandLimitedSeries(ArmaModel& model, Series& series, Vector& data, int32_t& seed,
                               const BandLimitedTables* tables = nullptr,
                               const DeviateTable* deviates = nullptr,
                               SampleDescriptor descriptor = SampleDescriptor::full);

// generateBandLimitedSeries with tables for count (1..kMaxBatch) successive
// samples, the seed running on from one to the next, into series[i] and
// data[i] (every series[i].length T): the samples are those drawn one after
// another, bit for bit, and their sums share one pass over the tables.
// descriptor says whether the descriptors are written in full or only their means.
bool generateBandLimitedBatch(ArmaModel& model, int count, Series series[], Vector data[],
                              int32_t& seed, const BandLimitedTables& tables,
                              const DeviateTable* deviates = nullptr,
                              SampleDescriptor descriptor = SampleDescriptor::full);
