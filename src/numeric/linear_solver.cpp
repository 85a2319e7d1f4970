#include "numeric/linear_solver.h"

#include <cassert>
#include <cmath>

void solveLinearSystem(int16_t lo, int16_t n, SolverMatrix& A, const CoefficientVector& b,
                       CoefficientVector& x) {
  const int hi = lo + n - 1;
  assert(lo >= 0 && n >= 1 && hi < kSolverMaxEquations);
  // l: the row occupying each pivot position; s: the largest modulus of each row.
  int16_t l[kSolverMaxEquations];
  double s[kSolverMaxEquations];
  for (int i = lo; i <= hi; ++i) {
    l[i] = static_cast<int16_t>(i);
    s[i] = 0.0;
    for (int j = lo; j <= hi; ++j) {
      if (std::fabs(A.a[i][j]) > s[i]) s[i] = std::fabs(A.a[i][j]);
    }
  }
  for (int k = lo; k < hi; ++k) {
    // The row with the largest scaled entry in column k takes position k; a tie
    // keeps the earlier row.
    double piv = A.a[l[k]][k];
    for (int i = k + 1; i <= hi; ++i) {
      if (std::fabs(piv) / s[l[k]] < std::fabs(A.a[l[i]][k]) / s[l[i]]) {
        piv = A.a[l[i]][k];
        int16_t swap = l[i];
        l[i] = l[k];
        l[k] = swap;
      }
    }
    for (int i = k + 1; i <= hi; ++i) {
      double z = A.a[l[i]][k] / piv;
      for (int j = k + 1; j <= hi; ++j) A.a[l[i]][j] -= z * A.a[l[k]][j];
      A.a[l[i]][k] = z;
    }
  }
  for (int i = lo; i <= hi; ++i) {
    x[i] = b[l[i]];
    for (int j = i - 1; j >= lo; --j) x[i] -= A.a[l[i]][j] * x[j];
  }
  for (int i = hi; i >= lo; --i) {
    for (int j = i + 1; j <= hi; ++j) x[i] -= A.a[l[i]][j] * x[j];
    x[i] /= A.a[l[i]][i];
  }
}
