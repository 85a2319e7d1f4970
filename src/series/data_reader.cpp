#include "series/data_reader.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <vector>

#include "dialogue/prompts.h"
#include "format/text.h"
#include "platform/console.h"
#include "platform/file_access.h"
#include "platform/interrupt.h"
#include "platform/line_input.h"

namespace {

// Text lines tolerated at the top of a file before a text line ends the reading
// (comment lines are not counted).
constexpr int kHeadingLines = 5;
// Lines are read whole, however long: a whole series may stand on one line.
constexpr std::size_t kWholeLine = std::string::npos - 1;
// A row of at most this many numbers is joined whole or not at all, so that
// the series ends with a whole row (a year of twelve months, say). A longer
// line is a series of its own (R's cat, numpy's savetxt of a row) and is taken
// up to the capacity.
constexpr int kWholeRowLength = 50;
// A line that ended the reading is shown by this many first characters.
constexpr int kShownLineLength = 40;
// The UTF-8 byte-order mark that some editors put at the start of a file.
const char kByteOrderMark[] = "\xEF\xBB\xBF";

const char kDefaultSeriesName[] = "an unidentified data series";

using Layout = DataLayout;

// The working state of one reading: stored (index, value) pairs 0..last.
struct Reading {
  int lineCount = 0;  // lines read so far, the current one included
  int last = -1;      // position of the last stored observation
  bool stop = false;
  bool decided = false;  // the layout is fixed
  bool alertShown = false;
  bool full = false;          // the capacity is reached: further values are counted, not stored
  int64_t unstored = 0;       // values of the file beyond the capacity
  bool countBounded = false;  // counting them stopped at its bound: there are more
  Layout layout = Layout::single;
  FieldSyntax syntax;   // fixed with the layout; before it, each line's own
  bool dated = false;   // the index is a date or time of each line
  int comments = 0;     // comment lines skipped
  std::string heading;  // the last text line before the first line of numbers
  double index[kDataCapacity] = {};
  double value[kDataCapacity] = {};
  std::vector<IndexDate> dates;  // of the stored observations, when dated
};

// The remedies that end the reader's refusals and warnings.
const char kTextRemedy[] = "    Keep text to the first lines, or begin each line of text with #.";
const char kMissingRemedy[] =
    "    Fill or remove the missing values (R: na.omit(x); numpy: x[~isnan(x)]).";
const char kLayoutRemedy[] =
    "     Write one value per line, or values and an index in two columns.";
const char kShortPairRemedy[] =
    "    Give each line an index and a value, or write one value per line.";
const char kDecimalCommaRemedy[] =
    "    Write decimal points, or ; between the fields (R: write.csv2).";

enum class IndexShape { linear, monotonic, nonMonotonic };

const char* const kAlertText[] = {
    "",
    "    ALERT!",
    "",
    "    This file  contains non-numeric symbols. Unless these  are confined",
    "    to the top of the file, the attempt to read it will be discontinued",
};

const char* const kAbortText[] = {
    "",
    "    ABORT!",
    "",
    "    This  file contains non-numeric symbols which are  not confined to",
    "    the top of the file. The attempt to read it has been discontinued.",
    "",
};

const char* const kSingleLayoutText[] = {
    "",
    "     The line which  has just been read contains a single number. This",
    "     will be regarded as an observation  on a univariate  series which",
    "     will be  associated with  an index  sequence starting at zero and",
    "     increasing by one with each new observation.",
    "",
};

const char* const kPairLayoutText[] = {
    "",
    "     The line which  has been read contains two numbers. The requirement",
    "     is for a univariate series  which may be accompanied by a serial or",
    "     index  number which must preceed the observation. The first  number",
    "     will be regarded as the index. It will be  checked for consistency.",
    "",
};

const char* const kRefusedJoinText[] = {
    "", "     ABORT!", "", "     The attempt to read the file has been discontinued.", "",
};

const char* const kDatedLayoutText[] = {
    "",
    "     The line which has been read begins with a date. The dates will be",
    "     regarded as the index of the observations which follow them; the",
    "     series will be read as the values.",
    "",
};

const char* const kLinearIndexText[] = {
    "     The index which accompanies the series is linear",
    "     (i.e. it has a constant increment). ",
};

const char* const kMonotonicIndexText[] = {
    "     The index which accompanies the series is monotonic",
    "     (i.e. it  increases  with each observation), but it",
    "     is nonlinear i.e. it  contains unequal increments).",
};

const char* const kNonMonotonicIndexText[] = {
    "     The index which accompanies  the series is non-monotonic",
    "     (i.e. it both increases and decreases.) This will cause",
    "     problems in plotting the series.",
};

// "    A total of n data points have been read." once more than one is stored.
void writeCountLine(const Reading& reading) {
  if (reading.last > 0) {
    writeLine("    A total of " + formatInteger(reading.last + 1) + " data points have been read.");
  }
}

bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first kShownLineLength characters of a line as the console can show
// them: a tab as a blank, other control characters as '?', "..." when the
// line is longer. A UTF-8 character counts as one and is never cut.
std::string shownLine(const std::string& line) {
  std::string shown;
  int characters = 0;
  for (char c : line) {
    if (!isUtf8Continuation(c) && ++characters > kShownLineLength) return shown + "...";
    const auto code = static_cast<unsigned char>(c);
    if (c == '\t') {
      shown += ' ';
    } else if (code < 0x20 || code == 0x7F) {
      shown += '?';
    } else {
      shown += c;
    }
  }
  return shown;
}

// The line that ended the reading, by its number and its first characters,
// and what to do about it, then the RETURN pause; the reading stops.
void endReadingAt(Reading& reading, const std::string& line, const std::string& indent,
                  int returnWidth, const char* remedy) {
  writeLine(indent + "Line " + formatInteger(reading.lineCount) + ": <<" + shownLine(line) + ">>");
  writeLine(remedy);
  refuseFileAnswer("ABORT: the reading was discontinued at line " +
                   formatInteger(reading.lineCount));
  waitForReturn(returnWidth);
  reading.stop = true;
}

// Within the first lines that are not comments, text is tolerated as headings.
bool atTheTop(const Reading& reading) {
  return reading.lineCount - reading.comments <= kHeadingLines;
}

// A text line (or a line with a token that is no plain number): tolerated
// with one ALERT at the top of the file, the end of the reading after it.
void handleTextLine(Reading& reading, const std::string& line) {
  if (atTheTop(reading)) {
    if (!reading.decided) reading.heading = line;
    if (!reading.alertShown) {
      beep(3);
      writeLines(kAlertText);
      writeLine(kTextRemedy);
      writeLine();
      waitForReturn(63);
      reading.alertShown = true;
    }
    return;
  }
  beep(3);
  writeLines(kAbortText);
  writeCountLine(reading);
  endReadingAt(reading, line, "    ", 62, kTextRemedy);
}

// Ends the reading with ABORT and the two lines of the reason, keeping what
// is stored.
void abortReading(Reading& reading, const std::string& line, const std::string& reason,
                  const std::string& reasonEnd, const char* remedy) {
  beep(3);
  writeLine();
  writeLine("    ABORT!");
  writeLine();
  writeLine(reason);
  writeLine(reasonEnd);
  writeLine();
  writeCountLine(reading);
  endReadingAt(reading, line, "    ", 62, remedy);
}

std::string missingValueText(const Reading& reading, const std::string& missing) {
  return "    Line " + formatInteger(reading.lineCount) + " holds a missing value (" + missing +
         "); the series must be complete.";
}

// A line of numbers with a missing value (NA, nan, an empty field). At the top
// of the file it is skipped as a text line would be, but with a word for each
// such line, since an observation is lost; further down it ends the reading.
void handleMissingValueLine(Reading& reading, const std::string& line, const std::string& missing) {
  if (!atTheTop(reading)) {
    abortReading(reading, line, missingValueText(reading, missing),
                 "    The attempt to read the file has been discontinued.", kMissingRemedy);
    return;
  }
  beep(3);
  writeLine();
  writeLine("    ALERT!");
  writeLine();
  writeLine(missingValueText(reading, missing));
  writeLine("    The line is skipped: the series is read without it.");
  writeLine(kMissingRemedy);
  writeLine();
  waitForReturn(63);
  reading.alertShown = true;
}

// The first line with numbers fixes the layout from its count of numbers, or
// from its date.
void decideLayout(Reading& reading, const std::string& line, int count, bool dated) {
  if (dated) {
    writeLines(kDatedLayoutText);
    waitForReturn(kReturnWidthUnderText);
    reading.layout = Layout::pair;
    reading.dated = true;
    reading.decided = true;
    return;
  }
  if (count == 1) {
    writeLines(kSingleLayoutText);
    waitForReturn(62);
    reading.layout = Layout::single;
    reading.decided = true;
    return;
  }
  if (count == 2) {
    writeLines(kPairLayoutText);
    waitForReturn(kReturnWidthUnderText);
    reading.layout = Layout::pair;
    reading.decided = true;
    return;
  }
  beep(3);
  writeLine();
  writeLine("     DECIDE!");
  writeLine();
  writeLine("     The line which has been read contains " + formatInteger(count) +
            " numbers. The requirement");
  writeLine("     is for a univariate series  which may be accompanied by a serial");
  writeLine("     or index  number which must preceed the observation. Do you wish");
  if (askYesNo("     to construct a univariate series by joining the lines.")) {
    reading.layout = Layout::joined;
    reading.decided = true;
    return;
  }
  writeLine();
  beep(3);
  writeLines(kRefusedJoinText);
  endReadingAt(reading, line, "     ", kReturnWidthUnderText, kLayoutRemedy);
}

// A line with one number where the pair layout needs an index and a value:
// no value is made up for it.
void refuseShortPairLine(Reading& reading, const std::string& line) {
  abortReading(reading, line,
               "    Line " + formatInteger(reading.lineCount) +
                   " holds a single number, where an index and an observation",
               "    are required. The attempt to read the file has been discontinued.",
               kShortPairRemedy);
}

// A one-column file whose numbers may be written with a decimal comma or be
// index/value pairs: neither reading is safe.
void refuseAmbiguousComma(Reading& reading, const std::string& line) {
  abortReading(reading, line,
               "    Line " + formatInteger(reading.lineCount) +
                   " may hold an index and a value, or one number with a decimal",
               "    comma. The attempt to read the file has been discontinued.",
               kDecimalCommaRemedy);
}

// Joins the numbers of a row after the stored ones. A row that would pass the
// capacity is counted, not stored, unless it is longer than a whole row: that
// one fills the series and its further numbers are counted.
void joinRow(Reading& reading, const NumberRow& row, int capacity) {
  if (reading.stop && row.count <= kWholeRowLength) {
    reading.full = true;
    reading.unstored += row.count;
    return;
  }
  const int taken = std::min(row.count, capacity - reading.last);
  for (int j = 1; j <= taken; ++j) {
    reading.index[reading.last + j] = reading.last + j;
    reading.value[reading.last + j] = row.number[j];
  }
  reading.last += taken;
  reading.unstored += row.count - taken;
}

void storeRow(Reading& reading, const LineExam& exam, int capacity) {
  const NumberRow& row = exam.row;
  // Observations this line brings: one in the single and pair layouts (the
  // further numbers of the line are ignored), all of them when joining.
  int arriving = reading.layout == Layout::joined ? row.count : 1;
  if (reading.last + arriving > capacity) reading.stop = true;
  switch (reading.layout) {
    case Layout::single:
      ++reading.last;
      reading.index[reading.last] = reading.last;
      reading.value[reading.last] = row.number[1];
      break;
    case Layout::pair:
      ++reading.last;
      if (reading.dated) {
        // The dates are reported; the series is indexed by its positions.
        reading.index[reading.last] = reading.last;
        reading.value[reading.last] = row.number[1];
        reading.dates.push_back(exam.date);
      } else {
        reading.index[reading.last] = row.number[1];
        reading.value[reading.last] = row.number[2];
      }
      break;
    case Layout::joined:
      joinRow(reading, row, capacity);
      break;
  }
  if (reading.last >= capacity) reading.full = true;
}

// Once the capacity is reached, the values on the rest of the file are counted
// as the reading would have taken them, up to a line that would have ended it.
void countValuesBeyondCapacity(std::istream& file, Reading& reading) {
  const ValueCount count =
      countFurtherValues(file, reading.layout, CountBound{}, reading.syntax, reading.dated);
  reading.unstored += count.values;
  reading.countBounded = count.bounded;
}

// A file with more values than the series can hold: how many it holds and how
// many of them have been read.
void reportUnstoredValues(const Reading& reading) {
  const int stored = reading.last + 1;
  const std::string held = formatInteger(static_cast<long>(stored + reading.unstored));
  writeLine();
  writeLine("    This file holds " + std::string(reading.countBounded ? "more than " : "") + held +
            " values. The first " + formatInteger(stored) + " of them have been read;");
  writeLine("    a series holds at most " + formatInteger(kDataCapacity) + " values.");
  writeLine();
  waitForReturn(kReturnWidthUnderText);
}

// Reads on from the current place in file without moving it: calls
// take(line) for each further line until take returns false.
template <typename Take>
void lookAhead(std::istream& file, Take take) {
  const std::streampos place = file.tellg();
  if (place == std::streampos(-1)) return;
  std::string line;
  bool cut = false;
  while (readDataLine(file, line, kWholeLine, cut) && take(line)) {
  }
  file.clear();
  file.seekg(place);
}

// pandas writes the heading of a series indexed by dates as an empty field
// (the unnamed index) and the series' name, ",0" or "\t0": a line that begins
// with a separator and is followed by a dated line is that heading.
bool isHeadingOverDates(std::istream& file, const std::string& line) {
  if (line.empty() || (line[0] != ',' && line[0] != '\t' && line[0] != ';')) return false;
  bool dated = false;
  lookAhead(file, [&dated](const std::string& next) {
    if (next.find_first_not_of(kBlanks) == std::string::npos) return true;
    dated = examineLine(next, syntaxOfLine(next)).dated;
    return false;
  });
  return dated;
}

// A one-column file with decimal commas (R's write.csv2 of a data frame with
// row.names = FALSE: the heading "level", then 580,38) against a file of
// index/value pairs under a title (1821,269): the integer parts of the lines
// decide when the heading names one column and every line is an integer or
// two groups of digits joined by a comma; otherwise the commas separate.
CommaReading commaReadingOfFile(std::istream& file, const Reading& reading,
                                const std::string& line) {
  if (reading.decided || !namesOneColumn(reading.heading) ||
      commaFormOf(line) != CommaForm::commaPair) {
    return CommaReading::asItStands;
  }
  std::vector<long> integerParts{std::atol(line.c_str())};
  bool everyLineFits = true;
  lookAhead(file, [&](const std::string& next) {
    const std::size_t first = next.find_first_not_of(kBlanks);
    if (first == std::string::npos || next[first] == '#') return true;
    if (commaFormOf(next) == CommaForm::other) {
      everyLineFits = false;
      return false;
    }
    integerParts.push_back(std::atol(next.c_str() + first));
    return true;
  });
  return everyLineFits ? commaReadingOf(integerParts) : CommaReading::asItStands;
}

// The syntax a line is examined in: the file's once the layout is fixed,
// before it the line's own.
FieldSyntax syntaxFor(const Reading& reading, const std::string& line) {
  return reading.decided ? reading.syntax : syntaxOfLine(line);
}

// Before the layout is fixed: a one-column file written with decimal commas
// is read with them, and says so; false when the reading is refused instead.
bool settleDecimalComma(std::istream& file, Reading& reading, const std::string& line,
                        LineExam& exam) {
  const CommaReading comma = commaReadingOfFile(file, reading, line);
  if (comma == CommaReading::ambiguous) {
    refuseAmbiguousComma(reading, line);
    return false;
  }
  if (comma == CommaReading::decimal) {
    reading.syntax = kSemicolonSyntax;
    exam = examineLine(line, reading.syntax);
    writeLine();
    writeLine("    The numbers are read with a decimal comma.");
  }
  return true;
}

void handleNumbers(std::istream& file, Reading& reading, const std::string& line, LineExam& exam,
                   int capacity) {
  if (exam.row.count == 0 && !exam.dated) return;  // blanks, tabs and commas only
  if (!reading.decided) {
    reading.syntax = syntaxOfLine(line);
    if (!settleDecimalComma(file, reading, line, exam)) return;
    decideLayout(reading, line, exam.row.count, exam.dated);
    if (!reading.decided) return;
  } else if (exam.dated != reading.dated) {
    handleTextLine(reading, line);  // a date where numbers index the values, or none where dates do
    return;
  }
  if (reading.layout == Layout::pair && !reading.dated && exam.row.count < 2) {
    refuseShortPairLine(reading, line);
    return;
  }
  storeRow(reading, exam, capacity);
}

void handleLine(std::istream& file, Reading& reading, const std::string& line, int capacity) {
  LineExam exam = examineLine(line, syntaxFor(reading, line));
  if (exam.kind == LineKind::comment) {
    ++reading.comments;
    return;
  }
  if (!reading.decided && reading.lineCount == 1 && isHeadingOverDates(file, line)) {
    exam.kind = LineKind::text;
  }
  if (exam.kind == LineKind::missingValue) {
    handleMissingValueLine(reading, line, exam.missing);
    return;
  }
  if (exam.kind == LineKind::text) {
    handleTextLine(reading, line);
    return;
  }
  handleNumbers(file, reading, line, exam, capacity);
}

// Increments of the index compared exactly: a negative one makes it
// non-monotonic, one unequal to the first makes it nonlinear.
IndexShape shapeOfIndex(const Reading& reading, int n) {
  IndexShape shape = IndexShape::linear;
  if (n < 2) return shape;
  double firstIncrement = reading.index[1] - reading.index[0];
  for (int t = 1; t < n; ++t) {
    double increment = reading.index[t] - reading.index[t - 1];
    if (increment < 0.0) return IndexShape::nonMonotonic;
    if (increment != firstIncrement) shape = IndexShape::monotonic;
  }
  return shape;
}

void reportIndex(IndexShape shape) {
  if (shape == IndexShape::linear) {
    writeLines(kLinearIndexText);
  } else if (shape == IndexShape::monotonic) {
    writeLines(kMonotonicIndexText);
  } else {
    writeLines(kNonMonotonicIndexText);
  }
  waitForReturn(kReturnWidthUnderText);
}

// "one month", "3 days": a step between dates in words.
std::string stepInWords(const DateSteps& steps) {
  struct Unit {
    long size;
    const char* one;
    const char* many;
  };
  static const Unit kMonthUnits[] = {{12, "one year", " years"}, {1, "one month", " months"}};
  static const Unit kSecondUnits[] = {{86400, "one day", " days"},
                                      {3600, "one hour", " hours"},
                                      {60, "one minute", " minutes"},
                                      {1, "one second", " seconds"}};
  const bool months = steps.spacing == DateSpacing::months;
  for (const Unit& unit :
       months ? std::span<const Unit>(kMonthUnits) : std::span<const Unit>(kSecondUnits)) {
    if (steps.step % unit.size != 0) continue;
    const long count = steps.step / unit.size;
    return count == 1 ? unit.one : formatInteger(count) + unit.many;
  }
  return formatInteger(steps.step) + " seconds";
}

// The dates of the index: from the first to the last, and how they are spaced.
void reportDates(const std::vector<IndexDate>& dates) {
  const bool times = dates.front().hasTime;
  const std::string span = std::string("    The index holds ") + (times ? "times" : "dates") +
                           " from " + dates.front().text + " to " + dates.back().text;
  const DateSteps steps = stepsOfDates(dates.data(), static_cast<int>(dates.size()));
  if (dates.size() == 1) {
    writeLine(std::string("    The index holds one ") + (times ? "time, " : "date, ") +
              dates.front().text + ".");
  } else if (steps.spacing == DateSpacing::months || steps.spacing == DateSpacing::seconds) {
    writeLine(span + ", " + stepInWords(steps) + " apart.");
  } else {
    writeLine(span +
              (steps.spacing == DateSpacing::uneven ? ", unevenly spaced;" : ", not in order;"));
    writeLine("    the values are taken as equally spaced, in the order of the file.");
  }
  waitForReturn(kReturnWidthUnderText);
}

// The comment lines skipped, said once at the end of the reading.
void reportComments(int comments) {
  writeLine();
  writeLine(comments == 1 ? std::string("    1 comment line (beginning with #) has been skipped.")
                          : "    " + formatInteger(comments) +
                                " comment lines (beginning with #) have been skipped.");
  writeLine();
  waitForReturn(kReturnWidthUnderText);
}

// The stored pairs become data[0..n-1] and the descriptor; with n = 0 only
// the length changes.
void storeSeries(const Reading& reading, Series& series, Vector& data) {
  int n = reading.last + 1;
  series.length = static_cast<int16_t>(n);
  if (n < 1) return;
  series.xMin = series.xMax = reading.index[0];
  for (int t = 0; t < n; ++t) {
    data[t] = reading.value[t];
    if (reading.index[t] > series.xMax) series.xMax = reading.index[t];
    if (reading.index[t] < series.xMin) series.xMin = reading.index[t];
  }
  series.xPlotMin = series.xMin;
  series.xPlotMax = series.xMax;
  describeValues(series, data);
}

// Tells the user that the named file cannot serve as the data and that the
// current data stay as they are.
void reportUnreadableFile(const std::string& name, const std::string& failure,
                          const std::string& reason) {
  reportFileFault("data file \"" + name + "\"", failure, reason, "    The current data are kept.");
}

// Opens the named file (a regular file: not a directory, a device or a pipe);
// when that fails, tells the user the name and the reason and returns false.
bool openDataFile(const std::string& name, std::ifstream& file) {
  std::string reason = inputFileKindFault(name);
  if (reason.empty()) {
    errno = 0;
    file.open(pathOfName(name), std::ios::binary);
    const int error = errno;
    if (file.is_open()) return true;
    reason = systemReason(error, "it cannot be read");
  }
  reportUnreadableFile(name, "cannot be opened", reason);
  return false;
}

void askForSeriesName(ProgramState& state) {
  state.seriesName = kDefaultSeriesName;
  clearScreen();
  writeLine();
  writeLine();
  writeLine("    NAME THE DATA");
  writeLine();
  writeLine("    By default the data will described as");
  writeLine();
  writeLine(std::string("    <<") + kDefaultSeriesName + ">>");
  writeLine();
  if (askYesNo("    Do you wish to rename the data")) {
    writeLine("    Name the data series without refering to its frequency");
    writeText("    The name of the data = ");
    state.seriesName = readLine();
  }
}

// No file named: a stray RETURN keeps the data there are; with none, the
// series is empty.
bool readNothing(Series& series, bool keepOnEmptyName) {
  if (!keepOnEmptyName) {
    series.length = 0;
    return true;
  }
  writeLine();
  writeLine("    No file named: the current data are kept.");
  writeLine();
  waitForReturn(kReturnWidthUnderText);
  return false;
}

}  // namespace

ValueCount countFurtherValues(std::istream& file, DataLayout layout, const CountBound& bound,
                              const FieldSyntax& syntax, bool dated) {
  ValueCount count;
  const auto deadline = std::chrono::steady_clock::now() + bound.maxTime;
  BlockLines fileLines = blockLinesOf(file);
  std::string_view line;
  LineExam exam;  // kept from line to line: a row is some 5 kB
  for (int64_t lines = 1; nextBlockLine(fileLines, line); ++lines) {
    throwIfInterrupted();
    examineLine(line, syntax, exam);
    const NumberRow& row = exam.row;
    if (exam.kind == LineKind::comment) continue;
    if (exam.kind != LineKind::numbers || exam.dated != dated) break;
    if (row.count == 0) continue;
    if (layout == Layout::pair && !dated && row.count < 2) break;
    count.values += layout == Layout::joined ? row.count : 1;
    // The clock is read now and then: reading it costs more than a short line.
    if (count.values >= bound.maxValues ||
        (lines % 1024 == 0 && std::chrono::steady_clock::now() >= deadline)) {
      count.bounded = blockLinesLeft(fileLines);
      break;
    }
  }
  return count;
}

bool readDataFile(Series& series, Vector& data, int capacity, bool keepOnEmptyName) {
  if (capacity > kDataMaxIndex) capacity = kDataMaxIndex;
  clearScreen();
  writeLine();
  writeLine();
  writeLine("    READ A DATA FILE");
  writeLine();
  writeLine();
  std::string name = readFileName("    Name the new data file = ");
  clearScreen();
  if (name.empty()) return readNothing(series, keepOnEmptyName);
  std::ifstream file;
  if (!openDataFile(name, file)) return false;

  Reading reading;  // about 10 kB of stored pairs
  std::string line;
  bool cut = false;
  while (!reading.stop && reading.last < capacity) {
    throwIfInterrupted();
    if (!readDataLine(file, line, kWholeLine, cut)) break;
    ++reading.lineCount;
    if (reading.lineCount == 1 && line.starts_with(kByteOrderMark)) line.erase(0, 3);
    handleLine(file, reading, line, capacity);
    if (file.peek() == std::char_traits<char>::eof()) reading.stop = true;
  }
  if (reading.full) countValuesBeyondCapacity(file, reading);
  if (file.bad()) {
    // A read that failed on the way (an I/O error): what was read is not the
    // whole file, so none of it replaces the current data.
    const int error = errno;
    reportUnreadableFile(name, "could not be read", systemReason(error, "the read failed"));
    return false;
  }
  file.close();

  storeSeries(reading, series, data);
  if (reading.comments > 0) reportComments(reading.comments);
  if (reading.unstored > 0 || reading.countBounded) reportUnstoredValues(reading);
  if (reading.dated && !reading.dates.empty()) {
    reportDates(reading.dates);
  } else if (reading.layout == Layout::pair && reading.decided && !reading.dated) {
    reportIndex(shapeOfIndex(reading, reading.last + 1));
  }
  return true;
}

void readAndNameData(ProgramState& state) {
  if (!readDataFile(state.series, state.data, kDataMaxIndex, state.dataPresent)) return;
  state.dataPresent = true;
  askForSeriesName(state);
  state.modelSpecified = false;
  state.empiricalData = true;
  state.syntheticData = false;
  state.arEstimated = false;
  state.logsTaken = false;
  state.model.bandLimited = false;
  state.model.contaminated = false;
}
