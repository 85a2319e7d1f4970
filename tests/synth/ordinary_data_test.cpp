// The check that a generated sample holds only finite values.
#include "synth/ordinary_data.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Checks that a generated sample is rejected when a NaN or an infinity lies within its length, and
// accepted when the bad value lies beyond it. Each case places at most one such value in a series
// of eight large finite ones.
struct FiniteCase {
  const char* name;
  int index;  // where the value is put, -1 for none
  double value;
  bool finite;
};

class GeneratedValuesFiniteTest : public ::testing::TestWithParam<FiniteCase> {};

TEST_P(GeneratedValuesFiniteTest, LooksAtEveryValueOfTheSeriesAndNoFurther) {
  const FiniteCase& c = GetParam();
  Series series;
  series.length = 8;
  Vector data;
  // Close to the top of the double range, so a check that squared the values would overflow and
  // reject a finite sample.
  for (int t = 0; t < series.length; ++t) data[t] = 1e300;
  if (c.index >= 0) data[c.index] = c.value;
  EXPECT_EQ(generatedValuesFinite(series, data), c.finite);
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Values, GeneratedValuesFiniteTest,
                         ::testing::Values(FiniteCase{"largeButFinite", -1, 0.0, true},
                                           FiniteCase{"nanFirst", 0, kNan, false},
                                           FiniteCase{"infinityLast", 7, -kInfinity, false},
                                           FiniteCase{"infinityBeyondTheLength", 8, kInfinity,
                                                      true}),
                         [](const ::testing::TestParamInfo<FiniteCase>& param) {
                           // Becomes part of the test name, so it must be unique and made of
                           // letters, digits or underscores.
                           return std::string(param.param.name);
                         });

}  // namespace
