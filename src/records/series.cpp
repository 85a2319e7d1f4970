#include "records/series.h"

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
