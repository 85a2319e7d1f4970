#pragma once
// ANALYSIS OF ESTIMATES: the coefficients and poles of an (averaged) estimated
// autoregressive model and, for band-limited data, the root parameters the
// generating model has at the unit sampling rate of the band-limited data.

#include "records/arma_model.h"

// The screens of the analysis (estimate.p <= kMaxRoots, estimate.alpha[0]
// != 0): the averaged coefficients and varEpsilon, the poles with their moduli
// and arguments, then, when model.bandLimited, the effective parameters of
// the model's first arPairs conjugate pairs (the first root of each pair in
// model.arPolar).
void analyseEstimates(const ArmaModel& model, const ArmaModel& estimate);
