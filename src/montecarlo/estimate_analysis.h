#pragma once
// ANALYSIS OF ESTIMATES: the coefficients and poles of an (averaged) estimated
// autoregressive model and, for band-limited data, the root parameters the
// generating model has at the unit sampling rate of the band-limited data.

#include "records/arma_model.h"

// A root of the generating model (argument in degrees, modulus) seen at the
// sampling rate of band-limited data with the band limit theta0 in degrees:
// argument theta0 theta / 180 and modulus rho^(theta0 / 180). A negative
// modulus, which the polar form accepts, is the same root as |rho| at the
// argument theta + 180; that argument is taken into (-180, 180] and its size
// is used, the argument of the upper root of the pair. A zero modulus gives 0.
void effectiveRootParameters(const PolarEntry& root, double theta0, double& argument,
                             double& modulus);

// The screens of the analysis (estimate.p <= kMaxRoots, estimate.alpha[0]
// != 0): the averaged coefficients and varEpsilon, the poles with their moduli
// and arguments, then, when model.bandLimited, the effective parameters of
// the model's first arPairs conjugate pairs (the first root of each pair in
// model.arPolar).
void analyseEstimates(const ArmaModel& model, const ArmaModel& estimate);
