#pragma once
// Dense linear systems by Gaussian elimination with scaled partial pivoting.

#include <cstdint>

#include "numeric/vector.h"

// The matrix has 26 rows of 26 reals; the solver takes at most 22 equations.
constexpr int kSolverMatrixSize = 26;
constexpr int kSolverMaxEquations = 22;

struct SolverMatrix {
  double a[kSolverMatrixSize][kSolverMatrixSize] = {};
};

// Solves A x = b on rows and columns lo..lo+n-1 (lo + n - 1 <= 21). A is
// overwritten with the multipliers and reduced rows; b is unchanged.
void solveLinearSystem(int16_t lo, int16_t n, SolverMatrix& A, const CoefficientVector& b,
                       CoefficientVector& x);
