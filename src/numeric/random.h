#pragma once
// The program's deterministic pseudo-random numbers. The whole stream follows
// from one 32-bit seed (ProgramState::seed, 365 at start-up).

#include <cstdint>

// Uniform deviate in [0, 1). Advances the seed (0..714024, as every step keeps
// it) by 99 congruential steps.
double uniformRandom(int32_t& seed);
// Standard normal deviate by the polar method; one deviate per accepted pair.
double normalRandom(int32_t& seed);
