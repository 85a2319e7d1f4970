/*
 * Multiplies out polynomials from their factors, one factor at a time in place.
 */
#include "support/polynomials.h"

std::vector<std::complex<double>> complexProductOfFactors(
    const std::vector<std::complex<double>>& roots) {
  std::vector<std::complex<double>> c(roots.size() + 1, 0.0);
  c[0] = 1.0;
  for (std::size_t k = 0; k < roots.size(); ++k) {
    // Downwards, so that c[j - 1] is still the value before this factor; roots 2 and 3 give 1, -5,
    // 6.
    for (std::size_t j = k + 1; j >= 1; --j) c[j] -= roots[k] * c[j - 1];
  }
  return c;
}

std::vector<double> productOfFactors(const std::vector<std::complex<double>>& roots) {
  std::vector<double> real;
  for (const std::complex<double>& x : complexProductOfFactors(roots)) real.push_back(x.real());
  return real;
}
