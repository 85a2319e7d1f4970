#include "spectral/parametric_spectrum.h"

#include <cmath>

#include "numeric/constants.h"
#include "numeric/rounding.h"

namespace {

constexpr double kDegreesOfNyquist = 180.0;

// An order or a lag count kept inside a coefficient vector.
int16_t coefficientOrder(int16_t m) {
  if (m < 0) return 0;
  return m > kCoefficientMaxIndex ? static_cast<int16_t>(kCoefficientMaxIndex) : m;
}

// A number of grid steps kept inside a data vector (steps + 1 values).
int gridSteps(long steps) {
  if (steps < 0) return 0;
  return steps > kDataMaxIndex ? kDataMaxIndex : static_cast<int>(steps);
}

// Grid width W = right edge - left edge, in pixels (points on paper).
int frameWidth(const PlotFrame& frame) { return gridSteps(frame.x2 - frame.x1); }

// The band limit in degrees used for the density's height. A band of no width
// (theta <= 0) has no finite density; it is drawn as the narrowest band the
// figure shows, one column of the W.
double effectiveBandLimit(const ArmaModel& model, int width) {
  if (model.bandLimit > 0.0 && std::isfinite(model.bandLimit)) return model.bandLimit;
  return kDegreesOfNyquist / (width > 0 ? width : 1);
}

// Steps of the band up to theta: nint(W theta / 180), at least one step so that
// the frequency step pi / n stays finite.
int bandSteps(const ArmaModel& model, int width) {
  const long n = nint(width * effectiveBandLimit(model, width) / kDegreesOfNyquist);
  return gridSteps(n < 1 ? 1 : n);
}

// c[0] + 2 sum c[i] cos(i w) over i = 1..order in extended precision: from the
// coefficient autocorrelations c of a polynomial, its |polynomial(e^-iw)|^2.
long double cosineSum(const CoefficientVector& c, int16_t order, double omega) {
  long double sum = c[0];
  for (int i = 1; i <= coefficientOrder(order); ++i) {
    sum += 2.0L * c[i] * std::cos(static_cast<long double>(i) * omega);
  }
  return sum;
}

// Autocorrelations formed from huge coefficients may have overflowed; the
// density is then undefined at every frequency.
bool termsFinite(double scale, const CoefficientVector& denominator,
                 const CoefficientVector& numerator, int16_t q, int16_t p) {
  if (!std::isfinite(scale)) return false;
  for (int i = 0; i <= coefficientOrder(q); ++i) {
    if (!std::isfinite(numerator[i])) return false;
  }
  for (int j = 0; j <= coefficientOrder(p); ++j) {
    if (!std::isfinite(denominator[j])) return false;
  }
  return true;
}

// out[0..steps] at w = 0, pi/steps, ... (the frequency accumulated); returns the
// largest value. A pole on the unit circle (|alpha|^2 = 0 up to rounding) gives
// no finite density: such a value is drawn at the largest finite height of the
// grid, and a rounding below zero near a zero of mu is shown as zero. finite
// becomes false when a value exceeds the range of doubles away from a pole or
// the terms have overflowed; such values are drawn like those of a pole.
double densityGrid(double scale, const CoefficientVector& denominator,
                   const CoefficientVector& numerator, int16_t q, int16_t p, int steps, Vector& out,
                   bool& finite) {
  finite = termsFinite(scale, denominator, numerator, q, p);
  double largest = 0.0;
  bool unbounded = false;
  const double step = steps > 0 ? kPi / steps : 0.0;
  double omega = 0.0;
  for (int i = 0; i <= steps; ++i) {
    double value = spectralDensityAt(scale, denominator, numerator, q, p, omega);
    if (!std::isfinite(value)) {
      unbounded = true;
      if (cosineSum(denominator, p, omega) > 0.0L) finite = false;
    } else if (value < 0.0) {
      value = 0.0;
    } else if (value > largest) {
      largest = value;
    }
    out[i] = value;
    omega += step;
  }
  if (unbounded) {
    for (int i = 0; i <= steps; ++i) {
      if (!std::isfinite(out[i])) out[i] = largest;
    }
  }
  return largest;
}

// The numerator and denominator autocorrelations of the specified model.
void modelAutocorrelations(const ArmaModel& model, CoefficientVector& numerator,
                           CoefficientVector& denominator) {
  coefficientAutocorrelation(model.mu, numerator, model.q);
  coefficientAutocorrelation(model.alpha, denominator, model.p);
}

// The band-limited density on steps + 1 points spanning the band 0..theta.
double bandLimitedGrid(const ArmaModel& model, int width, int steps, Vector& out, bool& finite) {
  const double scale =
      model.varEpsilon / (2.0 * kPi) * kDegreesOfNyquist / effectiveBandLimit(model, width);
  CoefficientVector numerator;
  CoefficientVector denominator;
  modelAutocorrelations(model, numerator, denominator);
  return densityGrid(scale, denominator, numerator, coefficientOrder(model.q),
                     coefficientOrder(model.p), steps, out, finite);
}

}  // namespace

void coefficientAutocorrelation(const CoefficientVector& coefficients, CoefficientVector& out,
                                int16_t m) {
  const int16_t order = coefficientOrder(m);
  for (int i = 0; i <= order; ++i) {
    double sum = 0.0;
    for (int j = 0; j <= order - i; ++j) sum += coefficients[j] * coefficients[j + i];
    out[i] = sum;
  }
}

double spectralDensityAt(double scale, const CoefficientVector& denominator,
                         const CoefficientVector& numerator, int16_t q, int16_t p, double omega) {
  const long double n = cosineSum(numerator, q, omega);
  const long double d = cosineSum(denominator, p, omega);
  if (d <= 0.0L) return HUGE_VAL;  // a pole on the unit circle: no finite density
  return static_cast<double>(scale * n / d);
}

bool spectrumOnGrid(double scale, const CoefficientVector& denominator,
                    const CoefficientVector& numerator, Vector& out, const PlotFrame& frame,
                    Series& descriptor, int16_t q, int16_t p) {
  const int width = frameWidth(frame);
  descriptor.xMax = kPi;
  descriptor.xMin = 0.0;
  descriptor.xPlotMin = 0.0;
  descriptor.xPlotMax = kPi;
  descriptor.yMin = 0.0;
  descriptor.length = static_cast<int16_t>(width);
  bool finite = true;
  descriptor.yMax = densityGrid(scale, denominator, numerator, q, p, width, out, finite);
  return finite;
}

bool modelSpectrum(const ArmaModel& model, const PlotFrame& frame, Vector& out,
                   Series& descriptor) {
  CoefficientVector numerator;
  CoefficientVector denominator;
  modelAutocorrelations(model, numerator, denominator);
  return spectrumOnGrid(model.varEpsilon / (2.0 * kPi), denominator, numerator, out, frame,
                        descriptor, model.q, model.p);
}

bool estimateSpectrum(const ArmaModel& estimate, const PlotFrame& frame, Vector& out,
                      Series& descriptor) {
  CoefficientVector numerator;
  numerator[0] = 1.0;  // a pure autoregression: no moving-average part
  CoefficientVector denominator;
  coefficientAutocorrelation(estimate.alpha, denominator, estimate.p);
  return spectrumOnGrid(estimate.varEpsilon / (2.0 * kPi), denominator, numerator, out, frame,
                        descriptor, 0, estimate.p);
}

bool bandLimitedSpectrum(const ArmaModel& model, const PlotFrame& frame, Vector& out,
                         Series& descriptor) {
  const int width = frameWidth(frame);
  bool finite = true;
  descriptor.yMax = bandLimitedGrid(model, width, bandSteps(model, width), out, finite);
  descriptor.yMin = 0.0;
  descriptor.xMin = 0.0;
  descriptor.xMax = kPi;
  return finite;
}

bool bandLimitedSpectrumFine(const ArmaModel& model, const PlotFrame& frame, Vector& out,
                             Series& descriptor) {
  const int width = frameWidth(frame);
  const double ratio = effectiveBandLimit(model, width) / kDegreesOfNyquist;
  int refinement = 1;
  if (ratio < 0.5) refinement = 2;
  if (ratio < 0.25) refinement = 4;
  const int steps = gridSteps(static_cast<long>(bandSteps(model, width)) * refinement);
  bool finite = true;
  descriptor.yMax = bandLimitedGrid(model, width, steps, out, finite);
  descriptor.yMin = 0.0;
  descriptor.xMin = 0.0;
  descriptor.xMax = kPi;
  descriptor.yPlotMin = 0.0;
  descriptor.length = static_cast<int16_t>(steps);
  return finite;
}

bool bandLimitedFineFinite(const ArmaModel& model, const PlotFrame& frame) {
  Vector values;
  Series descriptor;
  return bandLimitedSpectrumFine(model, frame, values, descriptor);
}
