/*
 * Rescales one polar root to the sampling rate set by theta0.
 */
#include "montecarlo/effective_roots.h"

#include <cmath>

void effectiveRootParameters(const PolarEntry& root, double theta0, double& argument,
                             double& modulus) {
  double theta = root.theta;
  double rho = root.rho;
  if (rho < 0.0) {
    rho = -rho;
    // For theta 30, remainder(210, 360) is -150, giving 150.
    theta = std::fabs(std::remainder(theta + 180.0, 360.0));
  }
  argument = theta0 * theta / 180.0;
  modulus = std::pow(rho, theta0 / 180.0);
}
