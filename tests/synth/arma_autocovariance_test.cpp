// Theoretical autocovariances of ARMA models.
#include "synth/arma_autocovariance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/models.h"

namespace {

// Both lists start with the coefficient of lag 0, and alpha[0] must not be zero because the
// reference divides by it.
struct ModelCase {
  const char* name;
  std::vector<double> alpha;
  std::vector<double> mu;
};

ArmaModel modelOf(const ModelCase& c) { return armaModel(c.alpha, c.mu, 0.0); }

// gamma(k) = sum over j of psi(j) psi(j + k), psi the long impulse response of
// mu(z)/alpha(z).
double referenceAutocovariance(const ModelCase& c, int lag) {
  // Cuts the infinite sum off, which works only when the response has died away by then; for "ar1"
  // psi(k) is 0.5 to the power k.
  const int length = 4000;
  std::vector<double> psi(length, 0.0);
  for (int k = 0; k < length; ++k) {
    // Solves alpha(z) psi(z) = mu(z) one power at a time from earlier values. For "leading2",
    // psi(0) = 1/2 and psi(1) = (0 + 1/2)/2 = 1/4.
    double v = k < static_cast<int>(c.mu.size()) ? c.mu[k] : 0.0;
    for (int j = 1; j < static_cast<int>(c.alpha.size()) && j <= k; ++j)
      v -= c.alpha[j] * psi[k - j];
    psi[k] = v / c.alpha[0];
  }
  double sum = 0.0;
  for (int j = 0; j + lag < length; ++j) sum += psi[j] * psi[j + lag];
  return sum;
}

class ArmaAutocovarianceTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ArmaAutocovarianceTest, AgreesWithTheImpulseResponseSums) {
  const ModelCase& c = GetParam();
  ArmaModel model = modelOf(c);
  CoefficientVector gamma;
  armaAutocovariances(model, gamma);
  const int r = std::max(model.p, model.q);
  for (int lag = 0; lag <= r; ++lag) {
    double expected = referenceAutocovariance(c, lag);
    // The bound is absolute near zero and relative for large values, so one factor serves all the
    // models.
    EXPECT_NEAR(gamma[lag], expected, 1e-9 * (1 + std::fabs(expected))) << c.name << " lag " << lag;
  }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Models, ArmaAutocovarianceTest,
    ::testing::Values(
        ModelCase{"white", {1.0}, {1.0}}, ModelCase{"ar1", {1.0, -0.5}, {1.0}},
        ModelCase{"ar2pair", {1.0, -1.0, 0.5}, {1.0}}, ModelCase{"ma2", {1.0}, {1.0, 0.5, -0.3}},
        ModelCase{"arma11", {1.0, -0.8}, {1.0, 0.4}},
        ModelCase{"arma23", {1.0, -0.6, 0.25}, {1.0, -0.2, 0.5, 0.3}},
        ModelCase{"leading2", {2.0, -1.0}, {1.0}},
        ModelCase{
            "ar20", {1.0, -0.9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.1}, {1.0}}),
    [](const ::testing::TestParamInfo<ModelCase>& param) { return std::string(param.param.name); });

TEST(ArmaAutocovarianceTest, FirstOrderAutoregressionExactly) {
  ArmaModel model = modelOf({"ar1", {1.0, -0.5}, {1.0}});
  CoefficientVector gamma;
  armaAutocovariances(model, gamma);
  // The squares of 1, 0.5, 0.25 and so on sum to 1/(1 - 0.25) = 4/3, and each further lag
  // multiplies by 0.5, giving 2/3.
  EXPECT_NEAR(gamma[0], 4.0 / 3.0, 1e-15);
  EXPECT_NEAR(gamma[1], 2.0 / 3.0, 1e-15);
}

}  // namespace
