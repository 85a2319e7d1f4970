/*
 * Turns a series into scaled squared Fourier magnitudes for plotting. The data, less the mean if
 * requested, pass through the real transform, whose packed coefficients are then squared and
 * scaled. The finiteness check reads the length left in the descriptor, so it must follow the
 * computation.
 */
#include "spectral/periodogram.h"

#include <cmath>

#include "numeric/constants.h"
#include "spectral/fft.h"

void periodogram(const Series& series, bool removeMean, Series& descriptor, const Vector& data,
                 Vector& ordinates) {
  descriptor.xMax = kPi;
  descriptor.xMin = 0.0;
  descriptor.yMin = 0.0;
  descriptor.yMax = 0.0;
  descriptor.length = 0;
  ordinates = Vector{};
  // The transform needs three prime factors in its half-length: no shorter
  // series has one, and the length search would not end.
  if (series.length < kMinTransformLength) return;

  const int16_t length =
      series.length > kDataCapacity ? static_cast<int16_t>(kDataCapacity) : series.length;
  Vector work;
  const double offset = removeMean ? series.mean : 0.0;
  for (int t = 0; t < length; ++t) work[t] = data[t] - offset;

  Vector coefficients;
  // The transform overwrites this with the even length it used: 34 becomes 32, since 17 is prime.
  int16_t transformLength = length;
  realFourierTransform(work, coefficients, transformLength);
  double largest = 0.0;
  periodogramOrdinates(coefficients, ordinates, largest, transformLength);
  descriptor.yMax = largest;
  descriptor.length = static_cast<int16_t>(transformLength / 2);
}

void periodogramOrdinates(Vector coefficients, Vector& ordinates, double& largest,
                          int16_t transformLength) {
  const int H = transformLength / 2;
  const double scale = transformLength / (2.0 * kPi);
  ordinates[0] = 0.0;  // the mean ordinate is always shown as zero
  largest = 0.0;
  for (int j = 1; j <= H - 1; ++j) {
    const double re = coefficients[j];
    const double im = coefficients[H + j];
    ordinates[j] = (re * re + im * im) * scale;
    if (ordinates[j] > largest) largest = ordinates[j];
  }
  // The coefficient at pi is real and has no packed imaginary slot, so it stays outside the loop.
  if (H >= 1) ordinates[H] = coefficients[H] * coefficients[H] * scale;
}

bool ordinatesFinite(const Series& descriptor, const Vector& ordinates) {
  // Length 0 still tests ordinate 0, which a cleared result passes.
  for (int j = 0; j <= descriptor.length; ++j) {
    if (!std::isfinite(ordinates[j])) return false;
  }
  return true;
}
