#pragma once
// The program's deterministic pseudo-random numbers. The whole stream follows
// from one 32-bit seed (ProgramState::seed, 365 at start-up).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "numeric/large_array.h"

// The largest seed; every seed from 0 to it starts a stream of its own.
constexpr int32_t kLargestSeed = 714024;

// Uniform deviate in [0, 1). Advances the seed (0..714024, as every step keeps
// it) by 99 congruential steps.
double uniformRandom(int32_t& seed);
// Standard normal deviate by the polar method; one deviate per accepted pair.
double normalRandom(int32_t& seed);

// The generator's whole period laid out for runs of many draws. The pairs of
// draws follow one another on a single cycle through all 714025 seeds; the
// table holds the deviates of the pairs that give one, in cycle order, each
// with the seed after its pair, and for every 64th seed the first deviate on
// the cycle from its pair on: from any seed the pairs reach such a seed in 64
// steps on average (638 at most). Drawing is then copying, and the seed after
// any number of deviates is found without stepping through them. Every
// deviate and seed is the generator's own, bit for bit.
struct DeviateTable {
  static constexpr int kPeriod = 714025;
  // The pairs that give a deviate (a test counts them).
  static constexpr int kDeviates = 560695;
  static constexpr int kLandmarkSpacing = 64;
  static constexpr int kLandmarks = (kPeriod + kLandmarkSpacing - 1) / kLandmarkSpacing;
  // The bytes of a table one after another: the deviates, the seeds after
  // them, the landmarks, as the program file holds them.
  static constexpr std::size_t kBytes =
      kDeviates * (sizeof(double) + sizeof(int32_t)) + kLandmarks * sizeof(int32_t);
  const double* deviate = nullptr;           // the deviates in cycle order
  const int32_t* seedAfter = nullptr;        // the seed after each deviate's pair
  const int32_t* landmarkDeviate = nullptr;  // for seed 64 m: the first deviate from its pair on
};

// The table the trials draw from: laid out when the program was built, by the
// code below, and kept in the program file (a test builds it again).
const DeviateTable& programDeviateTable();

// The table of the bytes in the layout of DeviateTable::kBytes.
DeviateTable deviateTableOf(const unsigned char* bytes);

// A table laid out where it runs: its bytes and the table that reads them.
struct DeviateTableBuild {
  LargeArray<unsigned char> bytes;
  DeviateTable table;
};

// Lays the table out round the cycle from seed 0. False, the table unusable,
// if the cycle does not give DeviateTable::kDeviates deviates and come back to 0.
bool buildDeviateTable(DeviateTableBuild& build);

// count (>= 0) normal deviates into out[0..count-1], as count calls of
// normalRandom would give them; with a table, from it.
void drawNormals(int32_t& seed, int count, double out[], const DeviateTable* table);

// The count (>= 1) deviates drawNormals would draw from the table, where
// the table holds them: the place of the first of them in table.deviate
// (the others follow it round the cycle, after the last place the first),
// with seed moved on past them as drawNormals moves it.
int32_t drawnDeviates(int32_t& seed, int count, const DeviateTable& table);

// The seed after count (>= 0) normal deviates from seed, from the table.
int32_t seedAfterNormals(int32_t seed, int64_t count, const DeviateTable& table);
