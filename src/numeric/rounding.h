#pragma once
// Rounding of reals to integers, the same everywhere a position, a count or
// a printed number is rounded.

// Nearest integer, halves to the even neighbour.
long nint(double x);
