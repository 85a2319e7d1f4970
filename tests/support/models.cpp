/*
 * Builds models straight from coefficient lists, the leading alpha[0] and mu[0] included, so an
 * order is the list's length less one.
 */
#include "support/models.h"

#include <cassert>
#include <cmath>

ArmaModel armaModel(const std::vector<double>& alpha, const std::vector<double>& mu,
                    double varEpsilon) {
  assert(!alpha.empty() && !mu.empty());
  ArmaModel model;
  model.p = static_cast<int16_t>(alpha.size() - 1);
  model.q = static_cast<int16_t>(mu.size() - 1);
  for (std::size_t k = 0; k < alpha.size(); ++k) model.alpha[static_cast<int>(k)] = alpha[k];
  for (std::size_t k = 0; k < mu.size(); ++k) model.mu[static_cast<int>(k)] = mu[k];
  model.varEpsilon = varEpsilon;
  return model;
}

ArmaModel secondOrderPeakedAt(double omega0, double r) {
  // For omega0 = pi / 3 and r = 0.5, cosTheta = 0.5 / 1.25 = 0.4 and alpha = 1, -0.4, 0.25.
  const double cosTheta = 2.0 * r * std::cos(omega0) / (1.0 + r * r);
  return armaModel({1.0, -2.0 * r * cosTheta, r * r}, {1.0}, 1.0);
}
