#pragma once
// The roots of the generating model as band-limited data see them.

#include "records/arma_model.h"

// A root of the generating model (argument in degrees, modulus) seen at the
// sampling rate of band-limited data with the band limit theta0 in degrees:
// argument theta0 theta / 180 and modulus rho^(theta0 / 180). A negative
// modulus, which the polar form accepts, is the same root as |rho| at the
// argument theta + 180; that argument is taken into (-180, 180] and its size
// is used, the argument of the upper root of the pair. A zero modulus gives 0.
void effectiveRootParameters(const PolarEntry& root, double theta0, double& argument,
                             double& modulus);
