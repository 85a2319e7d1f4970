#pragma once
// Models for the tests and benchmarks, given by their coefficients.

#include <vector>

#include "records/arma_model.h"

// The model alpha(L) y(t) = mu(L) e(t) with alpha[0..p] and mu[0..q] as given (p and q
// taken from their lengths) and the innovation variance varEpsilon; no roots filled in.
ArmaModel armaModel(const std::vector<double>& alpha, const std::vector<double>& mu,
                    double varEpsilon);

// An AR(2) of unit innovation variance whose spectral density peaks exactly at
// the frequency omega0 (radians): poles r e^(+-i theta) with
// cos theta = 2 r cos omega0 / (1 + r^2).
ArmaModel secondOrderPeakedAt(double omega0, double r);
