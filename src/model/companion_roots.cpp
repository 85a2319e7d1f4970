// Companion-matrix eigenvalues by Eigen's complex Schur decomposition.
#include "model/companion_roots.h"

#include <Eigen/Eigenvalues>
#include <cmath>
#include <complex>

namespace {

// Storage of at most 20 x 20 entries inside the matrix itself: nothing is
// allocated.
using CompanionMatrix =
    Eigen::Matrix<std::complex<double>, Eigen::Dynamic, Eigen::Dynamic, 0, kMaxRoots, kMaxRoots>;

constexpr double kRadix = 2.0;
// A row and column pair is rescaled only when that shrinks their norms by
// more than this factor, and the sweeps end after kBalanceSweeps in any case.
constexpr double kWorthwhileShrink = 0.95;
constexpr int kBalanceSweeps = 100;

double magnitude(const std::complex<double>& z) {
  return std::fabs(z.real()) + std::fabs(z.imag());
}

// Parlett and Reinsch's balancing: each row and its column scaled by a power
// of two (exact in binary) until their norms are of one size, which leaves the
// eigenvalues unchanged and lets the QR iteration resolve zeros of very
// different moduli.
void balance(CompanionMatrix& m) {
  const Eigen::Index n = m.rows();
  bool balanced = false;
  for (int sweep = 0; sweep < kBalanceSweeps && !balanced; ++sweep) {
    balanced = true;
    for (Eigen::Index i = 0; i < n; ++i) {
      double column = 0.0;
      double row = 0.0;
      for (Eigen::Index j = 0; j < n; ++j) {
        if (j == i) continue;
        column += magnitude(m(j, i));
        row += magnitude(m(i, j));
      }
      if (column == 0.0 || row == 0.0) continue;
      const double sum = column + row;
      double factor = 1.0;
      while (column < row / kRadix) {
        factor *= kRadix;
        column *= kRadix * kRadix;
      }
      while (column > row * kRadix) {
        factor /= kRadix;
        column /= kRadix * kRadix;
      }
      if ((column + row) / factor >= kWorthwhileShrink * sum) continue;
      balanced = false;
      m.row(i) /= factor;
      m.col(i) *= factor;
    }
  }
}

}  // namespace

bool companionZeros(int16_t n, const ComplexTable& a, ComplexTable& zeros) {
  const std::complex<double> leading(a[n].re, a[n].im);
  CompanionMatrix m = CompanionMatrix::Zero(n, n);
  for (int j = 0; j < n; ++j) {
    // The first row holds -a[n-1] / a[n] .. -a[0] / a[n], the subdiagonal ones.
    const std::complex<double> entry =
        -std::complex<double>(a[n - 1 - j].re, a[n - 1 - j].im) / leading;
    if (!std::isfinite(entry.real()) || !std::isfinite(entry.imag())) return false;
    m(0, j) = entry;
    if (j > 0) m(j, j - 1) = 1.0;
  }
  balance(m);
  Eigen::ComplexEigenSolver<CompanionMatrix> solver(m, false);
  if (solver.info() != Eigen::Success) return false;
  for (int k = 1; k <= n; ++k) {
    const std::complex<double> z = solver.eigenvalues()(k - 1);
    zeros[k] = {z.real(), z.imag()};
  }
  return true;
}
