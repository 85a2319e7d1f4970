// The transform of a real series at the longest length (T = 600, stages
// 2, 5, 3, 5, 2) and at a length whose half-length has the prime 23 (T = 377,
// T' = 368, stages 2, 23, 2, 2).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "spectral/fft.h"

namespace {

void BM_RealFourierTransform(benchmark::State& bench) {
  const auto length = static_cast<int16_t>(bench.range(0));
  static Vector x;
  static Vector out;
  for (int t = 0; t < length; ++t) x[t] = std::sin(0.37 * t) + 0.25 * std::cos(1.9 * t * t);
  for (auto _ : bench) {
    int16_t transformLength = length;
    realFourierTransform(x, out, transformLength);
    benchmark::DoNotOptimize(out.value[3]);
  }
}
BENCHMARK(BM_RealFourierTransform)->Arg(600)->Arg(377);

}  // namespace
