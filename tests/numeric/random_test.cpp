// The deterministic uniform and normal generators.
#include "numeric/random.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/same_bits.h"

namespace {

struct Draw {
  double value;
  int32_t seedAfter;
};

TEST(UniformRandomTest, FirstDrawsFromTheStartSeed) {
  const Draw expected[] = {
      {0.1155072272, 519686}, {0.108209159168, 462067}, {0.234056366464, 638708}};
  int32_t seed = 365;
  for (const Draw& draw : expected) {
    EXPECT_NEAR(uniformRandom(seed), draw.value, 1e-12);
    EXPECT_EQ(seed, draw.seedAfter);
  }
}

TEST(UniformRandomTest, FirstDrawIsTheChosenTableEntryTimesTheScale) {
  int32_t seed = 365;
  EXPECT_DOUBLE_EQ(uniformRandom(seed), 82475 * 1.400512E-6);
}

TEST(UniformRandomTest, SameSeedGivesSameValueWhateverCameBetween) {
  int32_t seed = 4711;
  double first = uniformRandom(seed);
  int32_t other = 123;
  for (int i = 0; i < 10; ++i) uniformRandom(other);
  seed = 4711;
  EXPECT_EQ(uniformRandom(seed), first);
}

TEST(UniformRandomTest, StaysInTheUnitIntervalAndAdvancesBy99Steps) {
  int32_t seed = 365;
  for (int i = 0; i < 2000; ++i) {
    int32_t s = seed;
    for (int step = 0; step < 99; ++step) s = static_cast<int32_t>((1366LL * s + 150889) % 714025);
    double u = uniformRandom(seed);
    ASSERT_EQ(seed, s);
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

// The draw written out as the shuffle table defines it: 98 steps fill the
// table, its first entry picks entry j, one more step refills entry j.
double tableDraw(int32_t& seed) {
  int32_t table[98];
  for (int k = 0; k < 98; ++k) {
    seed = static_cast<int32_t>((1366LL * seed + 150889) % 714025);
    table[k] = seed;
  }
  int j = 1 + static_cast<int>(97LL * table[0] / 714025);
  table[0] = table[j];
  seed = static_cast<int32_t>((1366LL * seed + 150889) % 714025);
  table[j] = seed;
  return table[0] * 1.400512E-6;
}

TEST(UniformRandomTest, AgreesWithTheShuffleTableForEverySeed) {
  for (int32_t start = 0; start < 714025; start += 7) {
    int32_t fast = start;
    int32_t plain = start;
    ASSERT_EQ(uniformRandom(fast), tableDraw(plain)) << "seed " << start;
    ASSERT_EQ(fast, plain) << "seed " << start;
  }
}

TEST(NormalRandomTest, FirstDeviatesFromTheStartSeed) {
  const Draw expected[] = {{-1.2628, 542609}, {1.3031, 195516}, {1.4286, 417888}};
  int32_t seed = 365;
  for (const Draw& draw : expected) {
    EXPECT_NEAR(normalRandom(seed), draw.value, 5e-5);
    EXPECT_EQ(seed, draw.seedAfter);
  }
}

// The program's table of the whole period against the generator itself.
class DeviateTableTest : public ::testing::Test {
 protected:
  const DeviateTable* table_ = &programDeviateTable();
};

// The table the build put into the program is the one the generator lays out
// where it runs.
TEST(DeviateTableBuildTest, TheProgramsTableIsTheOneLaidOutHere) {
  DeviateTableBuild build;
  ASSERT_TRUE(buildDeviateTable(build));
  const DeviateTable& program = programDeviateTable();
  EXPECT_EQ(
      std::memcmp(build.table.deviate, program.deviate, DeviateTable::kDeviates * sizeof(double)),
      0);
  EXPECT_EQ(std::memcmp(build.table.seedAfter, program.seedAfter,
                        DeviateTable::kDeviates * sizeof(int32_t)),
            0);
  EXPECT_EQ(std::memcmp(build.table.landmarkDeviate, program.landmarkDeviate,
                        DeviateTable::kLandmarks * sizeof(int32_t)),
            0);
}

// The table is sized for the deviates the cycle gives: the generator stepped
// round the cycle from seed 0 must give that many and come back to 0.
TEST(DeviateCycleTest, TheCycleGivesTheDeviatesTheTableHoldsAndComesBack) {
  int32_t seed = 0;
  int32_t deviates = 0;
  for (int place = 0; place < DeviateTable::kPeriod; ++place) {
    // A pair gives a deviate when one normal deviate takes exactly one pair.
    int32_t afterPair = seed;
    uniformRandom(afterPair);
    uniformRandom(afterPair);
    int32_t afterDeviate = seed;
    normalRandom(afterDeviate);
    deviates += afterDeviate == afterPair ? 1 : 0;
    seed = afterPair;
  }
  EXPECT_EQ(seed, 0) << "the pairs of draws go round one cycle of all seeds";
  EXPECT_EQ(deviates, DeviateTable::kDeviates);
}

TEST_F(DeviateTableTest, EverySeedGivesTheGeneratorsDeviateAndNextSeed) {
  int differing = 0;
  for (int32_t start = 0; start < DeviateTable::kPeriod; ++start) {
    int32_t drawn = start;
    const double expected = normalRandom(drawn);
    int32_t tabled = start;
    double got = 0.0;
    drawNormals(tabled, 1, &got, table_);
    if (!sameBits(got, expected) || tabled != drawn ||
        seedAfterNormals(start, 1, *table_) != drawn) {
      if (++differing <= 5) ADD_FAILURE() << "seed " << start;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(DeviateTableTest, LongDrawsAndJumpsGoRoundTheCycleAsTheGeneratorDoes) {
  // Counts up to more than the deviates of a whole cycle, so the draws wrap.
  for (int32_t start : {0, 365, 377, 714024}) {
    for (int count : {0, 2, 521, 600000, 1200000}) {
      std::vector<double> expected(static_cast<std::size_t>(count) + 1);
      int32_t drawn = start;
      for (int i = 0; i < count; ++i) expected[static_cast<std::size_t>(i)] = normalRandom(drawn);
      std::vector<double> got(expected.size());
      int32_t tabled = start;
      drawNormals(tabled, count, got.data(), table_);
      EXPECT_EQ(tabled, drawn) << start << " " << count;
      EXPECT_EQ(seedAfterNormals(start, count, *table_), drawn) << start << " " << count;
      int differing = 0;
      for (int i = 0; i < count; ++i) {
        differing +=
            sameBits(got[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]) ? 0
                                                                                              : 1;
      }
      EXPECT_EQ(differing, 0) << start << " " << count;
    }
  }
}

TEST(DrawNormalsTest, WithoutATableCallsTheGenerator) {
  int32_t drawn = 365;
  double expected[3];
  for (double& value : expected) value = normalRandom(drawn);
  int32_t seed = 365;
  double got[3];
  drawNormals(seed, 3, got, nullptr);
  EXPECT_EQ(seed, drawn);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(sameBits(got[i], expected[i])) << i;
}

}  // namespace
