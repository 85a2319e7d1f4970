// The trials' CSV table and the spread of their estimates: the names that
// make a log a table, the rows as they read back, the true values each kind
// of sample has, and the spread against figures worked out by hand.
#include "montecarlo/trial_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "montecarlo/effective_roots.h"
#include "support/models.h"
#include "support/transcript.h"

namespace {

struct NameCase {
  const char* name;
  bool csv;
  const char* summary;  // the spread table's name beside a CSV one
};

class TableNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(TableNameTest, OnlyANameEndingInCsvInAnyCaseIsATable) {
  const NameCase& c = GetParam();
  EXPECT_EQ(isCsvName(c.name), c.csv);
  if (c.csv) {
    EXPECT_EQ(summaryNameOf(c.name), c.summary);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, TableNameTest,
    testing::Values(NameCase{"runs.csv", true, "runs-summary.csv"},
                    NameCase{"RUNS.CSV", true, "RUNS-summary.CSV"},
                    NameCase{"out/r.Csv", true, "out/r-summary.Csv"},
                    NameCase{".csv", true, "-summary.csv"}, NameCase{"SIMLOGFILE", false, ""},
                    NameCase{"runs.log", false, ""}, NameCase{"runs.csv.log", false, ""},
                    NameCase{"runscsv", false, ""}, NameCase{"csv", false, ""}));

TrialFit fitOf(std::vector<double> alpha, double varEpsilon) {
  TrialFit fit;
  fit.fitted = true;
  for (std::size_t j = 0; j < alpha.size(); ++j) fit.alpha[j] = alpha[j];
  fit.varEpsilon = varEpsilon;
  return fit;
}

// The whole table of the trials formed on threads threads, its blocks joined;
// forming it must allocate nothing beyond the room reserved.
std::string tableOf(const TrialTableSetting& setting, const std::vector<TrialFit>& fits,
                    const std::vector<int32_t>& seeds, int threads = 1) {
  std::vector<std::string> blocks;
  reserveTrialRows(setting.order, static_cast<int>(fits.size()), blocks);
  std::vector<std::size_t> room;
  for (const std::string& block : blocks) room.push_back(block.capacity());
  formTrialRows(setting, fits, seeds, threads, blocks);
  std::string joined;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    EXPECT_EQ(blocks[b].capacity(), room[b]) << b;  // nothing was allocated
    joined += blocks[b];
  }
  return joined;
}

TEST(TrialRowsTest, OrderTwoRowsCarryTheSeedTheSettingsAndTheClassOfTheRoots) {
  TrialTableSetting setting;
  setting.T = 100;
  setting.bandLimited = true;
  setting.theta = 30.0;
  setting.noise = 0.3;
  setting.order = 2;
  // Complex roots, a trial without an estimate, real roots (d = 0 exactly is real).
  const std::vector<TrialFit> fits = {fitOf({1.0, -1.0, 0.5}, 1.25), TrialFit{},
                                      fitOf({1.0, -1.0, 0.25}, 0.1)};
  const std::vector<int32_t> seeds = {365, 714024, 0};
  EXPECT_EQ(tableOf(setting, fits, seeds),
            "trial,seed,T,theta,noise,order,alpha1,alpha2,var_epsilon,roots\n"
            "1,365,100,30,0.29999999999999999,2,-1,0.5,1.25,complex\n"
            "2,714024,100,30,0.29999999999999999,2,,,,\n"
            "3,0,100,30,0.29999999999999999,2,-1,0.25,0.10000000000000001,real\n");
}

TEST(TrialRowsTest, OrdinaryRowsLeaveThetaEmptyAndOtherOrdersHaveNoRoots) {
  TrialTableSetting setting;
  setting.T = 50;
  setting.order = 0;
  EXPECT_EQ(tableOf(setting, {fitOf({1.0}, 2.0)}, {7}),
            "trial,seed,T,theta,noise,order,var_epsilon\n1,7,50,,0,0,2\n");
  setting.order = 3;
  EXPECT_EQ(tableOf(setting, {fitOf({1.0, 1.0 / 3.0, -2e-20, 1e21}, 1.0)}, {7}),
            "trial,seed,T,theta,noise,order,alpha1,alpha2,alpha3,var_epsilon\n"
            "1,7,50,,0,3,0.33333333333333331,-1.9999999999999999e-20,1e+21,1\n");
}

// Rows of order 15 at the longest (negative numbers in exponent form) and
// trials without an estimate, over blocks the threads share and a last one cut short.
TEST(TrialRowsTest, RowsFormedByBlocksOnThreadsAreTheRowsFormedOnOne) {
  TrialTableSetting setting;
  setting.T = 512;
  setting.bandLimited = true;
  setting.theta = -1.2345678901234567e-300;
  setting.noise = -2.2250738585072014e-308;
  setting.order = 15;
  std::vector<TrialFit> fits(1000);
  std::vector<int32_t> seeds(fits.size());
  for (std::size_t i = 0; i < fits.size(); ++i) {
    fits[i].fitted = i % 7 != 3;
    for (int j = 0; j <= 15; ++j) fits[i].alpha[j] = -1.2345678901234567e-300 * (1.0 + 0.001 * j);
    fits[i].varEpsilon = -1e-300 / static_cast<double>(i + 1);
    seeds[i] = static_cast<int32_t>(714024 - i);
  }
  const std::string onOneThread = tableOf(setting, fits, seeds, 1);
  EXPECT_EQ(std::count(onOneThread.begin(), onOneThread.end(), '\n'), 1001);
  EXPECT_EQ(tableOf(setting, fits, seeds, 4), onOneThread);
}

TEST(TrueParametersTest, OrdinarySamplesHaveTheModelsCoefficientsAndZerosBeyondItsOrder) {
  TrueParameters truth;
  // gamma[0] = 2 and mu[0] = 3: the coefficients and the variance are normalised.
  trueParameters(armaModel({2.0, -2.0, 1.0}, {3.0}, 1.0), false, 3, truth);
  EXPECT_FALSE(truth.effective);
  const bool known[] = {true, true, true, true};
  const double value[] = {-1.0, 0.5, 0.0, 2.25};
  for (int i = 0; i <= 3; ++i) {
    EXPECT_EQ(truth.known[i], known[i]) << i;
    EXPECT_EQ(truth.value[i], value[i]) << i;
  }
  // A fit of lower order than the model is compared with its first coefficient.
  trueParameters(armaModel({1.0, -1.0, 0.5}, {1.0}, 1.0), false, 1, truth);
  EXPECT_EQ(truth.value[0], -1.0);
  EXPECT_EQ(truth.value[1], 1.0);
}

TEST(TrueParametersTest, AModelWithZerosHasNoneBeyondItsOrderAndNoVariance) {
  TrueParameters truth;
  trueParameters(armaModel({1.0, -0.5}, {1.0, 0.4}, 1.0), false, 3, truth);
  EXPECT_TRUE(truth.known[0]);
  EXPECT_EQ(truth.value[0], -0.5);
  EXPECT_FALSE(truth.known[1]);
  EXPECT_FALSE(truth.known[2]);
  EXPECT_FALSE(truth.known[3]);
}

TEST(TrueParametersTest, BandLimitedSamplesHaveThePolynomialOfTheEffectiveRoots) {
  // The poles 0.5 +- 0.5i and -0.2 +- 0.7i, at a band limit of 30 degrees.
  ArmaModel model = armaModel({1.0, 0.0, 0.0, 0.0, 0.0}, {1.0}, 1.0);
  model.arPairs = 2;
  model.arPolar[1] = PolarEntry{45.0, std::sqrt(0.5)};
  model.arPolar[3] = PolarEntry{std::atan2(0.7, -0.2) * 180.0 / M_PI, std::sqrt(0.53)};
  model.bandLimit = 30.0;
  TrueParameters truth;
  trueParameters(model, true, 5, truth);
  EXPECT_TRUE(truth.effective);
  // (1 - 2 m1 cos a1 z + m1^2 z^2)(1 - 2 m2 cos a2 z + m2^2 z^2).
  double a[2];
  double m[2];
  effectiveRootParameters(model.arPolar[1], 30.0, a[0], m[0]);
  effectiveRootParameters(model.arPolar[3], 30.0, a[1], m[1]);
  const double b1 = -2.0 * m[0] * std::cos(a[0] * M_PI / 180.0);
  const double b2 = -2.0 * m[1] * std::cos(a[1] * M_PI / 180.0);
  const double expected[] = {b1 + b2, m[0] * m[0] + b1 * b2 + m[1] * m[1],
                             b1 * m[1] * m[1] + b2 * m[0] * m[0], m[0] * m[0] * m[1] * m[1], 0.0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(truth.known[i]) << i;
    EXPECT_NEAR(truth.value[i], expected[i], 1e-15) << i;
  }
  EXPECT_FALSE(truth.known[5]);  // the band-limited innovations' variance

  // A real pole has no effective parameters in the analysis: nothing is known.
  model.arPairs = 1;
  trueParameters(model, true, 5, truth);
  for (int i = 0; i <= 5; ++i) EXPECT_FALSE(truth.known[i]) << i;
}

TEST(SpreadTest, MeanSdSeBiasAndRmseOfWorkedFigures) {
  // alpha1 over the fitted trials: -1, -2, -3 (a trial without an estimate
  // aside); varEpsilon: 1, 1, 4. True values -1 and 1.
  const std::vector<TrialFit> fits = {fitOf({1.0, -1.0}, 1.0), TrialFit{}, fitOf({1.0, -2.0}, 1.0),
                                      fitOf({1.0, -3.0}, 4.0)};
  TrueParameters truth;
  truth.known[0] = true;
  truth.value[0] = -1.0;
  truth.known[1] = true;
  truth.value[1] = 1.0;
  EstimateSpread spread;
  spreadOfEstimates(fits, 1, truth, spread);
  EXPECT_EQ(spread.trials, 3);
  const ParameterSpread& a = spread.parameter[0];
  EXPECT_EQ(a.mean, -2.0);
  EXPECT_EQ(a.sd, 1.0);
  EXPECT_EQ(a.se, 1.0 / std::sqrt(3.0));
  EXPECT_EQ(a.bias, -1.0);
  EXPECT_EQ(a.rmse, std::sqrt(5.0 / 3.0));
  const ParameterSpread& v = spread.parameter[1];
  EXPECT_EQ(v.mean, 2.0);
  EXPECT_EQ(v.sd, std::sqrt(3.0));
  EXPECT_EQ(v.rmse, std::sqrt(3.0));

  std::string text;
  appendSpreadRows(spread, text);
  EXPECT_EQ(text,
            "parameter,mean,sd,se,true,bias,rmse\n"
            "alpha1,-2,1,0.57735026918962584,-1,-1,1.2909944487358056\n"
            "var_epsilon,2,1.7320508075688772,1,1,1,1.7320508075688772\n");
}

TEST(SpreadTest, OneTrialHasNoSpreadAndWhatDoesNotExistLeavesItsFieldEmpty) {
  EstimateSpread spread;
  spreadOfEstimates({fitOf({1.0, 0.5}, 2.0)}, 1, TrueParameters{}, spread);
  std::string text;
  appendSpreadRows(spread, text);
  EXPECT_EQ(text, "parameter,mean,sd,se,true,bias,rmse\nalpha1,0.5,,,,,\nvar_epsilon,2,,,,,\n");
  // No trial with an estimate: only the names and the true values.
  TrueParameters truth;
  truth.known[0] = true;
  truth.value[0] = -0.5;
  spreadOfEstimates({TrialFit{}}, 1, truth, spread);
  text.clear();
  appendSpreadRows(spread, text);
  EXPECT_EQ(text, "parameter,mean,sd,se,true,bias,rmse\nalpha1,,,,-0.5,,\nvar_epsilon,,,,,,\n");
}

TEST(SpreadTest, TheScreenListsEveryParameterUnderItsHeading) {
  const std::vector<TrialFit> fits = {fitOf({1.0, -1.0, 0.5}, 1.0), fitOf({1.0, -0.5, 0.25}, 3.0)};
  TrueParameters truth;
  trueParameters(armaModel({1.0, -1.0, 0.5}, {1.0}, 1.0), false, 2, truth);
  truth.known[2] = false;
  EstimateSpread spread;
  spreadOfEstimates(fits, 2, truth, spread);
  ReportLines report;
  spreadReportLines(spread, report);
  std::string screen;
  for (int i = 0; i < report.count; ++i) screen += report.line[i] + "\n";
  EXPECT_EQ(screen,
            "\n"
            "    SPREAD OF THE ESTIMATES OVER 2 TRIALS\n"
            "\n"
            "    parameter        mean         sd         se       true       bias       rmse\n"
            "\n"
            "    alpha[1]    -0.750000   0.353553   0.250000  -1.000000   0.250000   0.353553\n"
            "    alpha[2]     0.375000   0.176777   0.125000   0.500000  -0.125000   0.176777\n"
            "    varEpsilon   2.000000   1.414214   1.000000\n"
            "\n"
            "    sd: the standard deviation over the trials; se = sd/sqrt(n), the\n"
            "    standard error of the mean; bias = mean - true; rmse: the root mean\n"
            "    square error; true: the value of the generating model.\n");
}

}  // namespace
