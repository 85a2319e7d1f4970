// The processor's own ceiling for the tabulated sums: a product and then a
// sum, each rounded (no fused multiply-add, as in the program), in the widest
// vector registers, with enough independent sums that no sum waits for the
// one before. BM_TabulatedSums reports its rate in the same unit, so the two
// figures side by side say how near the sums run to what the core can do.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <thread>

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#include <immintrin.h>
#define KESTRON_PEAK_AVX512 1
#else
#define KESTRON_PEAK_AVX512 0
#endif

namespace {

// Independent sums: more than the latency of an addition times the additions
// a cycle, fewer than the registers.
constexpr int kSums = 12;
constexpr int64_t kStepsPerIteration = 1 << 16;

#if KESTRON_PEAK_AVX512
#pragma GCC push_options
#pragma GCC target("avx512f")
// kStepsPerIteration steps of kSums products and sums of 8 lanes each.
double runSteps(double seed) {
  __m512d sums[kSums];
  __m512d weights[kSums];
  for (int s = 0; s < kSums; ++s) {
    sums[s] = _mm512_set1_pd(s);
    weights[s] = _mm512_set1_pd(1.0 + 1e-9 * s);
  }
  __m512d entry = _mm512_set1_pd(seed);
  for (int64_t step = 0; step < kStepsPerIteration; ++step) {
    // A new entry each step, as the sums read a new table entry each term.
    __asm__ volatile("" : "+v"(entry));
#pragma GCC unroll 12
    for (int s = 0; s < kSums; ++s)
      sums[s] = _mm512_add_pd(sums[s], _mm512_mul_pd(weights[s], entry));
  }
  double lanes[8];
  double total = 0.0;
  for (int s = 0; s < kSums; ++s) {
    _mm512_storeu_pd(lanes, sums[s]);
    for (double lane : lanes) total += lane;
  }
  return total;
}
#pragma GCC pop_options
#endif

void BM_MultiplyAddPeak(benchmark::State& bench) {
#if KESTRON_PEAK_AVX512
  if (!__builtin_cpu_supports("avx512f")) {
    bench.SkipWithError("the processor lacks AVX-512");
    return;
  }
  for (auto _ : bench) benchmark::DoNotOptimize(runSteps(0.999999));
  bench.counters["multiply_adds"] =
      benchmark::Counter(static_cast<double>(kStepsPerIteration * kSums * 8),
                         benchmark::Counter::kIsIterationInvariantRate);
#else
  bench.SkipWithError("built without the x86-64 kernels");
#endif
}
// On one thread, and on one per core at once: the clock under load lowers
// the ceiling of every core.
BENCHMARK(BM_MultiplyAddPeak)->Apply([](benchmark::internal::Benchmark* peak) {
  peak->Threads(1);
  const unsigned cores = std::thread::hardware_concurrency();
  if (cores > 1) peak->Threads(static_cast<int>(cores));
});

}  // namespace
