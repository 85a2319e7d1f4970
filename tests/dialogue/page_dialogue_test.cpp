// The page dialogue: PostScript switches and the frame size in centimetres.
#include "dialogue/page_dialogue.h"

#include <gtest/gtest.h>

#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

// Runs the page dialogue on scripted answers and checks what it leaves in the frame, the page and
// the program state. frameDialogue turns a width and a height in centimetres into a screen frame
// about the window centre and a paper frame that starts at the origin. pageDialogue puts the
// PostScript question, and after a yes the TeX question, before the same two sizes.
// ensurePageParameters starts that dialogue only while pageParametersPending is set.
struct FrameCase {
  const char* name;
  const char* width;
  const char* height;
  int screenWidth, screenHeight;  // pixels
  int paperWidth, paperHeight;    // points
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class FrameDialogueTest : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameDialogueTest, ComputesBothFramesAboutTheCentre) {
  const FrameCase& c = GetParam();
  ScriptedConsole console(std::string(c.width) + "\n" + c.height + "\n");
  PlotFrame frame;
  frame.centreX = 320;
  frame.centreY = 220;
  PageSettings page;
  frameDialogue(frame, page);
  EXPECT_EQ(frame.x2 - frame.x1, c.screenWidth);
  EXPECT_EQ(frame.y2 - frame.y1, c.screenHeight);
  // The sum of the edges is twice the centre only if the frame is symmetric: 12 cm gives 320 - 170
  // = 150 and 320 + 170 = 490, which add up to 640.
  EXPECT_EQ(frame.x1 + frame.x2, 2 * 320);
  EXPECT_EQ(frame.y1 + frame.y2, 2 * 220);
  EXPECT_EQ(frame.originX, 320);
  EXPECT_EQ(frame.originY, 220);
  EXPECT_EQ(frame.centreX, 320);
  EXPECT_EQ(frame.centreY, 220);
  EXPECT_EQ(page.x1, 0);
  EXPECT_EQ(page.y1, 0);
  EXPECT_EQ(page.x2, c.paperWidth);
  EXPECT_EQ(page.y2, c.paperHeight);
  EXPECT_TRUE(console.exhausted());
}

// The widths agree with rounding half the size and doubling it: 13.5 cm is about 382.7 points,
// half of it rounds to 191, hence 382 and not 383. Heights differ between screen and paper, 8 cm
// being 232 pixels but 226 points. A size out of range is clamped without a further question, so
// -2 counts as 3 cm and gives 88 and 86.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FrameDialogueTest,
    testing::Values(FrameCase{"TwelveByEight", "12", "8", 340, 232, 340, 226},
                    FrameCase{"ClampedToLargestAndSmallest", "20", "1", 382, 88, 382, 86},
                    FrameCase{"Largest", "13.5", "9.5", 382, 276, 382, 270},
                    FrameCase{"TwoPerPage", "9", "6", 256, 174, 256, 170},
                    FrameCase{"ThreePerPage", "9", "3.75", 256, 108, 256, 106},
                    FrameCase{"ClampedToSmallest", "4", "-2", 142, 88, 142, 86},
                    FrameCase{"ClampedToTallest", "5", "12", 142, 276, 142, 270}),
    [](const testing::TestParamInfo<FrameCase>& p) { return std::string(p.param.name); });

TEST(FrameDialogueTest, AsksWithTheHelpTextAndRefusesNonNumbers) {
  // The refusal of "twelve" ends without a line break and the width question is not repeated, so
  // the height question follows on the same line.
  ScriptedConsole console("twelve\n12\n8\n");
  PlotFrame frame;
  PageSettings page;
  frameDialogue(frame, page);
  EXPECT_EQ(console.output(),
            "    Specify the frame surrounding the graph.\n"
            "    5cm x 3cm <= width x height <= 13.5cm x 9.5cm.\n"
            "\n"
            "    For two diagrams per page use 9cm times 6cm\n"
            "    For three diagrams per page use 9cm times 3.75cm\n"
            "\n"
            "              Specify the width \n"
            "Type a number ! "
            "              Specify the height \n");
  // No centre was set here, so the frame of 340 by 232 pixels lies about 0, from -170 to 170 and
  // from -116 to 116.
  EXPECT_EQ(frame.x1, -170);
  EXPECT_EQ(frame.y2, 116);
}

TEST(PageDialogueTest, YesAsksForTexAndClearsThePending) {
  ScriptedConsole console("y\ny\n12\n8\n");
  ProgramState state;
  pageDialogue(state);
  EXPECT_TRUE(state.postScriptOutput);
  EXPECT_TRUE(state.texFormat);
  EXPECT_FALSE(state.pageParametersPending);
  EXPECT_EQ(state.page.x2, 340);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the output.
  EXPECT_EQ(console.output().rfind("\n     SPECIFY THE PAGE PARAMETERS\n\n"
                                   "     Do you want to output in Postcript? Y/N?\n"
                                   "     Do you want a TeXtures Format? Y/N?\n",
                                   0),
            0u);
  EXPECT_TRUE(console.exhausted());
}

TEST(PageDialogueTest, NoSkipsTheTexQuestionAndKeepsTheTexSwitch) {
  ScriptedConsole console("n\n12\n8\n");
  ProgramState state;
  state.postScriptOutput = true;
  // Switched on beforehand, so that a switch left alone can be told from one that was cleared.
  state.texFormat = true;
  pageDialogue(state);
  EXPECT_FALSE(state.postScriptOutput);
  EXPECT_TRUE(state.texFormat);
  EXPECT_FALSE(contains(console.output(), "TeXtures"));
  EXPECT_TRUE(console.exhausted());
}

TEST(PageDialogueTest, YesThenNoSwitchesTexOff) {
  ScriptedConsole console("y\nn\n12\n8\n");
  ProgramState state;
  state.texFormat = true;
  pageDialogue(state);
  EXPECT_TRUE(state.postScriptOutput);
  EXPECT_FALSE(state.texFormat);
}

TEST(PageDialogueTest, RepeatedDialogueKeepsTheWindowCentre) {
  ScriptedConsole console("n\n9\n6\n");
  ProgramState state;
  state.frame.centreX = 319;
  state.frame.centreY = 219;
  // Called directly, pageDialogue runs even when nothing is pending. The frame of 256 by 174
  // pixels must lie about 319, 219, the centre already set.
  state.pageParametersPending = false;
  pageDialogue(state);
  EXPECT_EQ(state.frame.x1, 319 - 128);
  EXPECT_EQ(state.frame.x2, 319 + 128);
  EXPECT_EQ(state.frame.y1, 219 - 87);
  EXPECT_EQ(state.frame.y2, 219 + 87);
}

TEST(EnsurePageParametersTest, RunsTheDialogueOnlyWhilePending) {
  ScriptedConsole console("n\n12\n8\n");
  ProgramState state;
  ensurePageParameters(state, true);
  EXPECT_FALSE(state.pageParametersPending);
  EXPECT_TRUE(console.exhausted());
  std::string before = console.output();
  // The script is used up by now, so the second call must return without asking anything.
  ensurePageParameters(state, true);
  EXPECT_EQ(console.output(), before);
}

}  // namespace
