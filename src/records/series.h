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

// The largest and smallest of some values and their mean.
struct ValueSummary {
  double largest = 0.0;
  double smallest = 0.0;
  double mean = 0.0;
};

// The extremes and the mean of data[0..n-1], summed in index order. The
// extremes start from data[0], or from 0 when includeZero is set (so that the
// range of a component always holds zero); a value replaces an extreme only
// when it is strictly beyond it, so a NaN never does. n < 1 gives all zeros.
ValueSummary summarizeValues(const Vector& data, int n, bool includeZero = false);

// Writes yMax, yMin and mean of series from data[0..series.length-1].
void describeValues(Series& series, const Vector& data, bool includeZero = false);

// Rebuilds the descriptor from data[0..length-1] with the index 0..length-1.
// A series of length 0 keeps its value fields and gets the empty index range.
void describeSeries(Series& series, const Vector& data);

// What generating a sample writes into its descriptor: all of it, or only the
// mean, for a sample whose values only its own fit reads (a trial that is not
// kept), so that no extremes are formed for nobody; or nothing, for samples
// whose means their fit forms on its own (a batch of trials in lanes).
enum class SampleDescriptor { full, meanOnly, none };

// Writes the mean of series from data[0..series.length-1], summed as
// describeValues sums it (a series of length 0 keeps it).
void describeMean(Series& series, const Vector& data);

// describeSeries of count series of one length at once (extremes from 0 when
// includeZero is set, as describeValues has them): the sums of the series
// advance side by side, each still adding its values in index order, so that
// they do not wait for one another.
void describeSeriesSideBySide(int count, Series series[], const Vector data[], bool includeZero);

// describeMean of count series of one length, side by side as above.
void describeMeansSideBySide(int count, Series series[], const Vector data[]);
