#include "numeric/random.h"

#include <cmath>

namespace {

// Congruential step s -> (1366 s + 150889) mod 714025. For a seed in
// [0, 714024] every intermediate value stays below 2^31; the product is
// formed in 64 bits so that no other seed can overflow.
constexpr int64_t kMultiplier = 1366;
constexpr int64_t kIncrement = 150889;
constexpr int64_t kModulus = 714025;
// Slightly larger than 1/714025, as the generator has always used.
constexpr double kScale = 1.400512E-6;
constexpr int kShuffleTableSize = 98;

int32_t nextSeed(int32_t s) {
  return static_cast<int32_t>((kMultiplier * s + kIncrement) % kModulus);
}

}  // namespace

double uniformRandom(int32_t& seed) {
  // The shuffle table is rebuilt from the seed on every draw, so it needs no
  // life beyond the call.
  int32_t table[kShuffleTableSize];
  for (int j = 0; j < kShuffleTableSize; ++j) {
    seed = nextSeed(seed);
    table[j] = seed;
  }
  int j = 1 + static_cast<int>((97 * static_cast<int64_t>(table[0])) / kModulus);
  table[0] = table[j];
  seed = nextSeed(seed);
  table[j] = seed;
  return table[0] * kScale;
}

double normalRandom(int32_t& seed) {
  double x = 0.0;
  double r = 2.0;
  while (r >= 1.0 || r == 0.0) {
    x = 2.0 * uniformRandom(seed) - 1.0;
    double y = 2.0 * uniformRandom(seed) - 1.0;
    r = x * x + y * y;
  }
  return x * std::sqrt(-2.0 * std::log(r) / r);
}
