#include "spectral/fft.h"

void realFourierTransform(Vector, Vector&, int16_t&) {}
