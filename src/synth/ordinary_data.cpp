#include "synth/ordinary_data.h"

#include <cmath>

#include "synth/arma_recursion.h"

void generateOrdinarySeries(ArmaModel& model, Series& series, Vector& data, int32_t& seed) {
  model.varEpsilon = 1.0;
  generateArmaSeries(model, series, data, seed);
  // Spectra and analyses must not treat ordinary data as band-limited.
  model.bandLimited = false;
}

bool generatedValuesFinite(const Series& series, const Vector& data) {
  for (int t = 0; t < series.length; ++t) {
    if (!std::isfinite(data[t])) return false;
  }
  return true;
}
