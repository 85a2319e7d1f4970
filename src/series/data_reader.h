#pragma once
// The data-file reader: a plain text file becomes the current series.
//
// A file may begin with up to five lines of text (titles, headings). The first
// line that holds numbers fixes the layout of the whole file: one number per
// line (an observation, index 0, 1, 2, ...), two numbers (an index and an
// observation) or three or more (with the user's consent, all numbers of all
// lines joined in reading order). At most kDataCapacity values are stored; of
// a file that holds more, the user is told how many it holds.

#include <cstdint>
#include <string>

#include "menus/program_state.h"

// At most this many numbers of one line are used; the rest are ignored.
constexpr int kMaxNumbersPerLine = 50;

enum class LineClass { numeric, nonNumeric };

// The numbers of one line, in number[1..count] (count 0..kMaxNumbersPerLine).
// wellFormed is false when a token taken from the line is not a number: an
// optional leading '-', digits with at most one '.' (at least one digit), and
// optionally an exponent, 'e' or 'E' with an optional sign and digits, within
// the range of a double.
struct NumberRow {
  int16_t count = 0;
  double number[kMaxNumbersPerLine + 1] = {};
  bool wellFormed = true;
};

// Numeric when every character is a digit, '+', ',', '-', '.', 'e', 'E', a tab
// or a blank (an empty line is numeric too; it holds no number).
LineClass classifyLine(const std::string& line);

// Splits a numeric line at blanks, tabs and commas into at most
// kMaxNumbersPerLine numbers; a line of separators only gives count 0.
void splitNumbers(const std::string& line, NumberRow& row);

// The READ A DATA FILE dialogue and the reader: asks for the file name and
// reads the file into data[0..n-1] and series, storing positions 0..capacity
// at most (capacity is clamped to kDataMaxIndex). An empty name gives a series
// of length 0. Returns false, changing nothing, when the file cannot be opened
// (missing, a directory, a device, a pipe) or a read fails on the way (an I/O
// error); the user has then been told the name and the reason.
bool readDataFile(Series& series, Vector& data, int capacity);

// Reads a file into the current series and runs the naming dialogue; sets the
// flags of a series read from a file. When the file cannot be opened or read,
// the state is left as it was and no naming is asked for.
void readAndNameData(ProgramState& state);
