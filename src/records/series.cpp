#include "records/series.h"

#include <cassert>
#include <cstddef>

ValueSummary summarizeValues(const Vector& data, int n, bool includeZero) {
  ValueSummary summary;
  if (n < 1) return summary;
  if (!includeZero) summary.largest = summary.smallest = data[0];
  double sum = 0.0;
  // Without branches: a value is kept only when strictly beyond, as before.
  for (int t = 0; t < n; ++t) {
    const double value = data[t];
    sum += value;
    summary.largest = value > summary.largest ? value : summary.largest;
    summary.smallest = value < summary.smallest ? value : summary.smallest;
  }
  summary.mean = sum / n;
  return summary;
}

void describeValues(Series& series, const Vector& data, bool includeZero) {
  const ValueSummary summary = summarizeValues(data, series.length, includeZero);
  series.yMax = summary.largest;
  series.yMin = summary.smallest;
  series.mean = summary.mean;
}

void describeSeries(Series& series, const Vector& data) {
  int n = series.length;
  if (n >= 1) describeValues(series, data);
  series.xMin = 0;
  series.xMax = n - 1;
  series.xPlotMin = 0;
  series.xPlotMax = n - 1;
}

namespace {

// summarizeValues of G series of n values side by side: G independent sums
// (and extremes), each in index order, kept in registers.
template <std::size_t G>
void summarizeGroup(const Vector data[], int n, bool includeZero, ValueSummary summary[]) {
  double sum[G] = {};
  double largest[G] = {};
  double smallest[G] = {};
  if (!includeZero && n >= 1) {
    for (std::size_t i = 0; i < G; ++i) largest[i] = smallest[i] = data[i][0];
  }
  for (int t = 0; t < n; ++t) {
#pragma GCC unroll 4
    for (std::size_t i = 0; i < G; ++i) {
      const double value = data[i][t];
      sum[i] += value;
      largest[i] = value > largest[i] ? value : largest[i];
      smallest[i] = value < smallest[i] ? value : smallest[i];
    }
  }
  for (std::size_t i = 0; i < G; ++i) {
    summary[i] = {largest[i], smallest[i], n >= 1 ? sum[i] / n : 0.0};
  }
}

}  // namespace

void describeSeriesSideBySide(int count, Series series[], const Vector data[], bool includeZero) {
  constexpr int kGroup = 4;
  const int n = count > 0 ? series[0].length : 0;
  ValueSummary summary[kGroup];
  for (int first = 0; first < count; first += kGroup) {
    const int group = count - first < kGroup ? count - first : kGroup;
    switch (group) {
      case 4:
        summarizeGroup<4>(data + first, n, includeZero, summary);
        break;
      case 3:
        summarizeGroup<3>(data + first, n, includeZero, summary);
        break;
      case 2:
        summarizeGroup<2>(data + first, n, includeZero, summary);
        break;
      default:
        summarizeGroup<1>(data + first, n, includeZero, summary);
        break;
    }
    for (int i = 0; i < group; ++i) {
      Series& one = series[first + i];
      assert(one.length == n);
      if (n >= 1) {
        one.yMax = summary[i].largest;
        one.yMin = summary[i].smallest;
        one.mean = summary[i].mean;
      }
      one.xMin = 0;
      one.xMax = n - 1;
      one.xPlotMin = 0;
      one.xPlotMax = n - 1;
    }
  }
}
