#include "records/series.h"

#include <cassert>
#include <cstddef>

namespace {

// The summaries of G series of n values side by side: G independent sums
// (and, with Extremes, extremes), each in index order, kept in registers. A
// value is kept only when strictly beyond, without branches. Without Extremes
// the extremes are left at zero.
template <bool Extremes, std::size_t G>
void summarizeGroup(const Vector data[], int n, bool includeZero, ValueSummary summary[]) {
  double sum[G] = {};
  double largest[G] = {};
  double smallest[G] = {};
  if (Extremes && !includeZero && n >= 1) {
    for (std::size_t i = 0; i < G; ++i) largest[i] = smallest[i] = data[i][0];
  }
  for (int t = 0; t < n; ++t) {
#pragma GCC unroll 4
    for (std::size_t i = 0; i < G; ++i) {
      const double value = data[i][t];
      sum[i] += value;
      if constexpr (Extremes) {
        largest[i] = value > largest[i] ? value : largest[i];
        smallest[i] = value < smallest[i] ? value : smallest[i];
      }
    }
  }
  for (std::size_t i = 0; i < G; ++i) {
    summary[i] = {largest[i], smallest[i], n >= 1 ? sum[i] / n : 0.0};
  }
}

// The summaries of count series of n values, four side by side; take(i,
// summary) receives series i's.
template <bool Extremes, typename Take>
void summarizeInGroups(int count, const Vector data[], int n, bool includeZero, Take take) {
  constexpr int kGroup = 4;
  ValueSummary summary[kGroup];
  for (int first = 0; first < count; first += kGroup) {
    const int group = count - first < kGroup ? count - first : kGroup;
    switch (group) {
      case 4:
        summarizeGroup<Extremes, 4>(data + first, n, includeZero, summary);
        break;
      case 3:
        summarizeGroup<Extremes, 3>(data + first, n, includeZero, summary);
        break;
      case 2:
        summarizeGroup<Extremes, 2>(data + first, n, includeZero, summary);
        break;
      default:
        summarizeGroup<Extremes, 1>(data + first, n, includeZero, summary);
        break;
    }
    for (int i = 0; i < group; ++i) take(first + i, summary[i]);
  }
}

void setValueFields(Series& series, const ValueSummary& summary) {
  series.yMax = summary.largest;
  series.yMin = summary.smallest;
  series.mean = summary.mean;
}

// The index range 0..length-1 of a described series.
void setIndexRange(Series& series) {
  series.xMin = 0;
  // Length 0 gives -1, below xMin, which marks the range as empty.
  series.xMax = series.length - 1;
  series.xPlotMin = 0;
  series.xPlotMax = series.length - 1;
}

}  // namespace

ValueSummary summarizeValues(const Vector& data, int n, bool includeZero) {
  ValueSummary summary;
  summarizeGroup<true, 1>(&data, n, includeZero, &summary);
  return summary;
}

void describeValues(Series& series, const Vector& data, bool includeZero) {
  setValueFields(series, summarizeValues(data, series.length, includeZero));
}

void describeSeries(Series& series, const Vector& data) {
  if (series.length >= 1) describeValues(series, data);
  setIndexRange(series);
}

void describeMean(Series& series, const Vector& data) {
  ValueSummary summary;
  summarizeGroup<false, 1>(&data, series.length, false, &summary);
  if (series.length >= 1) series.mean = summary.mean;
}

void describeSeriesSideBySide(int count, Series series[], const Vector data[], bool includeZero) {
  const int n = count > 0 ? series[0].length : 0;
  summarizeInGroups<true>(count, data, n, includeZero, [&](int i, const ValueSummary& summary) {
    Series& one = series[i];
    assert(one.length == n);
    if (n >= 1) setValueFields(one, summary);
    setIndexRange(one);
  });
}

void describeMeansSideBySide(int count, Series series[], const Vector data[]) {
  const int n = count > 0 ? series[0].length : 0;
  summarizeInGroups<false>(count, data, n, false, [&](int i, const ValueSummary& summary) {
    assert(series[i].length == n);
    if (n >= 1) series[i].mean = summary.mean;
  });
}
