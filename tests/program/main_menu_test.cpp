// The banner and the main menu loop, driven by scripted answers.
#include "program/main_menu.h"

#include <gtest/gtest.h>

#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

const char kMenuTitle[] = "    MARDOVIEL: Autoregressive Estimation\n";

// The scripted line begins with 10, which would be a valid menu choice, so the test shows that the
// banner takes a whole line without interpreting it.
TEST(MainMenuTest, BannerConsumesOneLineWhateverItHolds) {
  ScriptedConsole console("10 is not a choice here\n");
  showBanner();
  EXPECT_TRUE(console.exhausted());
  std::string expectedEnd = std::string(66, ' ') + "<RETURN>\n";
  std::string out = console.output();
  // This check protects the subtraction below: with a shorter output the unsigned difference would
  // wrap to a huge position and substr would throw.
  ASSERT_GE(out.size(), expectedEnd.size());
  EXPECT_EQ(out.substr(out.size() - expectedEnd.size()), expectedEnd);
  // Searching backwards from position 0 can match at index 0 alone, so this asks whether the
  // output starts with the title.
  EXPECT_EQ(out.rfind("\n     KESTRON\n\n", 0), 0u);
}

// The answers 0 and 11 lie just outside [1, 10] and give the two refusals; the empty line and x
// together give one request for an integer. The menu title still appears once. Running out of
// answers throws EndOfScript, which is how the test leaves the loop.
TEST(MainMenuTest, InvalidChoicesAreRefusedWithoutRedrawingTheMenu) {
  ProgramState state;
  ScriptedConsole console("0\n11\n\nx\n");
  EXPECT_THROW(runMainMenu(state), EndOfScript);
  std::string out = console.output();
  EXPECT_EQ(countOf(out, kMenuTitle), 1);
  EXPECT_EQ(countOf(out, "! (Try again)."), 2);
  EXPECT_EQ(countOf(out, "    Type an integer in the interval [1, 10] \n"), 1);
}

// The menu is written before the first read, and that read throws because the script holds no
// line, so the output is exactly one drawing of the menu.
TEST(MainMenuTest, MenuListsTheTenItems) {
  ProgramState state;
  ScriptedConsole console("");
  EXPECT_THROW(runMainMenu(state), EndOfScript);
  EXPECT_EQ(console.output(),
            "\n"
            "    MARDOVIEL: Autoregressive Estimation\n\n"
            "         1. Page Parameters\n\n"
            "         2. Specify an Autoregressive Model\n\n"
            "         3. Get the Data and Plot the Data\n\n"
            "         4. Polynomial Detrending and Lowpass Filtering\n\n"
            "         5. Plot the Periodogram\n\n"
            "         6. Autoregressive Estimation\n\n"
            "         7. Plot the Spectral Density\n\n"
            "         8. Monte-Carlo Trials: Graphical\n\n"
            "         9. Monte-Carlo Trials: Numerical\n\n"
            "         10. SAVE and EXIT\n\n"
            "                      Select a number and press <RETURN>\n");
}

TEST(MainMenuTest, StartValuesOfTheProgramState) {
  ProgramState state;
  EXPECT_EQ(state.seed, 365);
  EXPECT_EQ(state.savedSeed, 377);
  EXPECT_EQ(state.figureNumber, 1);
  EXPECT_TRUE(state.pageParametersPending);
  EXPECT_TRUE(state.frameCentringPending);
  EXPECT_FALSE(state.dataPresent);
  EXPECT_FALSE(state.model.bandLimited);
  EXPECT_EQ(state.series.length, 0);
  EXPECT_EQ(state.frame.centreX, 0);
}

}  // namespace
