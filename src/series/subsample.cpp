#include "series/subsample.h"

void subsample(int16_t k, Series& series, Vector& data) {
  int n = series.length;
  if (n < 1 || k < 1) return;  // nothing to keep, or no step
  int m = 0;
  // Values move forward in place: position m <= t, so data[t] is still intact.
  for (int t = 0; t < n; t += k) data[m++] = data[t];
  series.length = static_cast<int16_t>(m);
  describeValues(series, data);
  series.xMin = 0;
  series.xMax = m - 1;
  series.xPlotMin = 0;
  series.xPlotMax = m - 1;
}
