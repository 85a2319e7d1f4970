// Benchmarks of the program's longer computations: data generation, estimation,
// root finding and figure drawing, at the capacities a user can ask for.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/axes.h"
#include "graphics/figure_layout.h"
#include "graphics/plots.h"
#include "model/roots.h"
#include "montecarlo/trial_runner.h"
#include "montecarlo/trial_table.h"
#include "montecarlo/worker_pool.h"
#include "numeric/random.h"
#include "platform/screen_canvas.h"
#include "spectral/ar_estimation.h"
#include "spectral/autocovariance.h"
#include "support/models.h"
#include "synth/arma_recursion.h"
#include "synth/band_limited_data.h"

namespace {

// AR(2) with the conjugate roots 0.5 +- 0.5i: alpha = (1, -1, 0.5).
ArmaModel secondOrderModel() { return armaModel({1.0, -1.0, 0.5}, {1.0}, 1.0); }

// An ordinary sample of 600 values of the AR(2) model, from the start seed.
void sampleOf600(Series& series, Vector& data) {
  series.length = 600;
  int32_t seed = 365;
  generateArmaSeries(secondOrderModel(), series, data, seed);
}

void BM_OrdinaryData600(benchmark::State& bench) {
  ArmaModel model = secondOrderModel();
  Series series;
  series.length = 600;
  static Vector data;
  int32_t seed = 365;
  for (auto _ : bench) {
    generateArmaSeries(model, series, data, seed);
    benchmark::DoNotOptimize(data.value[2]);
  }
}
BENCHMARK(BM_OrdinaryData600);

// One band-limited sample of T = 512, the longest the dialogue accepts, at
// the band limit of the argument, with every sine and cosine evaluated.
void BM_BandLimitedDataDirect(benchmark::State& bench) {
  ArmaModel model = secondOrderModel();
  model.bandLimit = static_cast<double>(bench.range(0));
  Series series;
  series.length = kMaxBandLimitedSample;
  static Vector data;
  int32_t seed = 365;
  for (auto _ : bench) {
    generateBandLimitedSeries(model, series, data, seed);
    benchmark::DoNotOptimize(data.value[2]);
  }
}
BENCHMARK(BM_BandLimitedDataDirect)->Arg(30)->Arg(60)->Arg(90);

// The same samples as the trials make them: from tables, a batch at a time;
// the time is per batch of kMaxBatch samples.
void BM_BandLimitedBatchTabulated(benchmark::State& bench) {
  ArmaModel model = secondOrderModel();
  model.bandLimit = static_cast<double>(bench.range(0));
  BandLimitedTables tables;
  buildBandLimitedTables(model, kMaxBandLimitedSample, tables);
  static Series series[kMaxBatch];
  static Vector data[kMaxBatch];
  for (Series& sample : series) sample.length = kMaxBandLimitedSample;
  int32_t seed = 365;
  for (auto _ : bench) {
    generateBandLimitedBatch(model, kMaxBatch, series, data, seed, tables);
    benchmark::DoNotOptimize(data[0].value[2]);
  }
}
BENCHMARK(BM_BandLimitedBatchTabulated)->Arg(30)->Arg(60)->Arg(90);

// The two tabulated sums of a full batch of band-limited samples, T = 512 at
// 90 degrees, without the samples' descriptors, in each vector set the
// processor has (0 plain, 1 AVX2, 2 AVX-512).
void BM_TabulatedSums(benchmark::State& bench) {
  const VectorSet sets[] = {VectorSet::plain, VectorSet::avx2, VectorSet::avx512};
  const VectorSet set = sets[bench.range(0)];
  if (!vectorSetAvailable(set)) {
    bench.SkipWithError("the processor lacks this vector set");
    return;
  }
  ArmaModel model = secondOrderModel();
  model.bandLimit = 90.0;
  BandLimitedTables tables;
  buildBandLimitedTables(model, kMaxBandLimitedSample, tables);
  static Series series[kMaxBatch];
  static Vector data[kMaxBatch];
  static HarmonicTable C[kMaxBatch];
  static HarmonicTable S[kMaxBatch];
  for (Series& sample : series) sample.length = kMaxBandLimitedSample;
  int32_t seed = 365;
  generateBandLimitedBatch(model, kMaxBatch, series, data, seed, tables);
  // The same samples in every iteration: sums of sums of their own results
  // would drift in size from one iteration to the next.
  static Vector values[kMaxBatch];
  for (auto _ : bench) {
    tabulatedFourierCoefficients(tables.analysis, kMaxBatch, data, C, S, set);
    tabulatedSynthesisValues(tables.synthesis, kMaxBatch, values, C, S, set);
    benchmark::DoNotOptimize(values[0].value[2]);
  }
  // The products and sums of one batch: a term of every column of both tables.
  const auto termsOf = [](const TrigonometricTable& table) {
    return static_cast<double>(table.terms) * table.columns;
  };
  bench.counters["multiply_adds"] =
      benchmark::Counter(kMaxBatch * (termsOf(tables.analysis) + termsOf(tables.synthesis)),
                         benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TabulatedSums)->ArgName("set")->Arg(0)->Arg(1)->Arg(2);

// The tables of a run of trials, T = 512.
void BM_BandLimitedTables(benchmark::State& bench) {
  ArmaModel model = secondOrderModel();
  model.bandLimit = static_cast<double>(bench.range(0));
  for (auto _ : bench) {
    BandLimitedTables tables;
    buildBandLimitedTables(model, kMaxBandLimitedSample, tables);
    benchmark::DoNotOptimize(tables.synthesis.panels.get());
  }
}
BENCHMARK(BM_BandLimitedTables)->Arg(90);

// The table of the generator's whole period, laid out on one thread (as the build does).
void BM_DeviateTable(benchmark::State& bench) {
  for (auto _ : bench) {
    DeviateTableBuild build;
    buildDeviateTable(build);
    benchmark::DoNotOptimize(build.bytes.get());
  }
}
BENCHMARK(BM_DeviateTable)->Unit(benchmark::kMillisecond);

// The deviates of one ordinary trial of T = 500, from the generator and from
// the table; the time is per deviate.
void BM_NormalDeviates(benchmark::State& bench) {
  const DeviateTable* source = bench.range(0) != 0 ? &programDeviateTable() : nullptr;
  const int count = armaDeviates(500, 2);
  static double deviates[kDataCapacity];
  int32_t seed = 365;
  for (auto _ : bench) {
    drawNormals(seed, count, deviates, source);
    benchmark::DoNotOptimize(deviates[0]);
  }
  bench.SetItemsProcessed(bench.iterations() * count);
}
BENCHMARK(BM_NormalDeviates)->ArgName("table")->Arg(0)->Arg(1);

// The numerical trials themselves (the main menu's 10000 trials of an order-2
// fit to the AR(2) model): ordinary samples of T = 500 (kind 0), band-limited
// ones of T = 512 at 90 degrees (kind 1) and with noise of 0.3 times the
// process variance (kind 2), on the number of threads of the argument. The
// workers are parked between iterations, as between runs of the program's trials.
void BM_NumericalTrials(benchmark::State& bench) {
  const int kind = static_cast<int>(bench.range(0));
  TrialRun run;
  TrialPlan& plan = run.plan;
  plan.model = secondOrderModel();
  plan.bandLimited = kind != 0;
  plan.T = plan.bandLimited ? kMaxBandLimitedSample : 500;
  plan.model.bandLimit = 90.0;
  if (kind == 2) {
    plan.model.contaminated = true;
    setContaminationVariance(plan.model, 0.3);
  }
  plan.order = 2;
  plan.count = 10000;
  plan.firstSeed = 365;
  plan.threads = static_cast<int>(bench.range(1));
  // The tables and the deviate table, as the trials' dialogue makes them.
  if (plan.bandLimited) run.tables = bandLimitedTablesFor(plan.model, plan.T);
  run.deviates = &programDeviateTable();
  static TrialWork records;
  records.series.length = plan.T;
  // Each trial's estimate in its own place, as the program's trials keep them.
  std::vector<double> estimates(static_cast<std::size_t>(plan.count));
  const TrialRecorder record = [&estimates](int trial, bool fitted, const TrialWork& work) {
    estimates[static_cast<std::size_t>(trial)] = fitted ? work.estimate.alpha[1] : 0.0;
  };
  for (auto _ : bench) {
    runTrials(run, records, record);
    benchmark::DoNotOptimize(estimates.data());
  }
}
BENCHMARK(BM_NumericalTrials)
    ->ArgNames({"kind", "threads"})
    ->ArgsProduct({{0, 1, 2}, {1, 2, 4, 8, 15}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What a log named .csv adds to 10000 trials of the order of the first
// argument: the seeds of the trials, the table of their rows (formed on the
// number of threads of the second), the spread and its table, both files
// written (in the system's folder of temporary files).
void BM_TrialTables(benchmark::State& bench) {
  const auto k = static_cast<int16_t>(bench.range(0));
  TrialPlan plan;
  plan.model = secondOrderModel();
  plan.T = 500;
  plan.order = k;
  plan.count = 10000;
  plan.firstSeed = 365;
  std::vector<TrialFit> fits(static_cast<std::size_t>(plan.count));
  int32_t seed = 365;
  for (TrialFit& fit : fits) {
    fit.fitted = true;
    fit.alpha[0] = 1.0;
    for (int j = 1; j <= k; ++j) fit.alpha[j] = normalRandom(seed) / j;
    fit.varEpsilon = 1.0 + 0.1 * normalRandom(seed);
  }
  TrialTableSetting setting;
  setting.T = plan.T;
  setting.order = k;
  TrueParameters truth;
  trueParameters(plan.model, false, k, truth);
  const std::string folder = P_tmpdir;
  const auto threads = static_cast<int>(bench.range(1));
  trialWorkers().start(threads - 1);
  for (auto _ : bench) {
    std::vector<int32_t> seeds;
    trialStartingSeeds(plan, seeds);
    std::vector<std::string> blocks;
    reserveTrialRows(k, plan.count, blocks);
    formTrialRows(setting, fits, seeds, threads, blocks);
    {
      std::ofstream table(folder + "/kestron-bench-trials.csv", std::ios::binary);
      for (const std::string& block : blocks) table << block;
    }
    EstimateSpread spread;
    spreadOfEstimates(fits, k, truth, spread);
    std::string text;
    appendSpreadRows(spread, text);
    std::ofstream(folder + "/kestron-bench-trials-summary.csv", std::ios::binary) << text;
  }
  std::remove((folder + "/kestron-bench-trials.csv").c_str());
  std::remove((folder + "/kestron-bench-trials-summary.csv").c_str());
}
BENCHMARK(BM_TrialTables)
    ->ArgNames({"order", "threads"})
    ->ArgsProduct({{2, 15}, {1, 8, 15}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_YuleWalkerOrder15(benchmark::State& bench) {
  Series series;
  static Vector data;
  sampleOf600(series, data);
  for (auto _ : bench) {
    CoefficientVector gamma;
    ordinaryAutocovariances(600, 15, data, gamma);
    ArmaModel estimate;
    bool estimated = false;
    benchmark::DoNotOptimize(yuleWalkerEstimate(gamma, 15, estimate, estimated));
  }
}
BENCHMARK(BM_YuleWalkerOrder15);

void BM_RootsDegree20(benchmark::State& bench) {
  // (1 - 0.9 z)^k spread over twenty distinct real and complex roots.
  ComplexTable coefficients;
  coefficients[0] = {1.0, 0.0};
  for (int k = 1; k <= 20; ++k) {
    Complex root{0.9 * ((k % 2) ? 1.0 : -1.0) * (0.5 + 0.02 * k), 0.0};
    for (int j = k; j >= 1; --j) {
      coefficients[j].re -= root.re * coefficients[j - 1].re;
    }
  }
  for (auto _ : bench) {
    ComplexTable roots;
    PolarTable polar;
    polynomialRoots(20, coefficients, roots, polar);
    benchmark::DoNotOptimize(roots.entry[1].re);
  }
}
BENCHMARK(BM_RootsDegree20);

void BM_SeriesFigureOffscreen(benchmark::State& bench) {
  Series series;
  static Vector data;
  sampleOf600(series, data);
  setGraphicsOffscreen(true);
  int16_t driver = 0;
  int16_t mode = 0;
  openGraphics(driver, mode, " ");
  PlotFrame frame{320, 220, 129, 104, 511, 380, 320, 240};
  layOutScreenSeries(series, frame);
  for (auto _ : bench) {
    clearWindow();
    seriesAxes(series, frame);
    seriesCurve(series, frame, data);
  }
  closeGraphics();
}
BENCHMARK(BM_SeriesFigureOffscreen);

}  // namespace
