/*
 * Computes the mean, extremes and index ranges of a series in one pass over its values.
 */
#include "series/series.h"

void describeSeries(Series& series, const Vector& data) {
  int n = series.length;
  // Without values the mean and extremes stay unchanged, while xMax becomes -1.
  if (n >= 1) {
    double sum = 0.0;
    double largest = data[0];
    double smallest = data[0];
    for (int t = 0; t < n; ++t) {
      sum += data[t];
      if (data[t] > largest) largest = data[t];
      if (data[t] < smallest) smallest = data[t];
    }
    series.mean = sum / n;
    series.yMax = largest;
    series.yMin = smallest;
  }
  series.xMin = 0;
  series.xMax = n - 1;
  series.xPlotMin = 0;
  series.xPlotMax = n - 1;
}
