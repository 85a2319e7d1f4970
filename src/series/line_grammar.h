#pragma once
// The grammar of a line of a data file: what the line is (numbers, text, or
// numbers with a missing value) and the numbers it holds. Pure computations
// on the text of one line: no console, no file.

#include <string>
#include <string_view>

#include "numeric/vector.h"

// The numbers of a line kept for the series: joined rows need at most a whole
// series of them, the other layouts one or two. Further numbers are counted.
constexpr int kMaxStoredNumbersPerLine = kDataCapacity;

enum class LineClass { numeric, nonNumeric };

// The numbers of one line: count is every number of the line, number[1..]
// holds the first kMaxStoredNumbersPerLine of them. wellFormed is false when
// a token taken from the line is not a number: an optional leading '-',
// digits with at most one '.' (at least one digit), and optionally an
// exponent, 'e' or 'E' with an optional sign and digits, within the range of
// a double.
struct NumberRow {
  int count = 0;
  double number[kMaxStoredNumbersPerLine + 1] = {};
  bool wellFormed = true;
};

// How the fields of a line are told apart: blanks and tabs always separate
// numbers, and so does the field separator.
struct FieldSyntax {
  char fieldSeparator = ',';
};

// Blanks and tabs: they separate numbers in every syntax.
inline constexpr std::string_view kBlanks = " \t";

enum class LineKind { numbers, text, missingValue };

// What one line of a data file is, by the grammar: numbers (in row; a row of
// count 0 holds separators only), text, or numbers with a missing value
// (named in missing as the line writes it).
struct LineExam {
  LineKind kind = LineKind::numbers;
  NumberRow row;
  std::string missing;
};

// Examines one line (without its line end). Quoted numbers count as numbers.
LineExam examineLine(std::string_view line, const FieldSyntax& syntax);

// Numeric when every character is a digit, '+', the field separator, '-',
// '.', 'e', 'E', a tab or a blank (an empty line is numeric too; it holds no
// number).
LineClass classifyLine(std::string_view line, const FieldSyntax& syntax = {});

// Splits a numeric line at blanks, tabs and the field separator into its
// numbers; a line of separators only gives count 0.
void splitNumbers(std::string_view line, NumberRow& row, const FieldSyntax& syntax = {});

// The line with the double quotes taken from every field whose contents are a
// number ("1",5 becomes 1,5), as R quotes its row names; quoted text ("x",
// "") keeps its quotes and so stays text.
std::string unquoteNumbers(std::string_view line, const FieldSyntax& syntax = {});

// The missing value of a line whose fields are numbers and missing values
// only: the first of R's NA or numpy's nan as written, or "an empty field"
// for an empty field between field separators (or before the first or after
// the last). Empty when the line holds no missing value or holds other text.
std::string missingValueIn(std::string_view line, const FieldSyntax& syntax = {});
