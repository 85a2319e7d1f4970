// The descriptor of a series rebuilt from its values.
#include "series/series.h"

#include <gtest/gtest.h>

namespace {

// The sum is 8, so the mean is exactly 2. Both extremes lie inside the series, and the index range
// is 0 to length - 1, with the plot range equal to it.
TEST(DescribeSeriesTest, FourValues) {
  Series series;
  series.length = 4;
  Vector data;
  data[0] = 3;
  data[1] = -1;
  data[2] = 4;
  data[3] = 2;
  describeSeries(series, data);
  EXPECT_EQ(series.mean, 2.0);
  EXPECT_EQ(series.yMax, 4.0);
  EXPECT_EQ(series.yMin, -1.0);
  EXPECT_EQ(series.xMin, 0.0);
  EXPECT_EQ(series.xMax, 3.0);
  EXPECT_EQ(series.xPlotMin, 0.0);
  EXPECT_EQ(series.xPlotMax, 3.0);
  EXPECT_EQ(series.length, 4);
}

// A mean of no values would be 0/0, so the fields set beforehand must come through unchanged.
TEST(DescribeSeriesTest, LengthZeroKeepsTheValueFields) {
  Series series;
  series.mean = 5.0;
  series.yMax = 6.0;
  series.yMin = 4.0;
  Vector data;
  describeSeries(series, data);
  EXPECT_EQ(series.mean, 5.0);
  EXPECT_EQ(series.yMax, 6.0);
  EXPECT_EQ(series.yMin, 4.0);
  EXPECT_EQ(series.length, 0);
}

}  // namespace
