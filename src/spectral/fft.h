#pragma once
// Mixed-radix fast Fourier transform of a real series.

#include <cstdint>

#include "numeric/vector.h"

// The shortest series the transform takes: its half-length needs three prime factors.
constexpr int16_t kMinTransformLength = 16;

// Discrete Fourier coefficients Y(j) = (1/T') sum_t x[t] e^(-2 pi i j t / T') of the
// longest even leading stretch x[0..T'-1] whose half-length M = T'/2 has at least three
// prime factors, all at most 23. T: in, the series length (16..601); out, T'.
// out (packed): out[j] = Re Y(j), j = 0..M; out[M+j] = Im Y(j), j = 1..M-1.
void realFourierTransform(Vector x, Vector& out, int16_t& T);
