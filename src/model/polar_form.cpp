// Conversions between a root and its polar form.
#include "model/polar_form.h"

#include <cmath>

#include "numeric/constants.h"

double rootModulus(const Complex& r) { return std::hypot(r.re, r.im); }

double argumentInDegrees(const Complex& z, double threshold) {
  // Tested first, so the division below never meets a zero real part.
  if (std::fabs(z.re) < threshold) return z.im >= 0.0 ? 90.0 : -90.0;
  const double degrees = std::atan(z.im / z.re) * 180.0 / kPi;
  // atan covers only -90 to 90, so the left half-plane is shifted: -1 - i gives 45, then 225.
  return z.re < 0.0 ? degrees + 180.0 : degrees;
}

PolarEntry polarForm(const Complex& root, double axisThreshold) {
  return {argumentInDegrees(root, axisThreshold), rootModulus(root)};
}

Complex rootFromPolar(const PolarEntry& entry) {
  // Returning early keeps the imaginary part exactly zero.
  if (std::fabs(entry.theta) < kTypedAxisThreshold) return {entry.rho, 0.0};
  const double t = entry.theta * kPi / 180.0;
  return {entry.rho * std::cos(t), entry.rho * std::sin(t)};
}
