// The report of second-order trials, line by line, in its console and log forms.
#include "montecarlo/trial_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Compares the full text that trialReportLines produces with literal expected lines. The fixture
// fills one TrialAverages through polynomial, a test may then change it, and linesOf turns the
// report into a vector that gtest can compare. The expected report is assembled from up to three
// blocks in a fixed order: all trials, complex-root trials, real-root trials. The form affects
// just the label of the second real root, which is why realTrials takes that label as a parameter.
CoefficientVector polynomial(double a0, double a1, double a2) {
  CoefficientVector a;
  a[0] = a0;
  a[1] = a1;
  a[2] = a2;
  return a;
}

// Copies the first report.count entries only, so comparing the vectors also checks the number of
// lines.
std::vector<std::string> linesOf(const TrialAverages& averages, ReportForm form) {
  ReportLines report;
  trialReportLines(averages, form, report);
  return std::vector<std::string>(report.line, report.line + report.count);
}

// From 1, -1, 0.5: the discriminant is 1 - 2 = -1, so the roots are 0.5 +- 0.5i, the modulus is
// sqrt(0.5) = 0.7071 and the argument 45 degrees. Spacing is part of the comparison.
const std::vector<std::string> kAllTrials = {
    "",
    "    THE VALUES OF THE ESTIMATED PARAMETERS",
    "    AVERAGED OVER     5 TRIALS ",
    "",
    "    alpha[0] = 1.0000",
    "    alpha[1] = -1.0000",
    "    alpha[2] = 0.5000",
    "",
    "    root[1] =   0.5000 +   0.5000",
    "    root[2] =   0.5000 -   0.5000",
    "",
    "    modulus =   0.7071",
    "    argument =  45.0000",
};

// From -1.2 and 0.72: 1.44 - 2.88 = -1.44, so the roots are 0.6 +- 0.6i with modulus sqrt(0.72) =
// 0.8485. The root values have no padding here, unlike those in kAllTrials.
const std::vector<std::string> kComplexTrials = {
    "",
    "    THE VALUES OF THE ESTIMATED PARAMETERS",
    "    IN THE CASE OF COMPLEX ROOTS",
    "    AVERAGED OVER     3 TRIALS ",
    "",
    "    The number of cases with complex-valued roots was    3",
    "",
    "    alpha[0] = 1.0000",
    "    alpha[1] = -1.2000",
    "    alpha[2] = 0.7200",
    "",
    "    root[1] = 0.6000 + 0.6000",
    "    root[2] = 0.6000 - 0.6000",
    "",
    "    modulus = 0.8485",
    "    argument = 45.0000",
};

// From -0.9 and 0.2: 0.81 - 0.8 = 0.01, so the roots are (0.9 +- 0.1) / 2. The label must end in
// "= ", because only the padding and the number are added to it.
std::vector<std::string> realTrials(const char* secondLabel) {
  return {
      "",
      "    THE VALUES OF THE ESTIMATED PARAMETERS",
      "    IN THE CASE OF REAL ROOT3",
      "    AVERAGED OVER     2 TRIALS ",
      "",
      "    The number of cases with real-valued roots was    2",
      "",
      "    alpha[0] = 1.0000",
      "    alpha[1] = -0.9000",
      "    alpha[2] = 0.2000",
      "",
      "    realRoot[1] =   0.5000",
      std::string(secondLabel) + "  0.4000",
  };
}

// The first list is taken by value, so appending leaves the shared constants unchanged and calls
// can be nested.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class TrialReportTest : public ::testing::Test {
 protected:
  TrialReportTest() {
    // Each section gets its own polynomial, so a section printed from the wrong average would show
    // different numbers.
    averages.all = polynomial(1.0, -1.0, 0.5);
    averages.trials = 5;
    averages.complexRoots = polynomial(1.0, -1.2, 0.72);
    averages.complexCount = 3;
    averages.realRoots = polynomial(1.0, -0.9, 0.2);
    averages.realCount = 2;
  }
  TrialAverages averages;
};

TEST_F(TrialReportTest, ConsoleFormHasAllThreeSectionsAndTheConsoleLabel) {
  EXPECT_EQ(linesOf(averages, ReportForm::console),
            joined(joined(kAllTrials, kComplexTrials), realTrials("    realpoot[2] = ")));
}

TEST_F(TrialReportTest, LogFormDiffersOnlyInTheLabelOfTheSecondRealRoot) {
  EXPECT_EQ(linesOf(averages, ReportForm::logFile),
            joined(joined(kAllTrials, kComplexTrials), realTrials("    realRoot[2] = ")));
}

TEST_F(TrialReportTest, AllComplexTrialsHaveNoRealSection) {
  // Only the count is cleared. The real-root polynomial is still set, so the count alone must
  // suppress the section.
  averages.realCount = 0;
  EXPECT_EQ(linesOf(averages, ReportForm::console), joined(kAllTrials, kComplexTrials));
}

TEST_F(TrialReportTest, AllRealTrialsHaveNoComplexSection) {
  averages.complexCount = 0;
  EXPECT_EQ(linesOf(averages, ReportForm::logFile),
            joined(kAllTrials, realTrials("    realRoot[2] = ")));
}

TEST_F(TrialReportTest, RealRootsOfTheOverallAverageShowTheFirstRootOnBothLines) {
  // These coefficients have the roots 0.5 and 0.4, yet both lines are expected to show 0.5 with a
  // zero imaginary part.
  averages.all = polynomial(1.0, -0.9, 0.2);
  averages.complexCount = 0;
  averages.realCount = 0;
  std::vector<std::string> lines = linesOf(averages, ReportForm::console);
  // Stops the test on a wrong size, since the indices below would otherwise read past the end.
  ASSERT_EQ(lines.size(), kAllTrials.size());
  EXPECT_EQ(lines[8], "    root[1] =   0.5000 +   0.0000");
  EXPECT_EQ(lines[9], "    root[2] =   0.5000 -   0.0000");
  EXPECT_EQ(lines[11], "    modulus =   0.5000");
  EXPECT_EQ(lines[12], "    argument =   0.0000");
}

}  // namespace
