// Subsampling a series: the values kept and the descriptor rebuilt.
#include "series/subsample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Compares subsample, which packs every kth value to the front of the same vector, with a copy of
// the original series. The parameterised test runs over several lengths and steps and also checks
// that the descriptor is rebuilt; a plain test covers length 0.
struct SubsampleCase {
  int n;
  int k;
};

class SubsampleTest : public testing::TestWithParam<SubsampleCase> {};

TEST_P(SubsampleTest, KeepsEveryKthValue) {
  const SubsampleCase& c = GetParam();
  Series series;
  Vector data;
  Vector original;
  series.length = static_cast<int16_t>(c.n);
  for (int t = 0; t < c.n; ++t) original[t] = data[t] = std::cos(1.3 * t) * (t + 1);
  series.xMin = 5.0;  // an index read from a file
  series.xMax = 99.0;
  subsample(static_cast<int16_t>(c.k), series, data);

  // Division rounded up, since index 0 is kept whatever the step: 10 values in steps of 3 give 12
  // / 3 = 4, and 1 value in steps of 8 gives 8 / 8 = 1.
  int m = (c.n + c.k - 1) / c.k;
  ASSERT_EQ(series.length, m);
  double sum = 0.0;
  double largest = original[0];
  double smallest = original[0];
  for (int j = 0; j < m; ++j) {
    double kept = original[j * c.k];
    EXPECT_EQ(data[j], kept);
    sum += kept;
    largest = std::max(largest, kept);
    smallest = std::min(smallest, kept);
  }
  EXPECT_DOUBLE_EQ(series.mean, sum / m);
  EXPECT_EQ(series.yMax, largest);
  EXPECT_EQ(series.yMin, smallest);
  EXPECT_EQ(series.xMin, 0.0);
  EXPECT_EQ(series.xMax, m - 1.0);
  EXPECT_EQ(series.xPlotMin, 0.0);
  EXPECT_EQ(series.xPlotMax, m - 1.0);
}

INSTANTIATE_TEST_SUITE_P(Steps, SubsampleTest,
                         testing::Values(SubsampleCase{10, 3}, SubsampleCase{10, 2},
                                         SubsampleCase{1, 8}, SubsampleCase{601, 8},
                                         SubsampleCase{601, 7}, SubsampleCase{9, 3}));

TEST(SubsampleTest, LengthZeroIsLeftUnchanged) {
  Series series;
  // A mean recomputed over no values would be 0 / 0, so the marker 4.0 shows that the descriptor
  // was not rebuilt.
  series.mean = 4.0;
  Vector data;
  subsample(3, series, data);
  EXPECT_EQ(series.length, 0);
  EXPECT_EQ(series.mean, 4.0);
}

}  // namespace
