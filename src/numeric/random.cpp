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
static_assert(DeviateMap::kWords == (kModulus + 63) / 64);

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

// Every draw advances the seed by 99 steps whatever its value, so the seed
// after k pairs of draws is one affine step: s -> (a_k s + c_k) mod 714025.
constexpr int kPairsAhead = 8;

struct PairSteps {
  int64_t multiplier[kPairsAhead + 1] = {};
  int64_t increment[kPairsAhead + 1] = {};
};

constexpr PairSteps makePairSteps() {
  constexpr int kStepsPerPair = 2 * (kShuffleTableSize + 1);
  PairSteps steps;
  steps.multiplier[0] = 1;
  steps.increment[0] = 0;
  for (int k = 1; k <= kPairsAhead; ++k) {
    int64_t multiplier = steps.multiplier[k - 1];
    int64_t increment = steps.increment[k - 1];
    for (int step = 0; step < kStepsPerPair; ++step) {
      multiplier = (kMultiplier * multiplier) % kModulus;
      increment = (kMultiplier * increment + kIncrement) % kModulus;
    }
    steps.multiplier[k] = multiplier;
    steps.increment[k] = increment;
  }
  return steps;
}

constexpr PairSteps kPairSteps = makePairSteps();

int32_t afterPairs(int32_t s, int k) {
  return affineStep(kPairSteps.multiplier[k], kPairSteps.increment[k], s);
}

int32_t afterPair(int32_t s) { return afterPairs(s, 1); }

// The polar method's pair of draws from the seed s: x and r = x^2 + y^2. The
// pair gives a deviate when r lies in (0, 1).
struct PolarPair {
  double x = 0.0;
  double r = 0.0;
};

// The first step of the second draw of a pair: 100 steps from the pair's seed.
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

constexpr StepsAhead kSecondDrawFirst = makeStepsAhead(kShuffleTableSize + 2);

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
  // Seeds start at 365 or 377 and every step stays in [0, 714024], where the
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

void skipNormals(int32_t& seed, int count) {
  // The pairs are independent of one another given their seeds; only the
  // count of deviates found waits for them.
  while (count > 0) {
    count -= insideCircle(polarPair(seed)) ? 1 : 0;
    seed = afterPair(seed);
  }
}

void markDeviates(int firstWord, int endWord, DeviateMap& map) {
  assert(firstWord >= 0 && endWord <= DeviateMap::kWords);
  for (int w = firstWord; w < endWord; ++w) {
    uint64_t bits = 0;
    for (int bit = 0; bit < 64; ++bit) {
      const int64_t s = 64 * static_cast<int64_t>(w) + bit;
      if (s < kModulus && insideCircle(polarPair(static_cast<int32_t>(s)))) {
        bits |= uint64_t{1} << bit;
      }
    }
    map.word[w] = bits;
  }
}

void skipNormals(int32_t& seed, int count, const DeviateMap& map) {
  const auto gives = [&map](int32_t s) {
    return static_cast<int>((map.word[s >> 6] >> (s & 63)) & 1);
  };
  // While the deviates still to come are at least kPairsAhead, the next
  // kPairsAhead pairs cannot go past the last one: their seeds all follow
  // from this one, and only the step over all of them waits for the previous.
  while (count >= kPairsAhead) {
    int found = gives(seed);
    for (int k = 1; k < kPairsAhead; ++k) found += gives(afterPairs(seed, k));
    count -= found;
    seed = afterPairs(seed, kPairsAhead);
  }
  while (count > 0) {
    count -= gives(seed);
    seed = afterPair(seed);
  }
}

namespace {

constexpr int kPlacesPerPart =
    (DeviateTable::kPeriod + DeviateTable::kParts - 1) / DeviateTable::kParts;

int partBegin(int part) { return std::min(part * kPlacesPerPart, DeviateTable::kPeriod); }

// The affine map of n pairs of draws, (a, c): s -> (a s + c) mod 714025, by squaring.
struct AffineStep {
  int64_t multiplier = 1;
  int64_t increment = 0;
};

AffineStep compose(const AffineStep& first, const AffineStep& then) {
  return {(then.multiplier * first.multiplier) % kModulus,
          (then.multiplier * first.increment + then.increment) % kModulus};
}

int32_t afterManyPairs(int32_t s, int64_t n) {
  AffineStep result;
  AffineStep power{kPairSteps.multiplier[1], kPairSteps.increment[1]};
  for (; n > 0; n >>= 1) {
    if ((n & 1) != 0) result = compose(result, power);
    power = compose(power, power);
  }
  return affineStep(result.multiplier, result.increment, s);
}

}  // namespace

void allocateDeviateTable(DeviateTable& table) {
  constexpr auto kSize = static_cast<std::size_t>(DeviateTable::kPeriod);
  table.placeOf = std::make_unique_for_overwrite<int32_t[]>(kSize);
  table.deviatesBefore = std::make_unique_for_overwrite<int32_t[]>(kSize);
  table.seedAfter = std::make_unique_for_overwrite<int32_t[]>(kSize);
  table.deviate = std::make_unique_for_overwrite<double[]>(kSize);
  table.placeDeviate = std::make_unique_for_overwrite<double[]>(kSize);
}

void layOutCycle(int part, DeviateTable& table) {
  assert(part >= 0 && part < DeviateTable::kParts);
  const int end = partBegin(part + 1);
  // The cycle starts at seed 0; a part starts where its pairs from there lead.
  int32_t s = afterManyPairs(0, partBegin(part));
  int32_t found = 0;
  for (int place = partBegin(part); place < end; ++place) {
    table.placeOf.get()[s] = place;
    const PolarPair pair = polarPair(s);
    const bool gives = insideCircle(pair);
    table.placeDeviate.get()[place] =
        gives ? deviateOf(pair) : std::numeric_limits<double>::quiet_NaN();
    found += gives ? 1 : 0;
    s = afterPair(s);
  }
  table.partDeviates[part] = found;
}

void countPartDeviates(DeviateTable& table) {
  int32_t before = 0;
  for (int32_t& count : table.partDeviates) {
    const int32_t inPart = count;
    count = before;
    before += inPart;
  }
  table.deviateCount = before;
}

void fillDeviates(int part, DeviateTable& table) {
  assert(part >= 0 && part < DeviateTable::kParts);
  int32_t k = table.partDeviates[part];
  int32_t s = afterManyPairs(0, partBegin(part));
  for (int place = partBegin(part); place < partBegin(part + 1); ++place) {
    table.deviatesBefore.get()[place] = k;
    const int32_t next = afterPair(s);
    const double deviate = table.placeDeviate.get()[place];
    if (!std::isnan(deviate)) {
      table.deviate.get()[k] = deviate;
      table.seedAfter.get()[k] = next;
      ++k;
    }
    s = next;
  }
}

void buildDeviateTable(DeviateTable& table) {
  allocateDeviateTable(table);
  fillDeviateTable(table);
}

void fillDeviateTable(DeviateTable& table) {
  for (int part = 0; part < DeviateTable::kParts; ++part) layOutCycle(part, table);
  countPartDeviates(table);
  for (int part = 0; part < DeviateTable::kParts; ++part) fillDeviates(part, table);
}

void drawNormals(int32_t& seed, int count, double out[], const DeviateTable* table) {
  assert(count >= 0);
  if (table == nullptr) {
    for (int i = 0; i < count; ++i) out[i] = normalRandom(seed);
    return;
  }
  if (count == 0) return;
  // The deviates from the first pair at or after the seed's place, in order
  // round the cycle.
  const int32_t total = table->deviateCount;
  int32_t k = table->deviatesBefore.get()[table->placeOf.get()[seed]];
  for (int i = 0; i < count;) {
    if (k == total) k = 0;
    const int run = std::min(count - i, total - k);
    std::copy(table->deviate.get() + k, table->deviate.get() + k + run, out + i);
    i += run;
    k += run;
  }
  seed = table->seedAfter.get()[k - 1];
}

int32_t seedAfterNormals(int32_t seed, int64_t count, const DeviateTable& table) {
  assert(count >= 0);
  if (count == 0) return seed;
  const int64_t first = table.deviatesBefore.get()[table.placeOf.get()[seed]];
  const auto last = static_cast<int32_t>((first + count - 1) % table.deviateCount);
  return table.seedAfter.get()[last];
}
