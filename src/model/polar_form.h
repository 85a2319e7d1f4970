#pragma once
// The polar form of a root: its modulus and its argument in degrees, the form
// in which the root tables, the root dialogues and the reports show roots.

#include "numeric/complex.h"
#include "records/arma_model.h"

// Below this |re| a computed root (of the root finder, of the arranged root
// tables) lies on the imaginary axis: its argument is +-90. The roots carry
// rounding noise of about this size.
constexpr double kComputedAxisThreshold = 1e-10;
// The same for roots typed in Cartesian form; a root typed in polar form with
// |theta| below it lies on the real axis.
constexpr double kTypedAxisThreshold = 1e-12;

// Modulus of a root, formed without overflow of the squares: every finite root
// below about 1.3e308 in modulus gets a finite one.
double rootModulus(const Complex& r);

// Argument of z in degrees, in (-90, 270): +-90 when |z.re| < threshold
// (sign of z.im, zero counting as positive), arctan(im/re) + 180 for re < 0.
double argumentInDegrees(const Complex& z, double threshold);

// The polar entry of a root: its argument with the given axis threshold and
// its modulus.
PolarEntry polarForm(const Complex& root, double axisThreshold);

// The root of a polar entry. An argument below kTypedAxisThreshold in size
// puts it on the real axis, its signed modulus as the real part.
Complex rootFromPolar(const PolarEntry& entry);
