#include "numeric/random.h"

#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>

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

// k congruential steps at once: s_k = (multiplier[k] s + increment[k]) mod 714025
// for 0 <= s < 714025, so a draw evaluates three of its 99 steps instead of all.
struct JumpTable {
  std::array<int64_t, kShuffleTableSize + 1> multiplier{};
  std::array<int64_t, kShuffleTableSize + 1> increment{};
};

constexpr JumpTable makeJumpTable() {
  JumpTable table;
  table.multiplier[0] = 1;
  table.increment[0] = 0;
  for (std::size_t k = 1; k < table.multiplier.size(); ++k) {
    table.multiplier[k] = (kMultiplier * table.multiplier[k - 1]) % kModulus;
    table.increment[k] = (kMultiplier * table.increment[k - 1] + kIncrement) % kModulus;
  }
  return table;
}

constexpr JumpTable kJump = makeJumpTable();

int32_t jump(int32_t s, int k) {
  const auto steps = static_cast<std::size_t>(k);
  return static_cast<int32_t>((kJump.multiplier[steps] * s + kJump.increment[steps]) % kModulus);
}

}  // namespace

double uniformRandom(int32_t& seed) {
  // The shuffle table is rebuilt from the seed on every draw: only its first
  // entry, the entry j it picks and the seed after 99 steps matter.
  // Seeds start at 365 or 377 and every step stays in [0, 714024], where the
  // jumps agree with stepping one at a time.
  assert(seed >= 0 && seed < kModulus);
  int32_t first = nextSeed(seed);
  int j = 1 + static_cast<int>((97 * static_cast<int64_t>(first)) / kModulus);
  int32_t picked = jump(first, j);
  seed = jump(first, kShuffleTableSize);
  return picked * kScale;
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
