#pragma once
// Mathematical constants of the program, each defined once.

#include <numbers>

// pi, the Nyquist frequency in radians per sampling interval.
inline constexpr double kPi = std::numbers::pi;
