// The data plot of the get-the-data menu: what it asks for first, and the
// message in place of a figure when there are no values.
#include "series/plot_data.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/screen_canvas.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

// Checks the order in which plotData asks for things: a data file if none is present, the page
// parameters if they are pending, then the figure with its pause, and last the PostScript file
// name if that output was chosen. The fixture draws offscreen, where a pixel can be read back, and
// closes the graphics after each test. GoogleTest builds a new fixture per test, so state starts
// from its defaults, with the page parameters pending.
class PlotDataTest : public ::testing::Test {
 protected:
  void SetUp() override { setGraphicsOffscreen(true); }
  void TearDown() override { closeGraphics(); }

  // The series 1, 2, 3 as the current data.
  void useValuesOneTwoThree() {
    state.dataPresent = true;
    state.series.length = 3;
    state.data[0] = 1;
    state.data[1] = 2;
    state.data[2] = 3;
    describeSeries(state.series, state.data);
  }

  ProgramState state;
};

TEST_F(PlotDataTest, WithoutDataReadsAFileThenAsksForThePageThenDraws) {
  ScriptedConsole console(fixturePath("two_headings_single.txt") + "\n\n\nn\nn\n12\n8\n\n");
  // Running out of prepared input ends in EndOfScript; catching it lets the failure show the
  // screen text so far.
  try {
    plotData(state);
  } catch (const EndOfScript&) {
    FAIL() << console.output();
  }
  EXPECT_TRUE(state.dataPresent);
  EXPECT_EQ(state.series.length, 4);
  EXPECT_FALSE(state.pageParametersPending);
  // 12 cm at 72 units to the inch is 12 / 2.54 * 72 = 340.2, held as the whole number 340.
  EXPECT_EQ(state.frame.x2 - state.frame.x1, 340);
  EXPECT_TRUE(containsInOrder(console.output(), {"READ A DATA FILE", "NAME THE DATA",
                                                 "SPECIFY THE PAGE PARAMETERS", "<RETURN>"}))
      << console.output();
  EXPECT_TRUE(console.exhausted());
  EXPECT_EQ(canvasPixel(state.frame.x1, state.frame.y1), kColourYellow);
}

TEST_F(PlotDataTest, WithDataAndPendingPageAsksForThePageOnly) {
  useValuesOneTwoThree();
  ScriptedConsole console("n\n12\n8\n\n");
  plotData(state);
  EXPECT_FALSE(contains(console.output(), "READ A DATA FILE"));
  EXPECT_TRUE(containsInOrder(console.output(), {"SPECIFY THE PAGE PARAMETERS", "<RETURN>"}))
      << console.output();
  EXPECT_TRUE(console.exhausted());
  EXPECT_DOUBLE_EQ(state.series.yPlotMax, 3.6);
}

TEST_F(PlotDataTest, PostScriptOutputWritesTheSameFigureAfterTheScreen) {
  useValuesOneTwoThree();
  const std::string path = scratchDirectory() + "/data.ps";
  // The PostScript answer y brings one more question, answered n, before the frame size; the file
  // name is read only after the pause.
  ScriptedConsole console("y\nn\n12\n8\n\n" + path + "\n");
  plotData(state);
  EXPECT_TRUE(containsInOrder(console.output(), {"SPECIFY THE PAGE PARAMETERS", "<RETURN>",
                                                 "    Name the PostScript File = "}))
      << console.output();
  EXPECT_TRUE(console.exhausted());
  // Searching backwards from position 0 can match only at the very start of the file.
  EXPECT_EQ(readWholeFile(path).rfind("%!PS", 0), 0u);
}

TEST_F(PlotDataTest, SeriesOfNoValuesGivesAMessageInsteadOfAFigure) {
  state.pageParametersPending = false;
  // An empty file name leaves a series of length 0.
  ScriptedConsole console("\nn\n\n");
  plotData(state);
  EXPECT_EQ(state.series.length, 0);
  EXPECT_TRUE(containsInOrder(console.output(), {"READ A DATA FILE", "There are no data to plot."}))
      << console.output();
  EXPECT_FALSE(contains(console.output(), "SPECIFY THE PAGE"));
  EXPECT_TRUE(console.exhausted());
}

}  // namespace
