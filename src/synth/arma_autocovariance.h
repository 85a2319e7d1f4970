#pragma once
// Theoretical autocovariances of an ARMA model.

#include "numeric/vector.h"
#include "records/arma_model.h"

// Largest max(p, q) the solver's 22 equations allow.
constexpr int kMaxAutocovarianceOrder = 21;

// gamma(0..r), r = max(p, q) <= 21, of alpha(L) y(t) = mu(L) e(t) for unit
// innovation variance (varEpsilon is not read). gamma(0) is the variance of the
// process. Solves the r + 1 equations
//   sum over k = 0..p of alpha[k] gamma(|i - k|) = sum over j = i..q of mu[j] psi[j - i],
// psi being the first q + 1 weights of mu(z)/alpha(z). The model must be stable.
void armaAutocovariances(const ArmaModel& model, CoefficientVector& gamma);
