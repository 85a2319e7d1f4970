// The get-the-data menu, logarithms and subsampling.
#include "series/get_data_menu.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

// Drives the menu and its logarithm and subsampling steps with typed input prepared in advance,
// then checks the captured screen text and the resulting ProgramState. A ScriptedConsole must
// exist before the function under test runs, since it supplies the input lines in order and
// collects the output. Where exhausted() is checked, a skipped prompt shows up as input left over.
// Refusals are tested by their message, by the pause that uses one empty line, and by data that
// stay as they were.
const char kZeroOrNegative[] =
    "     The data contains elements with values which are zero or negative.\n";
const char kAlreadyTaken[] = "     The logarithms have already been taken!\n";

// A present series of the given values with its descriptor; page parameters set.
ProgramState stateWith(std::initializer_list<double> values) {
  ProgramState state;
  state.pageParametersPending = false;
  state.dataPresent = true;
  // The length doubles as the write index, so it must start at 0, and describeSeries can run only
  // once the values and the final length are in place.
  for (double v : values) state.data[state.series.length++] = v;
  describeSeries(state.series, state.data);
  return state;
}

TEST(GetDataMenuTest, ScreenAndReturn) {
  ProgramState state;
  // 0 is below the range and is asked for again without a second menu screen; 7 then leaves.
  ScriptedConsole console("0\n7\n");
  getDataMenu(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_EQ(console.output(),
            "\n    GET THE DATA\n\n"
            "         1. Read the Data\n\n"
            "         2. Generate Ordinary ARMA Data\n\n"
            "         3. Generate Band-Limited ARMA Data\n\n"
            "         4. Plot the Data\n\n"
            "         5. Take Logs of the Data\n\n"
            "         6. Subsample the Data\n\n"
            "         7. RETURN to the Main Menu\n\n"
            "                      Select a number and press <RETURN>\n"
            "    This integer is less than 1! (Try again).\n");
}

TEST(GetDataMenuTest, ReadingANewSeriesAllowsLogarithmsAgain) {
  ProgramState state = stateWith({1.0, 2.0});
  // The flag starts out true, so choice 5 succeeds only if reading the file in choice 1 clears it.
  // The final true value alone would not show this; the absent refusal and the logged value do.
  state.logsTaken = true;
  ScriptedConsole console("1\n" + fixturePath("index_linear.txt") + "\n\n\nn\n5\n7\n");
  getDataMenu(state);
  EXPECT_TRUE(console.exhausted());
  // One screen for each of the choices 1, 5 and 7.
  EXPECT_EQ(countOf(console.output(), "    GET THE DATA\n"), 3);
  EXPECT_FALSE(contains(console.output(), kAlreadyTaken));
  EXPECT_TRUE(state.logsTaken);
  EXPECT_EQ(state.series.length, 4);
  EXPECT_DOUBLE_EQ(state.data[3], std::log(40.0));
}

TEST(TakeLogarithmsTest, NaturalLogarithmsAndDescriptor) {
  ProgramState state = stateWith({1.0, std::exp(2.0), 0.5, 4.0});
  // With no input prepared, a successful run must not pause for a key.
  ScriptedConsole console("");
  takeLogarithms(state);
  EXPECT_EQ(console.output(), "");
  double reference[] = {0.0, 2.0, std::log(0.5), std::log(4.0)};
  double sum = 0.0;
  for (int t = 0; t < 4; ++t) {
    EXPECT_DOUBLE_EQ(state.data[t], reference[t]);
    sum += reference[t];
  }
  EXPECT_DOUBLE_EQ(state.series.yMax, 2.0);
  EXPECT_DOUBLE_EQ(state.series.yMin, std::log(0.5));
  EXPECT_DOUBLE_EQ(state.series.mean, sum / 4);
  EXPECT_EQ(state.series.length, 4);
  EXPECT_EQ(state.series.xMax, 3.0);
  EXPECT_TRUE(state.logsTaken);
}

TEST(TakeLogarithmsTest, SecondTimeIsRefused) {
  ProgramState state = stateWith({1.0, 10.0});
  // One empty line only: the first call succeeds without a pause and the second uses it for its
  // refusal.
  ScriptedConsole console("\n");
  takeLogarithms(state);
  double once = state.data[1];
  takeLogarithms(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_EQ(console.output(),
            "\n" + std::string(kAlreadyTaken) + std::string(60, ' ') + "<RETURN>\n");
  // ln 10 is about 2.303; a second pass would have turned it into about 0.834.
  EXPECT_EQ(state.data[1], once);
}

TEST(TakeLogarithmsTest, ZeroValueIsRefused) {
  ProgramState state = stateWith({3.0, 0.0, 2.0});
  ScriptedConsole console("\n");
  takeLogarithms(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_EQ(console.output(),
            "\n" + std::string(kZeroOrNegative) +
                "\n     The operation of taking logarithms of the data must be aborted\n" +
                std::string(64, ' ') + "<RETURN>\n");
  EXPECT_FALSE(state.logsTaken);
  // The 3.0 stands before the offending zero, so it survives only if the whole series is checked
  // before the first value is replaced; otherwise ln 3 would be left here.
  EXPECT_EQ(state.data[0], 3.0);
  EXPECT_EQ(state.data[1], 0.0);
}

TEST(TakeLogarithmsTest, BeforeAnySeriesGivesTheZeroOrNegativeMessage) {
  ProgramState state;
  ScriptedConsole console("\n");
  takeLogarithms(state);
  EXPECT_TRUE(contains(console.output(), kZeroOrNegative));
  EXPECT_FALSE(state.logsTaken);
}

TEST(TakeLogarithmsTest, EmptySeriesIsRefusedWithoutANan) {
  ProgramState state = stateWith({2.0, 3.0});
  state.series.length = 0;  // a file without numbers leaves the old value fields
  ScriptedConsole console("\n");
  takeLogarithms(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_TRUE(contains(console.output(), "     The data series is empty"));
  EXPECT_FALSE(state.logsTaken);
  // The mean of 2 and 3 from stateWith survives; recomputing it over length 0 would divide 0 by 0.
  EXPECT_EQ(state.series.mean, 2.5);
  EXPECT_EQ(state.data[0], 2.0);
}

TEST(SubsampleDataTest, ScreenAndStepThree) {
  ProgramState state = stateWith({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  ScriptedConsole console("9\n3\n");
  subsampleData(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_EQ(console.output(),
            "\n    SUBSAMPLE THE DATA\n\n"
            "    To subsample the date, select every nth point, where n in [2, 8].\n"
            "    Select  2, 3 or 4 etc. or type 1 to avoid subsampling\n"
            "    This integer exceeds 8! (Try again).\n");
  // Step 3 over indices 0 to 9 keeps 0, 3, 6 and 9.
  ASSERT_EQ(state.series.length, 4);
  EXPECT_EQ(state.data[3], 9.0);
}

TEST(SubsampleDataTest, StepOneChangesNothing) {
  ProgramState state = stateWith({4, 5, 6});
  ScriptedConsole console("1\n");
  subsampleData(state);
  EXPECT_EQ(state.series.length, 3);
  EXPECT_EQ(state.data[1], 5.0);
}

TEST(SubsampleDataTest, WithoutDataReadsAFileFirst) {
  ProgramState state;
  state.pageParametersPending = false;
  ScriptedConsole console(fixturePath("index_nonlinear.txt") + "\n\n\nn\n2\n");
  subsampleData(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_TRUE(state.dataPresent);
  ASSERT_EQ(state.series.length, 2);
  // 40 is the third value of the file, moved to index 1 by step 2; the horizontal range then runs
  // over the new indices 0 to 1.
  EXPECT_EQ(state.data[1], 40.0);
  EXPECT_EQ(state.series.xMin, 0.0);
  EXPECT_EQ(state.series.xMax, 1.0);
}

TEST(SubsampleDataTest, EmptySeriesIsRefused) {
  ProgramState state;
  state.dataPresent = true;
  state.pageParametersPending = false;
  ScriptedConsole console("\n");
  subsampleData(state);
  EXPECT_TRUE(console.exhausted());
  EXPECT_TRUE(contains(console.output(), "     The data series is empty"));
  EXPECT_FALSE(contains(console.output(), "SUBSAMPLE THE DATA"));
  EXPECT_EQ(state.series.length, 0);
}

TEST(SubsampleDataTest, PendingPageParametersComeBeforeTheEmptySeriesRefusal) {
  ProgramState state;
  state.dataPresent = true;
  // No PostScript, a 12 cm x 8 cm frame, then the pause of the refusal.
  ScriptedConsole console("n\n12\n8\n\n");
  subsampleData(state);
  EXPECT_TRUE(console.exhausted());
  std::string out = console.output();
  std::size_t page = out.find("SPECIFY THE PAGE PARAMETERS");
  std::size_t refusal = out.find("     The data series is empty");
  ASSERT_NE(page, std::string::npos);
  // npos is the largest size_t, so without this check a missing refusal would pass the comparison
  // below.
  ASSERT_NE(refusal, std::string::npos);
  EXPECT_LT(page, refusal);
  EXPECT_FALSE(state.pageParametersPending);
}

}  // namespace
