// The sums of the numerical trials: the classification of second-order
// estimates by their discriminant and the averages formed per class.
#include "montecarlo/trial_sums.h"

#include <gtest/gtest.h>

#include "support/models.h"

namespace {

// Feeds hand-made estimates to addEstimate and checks the running sums, then the averages formed
// from them. A second-order estimate is counted in used and in one of two classes, complex or
// real, according to its discriminant a1^2 - 4 a2. averageEstimate and formTrialAverages both read
// the same TrialSums, so all estimates must be added before either is called. Estimates of another
// order are summed but not classified.
ArmaModel secondOrder(double a1, double a2, double varEpsilon = 1.0) {
  return armaModel({1.0, a1, a2}, {1.0}, varEpsilon);
}

struct ClassCase {
  const char* name;
  double a1, a2;
  bool complexRoots;
};

class DiscriminantClassTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(DiscriminantClassTest, CountsTheEstimateInItsClass) {
  const ClassCase& c = GetParam();
  TrialSums sums;
  addEstimate(secondOrder(c.a1, c.a2), 2, sums);
  EXPECT_EQ(sums.used, 1);
  EXPECT_EQ(sums.complexCount, c.complexRoots ? 1 : 0);
  EXPECT_EQ(sums.realCount, c.complexRoots ? 0 : 1);
}

// The discriminants are 1 - 2 = -1, 0 and 0.81 - 0.8 = 0.01. The values -1 and 0.25 are exact in
// binary, so the middle case really gives zero, which belongs to the real class.
INSTANTIATE_TEST_SUITE_P(
    Discriminants, DiscriminantClassTest,
    ::testing::Values(ClassCase{"negative", -1.0, 0.5, true},
                      ClassCase{"exactlyZero", -1.0, 0.25, false},  // 1 - 4 x 0.25 = 0
                      ClassCase{"positive", -0.9, 0.2, false}),
    [](const ::testing::TestParamInfo<ClassCase>& test) { return test.param.name; });

TEST(TrialSumsTest, AveragesOverAllTrialsAndOverEachClass) {
  TrialSums sums;
  // The first two are complex (1 - 2 = -1 and 1.44 - 2.8 = -1.36), the third is real (0.81 - 0.8 =
  // 0.01). The variances average to (2 + 4 + 3) / 3 = 3.
  addEstimate(secondOrder(-1.0, 0.5, 2.0), 2, sums);
  addEstimate(secondOrder(-1.2, 0.7, 4.0), 2, sums);
  addEstimate(secondOrder(-0.9, 0.2, 3.0), 2, sums);

  ArmaModel estimate;
  averageEstimate(sums, 2, estimate);
  EXPECT_EQ(estimate.p, 2);
  EXPECT_DOUBLE_EQ(estimate.alpha[0], 1.0);
  EXPECT_DOUBLE_EQ(estimate.alpha[1], (-1.0 - 1.2 - 0.9) / 3.0);
  EXPECT_DOUBLE_EQ(estimate.alpha[2], (0.5 + 0.7 + 0.2) / 3.0);
  EXPECT_DOUBLE_EQ(estimate.varEpsilon, 3.0);

  // Reads the sums a second time, so averageEstimate must have left them as they were.
  TrialAverages averages;
  formTrialAverages(sums, averages);
  EXPECT_EQ(averages.trials, 3);
  EXPECT_EQ(averages.complexCount, 2);
  EXPECT_EQ(averages.realCount, 1);
  EXPECT_DOUBLE_EQ(averages.all[1], estimate.alpha[1]);
  EXPECT_DOUBLE_EQ(averages.complexRoots[0], 1.0);
  // Divided by the class count, not by all trials: (-1.0 - 1.2) / 2 = -1.1 and (0.5 + 0.7) / 2 =
  // 0.6.
  EXPECT_DOUBLE_EQ(averages.complexRoots[1], -1.1);
  EXPECT_DOUBLE_EQ(averages.complexRoots[2], 0.6);
  EXPECT_DOUBLE_EQ(averages.realRoots[0], 1.0);
  EXPECT_DOUBLE_EQ(averages.realRoots[1], -0.9);
  EXPECT_DOUBLE_EQ(averages.realRoots[2], 0.2);
}

TEST(TrialSumsTest, OtherOrdersAreNotClassified) {
  TrialSums sums;
  ArmaModel estimate = secondOrder(-1.0, 0.5);
  // With order 2 these coefficients would count as complex. Raising p to 3 must keep both class
  // counts at zero while used and the sums still grow.
  estimate.p = 3;
  estimate.alpha[3] = 0.1;
  addEstimate(estimate, 3, sums);
  EXPECT_EQ(sums.used, 1);
  EXPECT_EQ(sums.complexCount + sums.realCount, 0);
  EXPECT_DOUBLE_EQ(sums.alpha[3], 0.1);
}

}  // namespace
