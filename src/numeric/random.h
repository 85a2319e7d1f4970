#pragma once
// The program's deterministic pseudo-random numbers. The whole stream follows
// from one 32-bit seed (ProgramState::seed, 365 at start-up).

#include <cstdint>

// Uniform deviate in [0, 1). Advances the seed (0..714024, as every step keeps
// it) by 99 congruential steps.
double uniformRandom(int32_t& seed);
// Standard normal deviate by the polar method; one deviate per accepted pair.
double normalRandom(int32_t& seed);
// Advances the seed as count calls of normalRandom would, without forming
// the deviates.
void skipNormals(int32_t& seed, int count);

// One bit per seed (0..714024): whether the pair of draws from it gives a
// normal deviate. With it a seed is run ahead without evaluating any draw.
struct DeviateMap {
  static constexpr int kWords = (714025 + 63) / 64;
  uint64_t word[kWords] = {};
};

// Fills the words firstWord..endWord-1 of the map (parts may be filled side by side).
void markDeviates(int firstWord, int endWord, DeviateMap& map);

// skipNormals with a filled map.
void skipNormals(int32_t& seed, int count, const DeviateMap& map);
