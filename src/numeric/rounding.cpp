/*
 * Rounds reals by the current floating-point rounding mode.
 */
#include "numeric/rounding.h"

#include <cmath>

// In the default mode 2.5 gives 2, 3.5 gives 4.
long nint(double x) { return std::lrint(x); }
