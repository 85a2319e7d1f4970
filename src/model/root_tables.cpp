// Expansion of a product of root factors, and the pairing of computed roots.
#include "model/root_tables.h"

#include <cmath>

#include "model/polar_form.h"

namespace {

constexpr double kRealRootTolerance = 1e-9;

bool isFinite(const Complex& z) { return std::isfinite(rootModulus(z)); }

// Only a finite root can be real: an infinite modulus would make any imaginary
// part look negligible.
bool isRealRoot(const Complex& r) {
  const double size = rootModulus(r) > 1.0 ? rootModulus(r) : 1.0;
  return isFinite(r) && std::fabs(r.im) <= kRealRootTolerance * size;
}

// A complex root on the given side of the real axis. A NaN imaginary part
// fails both comparisons: such a root lies on neither side and is never paired.
bool isAboveAxis(const Complex& r) { return r.im > 0.0 && !isRealRoot(r); }
bool isBelowAxis(const Complex& r) { return r.im < 0.0 && !isRealRoot(r); }

// Index of the unused root below the real axis nearest to the conjugate of r,
// or 0 when there is none.
int nearestConjugate(const Complex& r, int16_t n, const ComplexTable& roots, const bool used[]) {
  int best = 0;
  double bestDistance = 0.0;
  const Complex conjugate{r.re, -r.im};
  for (int k = 1; k <= n; ++k) {
    if (used[k] || !isBelowAxis(roots[k])) continue;
    Complex difference;
    complexSubtract(roots[k], conjugate, difference);
    const double distance = complexModulus(difference);
    if (best == 0 || distance < bestDistance) {
      best = k;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

void polynomialFromRoots(int16_t n, const ComplexTable& roots, ComplexTable& coefficients) {
  coefficients[0] = {1.0, 0.0};
  for (int k = 1; k <= n; ++k) {
    coefficients[k] = {0.0, 0.0};
    for (int j = k; j >= 1; --j) {
      Complex product;
      complexMultiply(roots[k], coefficients[j - 1], product);
      complexSubtract(coefficients[j], product, coefficients[j]);
    }
  }
}

int16_t arrangeConjugatePairs(int16_t n, ComplexTable& roots, PolarTable& polar) {
  bool used[kMaxRoots + 1] = {};
  ComplexTable arranged;
  int filled = 0;
  int16_t pairs = 0;
  for (int k = 1; k <= n; ++k) {
    if (used[k] || !isAboveAxis(roots[k])) continue;
    const int partner = nearestConjugate(roots[k], n, roots, used);
    if (partner == 0) continue;
    used[k] = true;
    used[partner] = true;
    // The mean of the root and its partner's conjugate, so the pair is exact.
    const Complex mean{(roots[k].re + roots[partner].re) / 2.0,
                       (roots[k].im - roots[partner].im) / 2.0};
    arranged[++filled] = mean;
    arranged[++filled] = {mean.re, -mean.im};
    ++pairs;
  }
  // Each pair took two distinct roots, so exactly one entry is left for each
  // unused root: the table ends up with n entries whatever the roots are.
  for (int k = 1; k <= n; ++k) {
    if (used[k]) continue;
    arranged[++filled] = isRealRoot(roots[k]) ? Complex{roots[k].re, 0.0} : roots[k];
  }
  for (int k = 1; k <= n; ++k) {
    roots[k] = arranged[k];
    polar[k] = polarForm(roots[k], kComputedAxisThreshold);
  }
  return pairs;
}

bool allFinite(int16_t first, int16_t last, const ComplexTable& table) {
  for (int k = first; k <= last; ++k) {
    if (!isFinite(table[k])) return false;
  }
  return true;
}

bool expandsFinitely(int16_t n, const ComplexTable& roots) {
  if (!allFinite(1, n, roots)) return false;
  ComplexTable coefficients;
  polynomialFromRoots(n, roots, coefficients);
  return allFinite(0, n, coefficients);
}
