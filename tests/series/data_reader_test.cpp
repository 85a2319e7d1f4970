// The data-file reader: layouts, headings, aborts, index reports, capacity,
// malformed lines and files that cannot be opened.
#include "series/data_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/line_input.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

using Doubles = std::vector<double>;

// The outcome of one scripted reading, gathered so that a test can look at the return value, the
// transcript, the series and the console after the dialogue is over. replaced is what readDataFile
// returned; exhausted comes from the console, and the tests expect it true to catch a script whose
// answers no longer match the prompts.
struct ReadResult {
  bool replaced = false;
  std::string out;
  Series series;
  Vector data;
  bool exhausted = false;
};

// Reads the file at path, answering the dialogue with answers after the name.
ReadResult readPath(const std::string& path, const std::string& answers,
                    const Series& start = Series{}) {
  ReadResult result;
  // The reading works on a copy of start, so a test can put values into it beforehand and see
  // afterwards which of them a refused or empty reading left alone.
  result.series = start;
  // The name of the file is the first thing the dialogue asks for, so the path forms the first
  // line of the script. The answers follow with their own line ends: "\n\n" stands for two bare
  // RETURNs, and "" for a reading that asks nothing after the name.
  ScriptedConsole console(path + "\n" + answers);
  result.replaced = readDataFile(result.series, result.data, kDataMaxIndex);
  result.out = console.output();
  result.exhausted = console.exhausted();
  return result;
}

ReadResult readFixture(const std::string& name, const std::string& answers) {
  return readPath(fixturePath(name), answers);
}

// Writes content byte for byte into a fresh scratch file and returns its path.
std::string scratchFile(const std::string& content) {
  std::string path = scratchDirectory() + "/data.txt";
  // Opening the stream truncates the file, so repeated calls can share one name. Binary mode keeps
  // CR and CR LF as the test wrote them. The stream is closed when the function returns, so the
  // content is on file before the reader opens it.
  std::ofstream file(path, std::ios::binary);
  file << content;
  return path;
}

// Takes just the first length elements of the data, counted from 0. What lies behind them is not
// part of the series, and a length of 0 gives an empty list.
std::vector<double> valuesOf(const ReadResult& result) {
  Doubles values;
  for (int t = 0; t < result.series.length; ++t) values.push_back(result.data[t]);
  return values;
}

const char kAlert[] = "    ALERT!\n";
// The remedy line that ends the refusal of a text line.
const char kTextRemedy[] = "    Keep text to the first lines, or begin each line of text with #.\n";
// Has four leading blanks, while the screen that refuses rows has five. A search for this text
// finds both, since the longer indent contains the shorter one; that is why
// rowsRefusedAbortWithNothingRead can expect aborted to be true.
const char kAbort[] = "    ABORT!\n";

// The classification goes by the characters of a line and not by whether they form numbers: a plus
// sign passes here although splitNumbers refuses "+3". An empty line counts as numeric, so it is
// not taken for text. A CR within the line makes it text.
TEST(ClassifyLineTest, NumericCharactersOnly) {
  EXPECT_EQ(classifyLine(" 1.5,\t-2 +3"), LineClass::numeric);
  EXPECT_EQ(classifyLine(""), LineClass::numeric);
  EXPECT_EQ(classifyLine("1.5E3 2e-01"), LineClass::numeric);
  EXPECT_EQ(classifyLine("12 x"), LineClass::nonNumeric);
  EXPECT_EQ(classifyLine("1;2"), LineClass::nonNumeric);
  EXPECT_EQ(classifyLine("1\r2"), LineClass::nonNumeric);
}

// Numbers are stored from position 1 on, so number[1] is the first. The comma is a separator like
// the blank and the tab and never a decimal sign: "1,5" yields 1 and 5, and the whole line yields
// four numbers.
TEST(SplitNumbersTest, SeparatorsAndCommas) {
  NumberRow row;
  splitNumbers("  1,5 2\t-0.25 ", row);
  ASSERT_EQ(row.count, 4);
  EXPECT_TRUE(row.wellFormed);
  EXPECT_EQ(row.number[1], 1.0);
  EXPECT_EQ(row.number[2], 5.0);
  EXPECT_EQ(row.number[3], 2.0);
  EXPECT_EQ(row.number[4], -0.25);
}

// Runs of separators make no empty numbers. A count of 0 is how a line of blanks and commas looks
// the same as an empty one, which lets the reader pass over both.
TEST(SplitNumbersTest, SeparatorsOnlyHoldNoNumber) {
  NumberRow row;
  splitNumbers(" ,\t, ", row);
  EXPECT_EQ(row.count, 0);
  splitNumbers("", row);
  EXPECT_EQ(row.count, 0);
}

// Every number of a line counts, as many as a series can hold are kept: a
// whole series on one line (R's cat, numpy's savetxt of a row).
TEST(SplitNumbersTest, EveryNumberOfALongLineCounts) {
  std::string line;
  // Token j has the value j, so a stored number shows which token it came from. 700 tokens are
  // more than a row keeps.
  for (int j = 1; j <= 700; ++j) line += std::to_string(j) + " ";
  NumberRow row;
  splitNumbers(line, row);
  EXPECT_TRUE(row.wellFormed);
  ASSERT_EQ(row.count, 700);
  EXPECT_EQ(row.number[51], 51.0);
  // The last stored number is the 601st, although count says 700. Code that walks over a row must
  // therefore stop at the smaller of count and kMaxStoredNumbersPerLine and not rely on count
  // alone.
  EXPECT_EQ(row.number[kMaxStoredNumbersPerLine], 601.0);
  // The bad token is the 701st, beyond what is stored. It still has to mark the row, so the check
  // of a token's form cannot be skipped once the storage is full.
  splitNumbers(line + "+5", row);
  EXPECT_FALSE(row.wellFormed);
}

class MalformedTokenTest : public testing::TestWithParam<const char*> {};

TEST_P(MalformedTokenTest, MarksTheRowMalformed) {
  NumberRow row;
  // The token under test follows a good number, so the row must become malformed through a later
  // token and not just through its first.
  splitNumbers(std::string("1 ") + GetParam(), row);
  EXPECT_FALSE(row.wellFormed);
}

// The tokens fall into groups: a leading plus, two signs or points, no digits at all, an exponent
// without digits or with a fraction, and an exponent without a mantissa. The last three are well
// formed but outside the range of a double. 1e400 would become infinity and 1e-400 zero, so they
// are refused instead of being changed silently.
INSTANTIATE_TEST_SUITE_P(Tokens, MalformedTokenTest,
                         testing::Values("+3", "1.2.3", "4-5", "-", ".", "-.", "--1", "e5", "1e",
                                         "1e+", "1E-", "1e5.0", "1e5e5", "1ee5", "1e+-5", "-e1",
                                         ".e1", "+1e5", "1e400", "-1e400", "1e-400"));

// A token and the double the compiler makes of the same number written without an exponent, which
// serves as the reference for the reader's conversion.
struct ExponentCase {
  const char* token;
  double value;
};

class ExponentTokenTest : public testing::TestWithParam<ExponentCase> {};

// Written with an exponent, a number reads as the same double as written plainly.
TEST_P(ExponentTokenTest, ReadsTheValue) {
  NumberRow row;
  splitNumbers(GetParam().token, row);
  ASSERT_TRUE(row.wellFormed);
  ASSERT_EQ(row.count, 1);
  // The comparison is exact, with no tolerance. A conversion that multiplies by powers of ten step
  // by step could miss the nearest double by a unit in the last place and fail here.
  EXPECT_EQ(row.number[1], GetParam().value);
}

// Digits are needed on one side of the point only: ".5e1" is 5 and "5.e-1" is 0.5. The exponent
// may have either sign or none, leading zeros, and a small or a capital E.
INSTANTIATE_TEST_SUITE_P(Tokens, ExponentTokenTest,
                         testing::Values(ExponentCase{"2.690000000000000000e-01", 0.269},
                                         ExponentCase{"1e+05", 100000.0},
                                         ExponentCase{"1E5", 100000.0},
                                         ExponentCase{"-1.5E3", -1500.0},
                                         ExponentCase{"-3.2e-07", -0.00000032},
                                         ExponentCase{".5e1", 5.0}, ExponentCase{"5.e-1", 0.5},
                                         ExponentCase{"2.5e+10", 25000000000.0},
                                         ExponentCase{"7e0", 7.0}, ExponentCase{"1e-05", 0.00001}));

TEST(ReadDataFileTest, HeadingsThenSingleNumbersWholeScreen) {
  // The two RETURNs answer the ALERT and the notice on single numbers. Two heading lines raise one
  // ALERT between them, so a second one would need a third answer.
  ReadResult r = readFixture("two_headings_single.txt", "\n\n");
  EXPECT_TRUE(r.replaced);
  EXPECT_TRUE(r.exhausted);
  // The transcript is compared as a whole, double blanks included. A change of wording, spacing or
  // order on these screens shows up here, while the other tests look for pieces of the text.
  EXPECT_EQ(r.out,
            "\n\n    READ A DATA FILE\n\n\n    Name the new data file = "
            "\n    ALERT!\n\n"
            "    This file  contains non-numeric symbols. Unless these  are confined\n"
            "    to the top of the file, the attempt to read it will be discontinued\n"
            "    Keep text to the first lines, or begin each line of text with #.\n\n" +
                std::string(63, ' ') +
                "<RETURN>\n"
                "\n"
                "     The line which  has just been read contains a single number. This\n"
                "     will be regarded as an observation  on a univariate  series which\n"
                "     will be  associated with  an index  sequence starting at zero and\n"
                "     increasing by one with each new observation.\n\n" +
                std::string(62, ' ') + "<RETURN>\n");
  EXPECT_EQ(valuesOf(r), (std::vector<double>{3, -1, 4, 2}));
  // Single numbers get the index 0, 1, 2, 3, so the four values end at 3. The plot limits start
  // out equal to the limits of the index. The mean is (3 - 1 + 4 + 2) / 4 = 2.
  EXPECT_EQ(r.series.xMin, 0.0);
  EXPECT_EQ(r.series.xMax, 3.0);
  EXPECT_EQ(r.series.xPlotMin, 0.0);
  EXPECT_EQ(r.series.xPlotMax, 3.0);
  EXPECT_EQ(r.series.yMin, -1.0);
  EXPECT_EQ(r.series.yMax, 4.0);
  EXPECT_EQ(r.series.mean, 2.0);
}

// One fixture with the expected outcome of reading it. An empty text is found in any transcript
// and so demands nothing; xMax is not looked at when values is empty.
struct FixtureCase {
  const char* name;
  const char* fixture;
  const char* answers;  // after the file's name
  int alerts;           // "ALERT!" lines
  bool aborted;         // an "ABORT!" line
  bool counted;         // a line "A total of N data points have been read."
  const char* text;     // a further text of the transcript
  double xMax;          // the index of the last value, where there is one
  Doubles values;
};

// GoogleTest finds this function by the type of its argument and prints the case by name in its
// messages, in place of the bytes of the struct. The other PrintTo functions serve the same end.
void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.name; }

class FixtureValuesTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureValuesTest, ReadsTheValuesAndSaysWhy) {
  const FixtureCase& c = GetParam();
  ReadResult r = readFixture(c.fixture, c.answers);
  EXPECT_TRUE(r.exhausted);
  EXPECT_EQ(countOf(r.out, kAlert), c.alerts) << r.out;
  EXPECT_EQ(contains(r.out, kAbort), c.aborted) << r.out;
  EXPECT_EQ(contains(r.out, "A total of"), c.counted) << r.out;
  EXPECT_TRUE(contains(r.out, c.text)) << r.out;
  EXPECT_EQ(valuesOf(r), c.values);
  // Without values there is no mean to compare, as the sum would be divided by 0, and no index of
  // a last value. The checks above have already covered the transcript and the empty series.
  if (c.values.empty()) return;
  EXPECT_EQ(r.series.xMax, c.xMax);
  double sum = 0.0;
  for (double v : c.values) sum += v;
  // The expected mean is computed from the listed values and not stored with the case. The
  // comparison allows a few units of the last place, since the reader may add up in another order.
  EXPECT_DOUBLE_EQ(r.series.mean, sum / static_cast<double>(c.values.size()));
}

const char kDiscontinuedAfterSeven[] =
    "    the top of the file. The attempt to read it has been discontinued.\n\n"
    "    A total of 7 data points have been read.\n";
const char kDecideOnRows[] =
    "     DECIDE!\n\n     The line which has been read contains 3 numbers. The requirement\n";
const char kRowsRefused[] =
    "     ABORT!\n\n     The attempt to read the file has been discontinued.\n\n";

// The cases mark the borders of the rules. Five heading lines pass and a sixth aborts. An abort
// after one value keeps the value but prints no count. A skipped line leaves no gap: 1, 2, 4 end
// at index 2. In the pair layout the index comes from the file, so the single value 10 has index 1
// and not 0. The function at the end gives each case its test name, which GoogleTest requires to
// be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FixtureValuesTest,
    testing::Values(FixtureCase{"fiveHeadingLines", "five_headings.txt", "\n\n", 1, false, false,
                                "", 1, Doubles{1.5, 2.5}},
                    FixtureCase{"sixthHeadingLineAborts", "six_headings.txt", "\n\n", 1, true,
                                false, "", 0, Doubles{}},
                    FixtureCase{"textAfterTheTopAbortsWithTheCount", "text_at_line_8.txt", "\n\n",
                                0, true, true, kDiscontinuedAfterSeven, 6,
                                Doubles{1, 2, 3, 4, 5, 6, 7}},
                    FixtureCase{"abortAfterOneValueHasNoCount", "text_after_one_value.txt",
                                "\n\n\n", 1, true, false, "", 0, Doubles{42}},
                    FixtureCase{"textNearTheTopBetweenValuesIsSkipped", "text_between_values.txt",
                                "\n\n", 1, false, false, "", 2, Doubles{1, 2, 4}},
                    FixtureCase{"pairsTakeTheSecondNumber", "index_non_monotonic.txt", "\n\n", 0,
                                false, false, "", 3, Doubles{10, 30, 20}},
                    FixtureCase{"rowsJoinedWhenTheUserAgrees", "rows_of_three.txt", "y\n", 0, false,
                                false, kDecideOnRows, 7, Doubles{1, 2, 3, 4, 5, 6, 7, 8}},
                    FixtureCase{"rowsRefusedAbortWithNothingRead", "rows_of_three.txt", "n\n\n", 0,
                                true, false, kRowsRefused, 0, Doubles{}},
                    FixtureCase{"commaSeparatesNumbers", "comma_line.txt", "y\n", 0, false, false,
                                "", 2, Doubles{1, 5, 2}},
                    FixtureCase{"oneNumberInThePairLayoutEndsTheReading",
                                "pair_with_short_line.txt", "\n\n\n", 0, true, false,
                                "    Line 2 holds a single number", 1, Doubles{10}}),
    [](const testing::TestParamInfo<FixtureCase>& test) { return test.param.name; });

// A fixture of pairs, the sentence the reader must print on its index, and the limits it must take
// from the first column.
struct IndexCase {
  const char* fixture;
  const char* reportLine;
  double xMin;
  double xMax;
};

class IndexReportTest : public testing::TestWithParam<IndexCase> {};

TEST_P(IndexReportTest, ReportsTheShapeOfTheIndex) {
  const IndexCase& c = GetParam();
  // One RETURN answers the notice that the line contains two numbers, the other the report on the
  // index, which can come only after the last pair has been read.
  ReadResult r = readFixture(c.fixture, "\n\n");
  EXPECT_TRUE(r.exhausted);
  EXPECT_TRUE(contains(r.out, "     The line which  has been read contains two numbers."));
  EXPECT_TRUE(contains(r.out, c.reportLine)) << r.out;
  // The limits must equal the literals exactly: they are numbers of the file taken over as they
  // are and not computed from a start and an increment.
  EXPECT_EQ(r.series.xMin, c.xMin);
  EXPECT_EQ(r.series.xMax, c.xMax);
  EXPECT_EQ(r.series.xPlotMin, c.xMin);
  EXPECT_EQ(r.series.xPlotMax, c.xMax);
}

// The last case pins down that equal steps means equal in doubles. Between 0.1 and 0.3 in tenths,
// 0.3 - 0.2 comes out slightly smaller than 0.2 - 0.1, so the index is reported as monotonic and
// not as linear. A tolerance in that comparison would change this expected text.
INSTANTIATE_TEST_SUITE_P(
    Shapes, IndexReportTest,
    testing::Values(IndexCase{"index_linear.txt",
                              "     The index which accompanies the series is linear\n"
                              "     (i.e. it has a constant increment). \n",
                              1, 4},
                    IndexCase{"index_nonlinear.txt",
                              "     The index which accompanies the series is monotonic\n", 1, 8},
                    IndexCase{"index_non_monotonic.txt",
                              "     The index which accompanies  the series is non-monotonic\n", 1,
                              3},
                    IndexCase{"index_tenths.txt",
                              "     The index which accompanies the series is monotonic\n", 0.1,
                              0.3}));

// Files as numpy and R write them: every value of numpy's savetxt with an
// exponent; R's write, five to a line, with exponents for small and large values;
// R's write.csv, a quoted heading line over comma-separated pairs.
TEST(ReadDataFileTest, NumpySavetxtFileReadsAsSingleValues) {
  // A single RETURN suffices, for the notice on single numbers: exponents are part of numbers, so
  // the file raises no ALERT.
  ReadResult r = readFixture("numpy_savetxt.txt", "\n");
  EXPECT_TRUE(r.exhausted);
  EXPECT_FALSE(contains(r.out, kAlert));
  ASSERT_EQ(r.series.length, 12);
  EXPECT_DOUBLE_EQ(r.data[0], std::log(269.0));
  EXPECT_DOUBLE_EQ(r.data[11], std::log(98.0));
  EXPECT_EQ(r.series.xMax, 11.0);
}

TEST(ReadDataFileTest, RWriteFileWithExponentsJoinsItsRows) {
  // The answer y agrees to join the rows of five into one series. The order is row by row, so the
  // first value of the second row, 0.5, follows the fifth of the first.
  ReadResult r = readFixture("r_write_exponents.txt", "y\n");
  EXPECT_TRUE(r.exhausted);
  EXPECT_TRUE(contains(r.out, "     The line which has been read contains 5 numbers."));
  EXPECT_EQ(valuesOf(r), (std::vector<double>{1e-05, 0.000123, 123456789, 2.5e+10, -3.2e-07, 0.5, 1,
                                              1e+05, 1e+15, -42}));
}

TEST(ReadDataFileTest, CsvWithHeadingReadsAsIndexedPairs) {
  // Three RETURNs are needed: for the ALERT over the quoted heading, for the notice on two numbers
  // and for the report on the index. The years 1821 to 1826 become the index and the second column
  // the values.
  ReadResult r = readFixture("csv_with_header.txt", "\n\n\n");
  EXPECT_TRUE(r.exhausted);
  EXPECT_EQ(countOf(r.out, kAlert), 1);
  EXPECT_TRUE(contains(r.out, "     The index which accompanies the series is linear\n"));
  EXPECT_EQ(valuesOf(r), (std::vector<double>{269, 321, 585, 871, 1475, 2821}));
  EXPECT_EQ(r.series.xMin, 1821.0);
  EXPECT_EQ(r.series.xMax, 1826.0);
}

// The usual exports of R and numpy, each fixture exactly as the call named
// writes it (the table of docs/formats.md). The expected values are R's own
// (AirPassengers, sunspot.year, Nile, LakeHuron, lh, airquality$Ozone) or
// numpy.loadtxt's of the same file, missing values left out.
struct ExportCase {
  const char* name;
  const char* fixture;
  const char* answers;  // after the file's name
  int16_t length;
  double first;
  double last;
  double mean;
  double xMin;
  double xMax;
  int alerts;        // "ALERT!" lines
  bool aborted;      // an "ABORT!" line
  const char* text;  // a further text of the transcript
};

void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

class ExportFileTest : public testing::TestWithParam<ExportCase> {};

TEST_P(ExportFileTest, ReadsAsItsTableRowSays) {
  const ExportCase& c = GetParam();
  ReadResult r = readFixture(c.fixture, c.answers);
  EXPECT_TRUE(r.exhausted) << r.out;
  EXPECT_EQ(countOf(r.out, kAlert), c.alerts) << r.out;
  EXPECT_EQ(contains(r.out, kAbort), c.aborted) << r.out;
  EXPECT_TRUE(contains(r.out, c.text)) << r.out;
  // An ASSERT and not an EXPECT: the lines below use length to index the data, and they would
  // compare meaningless elements if the series were shorter than the table says.
  ASSERT_EQ(r.series.length, c.length);
  EXPECT_DOUBLE_EQ(r.data[0], c.first);
  EXPECT_DOUBLE_EQ(r.data[c.length - 1], c.last);
  // R sums in extended precision, the reader in doubles: a few units of the last place apart.
  EXPECT_NEAR(r.series.mean, c.mean, 1e-13 * std::fabs(c.mean));
  EXPECT_EQ(r.series.xMin, c.xMin);
  EXPECT_EQ(r.series.xMax, c.xMax);
}

const char kLinearIndex[] = "     The index which accompanies the series is linear\n";

INSTANTIATE_TEST_SUITE_P(
    Exports, ExportFileTest,
    testing::Values(
        // cat(AirPassengers, file = "ap.txt"): one line without a line end.
        ExportCase{"rCatOneLine", "r_cat_airpassengers.txt", "y\n", 144, 112, 432,
                   280.29861111111109, 0, 143, 0, false,
                   "     The line which has been read contains 144 numbers. The requirement\n"},
        // numpy.savetxt("x.txt", x[None, :]) of cos(0.3 t), t = 0..99.
        ExportCase{"numpySavetxtRow", "numpy_savetxt_row.txt", "y\n", 100, 1.0, -0.1446212711617233,
                   -0.028458265505573274, 0, 99, 0, false, "contains 100 numbers."},
        // write.csv(sunspot.year): "","x" then "1",5.
        ExportCase{"rWriteCsv", "r_write_csv_sunspot.txt", "\n\n\n", 289, 5, 100.2,
                   48.613494809688582, 1, 289, 1, false, kLinearIndex},
        ExportCase{"rWriteCsvWithoutRowNames", "r_write_csv_no_row_names.txt", "\n\n", 100, 1120,
                   740, 919.35, 0, 99, 1, false, "contains a single number."},
        // write.table(as.data.frame(LakeHuron)): "x" then "1" 580.38.
        ExportCase{"rWriteTableDataFrame", "r_write_table_data_frame.txt", "\n\n\n", 98, 580.38,
                   579.96, 579.00408163265308, 1, 98, 1, false, kLinearIndex},
        ExportCase{"rWriteTableQuoted", "r_write_table_quoted.txt", "\n\n\n", 48, 2.4, 2.9, 2.4, 1,
                   48, 1, false, kLinearIndex},
        ExportCase{"rWriteTableUnquoted", "r_write_table_unquoted.txt", "\n\n\n", 48, 2.4, 2.9, 2.4,
                   1, 48, 1, false, kLinearIndex},
        ExportCase{"rWriteOneColumn", "r_write_one_column.txt", "\n", 48, 2.4, 2.9, 2.4, 0, 47, 0,
                   false, "contains a single number."},
        // numpy.savetxt(f, column_stack([t, x]), delimiter=",", header="year,level", comments="").
        ExportCase{"numpySavetxtCsvHeader", "numpy_savetxt_csv_header.txt", "\n\n\n", 98, 580.38,
                   579.96, 579.0040816326531, 1875, 1972, 1, false, kLinearIndex},
        // numpy.savetxt(f, x, header="Lake Huron level"): "# Lake Huron level", a
        // comment, skipped without an ALERT and counted once at the end.
        ExportCase{"numpySavetxtHeader", "numpy_savetxt_header.txt", "\n\n", 6, 580.38, 580.39,
                   580.6983333333334, 0, 5, 0, false,
                   "    1 comment line (beginning with #) has been skipped.\n"},
        // numpy.savetxt(f, x, encoding="utf-8-sig"): a byte-order mark before the first value.
        ExportCase{"numpySavetxtByteOrderMark", "numpy_savetxt_bom.txt", "\n", 10, 580.38, 581.32,
                   580.8149999999999, 0, 9, 0, false, "contains a single number."},
        // Missing values: within the first five lines skipped with a word, further
        // down the end of the reading, named by line.
        ExportCase{
            "rWriteNaNearTheTop", "r_write_na_near_top.txt", "\n\n", 5, 2.5, 5, 3.9, 0, 4, 1, false,
            "    Line 2 holds a missing value (NA); the series must be complete.\n"
            "    The line is skipped: the series is read without it.\n"
            "    Fill or remove the missing values (R: na.omit(x); numpy: x[~isnan(x)]).\n\n"},
        ExportCase{"numpySavetxtNan", "numpy_savetxt_nan.txt", "\n\n", 5, 0.25, 1.5, 0.9, 0, 4, 1,
                   false, "    Line 3 holds a missing value (nan); the series must be complete.\n"},
        // write.csv(..., na = "", row.names = FALSE): "1823," in a file of pairs.
        ExportCase{
            "rWriteCsvEmptyField", "r_write_csv_empty_field.txt", "\n\n\n\n", 7, 269, 5943,
            15628.0 / 7.0, 1821, 1828, 2, false,
            "    Line 4 holds a missing value (an empty field); the series must be complete.\n"},
        // write.csv(airquality["Ozone"], row.names = FALSE): NA on line 6.
        ExportCase{"rWriteCsvNa", "r_write_csv_na.txt", "\n\n\n", 4, 41, 18, 26.75, 0, 3, 1, true,
                   "\n    ABORT!\n\n"
                   "    Line 6 holds a missing value (NA); the series must be complete.\n"
                   "    The attempt to read the file has been discontinued.\n\n"
                   "    A total of 4 data points have been read.\n"
                   "    Line 6: <<NA>>\n"},
        // write.csv2: the decimal comma separates, so 1,5 is the pair (1, 5).
        ExportCase{"rWriteCsv2DecimalComma", "r_write_csv2.txt", "\n\n\n", 3, 5, 5, 5, 1, 3, 1,
                   false, kLinearIndex}),
    [](const testing::TestParamInfo<ExportCase>& test) { return test.param.name; });

// A line and the text a function of the reader makes of it.
struct LineTextCase {
  const char* line;
  const char* text;
};

// Quotes go only where the quoted part is by itself one well-formed number. "1 2" holds two
// numbers, "+1" is none by the rules of splitNumbers, and an open quote has no end, so these stay
// as they are. Keeping the quotes around text matters because a heading such as "","x" must still
// be recognised as text.
TEST(UnquoteNumbersTest, QuotedNumbersLoseTheirQuotesQuotedTextKeepsThem) {
  const LineTextCase cases[] = {
      {"\"1\",5", "1,5"},
      {"\"1\" 580.38", "1 580.38"},
      {"\"-2.5e+01\"\t\"3\"", "-2.5e+01\t3"},
      {"\"\",\"x\"", "\"\",\"x\""},
      {"\"x\"", "\"x\""},
      {"\"1 2\"", "\"1 2\""},
      {"\"1", "\"1"},
      {"\"+1\",2", "\"+1\",2"},
      {"1 2", "1 2"},
  };
  for (const LineTextCase& c : cases) EXPECT_EQ(unquoteNumbers(c.line), c.text) << c.line;
}

// The result is the first missing value, spelled as in the line and with its sign. It is named
// only if the rest of the line consists of numbers, so "NA values" and a quoted "x" before NA
// remain plain text. An empty field lies before, between or after commas, blanks included, but a
// line of separators alone has none: it counts as blank. Inf is not treated as a missing value.
TEST(MissingValueInTest, NamesTheMissingValueOfALineOfNumbers) {
  const LineTextCase cases[] = {
      {"NA", "NA"},
      {"1 NA", "NA"},
      {"1,NA,nan", "NA"},
      {"nan", "nan"},
      {"-nan 2", "-nan"},
      {"NaN", "NaN"},
      {"1,,3", "an empty field"},
      {"1821,", "an empty field"},
      {",5", "an empty field"},
      {"1, \t,3", "an empty field"},
      // No missing value: numbers only, separators only, or other text.
      {"1,5 2", ""},
      {"1 2 3", ""},
      {" ,\t, ", ""},
      {"", ""},
      {"NA values", ""},
      {"banana", ""},
      {"\"x\",NA", ""},
      {"N/A", ""},
      {"Inf", ""},
  };
  for (const LineTextCase& c : cases) EXPECT_EQ(missingValueIn(c.line), c.text) << c.line;
}

// A lone CR ends a data line as LF and CR LF do; the console's reader keeps it.
TEST(DataLineTest, EveryLineEndEndsALine) {
  // Traced through: CR ends a, CR LF together end b, LF ends c, each of the next two CRs ends an
  // empty line, and the final CR ends d. No further empty line follows it, because nothing comes
  // after the last line end.
  std::istringstream in("a\rb\r\nc\n\r\rd\r");
  std::vector<std::string> lines;
  std::string line;
  bool cut = false;
  while (readDataLine(in, line, 8, cut)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "", "", "d"}));
  EXPECT_TRUE(in.eof());
}

TEST(DataLineTest, CutLongLineEndsAtALoneCr) {
  // With a limit of 8 the letters i and j are dropped, and the dropping must stop at the CR. If
  // the rest were skipped up to an LF, the line z would be lost with it.
  std::istringstream in("abcdefghij\rz");
  std::string line;
  bool cut = false;
  ASSERT_TRUE(readDataLine(in, line, 8, cut));
  EXPECT_EQ(line, "abcdefgh");
  EXPECT_TRUE(cut);
  ASSERT_TRUE(readDataLine(in, line, 8, cut));
  EXPECT_EQ(line, "z");
  // The flag describes the latest line, so each call has to set it anew. Otherwise one long line
  // would mark all lines after it as cut.
  EXPECT_FALSE(cut);
}

// Lines as readDataLine takes them from text, and as the blocks give them.
std::vector<std::string> dataLinesOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  std::string line;
  // The limit used below is so large that no line is cut. It is one less than npos so that adding
  // 1 to it still gives a valid size; npos + 1 would wrap around to 0.
  bool cut = false;
  while (readDataLine(in, line, std::string::npos - 1, cut)) lines.push_back(line);
  return lines;
}

// Collects the lines the block reader gives. Each line is a view that does not own its characters,
// so it is copied into a string before the next one is fetched. endLeft receives what
// blockLinesLeft says after the last line.
std::vector<std::string> blockLinesOfText(const std::string& text, bool& endLeft) {
  std::istringstream in(text);
  BlockLines blocks = blockLinesOf(in);
  std::vector<std::string> lines;
  std::string_view line;
  while (nextBlockLine(blocks, line)) lines.emplace_back(line);
  endLeft = blockLinesLeft(blocks);
  // At the end the stream must look as it does after a line reader has run out of input: eof and
  // fail set, bad not set. Bad is kept for failed reads, and a caller can tell the two apart by
  // it.
  EXPECT_TRUE(in.eof() && in.fail() && !in.bad());
  return lines;
}

// The blocks of a whole pass give the lines readDataLine gives, also where a
// line, or a CR LF, spans two blocks (64 KiB).
TEST(DataLineTest, BlocksGiveTheLinesOfTheLineReader) {
  // As long as one block, which puts the line ends of the texts at chosen places. 65,535 letters
  // and a CR fill the first block, so the LF opens the second and must not give an empty line,
  // while a second CR in that place must. With 65,534 letters the CR LF ends exactly with the
  // block. The last text has a line that runs over more than one block.
  const std::string block(65536, 'x');
  const std::string texts[] = {
      "",
      "a",
      "a\rb\r\nc\n\r\rd\r",
      "1\n2\n\n3",
      block.substr(1) + "\r\nnext\n",
      block.substr(1) + "\r\rnext",
      block.substr(2) + "\r\nnext",
      block + "\n" + block + block + "\rz\n",
  };
  for (const std::string& text : texts) {
    // Starts as true, so the false expected below must have been set by the call.
    bool endLeft = true;
    EXPECT_EQ(blockLinesOfText(text, endLeft), dataLinesOf(text)) << text.substr(0, 20);
    EXPECT_FALSE(endLeft);
  }
}

// rest is what follows in the file once the series is full. bounded tells whether the count
// stopped at its bound, so that values is a lower limit and not the total.
struct FurtherCountCase {
  const char* name;
  std::string rest;
  DataLayout layout;
  CountBound bound;
  int64_t values;
  bool bounded;
};

void PrintTo(const FurtherCountCase& c, std::ostream* os) { *os << c.name; }

// Repeats the text as given and adds no line end of its own. linesOf(9, "1\n") makes nine lines,
// while linesOf(700, "7 ") makes one line of 700 numbers.
std::string linesOf(int n, const std::string& line) {
  std::string text;
  for (int j = 0; j < n; ++j) text += line;
  return text;
}

class FurtherValuesTest : public testing::TestWithParam<FurtherCountCase> {};

// The values after a full series are counted up to a line that would end the
// reading, and never beyond the bound: then the count says there are more.
TEST_P(FurtherValuesTest, CountsWithinTheBound) {
  const FurtherCountCase& c = GetParam();
  std::istringstream in(c.rest);
  const ValueCount count = countFurtherValues(in, c.layout, c.bound);
  EXPECT_EQ(count.values, c.values);
  EXPECT_EQ(count.bounded, c.bounded);
}

// A file buffer whose reads fail with an I/O error after its first lines.
class FailingAfterLines : public std::streambuf {
 public:
  explicit FailingAfterLines(std::string lines) : lines_(std::move(lines)) {}

 protected:
  // The first call offers the whole text and returns its first character without consuming it, as
  // underflow must. A second call comes when the text is used up, and it throws. The text must not
  // be empty, since its first character is returned.
  int_type underflow() override {
    if (given_) throw std::ios_base::failure("read", std::error_code(EIO, std::system_category()));
    given_ = true;
    setg(lines_.data(), lines_.data(), lines_.data() + lines_.size());
    return traits_type::to_int_type(lines_[0]);
  }

 private:
  std::string lines_;
  bool given_ = false;
};

// A read that fails while the values are counted leaves the stream bad, with
// errno its reason, for the reading to report.
TEST(FurtherValuesFaultTest, FailedReadLeavesTheStreamBad) {
  FailingAfterLines buffer("1\n2\n3\n");
  std::istream in(&buffer);
  // Throwing the exception does not set errno. It is cleared here so that the EIO found afterwards
  // must come from the reading code, which has to take it over from the exception.
  errno = 0;
  const ValueCount count = countFurtherValues(in, DataLayout::single, CountBound{});
  EXPECT_TRUE(in.bad());
  EXPECT_EQ(errno, EIO);
  // Only an upper limit is checked. How many of the three lines are counted before the failure
  // depends on how much the reading takes in at once.
  EXPECT_LE(count.values, 3);
}

// A minute is far more than these small inputs need, so the cases that use it are decided by the
// number of values and not by the speed of the machine.
constexpr CountBound kTenValues{10, std::chrono::milliseconds(60000)};

// Ten values under a bound of ten are a complete count, and an eleventh turns it into a bounded
// one that still says 10. Joined rows count by whole lines: 4, 8, 12, so the count passes the
// bound and stops at 12 with a row left over. A pair counts as one value. A missing value ends the
// count at the 2 values before it.
INSTANTIATE_TEST_SUITE_P(
    Counts, FurtherValuesTest,
    testing::Values(
        FurtherCountCase{"allCounted", linesOf(9, "1\n"), DataLayout::single, kTenValues, 9, false},
        FurtherCountCase{"exactlyTheBound", linesOf(10, "1\n"), DataLayout::single, kTenValues, 10,
                         false},
        FurtherCountCase{"beyondTheBound", linesOf(11, "1\n"), DataLayout::single, kTenValues, 10,
                         true},
        FurtherCountCase{"joinedRowsPassTheBound", linesOf(4, "1 2 3 4\n"), DataLayout::joined,
                         kTenValues, 12, true},
        FurtherCountCase{"pairsCountOneEach", linesOf(5, "1 2\n"), DataLayout::pair, kTenValues, 5,
                         false},
        FurtherCountCase{"missingValueEndsTheCount", "1\n2\nNA\n3\n", DataLayout::single,
                         kTenValues, 2, false},
        FurtherCountCase{"quotedPairsCount", "\"1\",5\n\"2\",6\n", DataLayout::pair, kTenValues, 2,
                         false},
        // No time at all: the clock, read every 1024 lines, stops the count there.
        FurtherCountCase{"outOfTime", linesOf(5000, "1\n"), DataLayout::single,
                         CountBound{10'000'000, std::chrono::milliseconds(0)}, 1024, true}),
    [](const testing::TestParamInfo<FurtherCountCase>& test) { return test.param.name; });

// A huge file is not read to its end to count its values: the count stops at
// its bound (10 million values, or 5 seconds on a slow machine) and says
// "more than".
TEST(ReadDataFileTest, HugeFileIsCountedOnlyUpToTheBound) {
  std::string path = scratchDirectory() + "/huge.txt";
  {
    // The inner block closes the file, and with it writes out the last buffer, before the reader
    // opens it. The lines number just over the ten million that stop the count.
    std::ofstream file(path, std::ios::binary);
    const std::string block = linesOf(1 << 16, "1\n");
    for (int j = 0; j < 160; ++j) file << block;  // 10,485,760 lines
  }
  ReadResult r = readPath(path, "\n\n");
  EXPECT_TRUE(r.exhausted);
  EXPECT_EQ(r.series.length, 601);
  // The number between the two pieces is left open, because it depends on whether the values or
  // the time ran out first.
  EXPECT_TRUE(containsInOrder(r.out, {"    This file holds more than ",
                                      " values. The first 601 of them have been read;\n"}))
      << r.out;
  EXPECT_FALSE(contains(r.out, "This file holds 10485760 values."));
}

TEST(ReadDataFileTest, SevenHundredSingleValuesKeepTheFirst601AndSaySo) {
  std::string content;
  for (int j = 0; j < 700; ++j) content += std::to_string(j) + "\n";
  ReadResult r = readPath(scratchFile(content), "\n\n");
  EXPECT_TRUE(r.exhausted);
  EXPECT_TRUE(contains(r.out,
                       "\n    This file holds 700 values. The first 601 of them have been read;\n"
                       "    a series holds at most 601 values.\n\n" +
                           std::string(60, ' ') + "<RETURN>\n"));
  ASSERT_EQ(r.series.length, 601);
  // Line j holds the value j, so 600 in position 600 shows that the first 601 values were kept in
  // order and none was dropped on the way.
  EXPECT_EQ(r.data[600], 600.0);
  EXPECT_EQ(r.series.xMax, 600.0);
}

// A file at or beyond the capacity of a series. length is what must be kept of it, and holds the
// beginning of the sentence on the total, empty where no such sentence may appear.
struct OverCapacityCase {
  const char* name;
  std::string content;
  std::string answers;
  int16_t length;
  const char* holds;  // the count line, "" when the file fits
};

// 601 lines of pairs, then what follows them.
std::string pairsThen(const std::string& rest) {
  std::string content;
  for (int j = 0; j < 601; ++j) content += std::to_string(j) + " 1\n";
  return content + rest;
}

class OverCapacityTest : public testing::TestWithParam<OverCapacityCase> {};

TEST_P(OverCapacityTest, CountsTheValuesBeyondTheCapacity) {
  const OverCapacityCase& c = GetParam();
  ReadResult r = readPath(scratchFile(c.content), c.answers);
  EXPECT_TRUE(r.exhausted);
  EXPECT_EQ(r.series.length, c.length);
  // The test on the first character asks whether the string is empty. The sentence must appear
  // exactly when the case names one, so a file that fits must not raise the notice.
  EXPECT_EQ(contains(r.out, "    This file holds"), c.holds[0] != 0);
  if (c.holds[0] != 0) {
    EXPECT_TRUE(contains(r.out, c.holds)) << r.out;
  }
  // A text line after the series is full ends the count but is no ABORT, since by then the values
  // to be kept have all been read.
  EXPECT_FALSE(contains(r.out, kAbort));
}

// Files of pairs need two RETURNs and a third for the notice on the capacity. Joined rows are kept
// whole: 150 rows of 4 make 600 and the next would reach 604, so 600 of the 640 values stay. A
// line too long for any series is divided instead: after two rows of 3, the line of 700 gives its
// first 595 values to reach 601, out of 706. Blank lines add nothing to the count.
INSTANTIATE_TEST_SUITE_P(
    Files, OverCapacityTest,
    testing::Values(
        OverCapacityCase{"exactlyFull", pairsThen(""), "\n\n", 601, ""},
        OverCapacityCase{"blankLinesAfter", pairsThen("\n  \n"), "\n\n", 601, ""},
        OverCapacityCase{"pairsBeyond", pairsThen("601 1\n\n602 1\n"), "\n\n\n", 601,
                         "This file holds 603 values. The first 601"},
        // The count ends where the reading would have ended: a text line, a short pair.
        OverCapacityCase{"textLineEndsTheCount", pairsThen("601 1\nend\n602 1\n"), "\n\n\n", 601,
                         "This file holds 602 values."},
        OverCapacityCase{"shortPairEndsTheCount", pairsThen("601 1\n7\n602 1\n"), "\n\n\n", 601,
                         "This file holds 602 values."},
        // Lines are counted whole, however long.
        OverCapacityCase{"longPairIsCounted", pairsThen("601" + std::string(300, ' ') + "1\n"),
                         "\n\n\n", 601, "This file holds 602 values."},
        OverCapacityCase{"longLineIsCounted",
                         pairsThen("601 1\n" + std::string(4097, ' ') + "\n602 1\n"), "\n\n\n", 601,
                         "This file holds 603 values."},
        OverCapacityCase{"joinedRows",
                         [] {
                           std::string content;
                           for (int line = 0; line < 160; ++line) content += "1 2 3 4\n";
                           return content;
                         }(),
                         "y\n\n", 600,
                         "This file holds 640 values. The first 600 of them have been read;"},
        // A line longer than a whole row (a series on one line) fills the series.
        OverCapacityCase{"oneLineOf700", linesOf(700, "7 ") + "\n", "y\n\n", 601,
                         "This file holds 700 values. The first 601 of them have been read;"},
        OverCapacityCase{"longLineAfterRows", linesOf(2, "1 2 3\n") + linesOf(700, "7 "), "y\n\n",
                         601, "This file holds 706 values. The first 601 of them have been read;"}),
    [](const testing::TestParamInfo<OverCapacityCase>& param) { return param.param.name; });

TEST(ReadDataFileTest, JoinedRowsStopBeforeTheLineThatOverflows) {
  // 151 rows of 4 make 604 values, numbered 0 to 603 in reading order. The last row starts at
  // position 600, where one place is left for its four values, so none of them is taken.
  std::string content;
  for (int line = 0; line < 151; ++line) {
    for (int j = 0; j < 4; ++j) content += std::to_string(4 * line + j) + " ";
    content += "\n";
  }
  ReadResult r = readPath(scratchFile(content), "y\n\n");
  ASSERT_EQ(r.series.length, 600);
  // Value t in position t shows that the rows were joined without a gap or a repeat. The ASSERT
  // ends the loop at the first difference, which spares up to 600 messages.
  for (int t = 0; t < 600; ++t) ASSERT_EQ(r.data[t], t);
}

TEST(ReadDataFileTest, JoinedRowsFillTheLastPosition) {
  std::string content;
  // 150 rows of 4 fill the positions 0 to 599, and the single 9 fits into position 600. A check of
  // the capacity that is off by one would drop it.
  for (int line = 0; line < 150; ++line) content += "1 2 3 4\n";
  content += "9\n";
  ReadResult r = readPath(scratchFile(content), "y\n");
  ASSERT_EQ(r.series.length, 601);
  EXPECT_EQ(r.data[600], 9.0);
}

TEST(ReadDataFileTest, SingleLayoutIgnoresFurtherNumbersUpToTheLastPosition) {
  std::string content;
  for (int j = 0; j < 600; ++j) content += "1\n";
  // The first line has set the layout to single numbers, so 7 is taken and 8 and 9 are ignored.
  // They must not count against the capacity either: with one place left, a check on all three
  // numbers would refuse the line.
  content += "7 8 9\n";
  ReadResult r = readPath(scratchFile(content), "\n");
  ASSERT_EQ(r.series.length, 601);
  EXPECT_EQ(r.data[600], 7.0);
}

struct ContentCase {
  const char* name;
  std::string content;
  Doubles values;
};

void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.name; }

class ContentValuesTest : public testing::TestWithParam<ContentCase> {};

TEST_P(ContentValuesTest, ReadsTheValuesWithoutAlert) {
  const ContentCase& c = GetParam();
  // The one RETURN answers the notice on single numbers. Blank lines, line ends of any kind and
  // quoted numbers must not raise a screen of their own.
  ReadResult r = readPath(scratchFile(c.content), "\n");
  EXPECT_TRUE(r.exhausted);
  EXPECT_FALSE(contains(r.out, kAlert));
  EXPECT_EQ(valuesOf(r), c.values);
}

// In the first case the empty lines and the line of blanks, a tab and a comma give no value, and
// the last line counts although it has no line end. An empty line in front does not keep the next
// one from deciding the layout.
INSTANTIATE_TEST_SUITE_P(
    Contents, ContentValuesTest,
    testing::Values(ContentCase{"lineEndsBlankLinesAndLastLineWithoutEnd",
                                "\r\n1.5\r\n\r\n  \t, \r\n2.5\r\n-3",
                                {1.5, 2.5, -3}},
                    ContentCase{"trailingEmptyLinesAddNoValue", "1\n2\n\n\n", {1, 2}},
                    ContentCase{"classicMacLineEnds", "1.5\r2.5\r\r-3\r", {1.5, 2.5, -3}},
                    ContentCase{"mixedLineEnds", "1\r2\r\n3\n4", {1, 2, 3, 4}},
                    ContentCase{"quotedValues", "\"2.5\"\n\"3\"\n", {2.5, 3}}),
    [](const testing::TestParamInfo<ContentCase>& test) { return test.param.name; });

// Lines are read whole, however long: a cut could cut a number.
struct LongLineCase {
  const char* name;
  std::string content;
  std::string answers;
  Doubles values;
  std::string abort;  // the reason and the count line after "ABORT!", if any
};

void PrintTo(const LongLineCase& c, std::ostream* os) { *os << c.name; }

// A row of 50 values of 20 characters each: 0.5, 1.5, ..., 49.5.
std::string rowOfFifty() {
  std::string row;
  for (int j = 0; j < 50; ++j) {
    std::string value = std::to_string(j) + ".5";
    // Zeros pad every value to 20 characters, which does not change it: 0.5 and 0.500 are the same
    // double. With the blanks the row is 1,050 characters long, so a reader with a short line
    // buffer would lose values.
    row += value + std::string(20 - value.size(), '0') + " ";
  }
  return row;
}

// The values of rowOfFifty as doubles. Halves are exact in binary, so they can be compared without
// a tolerance.
Doubles halves(int n) {
  Doubles values;
  for (int j = 0; j < n; ++j) values.push_back(j + 0.5);
  return values;
}

class LongLineTest : public testing::TestWithParam<LongLineCase> {};

TEST_P(LongLineTest, ReadWholeOrRefused) {
  const LongLineCase& c = GetParam();
  ReadResult r = readPath(scratchFile(c.content), c.answers);
  EXPECT_TRUE(r.exhausted);
  EXPECT_EQ(valuesOf(r), c.values);
  EXPECT_EQ(contains(r.out, kAbort), !c.abort.empty());
  if (!c.abort.empty()) {
    // The expected text begins directly under the ABORT line, so the reason must be the one
    // belonging to this abort and not a sentence from another screen.
    EXPECT_TRUE(contains(r.out, std::string(kAbort) + "\n" + c.abort)) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LongLineTest,
    testing::Values(
        LongLineCase{"indexBlanksAndANumber",
                     "0" + std::string(250, ' ') + "123456789\n1 5\n",
                     "\n\n",
                     {123456789, 5},
                     ""},
        LongLineCase{"rowOfFiftyValuesJoined", rowOfFifty() + "\n", "Y\n", halves(50), ""},
        LongLineCase{
            "exactly4096Characters", std::string(4095, ' ') + "7\r\n8\n", "\n", {7, 8}, ""},
        LongLineCase{"oneCharacterMoreIsReadToo",
                     "1\n2\n" + std::string(4096, ' ') + "7\n3\n",
                     "\n",
                     {1, 2, 7, 3},
                     ""},
        // A megabyte of digits is no number of a double: text, shown by its
        // first 40 characters.
        LongLineCase{"megabyteOfDigitsAfterValues",
                     "1\n2\n3\n4\n5\n6\n" + std::string(1 << 20, '9') + "\n2\n",
                     "\n\n",
                     {1, 2, 3, 4, 5, 6},
                     "    This  file contains non-numeric symbols which are  not confined to\n"
                     "    the top of the file. The attempt to read it has been discontinued.\n\n"
                     "    A total of 6 data points have been read.\n"
                     "    Line 7: <<" +
                         std::string(40, '9') + "...>>\n" + kTextRemedy + std::string(62, ' ') +
                         "<RETURN>"}),
    [](const testing::TestParamInfo<LongLineCase>& param) {
      return std::string(param.param.name);
    });

struct BoundedLineCase {
  const char* name;
  std::string input;
  std::vector<std::string> lines;  // the lines read before the end
};

void PrintTo(const BoundedLineCase& c, std::ostream* os) { *os << c.name; }

class BoundedLineTest : public testing::TestWithParam<BoundedLineCase> {};

TEST_P(BoundedLineTest, LineEndsAndTheCut) {
  const BoundedLineCase& c = GetParam();
  std::istringstream in(c.input);
  std::vector<std::string> lines;
  std::string line;
  while (readBoundedLine(in, line)) lines.push_back(line);
  EXPECT_EQ(lines, c.lines);
  // The failed call at the end must also clear the line, so that a caller cannot take the previous
  // line for a new one.
  EXPECT_TRUE(line.empty());
  EXPECT_TRUE(in.eof());
}

// The longest line readBoundedLine keeps when it is called without a limit of its own.
const std::string k255(255, 'a');

// Here a CR belongs to the line end only directly before an LF or at the end of the input, so
// "a\r\r\n" keeps one CR and "\rb" keeps its own. This differs from readDataLine, where a lone CR
// ends a line. The CR of a CR LF does not count towards the 255 characters. After a cut the rest
// is skipped up to the LF, and the next line read is z.
INSTANTIATE_TEST_SUITE_P(
    Lines, BoundedLineTest,
    testing::Values(BoundedLineCase{"Empty", "", {}},
                    BoundedLineCase{"LfAndCrLf", "a\nb\r\n\r\n\n", {"a", "b", "", ""}},
                    BoundedLineCase{"LastLineWithoutEnd", "a\n b ", {"a", " b "}},
                    BoundedLineCase{"OnlyTheLastCrGoes", "a\r\r\n\rb\n", {"a\r", "\rb"}},
                    BoundedLineCase{"LoneCrAtTheEnd", "a\r", {"a"}},
                    BoundedLineCase{"Exactly255", k255 + "\nz\n", {k255, "z"}},
                    BoundedLineCase{"CrAfter255", k255 + "\r\nz", {k255, "z"}},
                    BoundedLineCase{"CutAt255", k255 + "bc\r\nz\n", {k255, "z"}},
                    BoundedLineCase{"CrAt256InsideTheLine", k255 + "\rbc\nz\n", {k255, "z"}},
                    BoundedLineCase{"CutWithoutLineEnd", k255 + std::string(1000, 'b'), {k255}}),
    [](const testing::TestParamInfo<BoundedLineCase>& param) {
      return std::string(param.param.name);
    });

// The skipped part of a long line is not stored: the line never grows far
// beyond the cut, whatever the length of the line in the file.
TEST(BoundedLineTest, StorageStaysBoundedForAMegabyteLine) {
  std::istringstream in(std::string(1 << 20, 'x') + "\nnext\n");
  std::string line;
  ASSERT_TRUE(readBoundedLine(in, line));
  EXPECT_EQ(line, std::string(255, 'x'));
  EXPECT_LT(line.capacity(), 4096u);
  ASSERT_TRUE(readBoundedLine(in, line));
  EXPECT_EQ(line, "next");
}

// A buffer whose reads fail after a few characters, as a file's does on an
// I/O error.
struct FailingBuffer : std::streambuf {
  std::string text = "12\n3";
  int_type underflow() override {
    // Before setg has been called the read pointer is null, which marks the first call. The text
    // then holds one complete line and the start of a second, so the failure strikes in the middle
    // of a line.
    if (gptr() == nullptr) {
      setg(text.data(), text.data(), text.data() + text.size());
      return traits_type::to_int_type(text[0]);
    }
    throw std::ios_base::failure("read error", std::error_code(EIO, std::system_category()));
  }
};

TEST(BoundedLineTest, FailingReadEndsWithTheBadStateAndItsReason) {
  FailingBuffer buffer;
  std::istream in(&buffer);
  std::string line;
  ASSERT_TRUE(readBoundedLine(in, line));
  EXPECT_EQ(line, "12");
  errno = 0;
  // The character 3 had been delivered before the failure, but it is not handed out as a last
  // line. Half a number would otherwise pass for a whole one.
  EXPECT_FALSE(readBoundedLine(in, line));
  EXPECT_TRUE(in.bad());
  EXPECT_EQ(errno, EIO);
}

// With a limit of its own the reader says whether it cut the line; the line
// after a cut one is read as it stands.
struct LimitCase {
  const char* name;
  std::string input;  // followed by the line "z"
  std::string line;
  bool cut;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class LineLimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(LineLimitTest, TellsWhetherTheLineWasCut) {
  const LimitCase& c = GetParam();
  std::istringstream in(c.input + "z\n");
  std::string line;
  // Starts as the opposite of the expected value, so the check fails if the call leaves the flag
  // untouched.
  bool cut = !c.cut;
  ASSERT_TRUE(readBoundedLine(in, line, 8, cut));
  EXPECT_EQ(line, c.line);
  EXPECT_EQ(cut, c.cut);
  // The second read shows that a cut consumes the whole line and its end: what comes next is z and
  // not the remainder of the long line.
  ASSERT_TRUE(readBoundedLine(in, line, 8, cut));
  EXPECT_EQ(line, "z");
  EXPECT_FALSE(cut);
}

// The limit of 8 concerns characters of the line alone. A CR that is part of the line end does not
// make a line of 8 a cut one, whereas a CR followed by x is content beyond the limit and does.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineLimitTest,
    testing::Values(LimitCase{"Shorter", "abc\n", "abc", false},
                    LimitCase{"AtTheLimit", "abcdefgh\n", "abcdefgh", false},
                    LimitCase{"CrAfterTheLimit", "abcdefgh\r\n", "abcdefgh", false},
                    LimitCase{"OneMore", "abcdefghi\n", "abcdefgh", true},
                    LimitCase{"CrInsideTheCut", "abcdefgh\rx\n", "abcdefgh", true},
                    LimitCase{"FarLonger", std::string(5000, 'a') + "\n", "aaaaaaaa", true}),
    [](const testing::TestParamInfo<LimitCase>& param) { return std::string(param.param.name); });

// The ABORT screen names the line that ended the reading by its number and
// its first 40 characters, as the console can show them.
TEST(ReadDataFileTest, AbortNamesTheLineByNumberAndFirstCharacters) {
  struct Case {
    std::string line;
    std::string shown;
  };
  // Two bytes in UTF-8 but one character. 41 of them are 82 bytes, and the expected display keeps
  // 80, so the limit of 40 counts characters and never splits one.
  const std::string e = "\xC3\xA9";  // é
  std::string manyE;
  for (int j = 0; j < 41; ++j) manyE += e;
  // Exactly 40 characters are shown without dots, 41 with them. A tab becomes a blank, and the
  // escape and delete characters become question marks, so the line cannot send control sequences
  // to the terminal.
  const Case cases[] = {
      {"the end", "the end"},
      {std::string(40, 'x'), std::string(40, 'x')},
      {std::string(41, 'x'), std::string(40, 'x') + "..."},
      {"a\tb\x1b[31mc\x7f", "a b?[31mc?"},
      {manyE, manyE.substr(0, 80) + "..."},
  };
  for (const Case& c : cases) {
    ReadResult r = readPath(scratchFile("1\n2\n3\n4\n5\n6\n" + c.line + "\n8\n"), "\n\n");
    EXPECT_TRUE(contains(r.out,
                         "    A total of 6 data points have been read.\n"
                         "    Line 7: <<" +
                             c.shown + ">>\n" + kTextRemedy + std::string(62, ' ') + "<RETURN>"))
        << r.out;
  }
}

TEST(ReadDataFileTest, RefusedJoinNamesTheLine) {
  ReadResult r = readFixture("rows_of_three.txt", "n\n\n");
  EXPECT_TRUE(contains(
      r.out, std::string(kRowsRefused) + "     Line 1: <<1 2 3>>\n" +
                 "     Write one value per line, or values and an index in two columns.\n" +
                 std::string(60, ' ') + "<RETURN>"))
      << r.out;
}

// A byte-order mark is skipped at the start of the file only; elsewhere it is text.
TEST(ReadDataFileTest, ByteOrderMarkOnlyAtTheStart) {
  ReadResult r = readPath(scratchFile("\xEF\xBB\xBF"
                                      "1.5\n2\n\xEF\xBB\xBF"
                                      "3\n4\n"),
                          "\n\n");
  EXPECT_TRUE(r.exhausted);
  EXPECT_EQ(countOf(r.out, kAlert), 1);
  EXPECT_EQ(valuesOf(r), (std::vector<double>{1.5, 2, 4}));
}

TEST(ReadDataFileTest, FileWithoutNumbersGivesLengthZero) {
  Series start;
  start.length = 3;
  start.mean = 7.0;
  // No answers are given beyond the name, as a file of blank lines leads to no notice. The series
  // is replaced by one of length 0, but its mean stays at 7.0: without values no statistics are
  // computed, and a caller must look at length first.
  ReadResult r = readPath(scratchFile("\n\n"), "", start);
  EXPECT_TRUE(r.replaced);
  EXPECT_EQ(r.series.length, 0);
  EXPECT_EQ(r.series.mean, 7.0);
}

TEST(ReadDataFileTest, EmptyNameReadsNothing) {
  Series start;
  start.length = 3;
  ScriptedConsole console("\n");
  Vector data;
  // At this level an empty name counts as a reading of nothing and returns true with length 0.
  // Keeping a series that is already there is left to readAndNameData, as its own tests show.
  EXPECT_TRUE(readDataFile(start, data, kDataMaxIndex));
  EXPECT_EQ(start.length, 0);
}

// Lines made of numeric characters that do not form numbers. They must be handled like text:
// skipped with an ALERT near the top, the end of the reading further down.
class MalformedLineTest : public testing::TestWithParam<const char*> {};

TEST_P(MalformedLineTest, NearTheTopItIsSkippedWithAnAlert) {
  ReadResult r = readPath(scratchFile(std::string("1\n") + GetParam() + "\n2\n"), "\n\n");
  EXPECT_TRUE(r.exhausted);
  EXPECT_EQ(countOf(r.out, kAlert), 1);
  EXPECT_EQ(valuesOf(r), (std::vector<double>{1, 2}));
}

TEST_P(MalformedLineTest, AfterTheTopItEndsTheReading) {
  ReadResult r =
      readPath(scratchFile(std::string("1\n2\n3\n4\n5\n6\n") + GetParam() + "\n8\n"), "\n\n");
  EXPECT_TRUE(r.exhausted);
  EXPECT_TRUE(contains(r.out, "    A total of 6 data points have been read.\n"));
  EXPECT_EQ(r.series.length, 6);
}

// In "5 - 6" the minus stands alone between two good numbers. It spoils the whole line, so neither
// 5 nor 6 is taken.
INSTANTIATE_TEST_SUITE_P(Lines, MalformedLineTest,
                         testing::Values("+3", "1.2.3", "4-5", "-", ".", "5 - 6"));

TEST(ReadDataFileTest, MissingFileIsReportedAndChangesNothing) {
  Series start;
  start.length = 3;
  start.mean = 1.5;
  std::string path = scratchDirectory() + "/absent.txt";
  ReadResult r = readPath(path, "\n", start);
  // false tells the caller that the old series still holds. readAndNameData depends on it to leave
  // the name and the flags as they are.
  EXPECT_FALSE(r.replaced);
  EXPECT_TRUE(r.exhausted);
  EXPECT_TRUE(contains(r.out, "\"" + path + "\" cannot be opened: No such file or directory"));
  EXPECT_EQ(r.series.length, 3);
  EXPECT_EQ(r.series.mean, 1.5);
}

TEST(ReadDataFileTest, DirectoryIsReportedAndChangesNothing) {
  Series start;
  start.length = 2;
  std::string path = scratchDirectory();
  ReadResult r = readPath(path, "\n", start);
  EXPECT_FALSE(r.replaced);
  // A directory can be opened for reading on Linux and fails only when it is read, so success in
  // opening is not enough to accept a path.
  EXPECT_TRUE(contains(r.out, "\"" + path + "\" cannot be opened: Is a directory"));
  EXPECT_EQ(r.series.length, 2);
}

// A device never ends (/dev/zero) or is not a file of data: refused before reading.
TEST(ReadDataFileTest, DeviceIsReportedAndChangesNothing) {
  Series start;
  start.length = 2;
  ReadResult r = readPath("/dev/zero", "\n", start);
  EXPECT_FALSE(r.replaced);
  EXPECT_TRUE(contains(r.out, "\"/dev/zero\" cannot be opened: it is a device, not a data file"));
  EXPECT_EQ(r.series.length, 2);
}

// A pipe would wait for a writer; /proc/self/mem opens but its first read
// fails with an I/O error. Neither blocks, throws or changes the series.
TEST(ReadDataFileTest, PipeAndFailingReadAreReportedAndChangeNothing) {
  std::string pipe = scratchDirectory() + "/pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // The second file fails because reading starts at address 0 of the process, where no memory is
  // mapped. It covers the path on which the opening succeeds and the first read does not, which
  // has a wording of its own.
  const std::pair<std::string, std::string> cases[] = {
      {pipe, "cannot be opened: it is a pipe, not a data file"},
      {"/proc/self/mem", "could not be read: Input/output error"},
  };
  for (const auto& [path, reason] : cases) {
    Series start;
    start.length = 2;
    ReadResult r = readPath(path, "\n", start);
    EXPECT_FALSE(r.replaced) << path;
    EXPECT_TRUE(contains(r.out, "    The data file \"" + path + "\" " + reason + ".\n" +
                                    "    The current data are kept.\n"))
        << r.out;
    EXPECT_TRUE(r.exhausted) << path;
    EXPECT_EQ(r.series.length, 2) << path;
  }
}

// Sets the flags to the opposite of what a reading from a file gives, apart from dataPresent,
// which is true in both, and empiricalData, which keeps its default. A test can then see each flag
// either change or stay.
ProgramState stateWithGeneratedSeries() {
  ProgramState state;
  state.dataPresent = true;
  state.syntheticData = true;
  state.logsTaken = true;
  state.modelSpecified = true;
  state.arEstimated = true;
  state.model.bandLimited = true;
  state.model.contaminated = true;
  state.series.length = 2;
  state.data[0] = 8.0;
  state.data[1] = 9.0;
  return state;
}

// The series of stateWithGeneratedSeries, named "kept", is still there as it
// was, and no naming was asked for.
// The flags a reading sets: dataPresent, empiricalData, syntheticData,
// logsTaken, modelSpecified, arEstimated, and the model's bandLimited and
// contaminated markers.
std::vector<bool> flagsOf(const ProgramState& state) {
  return {state.dataPresent,       state.empiricalData,     state.syntheticData,
          state.logsTaken,         state.modelSpecified,    state.arEstimated,
          state.model.bandLimited, state.model.contaminated};
}

// The caller must have set seriesName to "kept" before the reading. The list of flags follows the
// order of flagsOf: the second, empiricalData, is false because the series was generated and not
// read.
void expectGeneratedSeriesKept(const ProgramState& state, const ScriptedConsole& console) {
  EXPECT_FALSE(contains(console.output(), "NAME THE DATA"));
  EXPECT_EQ(state.seriesName, "kept");
  EXPECT_EQ(flagsOf(state), (std::vector<bool>{true, false, true, true, true, true, true, true}));
  EXPECT_EQ(state.series.length, 2);
  EXPECT_EQ(state.data[1], 9.0);
}

TEST(ReadAndNameDataTest, SetsTheFlagsOfASeriesFromAFile) {
  ProgramState state = stateWithGeneratedSeries();
  // After the name come two RETURNs, for the notice on pairs and the report on the index, and then
  // n to the question about renaming.
  ScriptedConsole console(fixturePath("index_linear.txt") + "\n\n\nn\n");
  readAndNameData(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_TRUE(contains(console.output(),
                       "\n\n    NAME THE DATA\n\n    By default the data will described as\n\n"
                       "    <<an unidentified data series>>\n\n"
                       "    Do you wish to rename the data Y/N?\n"));
  EXPECT_EQ(state.seriesName, "an unidentified data series");
  // Just the first two flags, dataPresent and empiricalData, remain true. What was known of the
  // generated series, its logs, its model and its estimates, does not apply to the new data and
  // has to be cleared.
  EXPECT_EQ(flagsOf(state),
            (std::vector<bool>{true, true, false, false, false, false, false, false}));
  EXPECT_EQ(state.series.length, 4);
  EXPECT_EQ(state.data[3], 40.0);
}

TEST(ReadAndNameDataTest, RenamesTheSeries) {
  ProgramState state;
  // The first y joins the numbers of the line and the second asks for a new name. The name is
  // taken as the whole line, with its leading blanks and its comma.
  ScriptedConsole console(fixturePath("comma_line.txt") + "\ny\ny\n  Rainfall, 1990\n");
  readAndNameData(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_TRUE(contains(console.output(),
                       "    Name the data series without refering to its frequency\n"
                       "    The name of the data = "));
  EXPECT_EQ(state.seriesName, "  Rainfall, 1990");
}

TEST(ReadAndNameDataTest, EmptyNameGivesAPresentSeriesOfLengthZero) {
  ProgramState state;
  // With no series present an empty name is not refused: the naming follows, answered with n, and
  // the state then holds a series without values. dataPresent alone therefore does not mean that
  // there is anything to compute with.
  ScriptedConsole console("\nn\n");
  readAndNameData(state);
  EXPECT_TRUE(state.dataPresent);
  EXPECT_TRUE(state.empiricalData);
  EXPECT_EQ(state.series.length, 0);
}

// A stray RETURN at the file name keeps the series there is, with its name and flags.
TEST(ReadAndNameDataTest, EmptyNameKeepsThePresentSeries) {
  ProgramState state = stateWithGeneratedSeries();
  state.seriesName = "kept";
  // The first RETURN is the empty name and the second leaves the message. No answer to the naming
  // question is supplied, since that question must not come.
  ScriptedConsole console("\n\n");
  readAndNameData(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_TRUE(contains(console.output(), "\n    No file named: the current data are kept.\n\n" +
                                             std::string(60, ' ') + "<RETURN>\n"))
      << console.output();
  expectGeneratedSeriesKept(state, console);
}

TEST(ReadAndNameDataTest, UnopenableFileKeepsSeriesNameAndFlags) {
  ProgramState state = stateWithGeneratedSeries();
  state.seriesName = "kept";
  ScriptedConsole console(scratchDirectory() + "/absent.txt\n\n");
  readAndNameData(state);
  EXPECT_TRUE(console.exhausted());
  expectGeneratedSeriesKept(state, console);
}

TEST(ReadAndNameDataTest, UnopenableFileBeforeAnySeriesLeavesNoSeriesPresent) {
  ProgramState state;
  ScriptedConsole console(scratchDirectory() + "/absent.txt\n\n");
  readAndNameData(state);
  // A failed opening must not mark data as present. The flags may be set only after readDataFile
  // has reported a replaced series.
  EXPECT_FALSE(state.dataPresent);
  EXPECT_FALSE(state.empiricalData);
}

}  // namespace
