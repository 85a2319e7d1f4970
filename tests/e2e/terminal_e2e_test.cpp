// The real binary on a pseudo-terminal: answers edited with the usual keys,
// recalled from a history kept across runs, file names completed by Tab; a
// record of the answers that replays; signals that leave the terminal sound.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/terminal_session.h"
#include "support/transcript.h"

namespace {

using namespace keys;

const char kMenu[] = "Select a number and press <RETURN>";
const char kSaveMenu[] = "Select a number and press RETURN";
const char kDataFile[] = "    Name the new data file = ";
const char kBlue[] = "\x1b[0;97;44m";
const char kRestored[] = "\x1b[0m\x1b[2J\x1b[H";

void writeInput(const std::string& workDir) {
  std::ofstream input(workDir + "/input.txt", std::ios::binary);
  input << "Readings\n1\n2\n4\n8\n16\n32\n64\n";
}

// From the banner to the question for the name of the data file to save:
// input.txt read (its name typed as keys), back at the main menu, SAVE AND
// EXIT's first item.
void readInputAndAskToSave(TerminalSession& session, const std::string& keys = "input.txt") {
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  ASSERT_TRUE(session.answer(kMenu, "3" + kEnter));
  ASSERT_TRUE(session.answer(kMenu, "1" + kEnter));
  ASSERT_TRUE(session.answer(kDataFile, keys + kEnter));
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  ASSERT_TRUE(session.answer("Y/N?", "n" + kEnter));
  ASSERT_TRUE(session.answer(kMenu, "7" + kEnter));
  ASSERT_TRUE(session.answer(kMenu, "10" + kEnter));
  ASSERT_TRUE(session.answer(kSaveMenu, "1" + kEnter));
  ASSERT_TRUE(session.answer("Y/N?", "n" + kEnter));
}

// After a data file is saved: the main menu, SAVE AND EXIT, EXIT the Program.
void leave(TerminalSession& session) {
  ASSERT_TRUE(session.answer(kMenu, "10" + kEnter));
  ASSERT_TRUE(session.answer(kSaveMenu, "3" + kEnter));
}

bool endedNormally(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// A whole session in workDir: input.txt read and saved under the name the
// keys give; true when the program ended normally.
bool saveInputAs(TerminalSession& session, const std::string& workDir,
                 const std::string& environment, const std::string& keys,
                 const std::string& arguments = "") {
  writeInput(workDir);
  if (!session.start(workDir, environment, arguments)) return false;
  readInputAndAskToSave(session);
  if (!session.answer(kDataFile, keys + kEnter)) return false;
  leave(session);
  return endedNormally(session.finish());
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

struct EditCase {
  const char* name;
  std::string keys;
  const char* file;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditingKeysTest : public testing::TestWithParam<EditCase> {};

TEST_P(EditingKeysTest, ShapeTheFileNameAnswered) {
  const EditCase& c = GetParam();
  const std::string workDir = scratchDirectory();
  TerminalSession session;
  EXPECT_TRUE(saveInputAs(session, workDir, "XDG_STATE_HOME=" + workDir + "/state", c.keys))
      << session.screen;
  EXPECT_TRUE(exists(workDir + "/" + c.file)) << session.screen;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(workDir))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 2);  // input.txt and the file saved, no other
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditingKeysTest,
    testing::Values(
        EditCase{"LeftThenInsert", "dat.ps" + kLeft + kLeft + kLeft + "a", "data.ps"},
        EditCase{"RightAfterLeft", "dta" + kLeft + kLeft + kLeft + kRight + "a" + kEnd + ".ps",
                 "data.ps"},
        EditCase{"HomeAndEnd", "ata" + kHome + "d" + kEnd + ".ps", "data.ps"},
        EditCase{"CtrlAAndCtrlE",
                 "ata\x01"
                 "d\x05"
                 ".ps",
                 "data.ps"},
        EditCase{"CtrlKKillsToTheEnd", "data.psXYZ" + kLeft + kLeft + kLeft + "\x0b", "data.ps"},
        EditCase{"CtrlUKillsToTheStart",
                 "wrong\x15"
                 "data.ps",
                 "data.ps"},
        EditCase{"CtrlWKillsTheWordBefore",
                 "my wrong\x17"
                 "data.ps",
                 "my data.ps"},
        EditCase{"Backspace", "dataX" + kBackspace + ".ps", "data.ps"},
        EditCase{"Delete", "dataX.ps" + kLeft + kLeft + kLeft + kLeft + kDelete, "data.ps"}),
    [](const testing::TestParamInfo<EditCase>& param) { return std::string(param.param.name); });

TEST(TerminalTest, UpRecallsAnswersOfAnEarlierRunFromTheHistoryFile) {
  const std::string workDir = scratchDirectory();
  const std::string state = "XDG_STATE_HOME=" + workDir + "/state";
  {
    TerminalSession first;
    ASSERT_TRUE(saveInputAs(first, workDir, state, "run1.dat")) << first.screen;
  }
  const std::string history = readWholeFile(workDir + "/state/kestron/history");
  EXPECT_TRUE(contains(history, "\nrun1.dat\n10\n3\n")) << history;
  TerminalSession second;
  ASSERT_TRUE(second.start(workDir, state));
  readInputAndAskToSave(second);
  // Back through this run's answers (n, 1, 10, 7, n, input.txt, 1; its 3
  // repeated the last line of the history and was not kept again) and the
  // first run's last ones (3, 10) to run1.dat, which is edited to run2.dat.
  std::string keys;
  for (int i = 0; i < 10; ++i) keys += kUp;
  ASSERT_TRUE(second.answer(
      kDataFile, keys + kDown + kUp + kLeft + kLeft + kLeft + kLeft + kBackspace + "2" + kEnter));
  leave(second);
  EXPECT_TRUE(endedNormally(second.finish())) << second.screen;
  EXPECT_TRUE(exists(workDir + "/run2.dat")) << second.screen;
  EXPECT_EQ(readWholeFile(workDir + "/run2.dat"), readWholeFile(workDir + "/run1.dat"));
}

TEST(TerminalTest, TabCompletesFileAndFolderNamesAtFileQuestionsOnly) {
  const std::string workDir = scratchDirectory();
  writeInput(workDir);
  std::filesystem::create_directories(workDir + "/results");
  std::ofstream(workDir + "/results/final_series.dat") << "old\n";
  TerminalSession session;
  ASSERT_TRUE(session.start(workDir, "XDG_STATE_HOME=" + workDir + "/state"));
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  // At the menu Tab adds nothing: 1, Tab, 0 is 10.
  ASSERT_TRUE(session.answer(kMenu, "3" + kEnter));
  ASSERT_TRUE(session.answer(kMenu, "1" + kEnter));
  ASSERT_TRUE(session.answer(kDataFile, "inp" + kTab + kEnter));
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  ASSERT_TRUE(session.answer("Y/N?", "n" + kEnter));
  ASSERT_TRUE(session.answer(kMenu, "7" + kEnter));
  ASSERT_TRUE(session.answer(kMenu, "1" + kTab + "0" + kEnter));
  ASSERT_TRUE(session.answer(kSaveMenu, "1" + kEnter));
  ASSERT_TRUE(session.answer("Y/N?", "n" + kEnter));
  ASSERT_TRUE(session.answer(kDataFile, "res" + kTab + "fin" + kTab + kEnter));
  leave(session);
  EXPECT_TRUE(endedNormally(session.finish())) << session.screen;
  // The lines as the editor held them, and showed them: complete names
  // without a trailing blank.
  const std::string history = readWholeFile(workDir + "/state/kestron/history");
  EXPECT_TRUE(contains(history, "\ninput.txt\n")) << history;
  EXPECT_TRUE(contains(history, "\n10\n")) << history;
  EXPECT_TRUE(contains(history, "\nresults/final_series.dat\n")) << history;
  const std::string saved = readWholeFile(workDir + "/results/final_series.dat");
  EXPECT_EQ(saved.rfind("\r\n", 0), 0u) << saved;  // the series, written over the old file
  EXPECT_TRUE(contains(saved, "64.00000")) << saved;
}

// "~/" at a file question is the home folder: Tab completes the names in
// it, the file is read and saved there, and messages show the name as typed.
TEST(TerminalTest, TildeIsTheHomeFolderAndTabCompletesAfterIt) {
  const std::string workDir = scratchDirectory();
  const std::string home = workDir + "/home";
  std::filesystem::create_directories(home + "/data");
  std::ofstream(home + "/data/readings.txt") << "Readings\n1\n2\n4\n8\n16\n32\n64\n";
  TerminalSession session;
  ASSERT_TRUE(session.start(workDir, "HOME=" + home + " XDG_STATE_HOME=" + workDir + "/state"));
  readInputAndAskToSave(session, "~/da" + kTab + "re" + kTab);
  ASSERT_TRUE(session.answer(kDataFile, "~/none/out.dat" + kEnter));
  ASSERT_TRUE(session.waitFor("The data file \"~/none/out.dat\" could not be written"));
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  ASSERT_TRUE(session.answer(kMenu, "10" + kEnter));
  ASSERT_TRUE(session.answer(kSaveMenu, "1" + kEnter));
  ASSERT_TRUE(session.answer("Y/N?", "n" + kEnter));
  ASSERT_TRUE(session.answer(kDataFile, "~/data/out.dat" + kEnter));
  leave(session);
  EXPECT_TRUE(endedNormally(session.finish())) << session.screen;
  const std::string history = readWholeFile(workDir + "/state/kestron/history");
  EXPECT_TRUE(contains(history, "\n~/data/readings.txt\n")) << history;
  EXPECT_TRUE(contains(readWholeFile(home + "/data/out.dat"), "    64.00000\r\n"));
}

// A history that cannot be kept changes nothing: a file where the folder
// should be, a FIFO in place of the history file (which must not hold the
// program up), no home at all.
class HistoryFaultTest : public testing::TestWithParam<const char*> {};

TEST_P(HistoryFaultTest, DoesNoHarm) {
  const std::string workDir = scratchDirectory();
  const std::string fault = GetParam();
  std::string environment = "XDG_STATE_HOME=" + workDir + "/state";
  if (fault == std::string("FileForFolder")) {
    std::ofstream(workDir + "/state") << "not a folder\n";
  } else if (fault == std::string("Fifo")) {
    std::filesystem::create_directories(workDir + "/state/kestron");
    ASSERT_EQ(mkfifo((workDir + "/state/kestron/history").c_str(), 0600), 0);
  } else {
    environment = "XDG_STATE_HOME= HOME=";
  }
  TerminalSession session;
  EXPECT_TRUE(saveInputAs(session, workDir, environment, "out.dat")) << session.screen;
  EXPECT_TRUE(contains(readWholeFile(workDir + "/out.dat"), "64.00000"));
}

INSTANTIATE_TEST_SUITE_P(Faults, HistoryFaultTest,
                         testing::Values("FileForFolder", "Fifo", "NoHome"));

TEST(TerminalTest, RecordOfAnEditedSessionReplaysToTheSameFile) {
  const std::string workDir = scratchDirectory();
  TerminalSession session;
  EXPECT_TRUE(saveInputAs(session, workDir, "XDG_STATE_HOME=" + workDir + "/state",
                          "dat.dat" + kLeft + kLeft + kLeft + kLeft + "a", "--record session.txt"))
      << session.screen;
  const std::string record = readWholeFile(workDir + "/session.txt");
  EXPECT_EQ(record, "\n3\n1\ninput.txt\n\n\nn\n7\n10\n1\nn\ndata.dat\n10\n3\n");

  const std::string replayDir = scratchDirectory();
  writeInput(replayDir);
  const BinaryRun replay = runKestron(record, replayDir);
  EXPECT_EQ(replay.exitStatus, 0);
  EXPECT_EQ(readWholeFile(replayDir + "/data.dat"), readWholeFile(workDir + "/data.dat"));
  EXPECT_TRUE(contains(readWholeFile(replayDir + "/data.dat"), "64.00000"));
}

TEST(TerminalTest, RecordKeepsEveryAnswerUpToASignal) {
  const std::string workDir = scratchDirectory();
  TerminalSession session;
  ASSERT_TRUE(session.start(workDir, "XDG_STATE_HOME=" + workDir + "/state", "--record rec.txt"));
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  ASSERT_TRUE(session.answer(kMenu, "3" + kEnter));
  ASSERT_TRUE(session.answer(kMenu, "1" + kEnter));
  ASSERT_TRUE(session.answer(kDataFile, "inp"));  // typed, not yet entered
  ASSERT_TRUE(session.waitFor("inp"));
  kill(session.program, SIGTERM);
  EXPECT_TRUE(WIFSIGNALED(session.finish()));
  EXPECT_EQ(readWholeFile(workDir + "/rec.txt"), "\n3\n1\n");
}

// Ctrl-Z at a question half answered: the terminal's colours and modes come
// back before the stop; after the continue the program's colours are set
// again, the line is shown again and the answer goes on.
TEST(TerminalTest, StopRestoresTheTerminalAndContinueShowsTheLineAgain) {
  const std::string workDir = scratchDirectory();
  writeInput(workDir);
  TerminalSession session;
  ASSERT_TRUE(session.start(workDir, "XDG_STATE_HOME=" + workDir + "/state"));
  readInputAndAskToSave(session);
  ASSERT_TRUE(session.answer(kDataFile, "half"));
  ASSERT_TRUE(session.waitFor("half"));
  kill(session.program, SIGTSTP);
  ASSERT_TRUE(session.waitUntilStopped());
  ASSERT_TRUE(session.waitFor("\x1b[0m"));
  termios modes;
  ASSERT_EQ(tcgetattr(session.terminal, &modes), 0);
  EXPECT_NE(modes.c_lflag & ICANON, 0u);  // the terminal's own modes while stopped
  EXPECT_EQ(session.screen.find(kBlue, session.seen), std::string::npos);
  kill(session.program, SIGCONT);
  ASSERT_TRUE(session.waitFor(kBlue));
  ASSERT_TRUE(session.waitFor("half"));
  ASSERT_TRUE(session.answer("", "way.dat" + kEnter));
  leave(session);
  EXPECT_TRUE(endedNormally(session.finish())) << session.screen;
  EXPECT_TRUE(exists(workDir + "/halfway.dat"));
}

struct SignalCase {
  const char* name;
  int signalNumber;
  bool duringTrials;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class EndingSignalTest : public testing::TestWithParam<SignalCase> {};

// The program ends by the signal itself (the shell sees it), the terminal's
// colours restored and the screen cleared last, its modes those of the terminal.
TEST_P(EndingSignalTest, RestoresTheTerminalAndEndsByTheSignal) {
  const SignalCase& c = GetParam();
  const std::string workDir = scratchDirectory();
  TerminalSession session;
  ASSERT_TRUE(session.start(workDir, "XDG_STATE_HOME=" + workDir + "/state KESTRON_THREADS=1"));
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  std::size_t trialsStart = 0;
  if (c.duringTrials) {
    // Band-limited trials that run for seconds on one thread.
    const char* answers[] = {"2", "y", "n", "n", "4",  "1",   "1", "1", "1", "0.4",  "n",
                             "",  "9", "",  "Y", "90", "500", "N", "Y", "4", "10000"};
    for (const char* answer : answers) ASSERT_TRUE(session.answer("", answer + kEnter));
    ASSERT_TRUE(session.answer("Name the file for the simulation results", "LOG" + kEnter));
    ASSERT_TRUE(session.waitFor("LOG"));
    trialsStart = session.seen;
    pauseBriefly();
  } else {
    ASSERT_TRUE(session.answer(kMenu, "10"));
  }
  ASSERT_TRUE(contains(session.screen, kBlue));
  kill(session.program, c.signalNumber);
  const int status = session.finish();
  ASSERT_TRUE(WIFSIGNALED(status)) << status << session.screen;
  EXPECT_EQ(WTERMSIG(status), c.signalNumber);
  const std::size_t restored = session.screen.rfind(kRestored);
  ASSERT_NE(restored, std::string::npos) << session.screen;
  EXPECT_EQ(session.screen.find(kBlue, restored), std::string::npos);
  if (c.duringTrials) {
    EXPECT_EQ(session.screen.find("<RETURN>", trialsStart), std::string::npos)
        << "the trials ended before the signal came";
  }
  termios modes;
  if (tcgetattr(session.terminal, &modes) == 0) {
    EXPECT_NE(modes.c_lflag & ICANON, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         testing::Values(SignalCase{"InterruptAtAQuestion", SIGINT, false},
                                         SignalCase{"TerminateAtAQuestion", SIGTERM, false},
                                         SignalCase{"HangUpAtAQuestion", SIGHUP, false},
                                         SignalCase{"QuitAtAQuestion", SIGQUIT, false},
                                         SignalCase{"InterruptDuringTrials", SIGINT, true},
                                         SignalCase{"TerminateDuringTrials", SIGTERM, true},
                                         SignalCase{"HangUpDuringTrials", SIGHUP, true},
                                         SignalCase{"QuitDuringTrials", SIGQUIT, true}),
                         [](const testing::TestParamInfo<SignalCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
