#include "numeric/random.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>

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

// (multiplier s + increment) mod 714025 for a seed s in [0, 714024] and
// multiplier, increment in the same range: formed unsigned, where the
// remainder by the constant modulus costs a few instructions fewer.
int32_t affineStep(int64_t multiplier, int64_t increment, int32_t s) {
  const uint64_t product = static_cast<uint64_t>(multiplier) * static_cast<uint32_t>(s) +
                           static_cast<uint64_t>(increment);
  return static_cast<int32_t>(product % static_cast<uint64_t>(kModulus));
}

int32_t nextSeed(int32_t s) { return affineStep(kMultiplier, kIncrement, s); }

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
  return affineStep(kJump.multiplier[steps], kJump.increment[steps], s);
}

// n congruential steps at once: s -> (multiplier s + increment) mod 714025.
struct StepsAhead {
  int64_t multiplier = 1;
  int64_t increment = 0;
};

constexpr StepsAhead makeStepsAhead(int steps) {
  StepsAhead ahead;
  for (int step = 0; step < steps; ++step) {
    ahead.multiplier = (kMultiplier * ahead.multiplier) % kModulus;
    ahead.increment = (kMultiplier * ahead.increment + kIncrement) % kModulus;
  }
  return ahead;
}

// Every draw advances the seed by 99 steps whatever its value, so the seed
// after a pair of draws is one affine step.
constexpr StepsAhead kPair = makeStepsAhead(2 * (kShuffleTableSize + 1));

int32_t afterPair(int32_t s) { return affineStep(kPair.multiplier, kPair.increment, s); }

// The first step of the second draw of a pair: 100 steps from the pair's seed.
constexpr StepsAhead kSecondDrawFirst = makeStepsAhead(kShuffleTableSize + 2);

// The polar method's pair of draws from the seed s: x and r = x^2 + y^2. The
// pair gives a deviate when r lies in (0, 1).
struct PolarPair {
  double x = 0.0;
  double r = 0.0;
};

// What uniformRandom returns from the seed whose first step is first.
double drawAfter(int32_t first) {
  const int j =
      1 + static_cast<int>((97 * static_cast<uint32_t>(first)) / static_cast<uint32_t>(kModulus));
  return jump(first, j) * kScale;
}

// The two draws of uniformRandom from s, each evaluated from s directly.
PolarPair polarPair(int32_t s) {
  PolarPair pair;
  pair.x = 2.0 * drawAfter(nextSeed(s)) - 1.0;
  const double y =
      2.0 * drawAfter(affineStep(kSecondDrawFirst.multiplier, kSecondDrawFirst.increment, s)) - 1.0;
  pair.r = pair.x * pair.x + y * y;
  return pair;
}

bool insideCircle(const PolarPair& pair) { return !(pair.r >= 1.0 || pair.r == 0.0); }

// The polar method's deviate of a pair inside the circle.
double deviateOf(const PolarPair& pair) {
  return pair.x * std::sqrt(-2.0 * std::log(pair.r) / pair.r);
}

}  // namespace

double uniformRandom(int32_t& seed) {
  // The shuffle table is rebuilt from the seed on every draw: only its first
  // entry, the entry j it picks and the seed after 99 steps matter.
  // Seeds start in [0, kLargestSeed] (365 and 377, or the one --seed gives) and
  // every step stays there, where the
  // jumps agree with stepping one at a time.
  assert(seed >= 0 && seed < kModulus);
  const int32_t first = nextSeed(seed);
  seed = jump(first, kShuffleTableSize);
  return drawAfter(first);
}

double normalRandom(int32_t& seed) {
  for (;;) {
    const PolarPair pair = polarPair(seed);
    seed = afterPair(seed);
    if (insideCircle(pair)) return deviateOf(pair);
  }
}

namespace {

// The deviates of the whole cycle.
constexpr int32_t kDeviateCount = DeviateTable::kDeviates;

// Where the arrays of a table start among its bytes.
constexpr std::size_t kSeedsAfterStart = kDeviateCount * sizeof(double);
constexpr std::size_t kLandmarksStart = kSeedsAfterStart + kDeviateCount * sizeof(int32_t);
static_assert(kLandmarksStart + DeviateTable::kLandmarks * sizeof(int32_t) == DeviateTable::kBytes);

}  // namespace

DeviateTable deviateTableOf(const unsigned char* bytes) {
  DeviateTable table;
  table.deviate = reinterpret_cast<const double*>(bytes);
  table.seedAfter = reinterpret_cast<const int32_t*>(bytes + kSeedsAfterStart);
  table.landmarkDeviate = reinterpret_cast<const int32_t*>(bytes + kLandmarksStart);
  return table;
}

bool buildDeviateTable(DeviateTableBuild& build) {
  build.bytes = allocateLargeArray<unsigned char>(DeviateTable::kBytes);
  build.table = deviateTableOf(build.bytes.get());
  unsigned char* const bytes = build.bytes.get();
  auto* const deviate = reinterpret_cast<double*>(bytes);
  auto* const seedAfter = reinterpret_cast<int32_t*>(bytes + kSeedsAfterStart);
  auto* const landmarkDeviate = reinterpret_cast<int32_t*>(bytes + kLandmarksStart);
  // Round the cycle from seed 0, pair after pair.
  int32_t k = 0;
  int32_t s = 0;
  for (int place = 0; place < DeviateTable::kPeriod; ++place) {
    if (s % DeviateTable::kLandmarkSpacing == 0) {
      landmarkDeviate[s / DeviateTable::kLandmarkSpacing] = k % kDeviateCount;
    }
    const int32_t next = afterPair(s);
    const PolarPair pair = polarPair(s);
    if (insideCircle(pair)) {
      if (k == kDeviateCount) return false;
      deviate[k] = deviateOf(pair);
      seedAfter[k] = next;
      ++k;
    }
    s = next;
  }
  return k == kDeviateCount && s == 0;
}

namespace {

// The first deviate of the table on the cycle from the pair of seed on
// (0..kDeviateCount-1, the count wrapping round): the pairs from seed up to
// the next 64th seed are stepped through and their deviates counted back.
int32_t searchFirstDeviate(int32_t seed, const DeviateTable& table) {
  int32_t deviates = 0;
  int32_t s = seed;
  while (s % DeviateTable::kLandmarkSpacing != 0) {
    deviates += insideCircle(polarPair(s)) ? 1 : 0;
    s = afterPair(s);
  }
  const int32_t landmark = table.landmarkDeviate[s / DeviateTable::kLandmarkSpacing];
  return (landmark - deviates + kDeviateCount) % kDeviateCount;
}

// Where this thread's last draw from a table left off: a draw that goes on
// from the seed it left (every draw of a run of trials but the first) starts
// at the deviate after it without a search.
struct DrawPosition {
  const DeviateTable* table = nullptr;
  int32_t seed = -1;
  int32_t next = 0;
};

thread_local DrawPosition lastDraw;

int32_t firstDeviate(int32_t seed, const DeviateTable& table) {
  if (lastDraw.table == &table && lastDraw.seed == seed) return lastDraw.next;
  return searchFirstDeviate(seed, table);
}

// Notes that the deviates up to last (included) were drawn; returns the seed after them.
int32_t drawnUpTo(int32_t last, const DeviateTable& table) {
  const int32_t seed = table.seedAfter[last];
  lastDraw = {&table, seed, (last + 1) % kDeviateCount};
  return seed;
}

}  // namespace

void drawNormals(int32_t& seed, int count, double out[], const DeviateTable* table) {
  assert(count >= 0);
  if (table == nullptr) {
    for (int i = 0; i < count; ++i) out[i] = normalRandom(seed);
    return;
  }
  if (count == 0) return;
  // The deviates from the first pair at or after the seed's place, in order
  // round the cycle.
  int32_t k = firstDeviate(seed, *table);
  for (int i = 0; i < count;) {
    if (k == kDeviateCount) k = 0;
    const int run = std::min(count - i, kDeviateCount - k);
    std::copy(&table->deviate[k], &table->deviate[k] + run, out + i);
    i += run;
    k += run;
  }
  seed = drawnUpTo(k - 1, *table);
}

int32_t drawnDeviates(int32_t& seed, int count, const DeviateTable& table) {
  assert(count >= 1);
  const int32_t first = firstDeviate(seed, table);
  seed = drawnUpTo(static_cast<int32_t>((int64_t{first} + count - 1) % kDeviateCount), table);
  return first;
}

int32_t seedAfterNormals(int32_t seed, int64_t count, const DeviateTable& table) {
  assert(count >= 0);
  if (count == 0) return seed;
  const int64_t first = firstDeviate(seed, table);
  return drawnUpTo(static_cast<int32_t>((first + count - 1) % kDeviateCount), table);
}
