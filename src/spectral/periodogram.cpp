#include "spectral/periodogram.h"

void periodogram(const Series&, bool, Series&, const Vector&, Vector&) {}
void periodogramOrdinates(Vector, Vector&, double&, int16_t) {}
