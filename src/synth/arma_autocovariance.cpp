#include "synth/arma_autocovariance.h"

#include <cassert>

#include "numeric/linear_solver.h"

void armaAutocovariances(const ArmaModel& model, CoefficientVector& gamma) {
  const int p = model.p;
  const int q = model.q;
  const int r = p > q ? p : q;
  assert(p >= 0 && q >= 0 && r <= kMaxAutocovarianceOrder);
  const CoefficientVector& alpha = model.alpha;
  const CoefficientVector& mu = model.mu;

  // Impulse-response weights psi[0..q] of mu(z)/alpha(z).
  CoefficientVector psi;
  for (int k = 0; k <= q; ++k) {
    psi[k] = mu[k];
    for (int j = 1; j <= k && j <= p; ++j) psi[k] -= alpha[j] * psi[k - j];
    psi[k] /= alpha[0];
  }

  // Row i collects the coefficients of gamma(j) in the equation of lag i:
  // alpha[i - j] from the lags below i and alpha[i + j] from those above.
  SolverMatrix G;
  CoefficientVector c;
  for (int i = 0; i <= r; ++i) {
    for (int j = 0; j <= r; ++j) {
      double entry = 0.0;
      if (i - j >= 0 && i - j <= p) entry = alpha[i - j];
      if (i + j <= p && j > 0) entry += alpha[i + j];
      G.a[i][j] = entry;
    }
    double right = 0.0;
    for (int j = i; j <= q; ++j) right += mu[j] * psi[j - i];
    c[i] = right;
  }
  solveLinearSystem(0, static_cast<int16_t>(r + 1), G, c, gamma);
}
