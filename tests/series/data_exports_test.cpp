// Files as R, numpy and pandas write them (tests/fixtures/make-exports.R and
// make-exports.py): one line of a whole series, dates as the index,
// semicolons and decimal commas, pandas' quoted missing value, numpy's
// comments; the values read are compared with the tools' own values. Also the
// grammar of dates and decimal commas line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "series/data_reader.h"
#include "series/line_grammar.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

using Doubles = std::vector<double>;

struct Read {
  std::string out;
  Series series;
  Vector data;
  bool exhausted = false;
};

Read readFile(const std::string& path, const std::string& answers) {
  Read read;
  ScriptedConsole console(path + "\n" + answers);
  readDataFile(read.series, read.data, kDataMaxIndex);
  read.out = console.output();
  read.exhausted = console.exhausted();
  return read;
}

Doubles valuesOf(const Read& read) {
  Doubles values;
  for (int t = 0; t < read.series.length; ++t) values.push_back(read.data[t]);
  return values;
}

// The values the tool that wrote the fixture holds, as it wrote them beside it.
Doubles toolValues(const std::string& fixture) {
  std::ifstream file(fixturePath(fixture) + ".values");
  Doubles values;
  double value = 0.0;
  while (file >> value) values.push_back(value);
  return values;
}

std::string scratchFile(const std::string& content) {
  const std::string path = scratchDirectory() + "/data.txt";
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

struct ExportCase {
  const char* name;
  const char* fixture;
  const char* answers;
  std::string said;      // a part of the transcript
  int leadingZeros = 0;  // pandas' heading "0" read as a first value
  int kept = -1;         // of the tool's values, the first kept (-1: all)
};

void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

class ExportValuesTest : public testing::TestWithParam<ExportCase> {};

TEST_P(ExportValuesTest, ReadsTheToolsOwnValues) {
  const ExportCase& c = GetParam();
  const Read read = readFile(fixturePath(c.fixture), c.answers);
  EXPECT_TRUE(read.exhausted) << read.out;
  EXPECT_TRUE(contains(read.out, c.said));
  Doubles expected(static_cast<std::size_t>(c.leadingZeros), 0.0);
  const Doubles tool = toolValues(c.fixture);
  ASSERT_FALSE(tool.empty());
  expected.insert(expected.end(), tool.begin(), c.kept < 0 ? tool.end() : tool.begin() + c.kept);
  EXPECT_EQ(valuesOf(read), expected);
}

const char kMonthly[] =
    "    The index holds dates from 2020-01-01 to 2024-12-01, one month apart.\n";
const char kDecimalComma[] = "    The numbers are read with a decimal comma.\n";

INSTANTIATE_TEST_SUITE_P(
    Exports, ExportValuesTest,
    testing::Values(
        // cat(x, file = "f.txt"): 500 numbers on one line without a line end.
        ExportCase{"rCat500", "r_cat_500.txt", "y\n",
                   "     The line which has been read contains 500 numbers. The requirement\n"},
        // numpy.savetxt(f, x[None, :]) of 200 values: one line of some 5,000 characters.
        ExportCase{"numpySavetxtRow200", "numpy_savetxt_row_200.txt", "y\n",
                   "contains 200 numbers."},
        // write.csv(data.frame(date = seq(as.Date("2020-01-01"), by = "month", ...), value = v)).
        ExportCase{"rWriteCsvDates", "r_write_csv_dates.txt", "\n\n\n", kMonthly},
        // write.table of the same: "1" 2020-01-01 98.74, after R's row name.
        ExportCase{"rWriteTableDates", "r_write_table_dates.txt", "\n\n\n", kMonthly},
        ExportCase{"rWriteCsvMonths", "r_write_csv_months.txt", "\n\n\n",
                   "    The index holds dates from 2020-01 to 2024-12, one month apart.\n"},
        // pandas' heading ",0" (the unnamed index, the series' name 0) is a heading.
        ExportCase{"pandasMonthly", "pandas_dates_monthly.csv", "\n\n\n", kMonthly},
        ExportCase{"pandasMonthlyTabs", "pandas_dates_monthly_tab.txt", "\n\n\n", kMonthly},
        ExportCase{"pandasDaily", "pandas_dates_daily.csv", "\n\n\n",
                   "    The index holds dates from 2021-03-01 to 2021-05-29, one day apart.\n"},
        ExportCase{"pandasHourly", "pandas_times_hourly.csv", "\n\n\n",
                   "    The index holds times from 2020-01-01 12:00:00 to 2020-01-03 11:00:00, "
                   "one hour apart.\n"},
        // write.csv2(LakeHuron): "";"x" then "1";580.38.
        ExportCase{"rWriteCsv2Series", "r_write_csv2_series.txt", "\n\n\n",
                   "     The index which accompanies the series is linear\n"},
        // write.csv2(data.frame(level = x)): "1";580,38.
        ExportCase{"rWriteCsv2DataFrame", "r_write_csv2_data_frame.txt", "\n\n\n",
                   "     The index which accompanies the series is linear\n"},
        // write.csv2(data.frame(level = x), row.names = FALSE): "level", then 580,38 and 579.
        ExportCase{"rWriteCsv2OneColumn", "r_write_csv2_one_column.txt", "\n\n", kDecimalComma},
        ExportCase{"numpySavetxtSemicolons", "numpy_savetxt_semicolon.txt", "\n\n",
                   "     The index which accompanies the series is linear\n"},
        // Series(x).to_csv(index=False): the heading "0" reads as a value; "" is missing.
        ExportCase{"pandasQuotedNanAtLine3", "pandas_nan_line3.csv", "\n\n",
                   "    Line 3 holds a missing value (an empty field); the series must be "
                   "complete.\n    The line is skipped: the series is read without it.\n",
                   1},
        ExportCase{"pandasQuotedNanAtLine150", "pandas_nan_line150.csv", "\n\n",
                   "    Line 150 holds a missing value (an empty field); the series must be "
                   "complete.\n    The attempt to read the file has been discontinued.\n\n"
                   "    A total of 149 data points have been read.\n    Line 150: <<\"\">>\n",
                   1, 148},
        // savetxt(f, x, header=..., footer="end of data"): two comments, no ABORT.
        ExportCase{"numpySavetxtFooter", "numpy_savetxt_footer.txt", "\n\n",
                   "\n    2 comment lines (beginning with #) have been skipped.\n\n"},
        ExportCase{"numpySavetxtSmall", "numpy_savetxt_small.txt", "\n",
                   "contains a single number."}),
    [](const testing::TestParamInfo<ExportCase>& param) { return std::string(param.param.name); });

TEST(LongLineTest, HundredThousandValuesOnOneLine) {
  std::string line;
  for (int j = 1; j <= 100'000; ++j) line += std::to_string(j) + ".5 ";
  const Read read = readFile(scratchFile(line + "\n"), "y\n\n");
  EXPECT_TRUE(contains(read.out, "contains 100000 numbers."));
  EXPECT_TRUE(contains(read.out,
                       "    This file holds 100000 values. The first 601 of them have "
                       "been read;\n"));
  ASSERT_EQ(read.series.length, 601);
  EXPECT_EQ(read.data[600], 601.5);
}

struct FileCase {
  const char* name;
  std::string content;
  const char* answers;
  std::string said;
  Doubles values;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class SmallFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(SmallFileTest, ReadsAndSays) {
  const FileCase& c = GetParam();
  const Read read = readFile(scratchFile(c.content), c.answers);
  EXPECT_TRUE(read.exhausted) << read.out;
  EXPECT_TRUE(contains(read.out, c.said));
  EXPECT_EQ(valuesOf(read), c.values);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SmallFileTest,
    testing::Values(
        FileCase{"unevenDates",
                 "2020-01-01,1\n2020-01-02,2\n2020-01-05,3\n",
                 "\n\n",
                 "    The index holds dates from 2020-01-01 to 2020-01-05, unevenly spaced;\n"
                 "    the values are taken as equally spaced, in the order of the file.\n",
                 {1, 2, 3}},
        FileCase{"datesOutOfOrder",
                 "2020-03,1\n2020-01,2\n2020-02,3\n",
                 "\n\n",
                 "    The index holds dates from 2020-03 to 2020-02, not in order;\n",
                 {1, 2, 3}},
        FileCase{"quarterlyDates",
                 "2020-01-01 1\n2020-04-01 2\n2020-07-01 3\n",
                 "\n\n",
                 "from 2020-01-01 to 2020-07-01, 3 months apart.\n",
                 {1, 2, 3}},
        FileCase{"weeklyTimesWithT",
                 "2020-01-01T06:30,1\n2020-01-08T06:30,2\n",
                 "\n\n",
                 "from 2020-01-01T06:30 to 2020-01-08T06:30, 7 days apart.\n",
                 {1, 2}},
        // A date with no value after its separator is a missing value.
        FileCase{"dateWithoutValue",
                 "2020-01,1\n2020-02,\n2020-03,3\n",
                 "\n\n\n",
                 "    Line 2 holds a missing value (an empty field);",
                 {1, 3}},
        // A line of numbers among dates ends the reading as text does.
        FileCase{"numbersAmongDates",
                 "2020-01,1\n2020-02,2\n2020-03,3\n2020-04,4\n2020-05,5\n6,6\n",
                 "\n\n\n",
                 "    Line 6: <<6,6>>\n",
                 {1, 2, 3, 4, 5}},
        // Under a one-column heading, commas joining an index that goes up in
        // equal steps are index/value pairs, as they always were ...
        FileCase{"titleOverPairs",
                 "Lynx\n1821,269\n1822,185\n1823,1\n",
                 "\n\n\n",
                 "     The index which accompanies the series is linear\n",
                 {269, 185, 1}},
        // ... and an index going up unevenly could be either: refused.
        FileCase{"ambiguousComma",
                 "Lynx\n1821,269\n1822,185\n1830,1\n",
                 "\n\n",
                 "    Line 2 may hold an index and a value, or one number with a decimal\n"
                 "    comma. The attempt to read the file has been discontinued.\n\n"
                 "    Line 2: <<1821,269>>\n"
                 "    Write decimal points, or ; between the fields (R: write.csv2).\n",
                 {}},
        // Comments are not headings: five text lines, comments among and after
        // them, then numbers.
        FileCase{"commentsAreNotHeadings",
                 "a\nb\n# one\nc\nd\n# two\ne\n1\n#three\n2\n",
                 "\n\n\n",
                 "    3 comment lines (beginning with #) have been skipped.\n",
                 {1, 2}},
        FileCase{"semicolonsAndDecimalCommas",
                 "\"\";\"x\"\n\"1\";\"579,79\"\n\"2\";-1,5\n",
                 "\n\n\n",
                 "is linear",
                 {579.79, -1.5}}),
    [](const testing::TestParamInfo<FileCase>& param) { return std::string(param.param.name); });

struct DateCase {
  const char* text;
  bool date;
  int second;
};

TEST(IndexDateTest, IsoDatesAndTimes) {
  const DateCase cases[] = {
      {"2020-01-01", true, 0},
      {"2020-01", true, 0},
      {"2020-01-01 12:00:00", true, 43200},
      {"2020-01-01T23:59", true, 86340},
      {"2020-02-29", true, 0},
      {"2021-02-29", false, 0},
      {"2020-13-01", false, 0},
      {"2020-1-01", false, 0},
      {"2020-01-01 24:00", false, 0},
      {"20200101", false, 0},
      {"2020-01-01-", false, 0},
      {"1999", false, 0},
  };
  for (const DateCase& c : cases) {
    IndexDate date;
    EXPECT_EQ(scanIndexDate(c.text, date), c.date) << c.text;
    if (c.date) {
      EXPECT_EQ(date.second, c.second) << c.text;
      EXPECT_EQ(date.text, c.text);
    }
  }
}

TEST(ExamineLineTest, DatesQuotedEmptyFieldsAndComments) {
  const LineExam quotedDate = examineLine("\"2020-01\",5.5", FieldSyntax{});
  EXPECT_TRUE(quotedDate.dated);
  EXPECT_EQ(quotedDate.date.text, "2020-01");
  EXPECT_EQ(quotedDate.row.number[1], 5.5);
  EXPECT_EQ(examineLine("\"\"", FieldSyntax{}).kind, LineKind::missingValue);
  EXPECT_EQ(examineLine("\"\",\"x\"", FieldSyntax{}).kind, LineKind::text);
  EXPECT_EQ(examineLine("\"date\",\"value\"", FieldSyntax{}).kind, LineKind::text);
  EXPECT_EQ(examineLine("  # 1 2 3", FieldSyntax{}).kind, LineKind::comment);
  const LineExam comma = examineLine("\"1\";580,38", kSemicolonSyntax);
  ASSERT_EQ(comma.kind, LineKind::numbers);
  EXPECT_EQ(comma.row.number[2], 580.38);
  // In a file of commas a comma still separates.
  EXPECT_EQ(examineLine("580,38", FieldSyntax{}).row.count, 2);
  EXPECT_EQ(examineLine("1,5,3", kSemicolonSyntax).kind, LineKind::text);
}

// Two examinations agree: the same kind, numbers bit for bit, missing value
// and date.
void expectSameExam(const LineExam& fast, const LineExam& full, const std::string& line) {
  ASSERT_EQ(fast.kind, full.kind) << line;
  EXPECT_EQ(fast.missing, full.missing) << line;
  EXPECT_EQ(fast.dated, full.dated) << line;
  if (full.dated) {
    EXPECT_EQ(fast.date.text, full.date.text) << line;
  }
  if (full.kind != LineKind::numbers) return;
  ASSERT_EQ(fast.row.count, full.row.count) << line;
  EXPECT_EQ(fast.row.wellFormed, full.row.wellFormed) << line;
  for (int j = 1; j <= std::min(full.row.count, kMaxStoredNumbersPerLine); ++j) {
    EXPECT_EQ(std::bit_cast<uint64_t>(fast.row.number[j]),
              std::bit_cast<uint64_t>(full.row.number[j]))
        << line << " number " << j;
  }
}

// Numbers of every length: 15 digits are formed exactly in integers, more in
// doubles; more than 22 decimals pass the exact powers of ten; some 310
// digits pass the range of a double.
std::vector<std::string> numbersOfEveryLength() {
  std::vector<std::string> numbers;
  unsigned seed = 12345;
  auto digit = [&seed] {
    seed = seed * 1103515245U + 12345U;
    return static_cast<char>('0' + (seed >> 16) % 10);
  };
  for (int length : {1, 2, 7, 14, 15, 16, 17, 19, 22, 23, 24, 30, 40, 308, 309, 320}) {
    for (int point : {-1, 0, 1, length / 2, length - 1, length}) {
      std::string number;
      for (int j = 0; j < length; ++j) {
        if (j == point) number += '.';
        number += digit();
      }
      if (point == length) number += '.';
      numbers.push_back(number);
      numbers.push_back("-" + number);
    }
  }
  numbers.push_back("0." + std::string(40, '0') + "17");
  numbers.push_back("9007199254740993");
  return numbers;
}

// The one pass over the usual line of numbers finds what the whole grammar
// finds, for lines it takes and lines it leaves to the grammar, also with an
// exam kept from line to line as the reader keeps it.
TEST(ExamineLineTest, OnePassAgreesWithTheWholeGrammar) {
  std::vector<std::string> lines = {
      "1",
      "-0",
      ".5",
      "5.",
      "-.5",
      "-",
      ".",
      "-.",
      "1..2",
      "1-2",
      "+1",
      "1e5",
      "2.5E-3",
      "1,2",
      "1, 2",
      " 1\t2 ",
      "1,,2",
      ",1",
      "1,",
      ",",
      " , ",
      "1;2",
      "1,5;2,5",
      "1,5",
      "2020-01-01,5",
      "2020-01 5",
      "\"1\",2",
      "\"12\",\"2020-01\",5",
      "NA",
      "1,nan",
      "# 1",
      "",
      "   ",
      "1 #",
      "1\x01",
      "12 34 56 78 90",
  };
  std::string longRow;
  for (int j = 0; j < 700; ++j) longRow += std::to_string(j) + ".25,";
  lines.push_back(longRow + "1");
  lines.push_back(longRow);
  for (const std::string& number : numbersOfEveryLength()) {
    lines.push_back(number);
    lines.push_back("3," + number);
    lines.push_back(number + " 1");
  }
  LineExam kept;
  for (const FieldSyntax& syntax : {FieldSyntax{}, kSemicolonSyntax}) {
    for (const std::string& line : lines) {
      LineExam full;
      examineLineInFull(line, syntax, full);
      expectSameExam(examineLine(line, syntax), full, line);
      examineLine(line, syntax, kept);
      expectSameExam(kept, full, line);
    }
  }
}

}  // namespace
