#include "spectral/parametric_spectrum.h"

void coefficientAutocorrelation(const CoefficientVector&, CoefficientVector&, int16_t) {}
double spectralDensityAt(double, const CoefficientVector&, const CoefficientVector&, int16_t,
                         int16_t, double) {
  return 0.0;
}
void spectrumOnGrid(double, const CoefficientVector&, const CoefficientVector&, Vector&,
                    const PlotFrame&, Series&, int16_t, int16_t) {}
void modelSpectrum(const ArmaModel&, const PlotFrame&, Vector&, Series&) {}
void estimateSpectrum(const ArmaModel&, const PlotFrame&, Vector&, Series&) {}
void bandLimitedSpectrum(const ArmaModel&, const PlotFrame&, Vector&, Series&) {}
void bandLimitedSpectrumFine(const ArmaModel&, const PlotFrame&, Vector&, Series&) {}
