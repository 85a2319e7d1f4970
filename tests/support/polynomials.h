#pragma once
// Reference polynomials for the tests of the model and its roots.

#include <complex>
#include <vector>

// The coefficients 0..n of (1 - r1 z)...(1 - rn z), multiplied out term by term
// in complex arithmetic.
std::vector<std::complex<double>> complexProductOfFactors(
    const std::vector<std::complex<double>>& roots);

// The real parts of complexProductOfFactors(roots).
std::vector<double> productOfFactors(const std::vector<std::complex<double>>& roots);
