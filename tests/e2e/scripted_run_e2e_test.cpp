// Runs a script can trust: --strict ends at the first refused answer with
// status 3 and a line that names it; --record makes a new record that
// replays, --record-append adds to one; the record is kept safe from the
// dialogue (never the input, never a file answer, a window key recorded);
// file-size limits and a standard output that goes away end nothing badly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/terminal_session.h"
#include "support/transcript.h"
#include "support/x_display.h"

namespace {

const char kInput[] = "Readings\n1\n2\n4\n8\n16\n32\n64\n";
// input.txt read as the series, back at the main menu.
const std::string kReadInput = "\n3\n1\ninput.txt\n\n\nn\n7\n";
// The series saved as NAME, then the program left; NAME follows.
const std::string kSaveAs = "10\n1\nn\n";
const std::string kLeave = "\n10\n3\n";
const char kNoTemporary[] = "temporary";

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// A work folder holding input.txt, abort.txt (text below the top) and an old data.ps.
std::string preparedFolder() {
  const std::string dir = scratchDirectory();
  writeFile(dir + "/input.txt", kInput);
  writeFile(dir + "/abort.txt", "1\n2\n3\n4\n5\n6\n7\nword\n8\n");
  writeFile(dir + "/data.ps", "old\n");
  return dir;
}

bool holdsTemporary(const std::string& dir) {
  for (const std::string& name : workFolderEntries(dir)) {
    if (name[0] == '.') return true;
  }
  return false;
}

struct StrictRun {
  BinaryRun run;
  std::string errors;
};

StrictRun runStrict(const std::string& answers, const std::string& dir,
                    const std::string& options = "--strict") {
  StrictRun strict;
  const std::string errorFile = scratchDirectory() + "/err";
  strict.run =
      runKestron(answers, dir, "SDL_VIDEODRIVER=offscreen", "", options + " 2>'" + errorFile + "'");
  strict.errors = readWholeFile(errorFile);
  return strict;
}

struct RefusalCase {
  const char* name;
  std::string answers;
  const char* line;  // on standard error
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class StrictTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(StrictTest, TheFirstRefusedAnswerEndsTheRunWithStatusThree) {
  const RefusalCase& c = GetParam();
  const std::string dir = preparedFolder();
  const StrictRun strict = runStrict(c.answers + kLeave, dir);
  EXPECT_EQ(strict.run.exitStatus, 3) << strict.run.transcript;
  EXPECT_EQ(strict.errors, std::string("kestron: ") + c.line + "\n");
  EXPECT_EQ(readWholeFile(dir + "/data.ps"), "old\n");
  EXPECT_FALSE(holdsTemporary(dir)) << kNoTemporary;
  // Without --strict the same answers go on past the refusal.
  EXPECT_EQ(runStrict(c.answers + kLeave, preparedFolder(), "").run.exitStatus, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, StrictTest,
    testing::Values(
        RefusalCase{"NumberOutOfRange", "\n11\n",
                    "answer 2 (\"11\") refused at \"Select a number and press <RETURN>\": This "
                    "integer exceeds 10! (Try again)."},
        RefusalCase{"MissingFile", "\n3\n1\nmissing.txt\n\n7\n",
                    "answer 4 (\"missing.txt\") refused at \"Name the new data file\": cannot be "
                    "opened: No such file or directory"},
        RefusalCase{"UnwritableFigureFile",
                    kReadInput + "3\n4\ny\nn\n12\n8\n\nnofolder/data.ps\n\n7\n",
                    "answer 16 (\"nofolder/data.ps\") refused at \"Name the PostScript File\": "
                    "could not be written: No such file or directory"},
        RefusalCase{"AbortFile", "\n3\n1\nabort.txt\n\n\n\n7\n",
                    "answer 4 (\"abort.txt\") refused at \"Name the new data file\": ABORT: the "
                    "reading was discontinued at line 8"},
        RefusalCase{"NeitherYesNorNo", "\n2\nx\nn\nn\n0\n\n",
                    "answer 3 (\"x\") refused at \"Are there any poles Y/N?\": neither Y nor N"}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

TEST(StrictTest, CleanRunGivesStatusZeroAndTheSameFiles) {
  const std::string answers = readWholeFile(std::string(KESTRON_EXAMPLES) + "/first-session.txt");
  const std::string strictDir = scratchDirectory();
  const std::string plainDir = scratchDirectory();
  const StrictRun strict = runStrict(answers, strictDir);
  const StrictRun plain = runStrict(answers, plainDir, "");
  EXPECT_EQ(strict.run.exitStatus, 0);
  EXPECT_EQ(strict.run.transcript, plain.run.transcript);
  EXPECT_EQ(workFolderEntries(strictDir), workFolderEntries(plainDir));
  for (const char* name : {"data.ps", "ar2.dat"}) {
    EXPECT_FALSE(readWholeFile(strictDir + "/" + name).empty()) << name;
    EXPECT_EQ(readWholeFile(strictDir + "/" + name), readWholeFile(plainDir + "/" + name)) << name;
  }
}

// Two sessions, the second saving its series with serial numbers.
const std::string kFirstSession = kReadInput + kSaveAs + "first.dat" + kLeave;
const std::string kSecondSession = kReadInput + "10\n1\ny\nsecond.dat" + kLeave;

TEST(RecordTest, SecondRecordIntoOneFileReplaysTheSecondSession) {
  const std::string dir = preparedFolder();
  ASSERT_EQ(runKestron(kFirstSession, dir, "", "", "--record rec.txt").exitStatus, 0);
  const BinaryRun second = runKestron(kSecondSession, dir, "", "", "--record rec.txt");
  ASSERT_EQ(second.exitStatus, 0);
  EXPECT_EQ(readWholeFile(dir + "/rec.txt"), kSecondSession);
  const std::string replayDir = preparedFolder();
  const BinaryRun replay = runKestron(readWholeFile(dir + "/rec.txt"), replayDir);
  EXPECT_EQ(replay.transcript, second.transcript);
  EXPECT_EQ(readWholeFile(replayDir + "/second.dat"), readWholeFile(dir + "/second.dat"));
  EXPECT_FALSE(std::filesystem::exists(replayDir + "/first.dat"));
}

TEST(RecordTest, RecordAppendKeepsBothSessions) {
  const std::string dir = preparedFolder();
  for (const std::string& session : {kFirstSession, kSecondSession}) {
    ASSERT_EQ(runKestron(session, dir, "", "", "--record-append rec.txt").exitStatus, 0);
  }
  EXPECT_EQ(readWholeFile(dir + "/rec.txt"), kFirstSession + kSecondSession);
}

TEST(RecordTest, NewRecordIsTheUsersOwn) {
  const std::string dir = preparedFolder();
  ASSERT_EQ(runKestron("\n10\n3\n", dir, "", "", "--record rec.txt").exitStatus, 0);
  struct stat status {};
  ASSERT_EQ(stat((dir + "/rec.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// Reading the record as data, or writing over it, is refused: it would no
// longer replay the session.
TEST(RecordTest, FileQuestionNamingTheRecordIsRefused) {
  const std::string dir = preparedFolder();
  const std::string answers =
      "\n3\n1\nrec.txt\ninput.txt\n\n\nn\n7\n" + kSaveAs + "./rec.txt\n" + "saved.dat" + kLeave;
  const BinaryRun run = runKestron(answers, dir, "", "", "--record rec.txt");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(countOf(run.transcript, "    This is the record of the session: choose another name."),
            2);
  EXPECT_EQ(readWholeFile(dir + "/rec.txt"), answers);
  EXPECT_TRUE(contains(readWholeFile(dir + "/saved.dat"), "64.00000"));
}

TEST(RecordTest, PipeWithoutReaderIsRefusedAtOnce) {
  const std::string dir = preparedFolder();
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  const std::string errorFile = scratchDirectory() + "/err";
  const BinaryRun run =
      runKestron("\n10\n3\n", dir, "", "timeout 20", "--record fifo 2>'" + errorFile + "'");
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.transcript, "");
  EXPECT_EQ(
      readWholeFile(errorFile),
      "kestron: the answers cannot be recorded in fifo: it is a pipe that no program reads\n");
}

// The pipe the answers come from: recorded into, it would be read for ever.
TEST(RecordTest, PipeTheAnswersComeFromIsRefused) {
  const std::string dir = scratchDirectory();
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  const std::string command = "cd '" + dir +
                              "' && (printf '\\n10\\n3\\n' > fifo &) && timeout 20 '" +
                              KESTRON_BINARY + "' --record fifo < fifo > out 2> err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(readWholeFile(dir + "/err"),
            "kestron: the answers cannot be recorded in fifo: it is the file the answers are read "
            "from\n");
}

// RETURN in the figure's window stands for the empty line the console would
// have read: the record holds it and replays in step.
TEST(RecordTest, WindowKeyIsRecordedAsAnEmptyLine) {
  OwnDisplay display;
  ASSERT_TRUE(display.start());
  const std::string dir = preparedFolder();
  TerminalSession session;
  ASSERT_TRUE(session.start(dir, "XDG_STATE_HOME=" + dir + "/state DISPLAY=" + display.name,
                            "--record rec.txt"));
  using keys::kEnter;
  for (const char* answer : {"", "3", "1", "input.txt", "", "", "n", "4", "y", "n", "12", "8"}) {
    ASSERT_TRUE(session.answer("", answer + kEnter));
  }
  ASSERT_TRUE(session.waitFor(std::string(60, ' ') + "<RETURN>"));
  for (int tries = 0; tries < 1000 && !windowShown(display.name); ++tries) pauseBriefly();
  ASSERT_TRUE(pokeWindow(display.name, WindowPoke::pressReturn));
  for (const char* answer : {"data.ps", "7", "10", "3"}) {
    ASSERT_TRUE(session.answer("", answer + kEnter));
  }
  session.finish();
  const std::string record = readWholeFile(dir + "/rec.txt");
  EXPECT_EQ(record, "\n3\n1\ninput.txt\n\n\nn\n4\ny\nn\n12\n8\n\ndata.ps\n7\n10\n3\n");
  const std::string replayDir = preparedFolder();
  const BinaryRun replay = runKestron(record, replayDir, "SDL_VIDEODRIVER=offscreen");
  EXPECT_EQ(replay.exitStatus, 0);
  EXPECT_EQ(readWholeFile(replayDir + "/data.ps"), readWholeFile(dir + "/data.ps"));
}

// Past the file-size limit a figure write fails as on a full disk: the old
// file stays, no temporary is left and the session goes on.
TEST(FileSizeLimitTest, FigureWriteFailsAndTheOldFileStays) {
  const std::string dir = preparedFolder();
  const BinaryRun run =
      runKestron(kReadInput + "3\n4\ny\nn\n12\n8\n\ndata.ps\n\n7" + kLeave, dir,
                 "SDL_VIDEODRIVER=offscreen", "sh -c 'ulimit -f 1; exec \"$0\" \"$@\"'");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(contains(
      run.transcript, "    The PostScript file \"data.ps\" could not be written: File too large."));
  EXPECT_EQ(readWholeFile(dir + "/data.ps"), "old\n");
  EXPECT_FALSE(holdsTemporary(dir)) << kNoTemporary;
}

// `yes 99 | kestron | head -1`: once head has gone, the program ends (status 0).
TEST(OutputGoneTest, ReaderOfStandardOutputEndingEndsTheProgram) {
  const std::string command = std::string("bash -c \"yes 99 | timeout 20 '") + KESTRON_BINARY +
                              "' | head -1 > /dev/null; exit \\${PIPESTATUS[1]}\"";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
