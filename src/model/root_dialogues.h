#pragma once
// The two root forms of the polynomial dialogue: roots typed in Cartesian or in
// polar form. Orders are 0..20 (the capacity of the root tables).

#include <cstdint>

#include "numeric/complex.h"
#include "records/arma_model.h"

// Largest order a polynomial of the dialogue may have.
constexpr int kMaxPolynomialOrder = kMaxRoots;

// Asks for the order (0..20) and, for order > 1, the number of complex-conjugate
// pairs (0..20, asked again until 2 pairs <= order).
void readOrderAndPairs(int16_t& order, int16_t& pairs);

// Reads roots 1..order as real and imaginary parts; the first 2 pairs roots are
// conjugate pairs (the second of each pair is set, not asked). With
// checkStability a root of modulus 1 or more is refused and asked again. Lists
// the roots, then fills polar[1..order] (argument in degrees, modulus) and lists
// it.
void rootsCartesianDialogue(int16_t& order, int16_t& pairs, ComplexTable& roots,
                            bool checkStability, PolarTable& polar);

// Reads roots 1..order as argument (degrees) and modulus; a real root is typed
// as a signed number (kept as the modulus, argument 0). With checkStability a
// modulus of 1 or more is refused. Lists the polar table, then fills
// roots[1..order] and lists them.
void rootsPolarDialogue(int16_t& order, int16_t& pairs, ComplexTable& roots, bool checkStability,
                        PolarTable& polar);
