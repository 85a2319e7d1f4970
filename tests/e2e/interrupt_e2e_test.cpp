// Ctrl-C typed at a terminal: the main-menu item at work ends, everything is
// kept as it was before it (its figure closed, no unfinished file left) and
// the main menu returns. At the main menu itself, or with piped answers, the
// interrupt ends the program by the signal. The main menu also takes words:
// q, quit and exit end the program, help and ? show the help screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/terminal_session.h"
#include "support/transcript.h"
#include "support/x_display.h"

namespace {

using namespace keys;

const char kMenu[] = "Select a number and press <RETURN>";
const char kSaveMenu[] = "Select a number and press RETURN";
const char kDataFile[] = "    Name the new data file = ";
const char kNotice[] = "    Interrupted: everything is kept as it was before this choice.";
const char kRestored[] = "\x1b[0m\x1b[2J\x1b[H";
const std::string kCtrlC = "\x03";
// The series every case starts from, and the file SAVE AND EXIT writes of it.
const char kInput[] = "Readings\n1\n2\n4\n8\n16\n32\n64\n";

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// From the banner: input.txt read as the current series, back at the main menu.
void readInput(TerminalSession& session) {
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  ASSERT_TRUE(session.answer(kMenu, "3" + kEnter));
  ASSERT_TRUE(session.answer(kMenu, "1" + kEnter));
  ASSERT_TRUE(session.answer(kDataFile, "input.txt" + kEnter));
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  ASSERT_TRUE(session.answer("Y/N?", "n" + kEnter));
  ASSERT_TRUE(session.answer(kMenu, "7" + kEnter));
}

// At the main menu (its prompt awaited as menuPrompt): the data plotted, with
// the page dialogue first (PostScript on, 12 cm x 8 cm), up to the figure
// waiting for its RETURN.
void bringUpDataFigure(TerminalSession& session, const std::string& menuPrompt) {
  ASSERT_TRUE(session.answer(menuPrompt, "3" + kEnter));
  ASSERT_TRUE(session.answer(kMenu, "4" + kEnter));
  ASSERT_TRUE(session.answer("Postcript? Y/N?", "y" + kEnter));
  ASSERT_TRUE(session.answer("TeXtures Format? Y/N?", "n" + kEnter));
  ASSERT_TRUE(session.answer("Specify the width", "12" + kEnter));
  ASSERT_TRUE(session.answer("Specify the height", "8" + kEnter));
  ASSERT_TRUE(session.waitFor(std::string(60, ' ') + "<RETURN>"));
}

// At the main menu, seen already: the data plotted and the figure written as
// the PostScript file name.
void plotData(TerminalSession& session, const std::string& name) {
  bringUpDataFigure(session, "");
  session.type(kEnter);
  ASSERT_TRUE(session.answer("Name the PostScript File = ", name + kEnter));
  ASSERT_TRUE(session.answer(kMenu, "7" + kEnter));
}

// At the main menu (after the text menu): the current series saved as name,
// and the program left.
void saveAndLeave(TerminalSession& session, const std::string& name, const char* menu = kMenu) {
  ASSERT_TRUE(session.answer(menu, "10" + kEnter));
  ASSERT_TRUE(session.answer(kSaveMenu, "1" + kEnter));
  ASSERT_TRUE(session.answer("Y/N?", "n" + kEnter));
  ASSERT_TRUE(session.answer(kDataFile, name + kEnter));
  ASSERT_TRUE(session.answer(kMenu, "10" + kEnter));
  ASSERT_TRUE(session.answer(kSaveMenu, "3" + kEnter));
}

// The names in the folder that a temporary file of the program would have.
std::vector<std::string> dotFiles(const std::string& workDir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(workDir)) {
    const std::string name = entry.path().filename().string();
    if (name[0] == '.') names.push_back(name);
  }
  return names;
}

// Each case: from the main menu, with input.txt as the series, the keys up to
// the moment Ctrl-C is typed; place is the work folder, or for a figure the display.
struct InterruptCase {
  const char* name;
  void (*reachTheMoment)(TerminalSession& session, const std::string& place);
  bool needsDisplay;
};

void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }

void atAModelQuestion(TerminalSession& session, const std::string&) {
  ASSERT_TRUE(session.answer(kMenu, "2" + kEnter));
  ASSERT_TRUE(session.answer("Are there any poles Y/N?", "y" + kEnter));
  ASSERT_TRUE(session.answer("polar form Y/N?", kCtrlC));
}

// 10000 band-limited numerical trials on one thread, their log named LOG:
// Ctrl-C as soon as the name is taken, while the log is a temporary file.
void duringTrials(TerminalSession& session, const std::string&) {
  const char* answers[] = {"2", "y", "n", "n", "4",  "1",   "1", "1", "1", "0.4",  "n",
                           "",  "9", "",  "Y", "90", "500", "N", "Y", "4", "10000"};
  for (const char* answer : answers) ASSERT_TRUE(session.answer("", answer + kEnter));
  ASSERT_TRUE(session.answer("Name the file for the simulation results", "LOG" + kEnter));
  ASSERT_TRUE(session.waitFor("LOG\r\n"));
  session.type(kCtrlC);
}

// The data plotted (the page dialogue first): Ctrl-C while the figure's
// window waits for its RETURN.
void withAFigureOpen(TerminalSession& session, const std::string& display) {
  bringUpDataFigure(session, kMenu);
  for (int tries = 0; tries < 1000 && !windowShown(display); ++tries) pauseBriefly();
  ASSERT_TRUE(windowShown(display));
  session.type(kCtrlC);
}

// A file of some 8 million values: those beyond the series' room are
// counted, which takes a while (numbers with an exponent are taken apart by
// the whole grammar: some 0.4 s, where plain ones take 0.06 s); Ctrl-C
// meanwhile.
void duringADataFileRead(TerminalSession& session, const std::string& workDir) {
  {
    std::ofstream big(workDir + "/big.txt", std::ios::binary);
    std::string block;
    for (int i = 0; i < (1 << 20); ++i) block += "7e0\n";
    for (int i = 0; i < 8; ++i) big << block;
  }
  ASSERT_TRUE(session.answer(kMenu, "3" + kEnter));
  ASSERT_TRUE(session.answer(kMenu, "1" + kEnter));
  ASSERT_TRUE(session.answer(kDataFile, "big.txt" + kEnter));
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));  // one number a line: a single series
  pauseBriefly();
  session.type(kCtrlC);
}

class InterruptTest : public testing::TestWithParam<InterruptCase> {};

TEST_P(InterruptTest, EndsTheItemAndKeepsTheStateAsItWas) {
  const InterruptCase& c = GetParam();
  OwnDisplay display;
  if (c.needsDisplay) {
    ASSERT_TRUE(display.start());
  }
  const std::string workDir = scratchDirectory();
  writeFile(workDir + "/input.txt", kInput);
  TerminalSession session;
  std::string environment = "XDG_STATE_HOME=" + workDir + "/state KESTRON_THREADS=1";
  environment += c.needsDisplay ? " DISPLAY=" + display.name : " SDL_VIDEODRIVER=offscreen";
  ASSERT_TRUE(session.start(workDir, environment));
  readInput(session);
  c.reachTheMoment(session, c.needsDisplay ? display.name : workDir);
  const std::size_t keyTyped = session.seen;
  ASSERT_TRUE(session.waitFor(kNotice)) << session.screen.substr(keyTyped);
  const std::size_t menu = session.screen.rfind(kMenu, session.seen);
  EXPECT_TRUE(menu != std::string::npos && menu > keyTyped) << "the notice is under the main menu";
  if (c.needsDisplay) {
    EXPECT_FALSE(pokeWindow(display.name, WindowPoke::pressReturn)) << "the figure is still open";
  }
  // The trials ended before their end: no RETURN pause under them, no log.
  EXPECT_FALSE(contains(session.screen.substr(keyTyped), std::string(50, ' ') + "<RETURN>"));
  EXPECT_FALSE(std::filesystem::exists(workDir + "/LOG"));
  EXPECT_TRUE(dotFiles(workDir).empty()) << dotFiles(workDir).front();

  // The series is still input.txt: the next plot and the saved data are
  // those of a session without the interrupted item.
  plotData(session, "after.ps");
  saveAndLeave(session, "after.dat");
  const int status = session.finish();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << session.screen;
  const BinaryRun reference = runKestron(
      "\n3\n1\ninput.txt\n\n\nn\n4\ny\nn\n12\n8\n\nbefore.ps\n7\n10\n1\nn\nbefore.dat\n10\n3\n",
      workDir, "SDL_VIDEODRIVER=offscreen");
  ASSERT_EQ(reference.exitStatus, 0);
  EXPECT_TRUE(contains(readWholeFile(workDir + "/after.ps"), "%%EOF"));
  EXPECT_EQ(readWholeFile(workDir + "/after.ps"), readWholeFile(workDir + "/before.ps"));
  EXPECT_EQ(readWholeFile(workDir + "/after.dat"), readWholeFile(workDir + "/before.dat"));
  EXPECT_TRUE(contains(readWholeFile(workDir + "/after.dat"), "64.00000"));
}

INSTANTIATE_TEST_SUITE_P(Items, InterruptTest,
                         testing::Values(InterruptCase{"AtAModelQuestion", atAModelQuestion, false},
                                         InterruptCase{"DuringTrials", duringTrials, false},
                                         InterruptCase{"WithAFigureOpen", withAFigureOpen, true},
                                         InterruptCase{"DuringADataFileRead", duringADataFileRead,
                                                       false}),
                         [](const testing::TestParamInfo<InterruptCase>& param) {
                           return std::string(param.param.name);
                         });

// Two Ctrl-C always leave: the second, at the main menu, ends the program by
// the signal with the terminal restored.
TEST(InterruptTest, AtTheMainMenuEndsTheProgramByTheSignal) {
  const std::string workDir = scratchDirectory();
  TerminalSession session;
  ASSERT_TRUE(session.start(workDir, "XDG_STATE_HOME=" + workDir + "/state"));
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  ASSERT_TRUE(session.answer(kMenu, "2" + kEnter));
  ASSERT_TRUE(session.answer("Are there any poles Y/N?", kCtrlC));
  ASSERT_TRUE(session.waitFor(kNotice));
  ASSERT_TRUE(session.answer("", kCtrlC));
  const int status = session.finish();
  ASSERT_TRUE(WIFSIGNALED(status)) << status << session.screen;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_EQ(session.screen.rfind(kRestored) + sizeof kRestored - 1, session.screen.size());
}

// The record leaves out the interrupted item, its choice included: replayed
// from a file, it runs as the session went on.
TEST(InterruptTest, RecordLeavesTheInterruptedItemOut) {
  const std::string workDir = scratchDirectory();
  writeFile(workDir + "/input.txt", kInput);
  TerminalSession session;
  ASSERT_TRUE(session.start(workDir, "XDG_STATE_HOME=" + workDir + "/state", "--record rec.txt"));
  readInput(session);
  ASSERT_TRUE(session.answer(kMenu, "2" + kEnter));
  ASSERT_TRUE(session.answer("Are there any poles Y/N?", "y" + kEnter));
  ASSERT_TRUE(session.answer("polar form Y/N?", kCtrlC));
  ASSERT_TRUE(session.waitFor(kNotice));
  saveAndLeave(session, "after.dat", "");
  session.finish();
  const std::string record = readWholeFile(workDir + "/rec.txt");
  EXPECT_EQ(record, "\n3\n1\ninput.txt\n\n\nn\n7\n10\n1\nn\nafter.dat\n10\n3\n");
  const std::string replayDir = scratchDirectory();
  writeFile(replayDir + "/input.txt", kInput);
  EXPECT_EQ(runKestron(record, replayDir).exitStatus, 0);
  EXPECT_EQ(readWholeFile(replayDir + "/after.dat"), readWholeFile(workDir + "/after.dat"));
}

TEST(InterruptTest, WithPipedAnswersEndsTheProgramByTheSignal) {
  const std::string workDir = scratchDirectory();
  RunningKestron program;
  ASSERT_TRUE(program.start(workDir, ""));
  program.send("\n2\n");
  ASSERT_TRUE(program.waitForText("Are there any poles Y/N?"));
  kill(program.pid, SIGINT);
  program.finish();
  ASSERT_TRUE(WIFSIGNALED(program.status)) << program.status;
  EXPECT_EQ(WTERMSIG(program.status), SIGINT);
}

TEST(MenuWordTest, HelpShowsTheScreenAndQuitEndsTheProgram) {
  const std::string workDir = scratchDirectory();
  TerminalSession session;
  ASSERT_TRUE(session.start(workDir, "XDG_STATE_HOME=" + workDir + "/state"));
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  ASSERT_TRUE(session.answer(kMenu, "help" + kEnter));
  ASSERT_TRUE(session.waitFor("    HELP"));
  for (const char* line : {"10 SAVE and EXIT", "Ctrl-W", "Ctrl-C ends the item", "--record FILE",
                           "The guide: docs/guide.md"}) {
    EXPECT_TRUE(session.waitFor(line)) << line;
  }
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  ASSERT_TRUE(session.answer(kMenu, "QUIT" + kEnter));
  const int status = session.finish();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << session.screen;
}

struct MenuWordCase {
  const char* answers;
  bool leaves;  // the answers end the program before "10", "3"
};

class MenuWordsTest : public testing::TestWithParam<MenuWordCase> {};

// Piped as typed: the words end the program as EXIT does, or show the help
// screen and then the menu; anything else is refused as before.
TEST_P(MenuWordsTest, EndTheProgramOrHelp) {
  const MenuWordCase& c = GetParam();
  const BinaryRun run = runKestron(std::string("\n") + c.answers + "\n10\n3\n", scratchDirectory());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(contains(run.transcript, "SAVE AND EXIT"), !c.leaves) << run.transcript;
  EXPECT_FALSE(contains(run.transcript, "Type an integer"));
}

INSTANTIATE_TEST_SUITE_P(Words, MenuWordsTest,
                         testing::Values(MenuWordCase{"q", true}, MenuWordCase{"Quit", true},
                                         MenuWordCase{"EXIT", true}, MenuWordCase{" q ", true},
                                         MenuWordCase{"help\n", false},
                                         MenuWordCase{"?\n", false}));

TEST(MenuWordsTest, OtherWordsAreRefusedAsBefore) {
  const BinaryRun run = runKestron("\nquit now\nhelp me\n10\n3\n", scratchDirectory());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(countOf(run.transcript, "    Type an integer in the interval [1, 10] "), 2);
}

}  // namespace
