#include "model/quadratic_roots.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Argument of re + i im in degrees, in (-90, 270). A zero real part (also
// -0.0, which a zero a[1] produces) gives +-90 by the sign of im, so the
// quotient im/re is never formed with a signed zero.
double argumentOf(double re, double im) {
  if (re == 0.0) return im >= 0.0 ? 90.0 : -90.0;
  double theta = std::atan(im / re) * kDegreesPerRadian;
  return re < 0.0 ? theta + 180.0 : theta;
}

}  // namespace

void quadraticRoots(const CoefficientVector& a, ComplexTable& roots, PolarTable& polar) {
  const double d = a[1] * a[1] - 4.0 * a[0] * a[2];
  if (d >= 0.0) {
    const double s = std::sqrt(d);
    roots[1] = Complex{(-a[1] + s) / (2.0 * a[0]), 0.0};
    roots[2] = Complex{(-a[1] - s) / (2.0 * a[0]), 0.0};
    for (int i = 1; i <= 2; ++i) polar[i] = PolarEntry{0.0, roots[i].re};
    return;
  }
  const double re = -a[1] / (2.0 * a[0]);
  const double im = std::sqrt(-d) / (2.0 * a[0]);
  roots[1] = Complex{re, im};
  roots[2] = Complex{re, -im};
  const double modulus = complexModulus(roots[1]);
  const double theta = argumentOf(re, im);
  polar[1] = PolarEntry{theta, modulus};
  polar[2] = PolarEntry{-theta, modulus};
}
