#pragma once
// The ARMA model alpha(L) y(t) = mu(L) e(t), with e(t) white noise of variance
// varEpsilon. The "roots" r(k) are the reciprocals of the zeros of a polynomial:
// alpha(z) = alpha[0] (1 - r(1) z) ... (1 - r(p) z).

#include <cassert>
#include <cstdint>

#include "numeric/complex.h"
#include "numeric/vector.h"

// A root in polar form: argument in degrees, then modulus.
struct PolarEntry {
  double theta = 0.0;
  double rho = 0.0;
};

// Polar table, indexed -20..20 like ComplexTable; roots use entries 1..20.
struct PolarTable {
  PolarEntry entry[2 * kMaxRoots + 1] = {};

  PolarEntry& operator[](int i) {
    assert(i >= -kMaxRoots && i <= kMaxRoots);
    return entry[i + kMaxRoots];
  }
  const PolarEntry& operator[](int i) const {
    assert(i >= -kMaxRoots && i <= kMaxRoots);
    return entry[i + kMaxRoots];
  }
};

struct ArmaModel {
  bool bandLimited = false;   // data generated from the model are band-limited
  bool contaminated = false;  // band-limited data carry added white noise
  double bandLimit = 0.0;     // upper limit of the band, degrees
  double varEpsilon = 0.0;    // innovation variance
  double contaminationVariance = 0.0;
  double contaminationProportion = 0.0;  // of the process variance, as it was asked for
  int16_t p = 0;                         // order of alpha (poles)
  int16_t arPairs = 0;                   // complex-conjugate pairs among the poles
  int16_t q = 0;                         // order of mu (zeros)
  int16_t maPairs = 0;                   // complex-conjugate pairs among the zeros
  CoefficientVector alpha;
  CoefficientVector mu;
  ComplexTable arRoots;  // poles r(1..p)
  ComplexTable maRoots;  // zeros r(1..q)
  PolarTable arPolar;
  PolarTable maPolar;
};
