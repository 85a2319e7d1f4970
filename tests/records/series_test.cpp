// The descriptor of a series rebuilt from its values.
#include "records/series.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace {

// The values sum to 8, so the mean is 8 / 4 = 2. The index runs from 0 to length - 1 = 3, and the
// plotting bounds start equal to it.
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

// A new Series has length 0. The three preset values must survive, so no mean is formed from a
// division by zero.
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

// The list refers to an array that lives as long as the table it is initialised in; a copy of a
// case does not prolong that life.
struct SummaryCase {
  std::initializer_list<double> values;
  bool includeZero;
  double largest;
  double smallest;
  double mean;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The extremes start from the first value or from zero; a NaN after the first
// value never replaces an extreme.
TEST(SummarizeValuesTest, ExtremesAndMean) {
  const SummaryCase cases[] = {
      {{3, 5, 4}, false, 5, 3, 4},
      {{3, 5, 4}, true, 5, 0, 4},
      {{-3, -5, -4}, true, 0, -5, -4},
      {{2, kNaN, 1}, false, 2, 1, kNaN},
      {{}, false, 0, 0, 0},
  };
  for (const SummaryCase& c : cases) {
    Vector data;
    int n = 0;
    // Values go in from index 0, and n ends as their count, 0 for the empty case.
    for (double v : c.values) data[n++] = v;
    const ValueSummary summary = summarizeValues(data, n, c.includeZero);
    EXPECT_EQ(summary.largest, c.largest) << "n=" << n << " zero=" << c.includeZero;
    EXPECT_EQ(summary.smallest, c.smallest) << "n=" << n << " zero=" << c.includeZero;
    // NaN compares unequal to itself, so EXPECT_EQ could not confirm an expected NaN.
    if (std::isnan(c.mean)) {
      EXPECT_TRUE(std::isnan(summary.mean));
    } else {
      EXPECT_EQ(summary.mean, c.mean) << "n=" << n;
    }
  }
}

// Means alone, of one series or of series side by side (every group size of
// the side-by-side sums and a short last group): the bits describeSeries
// gives, summed in index order (values of mixed sizes, whose sum depends on
// the order), the extremes and the index range left as they were.
TEST(DescribeMeanTest, TheMeanOfTheFullDescriptionAndNothingElse) {
  constexpr int kLength = 37;
  for (int count = 1; count <= 6; ++count) {
    Series series[6];
    Vector data[6];
    for (int i = 0; i < count; ++i) {
      series[i].length = kLength;
      series[i].yMax = 7.0;
      series[i].yMin = -7.0;
      for (int t = 0; t < kLength; ++t) data[i][t] = (t % 5 == i ? 1e15 : 0.1) * (t - 3.3 * i);
    }
    describeMeansSideBySide(count, series, data);
    for (int i = 0; i < count; ++i) {
      Series full = series[i];
      describeSeries(full, data[i]);
      Series one = series[i];
      one.mean = 0.0;
      describeMean(one, data[i]);
      const std::uint64_t expected = std::bit_cast<std::uint64_t>(full.mean);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(series[i].mean), expected) << count << " " << i;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(one.mean), expected) << count << " " << i;
      EXPECT_EQ(series[i].yMax, 7.0);
      EXPECT_EQ(series[i].yMin, -7.0);
      EXPECT_EQ(series[i].xMax, 0.0);
    }
  }
  Series empty;
  empty.mean = 5.0;
  describeMean(empty, Vector{});
  EXPECT_EQ(empty.mean, 5.0);
}

}  // namespace
