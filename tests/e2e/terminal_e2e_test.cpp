// The real binary on a pseudo-terminal: answers edited with the usual keys,
// recalled from a history kept across runs, file names completed by Tab; a
// record of the answers that replays; signals that leave the terminal sound.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

const std::string kLongestName(255, 'n');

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
        EditCase{"Delete", "dataX.ps" + kLeft + kLeft + kLeft + kLeft + kDelete, "data.ps"},
        EditCase{"BlankBeforeTheLongestName", " " + kLongestName, kLongestName.c_str()}),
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

// Bytes that are no character of the terminal's encoding reach the file name
// as they were typed, in a UTF-8 locale and in the C locale alike.
struct ByteNameCase {
  const char* name;
  const char* locale;
  std::string keys;
  std::string file;
};

void PrintTo(const ByteNameCase& c, std::ostream* os) { *os << c.name; }

class ByteNameTest : public testing::TestWithParam<ByteNameCase> {};

TEST_P(ByteNameTest, EveryByteTypedIsKept) {
  const ByteNameCase& c = GetParam();
  const std::string workDir = scratchDirectory();
  TerminalSession session;
  EXPECT_TRUE(saveInputAs(session, workDir,
                          "XDG_STATE_HOME=" + workDir + "/state LC_ALL=" + c.locale, c.keys))
      << session.screen;
  EXPECT_TRUE(contains(readWholeFile(workDir + "/" + c.file), "64.00000")) << session.screen;
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(workDir)) {
    if (entry.is_regular_file()) names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"input.txt", c.file}));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, ByteNameTest,
    testing::Values(ByteNameCase{"Latin1ByteInUtf8", "C.UTF-8", "caf\xe9.dat", "caf\xe9.dat"},
                    ByteNameCase{"Latin1ByteInC", "C", "caf\xe9.dat", "caf\xe9.dat"},
                    ByteNameCase{"LoneFFInUtf8", "C.UTF-8", "odd\xff", "odd\xff"},
                    ByteNameCase{"EditedAroundTheByte", "C.UTF-8",
                                 "cf\xe9.dat" + kHome + kRight + "a", "caf\xe9.dat"},
                    ByteNameCase{"Utf8Character", "C.UTF-8", "caf\xc3\xa9.dat", "caf\xc3\xa9.dat"}),
    [](const testing::TestParamInfo<ByteNameCase>& param) {
      return std::string(param.param.name);
    });

TEST(TerminalTest, TabCompletesNamesWithBytesOfNoCharacter) {
  const std::string workDir = scratchDirectory();
  std::ofstream(workDir + "/caf\xe9.txt") << "old\n";
  std::ofstream(workDir + "/caf\xe9.old") << "old\n";
  TerminalSession session;
  // "ca" and Tab give "caf\xe9." (both names agree so far); "t" and Tab the name.
  EXPECT_TRUE(saveInputAs(session, workDir, "XDG_STATE_HOME=" + workDir + "/state LC_ALL=C.UTF-8",
                          "ca" + kTab + "t" + kTab))
      << session.screen;
  EXPECT_TRUE(contains(readWholeFile(workDir + "/caf\xe9.txt"), "64.00000")) << session.screen;
  EXPECT_EQ(readWholeFile(workDir + "/caf\xe9.old"), "old\n");
}

// Past a hundred names Tab asks before it lists them; n lists none, y all.
TEST(TerminalTest, TabAsksBeforeListingManyNames) {
  const std::string workDir = scratchDirectory();
  for (int i = 0; i < 150; ++i) std::ofstream(workDir + "/n" + std::to_string(1000 + i));
  writeInput(workDir);
  TerminalSession session;
  ASSERT_TRUE(session.start(workDir, "XDG_STATE_HOME=" + workDir + "/state"));
  readInputAndAskToSave(session);
  ASSERT_TRUE(session.answer(kDataFile, "n1" + kTab));
  ASSERT_TRUE(session.waitFor("Display all 150 possibilities? (y or n)"));
  session.type("n");
  ASSERT_TRUE(session.answer("", kTab));
  ASSERT_TRUE(session.waitFor("Display all 150 possibilities? (y or n)"));
  EXPECT_FALSE(contains(session.screen, "n1149  "));
  session.type("y");
  ASSERT_TRUE(session.waitFor("n1149  "));
  EXPECT_TRUE(contains(session.screen, "n1000  "));
  session.type("ew.dat" + kEnter);
  leave(session);
  EXPECT_TRUE(endedNormally(session.finish())) << session.screen;
  EXPECT_TRUE(contains(readWholeFile(workDir + "/n1ew.dat"), "64.00000"));
}

// A megabyte pasted at a file question is refused as too long, as from a pipe;
// the next answer names the file, and the pasted line is kept in no history.
TEST(TerminalTest, PastedMegabyteIsRefusedAndNotRemembered) {
  const std::string workDir = scratchDirectory();
  writeInput(workDir);
  TerminalSession session;
  ASSERT_TRUE(session.start(workDir, "XDG_STATE_HOME=" + workDir + "/state"));
  readInputAndAskToSave(session);
  ASSERT_TRUE(session.answer(kDataFile, std::string(1 << 20, 'x') + kEnter));
  ASSERT_TRUE(session.waitFor("A file name has at most 255 characters! (Try again)."));
  ASSERT_TRUE(session.answer(kDataFile, "after.dat" + kEnter));
  leave(session);
  EXPECT_TRUE(endedNormally(session.finish())) << session.screen;
  EXPECT_TRUE(contains(readWholeFile(workDir + "/after.dat"), "64.00000"));
  const std::string history = readWholeFile(workDir + "/state/kestron/history");
  EXPECT_TRUE(contains(history, "\nafter.dat\n")) << history;
  EXPECT_FALSE(contains(history, "xxx")) << history.size();
}

// Answers typed ahead in one go, a figure's RETURN among them: the editor
// reads the terminal a few thousand bytes at a time, and the answers it has
// read ahead are taken in turn, the figure's too.
TEST(TerminalTest, AnswersTypedAheadOfAFigureAreTakenInTurn) {
  const std::string workDir = scratchDirectory();
  writeInput(workDir);
  TerminalSession session;
  ASSERT_TRUE(
      session.start(workDir, "XDG_STATE_HOME=" + workDir + "/state SDL_VIDEODRIVER=offscreen"));
  ASSERT_TRUE(
      session.answer("<RETURN>", kEnter + "3\r1\rinput.txt\r\r\rn\r4\rn\r12\r8\r\r7\r10\r"));
  ASSERT_TRUE(session.answer("    SAVE AND EXIT", "3" + kEnter));
  EXPECT_TRUE(endedNormally(session.finish())) << session.screen;
}

// A symbolic link at the history's place is left as it is, and so is the
// file it leads to: the history is kept in memory only.
TEST(TerminalTest, SymbolicLinkAtTheHistoryIsLeftAlone) {
  const std::string workDir = scratchDirectory();
  std::filesystem::create_directories(workDir + "/state/kestron");
  std::ofstream(workDir + "/elsewhere") << "keep me\n";
  chmod((workDir + "/elsewhere").c_str(), 0644);
  std::filesystem::create_symlink(workDir + "/elsewhere", workDir + "/state/kestron/history");
  TerminalSession session;
  EXPECT_TRUE(saveInputAs(session, workDir, "XDG_STATE_HOME=" + workDir + "/state", "out.dat"))
      << session.screen;
  EXPECT_TRUE(contains(readWholeFile(workDir + "/out.dat"), "64.00000"));
  EXPECT_TRUE(std::filesystem::is_symlink(workDir + "/state/kestron/history"));
  EXPECT_EQ(readWholeFile(workDir + "/elsewhere"), "keep me\n");
  struct stat status {};
  ASSERT_EQ(stat((workDir + "/elsewhere").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);
  EXPECT_EQ(workFolderEntries(workDir + "/state/kestron"), std::set<std::string>{"history"});
}

// Sessions at once on one history, typing in turns (answers the Y/N question
// of the figures' settings asks again for): every answer is kept, in the
// order typed, after the lines the file held; the file is cut now and then
// to its last thousand lines.
class SharedHistoryTest : public testing::TestWithParam<int> {};

TEST_P(SharedHistoryTest, SessionsTypingInTurnsKeepEveryAnswer) {
  const int sessions = GetParam();
  constexpr int kTurns = 150;
  constexpr int kOldLines = 990;
  const std::string workDir = scratchDirectory();
  const std::string path = workDir + "/state/kestron/history";
  std::filesystem::create_directories(workDir + "/state/kestron");
  std::vector<std::string> expected;
  {
    std::ofstream old(path);
    old << "_HiStOrY_V2_\n";
    for (int i = 0; i < kOldLines; ++i) {
      expected.push_back("old" + std::to_string(i));
      old << expected.back() << "\n";
    }
  }
  std::vector<TerminalSession> running(static_cast<std::size_t>(sessions));
  for (TerminalSession& session : running) {
    ASSERT_TRUE(session.start(workDir, "XDG_STATE_HOME=" + workDir + "/state"));
    ASSERT_TRUE(session.answer("<RETURN>", kEnter));
    ASSERT_TRUE(session.answer(kMenu, "1" + kEnter));
    ASSERT_TRUE(session.waitFor("Y/N?"));
  }
  // The later sessions' 1 repeats the newest line of the history they loaded.
  expected.emplace_back("1");
  // Each answer is in the file once its session asks again.
  for (int turn = 0; turn < kTurns; ++turn) {
    for (int s = 0; s < sessions; ++s) {
      TerminalSession& session = running[static_cast<std::size_t>(s)];
      const std::string answer = "a" + std::to_string(s) + "-" + std::to_string(turn);
      ASSERT_TRUE(session.answer("", answer + kEnter));
      ASSERT_TRUE(session.waitFor("Y/N?"));
      expected.push_back(answer);
    }
  }
  for (TerminalSession& session : running) {
    kill(session.program, SIGTERM);
    session.finish();
  }
  const std::string history = readWholeFile(path);
  std::vector<std::string> lines;
  std::istringstream stream(history);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "_HiStOrY_V2_");
  lines.erase(lines.begin());
  // Every answer of the last thousand, and no line but the newest ones.
  const std::size_t total = expected.size();
  ASSERT_GE(lines.size(), std::min<std::size_t>(total, 1000));
  ASSERT_LE(lines.size(), total);
  EXPECT_EQ(lines, std::vector<std::string>(expected.end() - static_cast<long>(lines.size()),
                                            expected.end()));
  EXPECT_LE(lines.size(), 1000u + 100u * static_cast<std::size_t>(sessions));
}

INSTANTIATE_TEST_SUITE_P(TwoAndFour, SharedHistoryTest, testing::Values(2, 4));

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
    // The longest band-limited trials there are, on one thread: some 45 ms
    // on the development machine, so the signal comes a little way in.
    const char* answers[] = {"2", "y", "n", "n", "4",  "1",   "1", "1", "1", "0.4",  "n",
                             "",  "9", "",  "Y", "90", "500", "N", "Y", "4", "10000"};
    for (const char* answer : answers) ASSERT_TRUE(session.answer("", answer + kEnter));
    ASSERT_TRUE(session.answer("Name the file for the simulation results", "LOG" + kEnter));
    ASSERT_TRUE(session.waitFor("LOG"));
    trialsStart = session.seen;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } else {
    ASSERT_TRUE(session.answer(kMenu, "10"));
  }
  ASSERT_TRUE(contains(session.screen, kBlue));
  if (c.signalNumber == SIGINT && c.duringTrials) {
    // At a terminal the first interrupt ends the trials and the main menu
    // returns; the second, there, ends the program.
    kill(session.program, SIGINT);
    ASSERT_TRUE(
        session.waitFor("    Interrupted: everything is kept as it was before this choice."))
        << session.screen;
    trialsStart = session.seen;
  }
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
                                         SignalCase{"AbortAtAQuestion", SIGABRT, false},
                                         SignalCase{"BadAccessAtAQuestion", SIGSEGV, false},
                                         SignalCase{"BusErrorAtAQuestion", SIGBUS, false},
                                         SignalCase{"ArithmeticAtAQuestion", SIGFPE, false},
                                         SignalCase{"IllegalAtAQuestion", SIGILL, false},
                                         SignalCase{"CpuLimitAtAQuestion", SIGXCPU, false},
                                         SignalCase{"AlarmAtAQuestion", SIGALRM, false},
                                         SignalCase{"UserOneAtAQuestion", SIGUSR1, false},
                                         SignalCase{"UserTwoAtAQuestion", SIGUSR2, false},
                                         SignalCase{"InterruptDuringTrials", SIGINT, true},
                                         SignalCase{"TerminateDuringTrials", SIGTERM, true},
                                         SignalCase{"HangUpDuringTrials", SIGHUP, true},
                                         SignalCase{"QuitDuringTrials", SIGQUIT, true}),
                         [](const testing::TestParamInfo<SignalCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
