// Gaussian elimination with scaled partial pivoting.
#include "numeric/linear_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Solves small systems with solveLinearSystem and checks the solution as well as what the call
// leaves behind. The first two arguments are the index of the first equation and the number of
// equations; b, x and A are all indexed from that first one. The solver overwrites A with
// multipliers, so a test that needs the original coefficients keeps them in its own rows or copies
// the matrix first. matrixOf builds the input, and directSolve gives an independent solution for
// larger systems.
SolverMatrix matrixOf(const std::vector<std::vector<double>>& rows) {
  SolverMatrix A;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < rows[i].size(); ++j) A.a[i][j] = rows[i][j];
  }
  return A;
}

// Plain Gauss-Jordan with full row swaps, for comparison.
std::vector<double> directSolve(std::vector<std::vector<double>> a, std::vector<double> b) {
  const std::size_t n = b.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t best = k;
    for (std::size_t i = k + 1; i < n; ++i) {
      // The strict comparison keeps the earlier row when two entries are equal.
      if (std::fabs(a[i][k]) > std::fabs(a[best][k])) best = i;
    }
    std::swap(a[k], a[best]);
    std::swap(b[k], b[best]);
    // Clears the column above the pivot as well as below it, so only the diagonal is left and no
    // back substitution is needed.
    for (std::size_t i = 0; i < n; ++i) {
      if (i == k) continue;
      // The factor is saved first because the loop below starts at j = k and overwrites a[i][k].
      double z = a[i][k] / a[k][k];
      for (std::size_t j = k; j < n; ++j) a[i][j] -= z * a[k][j];
      b[i] -= z * b[k];
    }
  }
  for (std::size_t i = 0; i < n; ++i) b[i] /= a[i][i];
  return b;
}

TEST(LinearSolverTest, SingleEquation) {
  SolverMatrix A = matrixOf({{4.0}});
  CoefficientVector b;
  CoefficientVector x;
  b[0] = 3.0;
  solveLinearSystem(0, 1, A, b, x);
  EXPECT_DOUBLE_EQ(x[0], 0.75);
}

TEST(LinearSolverTest, SecondRowWinsTheFirstPivot) {
  // The scaled first entries are 1/2 and 3/4, so row 1 becomes the pivot. Check of the solution:
  // -4 + 2 x 4.5 = 5 and 3 x (-4) + 4 x 4.5 = 6.
  SolverMatrix A = matrixOf({{1, 2}, {3, 4}});
  CoefficientVector b;
  CoefficientVector x;
  b[0] = 5.0;
  b[1] = 6.0;
  solveLinearSystem(0, 2, A, b, x);
  EXPECT_NEAR(x[0], -4.0, 1e-14);
  EXPECT_NEAR(x[1], 4.5, 1e-14);
  // b is kept; A holds the multiplier 1/3 of row 0 against the pivot row 1.
  EXPECT_EQ(b[0], 5.0);
  EXPECT_EQ(b[1], 6.0);
  // The rows are not moved in A: the multiplier stays in row 0 and the pivot 3 stays in row 1.
  EXPECT_NEAR(A.a[0][0], 1.0 / 3.0, 1e-15);
  EXPECT_EQ(A.a[1][0], 3.0);
}

struct PivotCase {
  const char* name;
  std::vector<std::vector<double>> rows;
  int pivotRow;  // the row that wins the first pivot
};

class FirstPivotTest : public ::testing::TestWithParam<PivotCase> {};

// The winning row keeps its first entry; every other row gets its multiplier
// entry / pivot there.
TEST_P(FirstPivotTest, LargestScaledEntryWinsAndATieKeepsTheEarlierRow) {
  const PivotCase& c = GetParam();
  SolverMatrix A = matrixOf(c.rows);
  CoefficientVector b;
  CoefficientVector x;
  const int n = static_cast<int>(c.rows.size());
  // Any right side would do, since only the first column of A is examined afterwards.
  for (int i = 0; i < n; ++i) b[i] = 1.0;
  solveLinearSystem(0, static_cast<int16_t>(n), A, b, x);
  // Taken from the case, not from A, whose first column now holds multipliers. For
  // largestInTheMiddle the pivot is 4 and the column becomes 0.25, 4, 1.75.
  const double pivot = c.rows[c.pivotRow][0];
  for (int i = 0; i < n; ++i) {
    const double expected = i == c.pivotRow ? pivot : c.rows[i][0] / pivot;
    EXPECT_DOUBLE_EQ(A.a[i][0], expected) << c.name << " row " << i;
  }
}

// In largestInTheMiddle the largest unscaled entry is the 7 of the last row, so choosing without
// scaling would pick another pivot.
INSTANTIATE_TEST_SUITE_P(Columns, FirstPivotTest,
                         ::testing::Values(
                             // Scaled entries 1 and 1: no exchange.
                             PivotCase{"tie", {{2, 1}, {2, 1.5}}, 0},
                             // Scaled entries 0.5, 0.8, 0.7: the third is compared with the second.
                             PivotCase{"largestInTheMiddle", {{1, 2, 0}, {4, 5, 1}, {7, 10, 3}}, 1},
                             // Scaled entries 0.2, 0.5, 0.9.
                             PivotCase{"lastRow", {{1, 5, 0}, {2, 4, 1}, {9, 10, 3}}, 2}),
                         [](const ::testing::TestParamInfo<PivotCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(LinearSolverTest, RowScalingDoesNotChangeTheSolution) {
  std::vector<std::vector<double>> rows = {{2e6, 1e6, 3e6}, {1e-5, 4e-5, 2e-5}, {7, 1, 5}};
  std::vector<double> right = {4e6, 3e-5, 2};
  SolverMatrix A = matrixOf(rows);
  // Copied before the first solve, which overwrites A.
  SolverMatrix scaled = A;
  CoefficientVector b;
  CoefficientVector bScaled;
  for (int i = 0; i < 3; ++i) {
    double largest = 0.0;
    for (double v : rows[i]) largest = std::max(largest, std::fabs(v));
    // Matrix row and right side are divided by the same number, which leaves the solution
    // unchanged. Row 0 becomes 2/3, 1/3, 1 with the right side 4/3.
    for (int j = 0; j < 3; ++j) scaled.a[i][j] /= largest;
    b[i] = right[i];
    bScaled[i] = right[i] / largest;
  }
  CoefficientVector x;
  CoefficientVector xScaled;
  solveLinearSystem(0, 3, A, b, x);
  solveLinearSystem(0, 3, scaled, bScaled, xScaled);
  // The allowed difference grows with the size of x, so it is relative for large values and
  // absolute near zero.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], xScaled[i], 1e-12 * (1 + std::fabs(x[i])));
}

TEST(LinearSolverTest, AgreesWithADirectSolveUpToTwentyTwoEquations) {
  for (int n : {2, 5, 11, 22}) {
    std::vector<std::vector<double>> rows(n, std::vector<double>(n));
    std::vector<double> right(n);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j)
        rows[i][j] = std::sin(1.7 * i + 0.3 * j * j + 1.0) + (i == j ? 3 : 0);
      right[i] = std::cos(0.9 * i);
    }
    SolverMatrix A = matrixOf(rows);
    CoefficientVector b;
    CoefficientVector x;
    for (int i = 0; i < n; ++i) b[i] = right[i];
    solveLinearSystem(0, static_cast<int16_t>(n), A, b, x);
    // directSolve takes its arguments by value, and rows was copied into A, so both methods start
    // from the same numbers.
    std::vector<double> expected = directSolve(rows, right);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i], expected[i], 1e-11) << "n=" << n << " i=" << i;
  }
}

// The same two equations as in SecondRowWinsTheFirstPivot, placed at index 3. The answers must be
// the same and appear in x[3] and x[4], not at the start of x.
TEST(LinearSolverTest, SystemAwayFromRowZero) {
  SolverMatrix A;
  A.a[3][3] = 1;
  A.a[3][4] = 2;
  A.a[4][3] = 3;
  A.a[4][4] = 4;
  CoefficientVector b;
  CoefficientVector x;
  b[3] = 5.0;
  b[4] = 6.0;
  solveLinearSystem(3, 2, A, b, x);
  EXPECT_NEAR(x[3], -4.0, 1e-14);
  EXPECT_NEAR(x[4], 4.5, 1e-14);
}

}  // namespace
