#pragma once
// The grammar of a line of a data file: what the line is (numbers, text, or
// numbers with a missing value) and the numbers it holds. Pure computations
// on the text of one line: no console, no file.

#include <string>
#include <string_view>
#include <vector>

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
// numbers, and so does the field separator: a comma, or a semicolon in the
// files of countries that write a decimal comma (R's write.csv2, Excel). With
// decimalComma, a comma inside a number is its decimal point (579,79 is
// 579.79).
struct FieldSyntax {
  char fieldSeparator = ',';
  bool decimalComma = false;
};

// Fields separated by semicolons, numbers with a decimal comma.
inline constexpr FieldSyntax kSemicolonSyntax{';', true};

// The syntax a line asks for by itself: semicolons when it holds one, else
// commas.
FieldSyntax syntaxOfLine(std::string_view line);

// Blanks and tabs: they separate numbers in every syntax.
inline constexpr std::string_view kBlanks = " \t";

enum class LineKind { numbers, text, missingValue, comment };

// A date or a time of day written in ISO 8601 as the index of a value:
// YYYY-MM-DD, YYYY-MM, YYYY-MM-DD HH:MM[:SS] or YYYY-MM-DDTHH:MM[:SS].
struct IndexDate {
  int year = 0;
  int month = 0;
  int day = 1;
  int second = 0;       // of the day
  bool hasDay = false;  // a month alone (YYYY-MM) has none
  bool hasTime = false;
  std::string text;  // as written, without quotes
};

// What one line of a data file is, by the grammar: numbers (in row; a row of
// count 0 holds separators only), text, numbers with a missing value (named
// in missing as the line writes it), or a comment (its first character that
// is not a blank is '#'). A line whose first field is a date (or whose second
// is, after R's quoted row name) is dated: the date is its index, row the
// numbers after it.
struct LineExam {
  LineKind kind = LineKind::numbers;
  NumberRow row;
  std::string missing;
  bool dated = false;
  IndexDate date;
};

// Examines one line (without its line end). Quoted numbers count as numbers.
LineExam examineLine(std::string_view line, const FieldSyntax& syntax);

// The same examination into an exam kept from line to line, as a file's
// lines are read: row.number past row.count keeps what earlier lines left
// there. The usual line of numbers is taken apart in one pass.
void examineLine(std::string_view line, const FieldSyntax& syntax, LineExam& exam);

// The examination by the whole grammar alone, without the one pass for the
// usual line: what that pass must agree with.
void examineLineInFull(std::string_view line, const FieldSyntax& syntax, LineExam& exam);

// The text of a date or time as the index of a line, or false.
bool scanIndexDate(std::string_view text, IndexDate& date);

// How dates follow each other: in equal steps of whole months, in equal steps
// of seconds (days, hours, ...), in order but unevenly, or not in order.
enum class DateSpacing { months, seconds, uneven, unordered };

struct DateSteps {
  DateSpacing spacing = DateSpacing::seconds;
  long step = 0;  // months or seconds between two dates
};

DateSteps stepsOfDates(const IndexDate* dates, int n);

// The form of a line in a one-column file that might be written with a
// decimal comma: an integer ("579"), two groups of digits joined by one comma
// ("580,38"), each with an optional '-', or another.
enum class CommaForm { integer, commaPair, other };
CommaForm commaFormOf(std::string_view line);

// How the commas of a one-column file of such lines read, from the integer
// parts of its lines in order: as decimal commas when the integer parts
// cannot be an index (they do not go up with every line); as they stand
// (index/value pairs) when they go up in equal steps; ambiguous when they go
// up unevenly.
enum class CommaReading { asItStands, decimal, ambiguous };
CommaReading commaReadingOf(const std::vector<long>& integerParts);

// A heading that names a single column: text with no comma, semicolon or tab.
bool namesOneColumn(std::string_view line);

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
