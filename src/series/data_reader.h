#pragma once
// The data-file reader: a plain text file becomes the current series.
//
// A file may begin with up to five lines of text (titles, headings). The first
// line that holds numbers fixes the layout of the whole file: one number per
// line (an observation, index 0, 1, 2, ...), two numbers (an index and an
// observation) or three or more (with the user's consent, all numbers of all
// lines joined in reading order). At most kDataCapacity values are stored; of
// a file that holds more, the user is told how many it holds.

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "dialogue/program_state.h"
#include "series/line_grammar.h"

enum class DataLayout { single, pair, joined };

// Counting the values of a file after the series is full stops after this
// many values or this long, so that a huge or growing file cannot hold the
// reading up.
struct CountBound {
  int64_t maxValues = 10'000'000;
  std::chrono::milliseconds maxTime{5000};
};

struct ValueCount {
  int64_t values = 0;
  bool bounded = false;  // counting stopped at the bound: the file holds more
};

// Counts the values on the rest of file as a reading in the given layout
// would take them, up to a line that would end it, within the bound.
// Lines are examined in syntax, comment lines skipped; with dated, each line
// must be indexed by a date as the reading's lines were.
ValueCount countFurtherValues(std::istream& file, DataLayout layout, const CountBound& bound,
                              const FieldSyntax& syntax = {}, bool dated = false);

// The READ A DATA FILE dialogue and the reader: asks for the file name and
// reads the file into data[0..n-1] and series, storing positions 0..capacity
// at most (capacity is clamped to kDataMaxIndex). An empty name gives a series
// of length 0, or, with keepOnEmptyName, changes nothing and says so (a stray
// RETURN must not throw away the current data). Returns false, changing
// nothing, when nothing replaces the series: an empty name kept, a file that
// cannot be opened (missing, a directory, a device, a pipe) or a read that
// fails on the way (an I/O error); the user has then been told why.
bool readDataFile(Series& series, Vector& data, int capacity, bool keepOnEmptyName = false);

// Reads a file into the current series and runs the naming dialogue; sets the
// flags of a series read from a file. When the file cannot be opened or read,
// or no file is named while a series is present, the state is left as it was
// and no naming is asked for.
void readAndNameData(ProgramState& state);
