// The figure window: one-time centring of the frame, the captions and their
// positions, the title split, closing on RETURN, and the fatal failure.
#include "graphics/figure_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "dialogue/program_state.h"
#include "platform/console.h"
#include "platform/screen_canvas.h"
#include "support/pixels.h"
#include "support/scripted_console.h"

namespace {

// The text drawn centred at maxX div 2 with its top at row y: its glyphs lie in
// the 8-pixel cells from the first to the last non-blank character.
void expectCentredLine(int y, const std::string& text) {
  // The width counts all characters, trailing blanks included, at 8 pixels each: "Series" starts
  // at 319 - 24 = 295.
  const int left = maxX() / 2 - 8 * static_cast<int>(text.size()) / 2;
  // Trailing blanks leave no pixels, so the right edge is judged by the last visible character.
  const int visibleEnd = left + 8 * static_cast<int>(text.find_last_not_of(' ') + 1);
  // The search band is a little taller than the 8-pixel glyphs, so text that is slightly off its
  // row is found and then fails the row checks; it is still narrower than the 15 rows between two
  // title lines.
  PixelBox box = boxOfColour(kColourYellow, y - 2, y + 10);
  ASSERT_FALSE(box.empty()) << "no text at row " << y;
  EXPECT_GE(box.top, y);
  EXPECT_LE(box.bottom, y + 7);
  // A glyph need not fill its cell, so the outer edges may fall anywhere within the first and last
  // visible cells.
  EXPECT_GE(box.left, left);
  EXPECT_LT(box.left, left + 8);
  EXPECT_LT(box.right, visibleEnd);
  EXPECT_GE(box.right, visibleEnd - 8);
}

// The frame of a 12 cm x 8 cm page dialogue before any window: about (0, 0).
PlotFrame frameAboutZero() {
  PlotFrame f;
  f.x1 = -170;
  f.x2 = 170;
  f.y1 = -116;
  f.y2 = 116;
  return f;
}

class FigureWindowTest : public ::testing::Test {
 protected:
  // Must precede the first openFigureWindow. GoogleTest builds a new fixture for each test, so
  // state is fresh and the centring is pending again.
  void SetUp() override { setGraphicsOffscreen(true); }
  void TearDown() override { closeGraphics(); }
  ProgramState state;
};

TEST_F(FigureWindowTest, FirstOpeningCentresTheFrameOnTheWindow) {
  state.frame = frameAboutZero();
  openFigureWindow(state.frame, state.frameCentringPending);
  // cx = 639 div 2 = 319, cy = 479 div 2 - 20 = 219.
  EXPECT_EQ(state.frame.x1, 149);
  // The frame is shifted by the centre: x runs from 319 - 170 = 149 to 319 + 170 = 489, y from 219
  // - 116 = 103 to 219 + 116 = 335.
  EXPECT_EQ(state.frame.x2, 489);
  EXPECT_EQ(state.frame.y1, 103);
  EXPECT_EQ(state.frame.y2, 335);
  EXPECT_EQ(state.frame.originX, 319);
  EXPECT_EQ(state.frame.originY, 219);
  EXPECT_EQ(state.frame.centreX, 319);
  EXPECT_EQ(state.frame.centreY, 219);
  EXPECT_FALSE(state.frameCentringPending);
}

TEST_F(FigureWindowTest, SecondOpeningLeavesTheFrameWhereItIs) {
  state.frame = frameAboutZero();
  openFigureWindow(state.frame, state.frameCentringPending);
  closeGraphics();
  // Copied after the first opening, so the second is compared with the centred frame; adding the
  // centre again would move x1 from 149 to 468.
  PlotFrame placed = state.frame;
  openFigureWindow(state.frame, state.frameCentringPending);
  EXPECT_EQ(state.frame.x1, placed.x1);
  EXPECT_EQ(state.frame.y2, placed.y2);
  EXPECT_EQ(state.frame.originX, placed.originX);
  EXPECT_EQ(state.frame.centreY, placed.centreY);
}

TEST_F(FigureWindowTest, OpenedWindowIsBlueAndDrawsYellow) {
  openFigureWindow(state.frame, state.frameCentringPending);
  EXPECT_EQ(canvasPixel(0, 0), kColourBlue);
  // The last pixel of the 640 x 480 canvas, so the background reaches the far corner.
  EXPECT_EQ(canvasPixel(639, 479), kColourBlue);
  // No colour is set here: the yellow has to come from openFigureWindow.
  moveTo(10, 10);
  lineTo(20, 10);
  EXPECT_EQ(canvasPixel(15, 10), kColourYellow);
}

TEST_F(FigureWindowTest, ContinueCaptionIsCentredTenPixelsFromTheTop) {
  openFigureWindow(state.frame, state.frameCentringPending);
  continueCaption();
  // 54 characters take 432 pixels, so the line starts at 319 - 216 = 103.
  expectCentredLine(10, "To Continue, Close the Graph Window and Press <RETURN>");
}

TEST_F(FigureWindowTest, ShortTitleIsOneLineSixtyPixelsUnderTheFrame) {
  state.frame = frameAboutZero();
  openFigureWindow(state.frame, state.frameCentringPending);
  titleCaption("Series", state.frame);
  expectCentredLine(state.frame.y2 + 60, "Series");
  // A second title line would have its top at y2 + 75, inside this band.
  EXPECT_TRUE(boxOfColour(kColourYellow, state.frame.y2 + 70, maxY()).empty());
}

TEST_F(FigureWindowTest, LongTitleIsTwoCentredLines) {
  state.frame = frameAboutZero();
  openFigureWindow(state.frame, state.frameCentringPending);
  titleCaption("The spectum of the estimated model and the periododogram of the empirical data.",
               state.frame);
  // The blank at the split stays with the first line and counts in its centring, which moves the
  // visible text 4 pixels to the left.
  expectCentredLine(state.frame.y2 + 60, "The spectum of the estimated model and ");
  expectCentredLine(state.frame.y2 + 75, "the periododogram of the empirical data.");
}

TEST_F(FigureWindowTest, OneBlankTitleDrawsNothingVisible) {
  state.frame = frameAboutZero();
  openFigureWindow(state.frame, state.frameCentringPending);
  titleCaption(" ", state.frame);
  // The whole canvas is searched, so this also shows that opening the window draws nothing yellow
  // by itself.
  EXPECT_TRUE(boxOfColour(kColourYellow, 0, maxY()).empty());
}

TEST_F(FigureWindowTest, ClosingWaitsForOneLine) {
  // The empty line stands for RETURN. Reading "next" afterwards proves that closing took exactly
  // one line.
  ScriptedConsole console("\nnext\n");
  openFigureWindow(state.frame, state.frameCentringPending);
  closeFigureWindow();
  EXPECT_EQ(readLine(), "next");
}

TEST_F(FigureWindowTest, ClosingAtTheEndOfInputReachesTheEndOfInputHandler) {
  ScriptedConsole console("");
  openFigureWindow(state.frame, state.frameCentringPending);
  // The exception has to pass through closeFigureWindow; end of input must not count as RETURN.
  EXPECT_THROW(closeFigureWindow(), EndOfScript);
}

TEST_F(FigureWindowTest, WindowThatCannotOpenEndsTheProgramWithStatusOne) {
  // The threadsafe style starts the test program afresh for the child instead of running on in a
  // forked copy, which matters if threads are already running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in a child process, so the changed driver variable and console binding do
  // not reach later tests. The console is bound to std::cerr because the expected message is
  // matched against the child's standard error.
  EXPECT_EXIT(
      {
        bindConsole(std::cin, std::cerr, false);
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        setGraphicsOffscreen(false);
        openFigureWindow(state.frame, state.frameCentringPending);
      },
      ::testing::ExitedWithCode(1), "    FATAL ERROR: graphics initialisation error");
}

// Title splits: the position (from 1) of the blank that ends the first line.
struct SplitCase {
  // Returned by the name generator below, so it may hold no blanks or punctuation.
  const char* name;
  std::string title;
  std::size_t split;  // 0: one line
};

class TitleSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TitleSplitTest, SplitsAtTheBlankNearestTheMiddle) {
  EXPECT_EQ(titleSplitPosition(GetParam().title), GetParam().split);
}

// The limit lies between 65 and 66 characters. In nearerRightBlankWins the blanks at 30 and 35 are
// 3 and 2 away from the middle, 33. In the 79-character title the blank at 39 is exactly n div 2.
// A blank at the very end still counts, giving 71 and an empty second line.
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleSplitTest,
    ::testing::Values(
        SplitCase{"sixtyFiveCharactersOneLine", std::string(32, 'a') + " " + std::string(32, 'b'),
                  0},
        SplitCase{"sixtySixCharactersSplit", std::string(32, 'a') + " " + std::string(33, 'b'), 33},
        // n = 66, n div 2 = 33: blanks at 31 and 35 are both 2 away; the left wins.
        SplitCase{"tieGoesLeft",
                  std::string(30, 'a') + " " + std::string(3, 'b') + " " + std::string(31, 'c'),
                  31},
        SplitCase{"nearerRightBlankWins",
                  std::string(29, 'a') + " " + std::string(4, 'b') + " " + std::string(31, 'c'),
                  35},
        SplitCase{"seventyNineCharacterExample",
                  "The spectum of the estimated model and the periododogram of the empirical "
                  "data.",
                  39},
        SplitCase{"onlyBlankAtTheEnd", std::string(70, 'x') + " ", 71},
        SplitCase{"longWithoutBlankOneLine", std::string(80, 'x'), 0},
        SplitCase{"oneBlank", " ", 0}),
    [](const ::testing::TestParamInfo<SplitCase>& caseInfo) { return caseInfo.param.name; });

TEST_F(FigureWindowTest, LongTitleWithoutBlankIsOneCentredLine) {
  state.frame = frameAboutZero();
  openFigureWindow(state.frame, state.frameCentringPending);
  titleCaption(std::string(70, 'M'), state.frame);
  // 70 characters take 560 pixels and start at 319 - 280 = 39, so the unsplit line still fits the
  // canvas.
  expectCentredLine(state.frame.y2 + 60, std::string(70, 'M'));
  EXPECT_TRUE(boxOfColour(kColourYellow, state.frame.y2 + 70, maxY()).empty());
}

}  // namespace
