// The numerical trials under what the user's environment imposes: a small
// stack limit, and a thread setting that cannot be taken. The transcript and
// the log are those of an ordinary run; a bad setting is said once on
// standard error.
#include <gtest/gtest.h>

#include <string>

#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

// The banner and the model dialogue: poles in Cartesian form, the pair 0.5 +- 0.5i.
const std::string kModel = "\n2\nY\nN\nY\n2\n1\n0.5\n0.5\n\n\nN\n\n";

// Band limit 90, T = 512 (the longest sample, with the widest tables), noise
// of 0.3 times the process variance, the kept model; order 2, 2000 trials,
// the log LOG; the effective parameters, the report and analysis pauses.
std::string bandLimitedTrials(const std::string& log) {
  return "9\n\nY\n90\n512\nY\n0.3\n\nY\n2\n2000\n" + log + "\n\n\n\n\n\n";
}

// Ordinary data of T = 40, order 2, 50 trials, the log LOG; the pauses.
std::string ordinaryTrials(const std::string& log) {
  return "9\n\nN\nY\n40\n2\n50\n" + log + "\n\n\n\n\n";
}

const std::string kLeave = "10\n3\n";

// The binary run in a subshell whose stack is limited to 256 KB, the limit
// applying to the worker threads' stacks too.
const char kSmallStack[] = "sh -c 'ulimit -s 256 && exec \"$0\"'";
// The binary run with its standard error written to the file stderr.txt.
const char kErrorToFile[] = "sh -c 'exec \"$0\" 2>stderr.txt'";

TEST(TrialEnvironmentTest, BandLimitedTrialsRunWithASmallStackOnAnyNumberOfThreads) {
  const std::string answers = kModel + bandLimitedTrials("LOG") + kLeave;
  const std::string referenceDirectory = scratchDirectory();
  const BinaryRun reference = runKestron(answers, referenceDirectory, "KESTRON_THREADS=1");
  ASSERT_EQ(reference.exitStatus, 0);
  const std::string referenceLog = readWholeFile(referenceDirectory + "/LOG");
  ASSERT_TRUE(contains(referenceLog, "AVERAGED OVER  2000 TRIALS"));
  for (const char* threads : {"KESTRON_THREADS=1", "KESTRON_THREADS=7", "-u KESTRON_THREADS"}) {
    const std::string directory = scratchDirectory();
    const BinaryRun run = runKestron(answers, directory, threads, kSmallStack);
    EXPECT_EQ(run.exitStatus, 0) << threads;
    EXPECT_EQ(run.transcript, reference.transcript) << threads;
    EXPECT_EQ(readWholeFile(directory + "/LOG"), referenceLog) << threads;
  }
}

TEST(TrialEnvironmentTest, AnInvalidThreadSettingIsSaidOnceAndTheTrialsRunOnePerCore) {
  // Two runs of trials in one session: the setting is said at the first only.
  const std::string answers = kModel + ordinaryTrials("LOG1") + ordinaryTrials("LOG2") + kLeave;
  const BinaryRun reference = runKestron(answers, scratchDirectory(), "KESTRON_THREADS=3");
  ASSERT_EQ(reference.exitStatus, 0);
  for (const char* value : {"0", "-1", "257", "abc", "4x", ""}) {
    const std::string directory = scratchDirectory();
    const BinaryRun run = runKestron(answers, directory,
                                     std::string("KESTRON_THREADS='") + value + "'", kErrorToFile);
    EXPECT_EQ(run.exitStatus, 0) << value;
    EXPECT_EQ(run.transcript, reference.transcript) << value;
    const std::string errors = readWholeFile(directory + "/stderr.txt");
    EXPECT_EQ(countOf(errors, "\n"), 1) << value << ": " << errors;
    EXPECT_TRUE(contains(errors, std::string("kestron: KESTRON_THREADS=\"") + value +
                                     "\" is not a whole number from 1 to 256; the trials run on"))
        << value << ": " << errors;
    EXPECT_TRUE(contains(errors, "one per core.")) << value << ": " << errors;
  }
}

// Blanks around the number and a plus sign before it are taken alike, as the number.
TEST(TrialEnvironmentTest, BlanksAndAPlusSignAroundTheThreadCountAreTaken) {
  const std::string answers = kModel + ordinaryTrials("LOG") + kLeave;
  const std::string referenceDirectory = scratchDirectory();
  const BinaryRun reference = runKestron(answers, referenceDirectory, "KESTRON_THREADS=4");
  ASSERT_EQ(reference.exitStatus, 0);
  for (const char* value : {" 4", "+4", "4 ", "\t+4 "}) {
    const std::string directory = scratchDirectory();
    const BinaryRun run = runKestron(answers, directory,
                                     std::string("KESTRON_THREADS='") + value + "'", kErrorToFile);
    EXPECT_EQ(run.exitStatus, 0) << value;
    EXPECT_EQ(run.transcript, reference.transcript) << value;
    EXPECT_EQ(readWholeFile(directory + "/LOG"), readWholeFile(referenceDirectory + "/LOG"));
    EXPECT_EQ(readWholeFile(directory + "/stderr.txt"), "") << value;
  }
}

}  // namespace
