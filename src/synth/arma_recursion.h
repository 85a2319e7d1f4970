#pragma once
// Pseudo-random samples of an ARMA process alpha(L) y(t) = mu(L) e(t) with
// standard normal innovations e(t).

#include <cstdint>

#include "numeric/random.h"
#include "numeric/vector.h"
#include "records/arma_model.h"
#include "records/series.h"

// Orders the recursion accepts for p and q (the coefficient capacity less one).
constexpr int kMaxRecursionOrder = kCoefficientMaxIndex - 1;
// The most deviates a recursion draws: T + 10p + 1 at the largest T and p.
constexpr int kMaxRecursionDeviates = kDataMaxIndex + 10 * kMaxRecursionOrder + 1;

// Runs the recursion from t = -10p (the warm-up, with zero outputs and
// innovations before it) to t = T and stores y(0..T) in data[0..T]; the value
// at T lies beyond the series of T values.
// Draws T + 10p + 1 normal deviates from seed. The recursion is divided through
// by alpha[0] (a zero alpha[0] is taken as 1), so the data follow the model
// whose spectrum is mu(z)/alpha(z) also when alpha was typed with alpha[0] != 1.
// T in 0..600; p, q in 0..kMaxRecursionOrder. With a deviate table the
// deviates come from it: the same ones, faster.
void armaRecursion(int16_t T, int16_t p, const CoefficientVector& alpha,
                   const CoefficientVector& mu, int16_t q, Vector& data, int32_t& seed,
                   const DeviateTable* deviates = nullptr);

// The normal deviates armaRecursion draws for T values and the order p: T + 10p + 1.
int armaDeviates(int16_t T, int16_t p);

// Generates series.length values from the model into data and updates the
// descriptor (extremes, mean, index range; length unchanged), or only its mean.
void generateArmaSeries(const ArmaModel& model, Series& series, Vector& data, int32_t& seed,
                        const DeviateTable* deviates = nullptr,
                        SampleDescriptor descriptor = SampleDescriptor::full);
