// The real binary at start-up, at the main menu, at the end of its input and
// with arguments on its command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

// The single newline answers the banner, so the input runs out at the main menu; the program must
// take that as a normal end, not as a failure.
TEST(StartupTest, EmptyInputEndsAtOnceWithStatusZero) {
  BinaryRun run = runKestron("\n", scratchDirectory());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(contains(run.transcript, "     KESTRON\n"));
  EXPECT_TRUE(contains(run.transcript, "    MARDOVIEL: Autoregressive Estimation"));
}

// The 0 is below the menu's range and the x is no number, so the transcript checked for escape and
// bell characters includes replies to refused answers.
TEST(StartupTest, PipedTranscriptHasNoEscapeSequences) {
  BinaryRun run = runKestron("\n0\nx\n", scratchDirectory());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.transcript.find('\x1b'), std::string::npos);
  EXPECT_EQ(run.transcript.find('\a'), std::string::npos);
  EXPECT_TRUE(contains(run.transcript, "    This integer is less than 1! (Try again)."));
}

// The status stays -1 unless the command exits normally, so a run that never got that far cannot
// match an expected 0 or 2.
struct ArgumentRun {
  int exitStatus = -1;
  std::string out;
  std::string err;
};

// Runs the binary with the arguments (shell words), input from /dev/null.
ArgumentRun runWithArguments(const std::string& arguments) {
  const std::string dir = scratchDirectory();
  // The quotes keep each path one shell word, while the arguments stay bare so that "--seed
  // 714025" splits into two. Separate files show which stream a message went to.
  const std::string command = "'" + std::string(KESTRON_BINARY) + "' " + arguments +
                              " < /dev/null > '" + dir + "/out' 2> '" + dir + "/err'";
  ArgumentRun run;
  // std::system gives a wait status, not the exit code, hence the macros.
  const int status = std::system(command.c_str());
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  run.out = readWholeFile(dir + "/out");
  run.err = readWholeFile(dir + "/err");
  return run;
}

TEST(CommandLineEndToEndTest, HelpAndVersionAnswerOnStandardOutputAndEnd) {
  ArgumentRun help = runWithArguments("--help");
  EXPECT_EQ(help.exitStatus, 0);
  // With position 0, rfind can match only at the very start, and a miss gives npos.
  EXPECT_EQ(help.out.rfind("Usage: kestron [--help | --version] [--strict] [--record FILE | "
                           "--record-append FILE]\n               [--seed N]\n",
                           0),
            0u)
      << help.out;
  EXPECT_TRUE(contains(help.out, "docs/guide.md"));
  EXPECT_EQ(help.err, "");
  ArgumentRun version = runWithArguments("--version");
  EXPECT_EQ(version.exitStatus, 0);
  // Only the prefix is fixed, so a new version number does not break the test.
  EXPECT_EQ(version.out.rfind("kestron ", 0), 0u) << version.out;
  EXPECT_EQ(version.err, "");
}

TEST(CommandLineEndToEndTest, UnknownArgumentGivesTheUsageOnStandardErrorAndStatusTwo) {
  ArgumentRun run = runWithArguments("--colour");
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("kestron: unknown argument --colour\n\nUsage: kestron", 0), 0u)
      << run.err;
}

TEST(CommandLineEndToEndTest, ASeedOutsideTheGeneratorsRangeIsRefusedWithStatusTwo) {
  // One past the largest seed accepted, 714024, so an off-by-one in the range check shows here.
  ArgumentRun run = runWithArguments("--seed 714025");
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("kestron: --seed needs a whole number from 0 to 714024, not "
                          "\"714025\"\n\nUsage: kestron",
                          0),
            0u)
      << run.err;
}

}  // namespace
