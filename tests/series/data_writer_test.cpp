// The data-file writer, the SAVE AND EXIT menu and the round trip through the reader.
#include "series/data_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "series/data_reader.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

// In the expected strings the serial number fills three columns, and the value follows two spaces
// in a field at least ten wide with five decimals. 12.50000 has eight characters, so four spaces
// come before it. 123456.78900 has twelve, so it outgrows the field and pushes the line wider
// rather than losing digits.
struct LineCase {
  int t;
  double value;
  bool serial;
  const char* expected;
};

class DataFileLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(DataFileLineTest, LaysOutSerialAndValue) {
  const LineCase& c = GetParam();
  EXPECT_EQ(dataFileLine(c.t, c.value, c.serial), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, DataFileLineTest,
                         testing::Values(LineCase{0, 12.5, true, "  0    12.50000"},
                                         LineCase{0, -0.25, true, "  0    -0.25000"},
                                         LineCase{0, 12.5, false, "    12.50000"},
                                         LineCase{600, 1.0, true, "600     1.00000"},
                                         LineCase{3, 123456.789, false, "  123456.78900"},
                                         LineCase{3, -1234.5, false, "  -1234.50000"}));

// A series of the given values.
struct SeriesData {
  Series series;
  Vector data;
};

// Fills from index 0 and counts in series.length, so this relies on a new Series having length 0.
// Three values land at t = 0, 1, 2 and leave the length at 3.
SeriesData seriesOf(std::initializer_list<double> values) {
  SeriesData s;
  for (double v : values) s.data[s.series.length++] = v;
  return s;
}

// Runs the saving dialogue with the answers; returns the transcript.
std::string save(const SeriesData& s, const std::string& answers) {
  // The console is not handed to writeDataFile, so it must exist before the call for the answers
  // to be found and the output to be caught.
  ScriptedConsole console(answers);
  writeDataFile(s.series, s.data);
  // Leftover answers mean the dialogue asked fewer questions than the test expected. EXPECT is
  // used because a fatal ASSERT cannot stand in a function that returns a value.
  EXPECT_TRUE(console.exhausted());
  return console.output();
}

TEST(WriteDataFileTest, WithSerialNumbersByteForByte) {
  std::string path = scratchDirectory() + "/out.dat";
  std::string out = save(seriesOf({12.5, -0.25, 123456.789}), "y\n" + path + "\n");
  EXPECT_EQ(out, "    Do you want to have serial numbers Y/N?\n    Name the new data file = ");
  // The file opens with an empty line, and its lines end in CR LF. Comparing the whole content
  // pins both, along with the serial numbers counting from 0.
  EXPECT_EQ(readWholeFile(path), "\r\n  0    12.50000\r\n  1    -0.25000\r\n  2  123456.78900\r\n");
}

TEST(WriteDataFileTest, WithoutSerialNumbersOverwritesAnExistingFile) {
  std::string path = scratchDirectory() + "/out.dat";
  {
    // The inner block closes the stream, so the old text is on disk before the writer opens the
    // same path.
    std::ofstream old(path);
    old << "an older and much longer content that must disappear\n";
  }
  save(seriesOf({1.0, 2.0}), "n\n" + path + "\n");
  EXPECT_EQ(readWholeFile(path), "\r\n     1.00000\r\n     2.00000\r\n");
}

TEST(WriteDataFileTest, LengthZeroGivesTheEmptyFirstLineOnly) {
  std::string path = scratchDirectory() + "/out.dat";
  save(SeriesData{}, "y\n" + path + "\n");
  EXPECT_EQ(readWholeFile(path), "\r\n");
}

TEST(WriteDataFileTest, EmptyNameWritesNothing) {
  std::string directory = scratchDirectory();
  std::filesystem::path previous = std::filesystem::current_path();
  // With an empty name there is no path to look for. Working inside an empty scratch directory
  // makes a file created under whatever relative name show up in the check below.
  std::filesystem::current_path(directory);
  save(seriesOf({1.0}), "y\n\n");
  // The working directory belongs to the whole process, so it is put back before later tests run.
  std::filesystem::current_path(previous);
  EXPECT_TRUE(std::filesystem::is_empty(directory));
}

TEST(WriteDataFileTest, FileThatCannotBeCreatedIsReported) {
  std::string path = scratchDirectory() + "/no such directory/out.dat";
  // The last newline answers the pause that follows the error message; without it the script would
  // be one answer short.
  std::string out = save(seriesOf({1.0}), "y\n" + path + "\n\n");
  EXPECT_TRUE(contains(out, "\"" + path + "\" could not be written: No such file or directory"));
}

TEST(WriteDataFileTest, FailedWriteIsReported) {
  // /dev/full is a Linux device that opens normally but refuses writes for lack of space. It
  // reaches the failure after a successful open, which the missing directory above cannot. Output
  // this short may sit in a buffer, so the error may surface only on flush or close.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  std::string out = save(seriesOf({1.0, 2.0}), "n\n/dev/full\n\n");
  EXPECT_TRUE(contains(out, "\"/dev/full\" could not be written: No space left on device"));
}

struct NonFiniteCase {
  const char* name;
  double value;
  int position;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const NonFiniteCase& c, std::ostream* os) { *os << c.name; }

class NonFiniteSaveTest : public testing::TestWithParam<NonFiniteCase> {};

// A value that is not finite would be written as "nan" or "inf", which the
// reader refuses: nothing is asked, nothing is written, the user is told.
TEST_P(NonFiniteSaveTest, IsRefusedWithoutWritingAFile) {
  const NonFiniteCase& c = GetParam();
  SeriesData s = seriesOf({1.0, 2.0, 3.0});
  s.data[c.position] = c.value;
  std::string directory = scratchDirectory();
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  std::string out = save(s, "\n");  // the RETURN of the pause only
  std::filesystem::current_path(previous);
  EXPECT_TRUE(std::filesystem::is_empty(directory));
  // The absence of the first question shows that the values are checked before the dialogue
  // starts.
  EXPECT_FALSE(contains(out, "serial numbers"));
  EXPECT_TRUE(contains(out, "not a finite number (at t = " + std::to_string(c.position) + ")"));
  EXPECT_TRUE(contains(out, "no data file has been written"));
  EXPECT_TRUE(contains(out, "<RETURN>"));
}

INSTANTIATE_TEST_SUITE_P(Values, NonFiniteSaveTest,
                         testing::Values(NonFiniteCase{"NanFirst", std::nan(""), 0},
                                         NonFiniteCase{"InfMiddle", HUGE_VAL, 1},
                                         NonFiniteCase{"MinusInfLast", -HUGE_VAL, 2}),
                         [](const testing::TestParamInfo<NonFiniteCase>& param) {
                           return std::string(param.param.name);
                         });

// Only indexes below series.length count. Here the length is 1, so the NaN at index 1 is outside
// the series and must not block the save.
TEST(WriteDataFileTest, NonFiniteValueBeyondTheLengthDoesNotMatter) {
  std::string path = scratchDirectory() + "/out.dat";
  SeriesData s = seriesOf({1.0});
  s.data[1] = std::nan("");
  save(s, "n\n" + path + "\n");
  EXPECT_EQ(readWholeFile(path), "\r\n     1.00000\r\n");
}

// Saves the values and reads the file back; returns the transcript of the reading.
std::string roundTrip(const SeriesData& s, bool serial, Series& series, Vector& data) {
  std::string path = scratchDirectory() + "/round.dat";
  // The console inside save is gone when it returns, so the reading below starts with its own
  // script and transcript.
  save(s, std::string(serial ? "y" : "n") + "\n" + path + "\n");
  // The pair layout pauses after its layout message and after the index report.
  ScriptedConsole console(path + (serial ? "\n\n\n" : "\n\n"));
  EXPECT_TRUE(readDataFile(series, data, kDataMaxIndex));
  EXPECT_TRUE(console.exhausted());
  return console.output();
}

class RoundTripTest : public testing::TestWithParam<bool> {};

TEST_P(RoundTripTest, ValuesAndLengthComeBack) {
  SeriesData s;
  // The first value is -3, so the series is not entirely below 1 in size and is expected in the
  // five-decimal form. Indexes run to 600, which uses the full three columns of the serial number.
  for (int t = 0; t < 601; ++t) s.data[t] = 1000.0 * std::sin(0.37 * t) - 3.0;
  s.series.length = 601;
  Series series;
  Vector data;
  std::string out = roundTrip(s, GetParam(), series, data);
  if (GetParam()) {
    EXPECT_TRUE(contains(out, "contains two numbers."));
    EXPECT_TRUE(contains(out, "     The index which accompanies the series is linear\n"));
  } else {
    EXPECT_TRUE(contains(out, "contains a single number."));
    EXPECT_FALSE(contains(out, "The index which accompanies"));
  }
  ASSERT_EQ(series.length, 601);
  // The same limits are expected in both layouts: without serial numbers the reader has to supply
  // the index 0 to 600 itself.
  EXPECT_EQ(series.xMin, 0.0);
  EXPECT_EQ(series.xMax, 600.0);
  // Five decimals round by at most half of the last place, which is 0.000005.
  for (int t = 0; t < 601; ++t) ASSERT_NEAR(data[t], s.data[t], 0.5e-5) << t;
}

INSTANTIATE_TEST_SUITE_P(SerialNumbers, RoundTripTest, testing::Bool());

TEST(SaveAndExitMenuTest, ScreenAndReturnKeepsEverything) {
  ProgramState state;
  state.series.length = 1;
  ScriptedConsole console("2\n");
  saveAndExitMenu(state);
  EXPECT_EQ(console.output(),
            "\n    SAVE AND EXIT\n\n      1. Save the  Data\n\n"
            "      2. RETURN to the Main Menu\n\n      3. EXIT the Program\n\n"
            "                      Select a number and press RETURN\n");
  EXPECT_FALSE(state.exitRequested);
  EXPECT_EQ(state.series.length, 1);
}

TEST(SaveAndExitMenuTest, ExitAsksNothingMore) {
  ProgramState state;
  ScriptedConsole console("3\n");
  saveAndExitMenu(state);
  EXPECT_TRUE(console.exhausted());
  // Leaving is only a flag in the state; the menu returns to its caller as usual.
  EXPECT_TRUE(state.exitRequested);
}

TEST(SaveAndExitMenuTest, SaveWritesTheCurrentSeriesAndStays) {
  ProgramState state;
  state.series.length = 2;
  state.data[0] = 0.5;
  state.data[1] = 1.5;
  std::string path = scratchDirectory() + "/saved.dat";
  // The 4 is no menu item and must be passed over with the menu still waiting. Then 1 starts the
  // save, which takes the n and the path. An exhausted script shows that the menu returns after
  // saving without asking for another choice.
  ScriptedConsole console("4\n1\nn\n" + path + "\n");
  saveAndExitMenu(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_FALSE(state.exitRequested);
  EXPECT_EQ(readWholeFile(path), "\r\n     0.50000\r\n     1.50000\r\n");
}

}  // namespace

namespace {

struct FormCase {
  const char* name;
  SeriesData series;
  ExponentReason reason;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class ValueFormTest : public testing::TestWithParam<FormCase> {};

// The size of a value decides, not its sign. -1.0 is not below 1, so it keeps the decimals, while
// 0.5 with -0.999 does not. -3.2e-7 would print as -0.00000 and be lost beside 42. An empty series
// has nothing to lose and gives none.
TEST_P(ValueFormTest, ExponentFormOnlyWhereFiveDecimalsLoseTheData) {
  EXPECT_EQ(exponentReasonOf(GetParam().series.series, GetParam().series.data), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Series, ValueFormTest,
    testing::Values(
        FormCase{"ordinary", seriesOf({12.5, -0.25, 0.0}), ExponentReason::none},
        FormCase{"largestIsOne", seriesOf({-1.0, 0.5}), ExponentReason::none},
        FormCase{"allBelowOne", seriesOf({0.5, -0.999}), ExponentReason::allBelowOne},
        FormCase{"smallBesideLarge", seriesOf({42.0, -3.2e-7}), ExponentReason::lostAsZero},
        // 0.000005 is written 0.00001, not zero.
        FormCase{"halfOfTheLastDecimal", seriesOf({42.0, 0.000006}), ExponentReason::none},
        FormCase{"empty", SeriesData{}, ExponentReason::none}),
    [](const testing::TestParamInfo<FormCase>& param) { return std::string(param.param.name); });

// The serial number and the two spaces stay as in the decimal form, but the value field is twelve
// wide. -1.23457E-06 fills it exactly, and the positive number gets one more space in place of the
// sign.
TEST(DataFileLineTest, ExponentFormKeepsTheLayout) {
  EXPECT_EQ(dataFileLine(0, -1.2345678e-6, false, ValueForm::exponent), "  -1.23457E-06");
  EXPECT_EQ(dataFileLine(0, 1.2345678e-6, false, ValueForm::exponent), "   1.23457E-06");
  EXPECT_EQ(dataFileLine(12, 42.0, true, ValueForm::exponent), " 12   4.20000E+01");
}

// Small values (numpy: savetxt("small.txt", x * 1e-6)) are saved in exponent
// form, with a word why, and read back to their 6 significant digits.
TEST(WriteDataFileTest, SmallValuesReadBackToSixDigits) {
  SeriesData small;
  std::ifstream values(fixturePath("numpy_savetxt_small.txt.values"));
  for (double v = 0.0; values >> v;) small.data[small.series.length++] = v;
  // A fixture that cannot be opened ends the loop at once with length 0, so this stops the test
  // before it compares nothing.
  ASSERT_EQ(small.series.length, 200);
  const std::string path = scratchDirectory() + "/small.dat";
  const std::string out = save(small, "n\n" + path + "\n");
  EXPECT_TRUE(contains(
      out, "    The file uses exponent form (1.23457E-06): every value is below 1 in size.\n"));
  Series series;
  Vector data;
  ScriptedConsole console(path + "\n\n");
  ASSERT_TRUE(readDataFile(series, data, kDataMaxIndex));
  ASSERT_EQ(series.length, 200);
  for (int t = 0; t < 200; ++t) {
    char six[32];
    std::snprintf(six, sizeof six, "%.5E", small.data[t]);
    // Exact equality works because the expected value takes the same way through six-digit text
    // and back. The absolute tolerance of the other round trip would prove nothing here: 0 would
    // pass for 0.0000012.
    ASSERT_EQ(data[t], std::strtod(six, nullptr)) << t;
  }
}

TEST(WriteDataFileTest, ValueLostAsZeroIsSaid) {
  const std::string path = scratchDirectory() + "/out.dat";
  const std::string out = save(seriesOf({42.0, -3.2e-7}), "y\n" + path + "\n");
  // The reason is told after the serial number question and before the name is asked. One lost
  // value switches the whole file, so 42 is written as 4.20000E+01 too.
  EXPECT_EQ(out,
            "    Do you want to have serial numbers Y/N?\n"
            "    The file uses exponent form (1.23457E-06): five decimals would write some as 0.\n"
            "    Name the new data file = ");
  EXPECT_EQ(readWholeFile(path), "\r\n  0   4.20000E+01\r\n  1  -3.20000E-07\r\n");
}

}  // namespace
