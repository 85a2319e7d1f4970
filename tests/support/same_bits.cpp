/*
 * Comparing bytes makes two computations agree only when not even the last rounding differs; plain
 * == serves just for the index range and the length.
 */
#include "support/same_bits.h"

#include <cstring>

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

int differingValues(const Vector& a, const Vector& b, int n) {
  int differing = 0;
  for (int t = 0; t < n; ++t) differing += sameBits(a[t], b[t]) ? 0 : 1;
  return differing;
}

bool sameDescriptor(const Series& a, const Series& b) {
  return sameBits(a.yMax, b.yMax) && sameBits(a.yMin, b.yMin) && sameBits(a.mean, b.mean) &&
         a.xMax == b.xMax && a.xMin == b.xMin && a.xPlotMin == b.xPlotMin &&
         a.xPlotMax == b.xPlotMax && a.length == b.length;
}
