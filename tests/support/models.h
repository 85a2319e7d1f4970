#pragma once
// Models for the tests and benchmarks, given by their coefficients.

#include <vector>

#include "model/arma_model.h"

// The model alpha(L) y(t) = mu(L) e(t) with alpha[0..p] and mu[0..q] as given (p and q
// taken from their lengths) and the innovation variance varEpsilon; no roots filled in.
ArmaModel armaModel(const std::vector<double>& alpha, const std::vector<double>& mu,
                    double varEpsilon);
