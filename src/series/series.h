#pragma once
// The descriptor of a series or of a curve. The values live in a Vector kept
// beside it: value t (t = 0..length-1) is element t.

#include <cstdint>

#include "numeric/vector.h"

struct Series {
  double xMax = 0.0;      // largest index value
  double xMin = 0.0;      // smallest index value
  double yMax = 0.0;      // largest value
  double yMin = 0.0;      // smallest value
  double mean = 0.0;      // mean of the values
  double yPlotMax = 0.0;  // vertical plot range, written by the axis scaling
  double yPlotMin = 0.0;
  double xPlotMin = 0.0;  // horizontal plot range
  double xPlotMax = 0.0;
  int16_t length = 0;  // number of values, at most kDataCapacity
};

// Rebuilds the descriptor from data[0..length-1] with the index 0..length-1.
// A series of length 0 keeps its value fields and gets the empty index range.
void describeSeries(Series& series, const Vector& data);
