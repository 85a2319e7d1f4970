// Whole runs of the numerical trials, ordinary and band-limited with noise,
// compared byte for byte with the transcript and the log recorded from the
// program's direct evaluation of every sine and cosine, one trial after
// another (the long runs: from the program that drew every deviate from the
// generator itself): on one worker thread, on two, on seven and on one per core.
// The four runs are checked under one name each, so they must agree with each
// other as well as with the recorded copy, re-recording or not.
#include <gtest/gtest.h>

#include <string>

#include "support/run_binary.h"
#include "support/scripted_console.h"

namespace {

// The banner, then the model dialogue: poles in Cartesian form, the pair
// 0.5 +- 0.2i (ordinary runs) or 0.3 +- 0.6i (band-limited runs).
std::string modelAnswers(const std::string& pole) {
  return "\n2\nY\nN\nY\n2\n1\n" + pole + "\n\n\nN\n\n";
}

struct TrialRun {
  const char* name;     // fixture prefix in tests/fixtures/trials
  std::string answers;  // everything typed, up to leaving the program
};

const TrialRun kRuns[] = {
    // Ordinary data of T = 30, order 2, 400 trials, the default log; the
    // report pause and the analysis screens; leaving.
    {"ordinary", modelAnswers("0.5\n0.2") + "9\n\nN\nY\n30\n2\n400\n\n\n\n\n\n10\n3\n"},
    // Band limit 90, T = 99 (an odd effective size, 49), noise of 0.3 times the
    // process variance, the kept model; order 2, 300 trials; the effective
    // parameters and the last pause; leaving.
    {"band_limited",
     modelAnswers("0.3\n0.6") + "9\n\nY\n90\n99\nY\n0.3\n\nY\n2\n300\n\n\n\n\n\n\n10\n3\n"},
    // Runs long enough to draw their deviates from the table of the
    // generator's period, on one thread too: ordinary data of T = 500, 5000
    // trials; band limit 90, T = 512, noise of 0.3 times the variance, 3000 trials.
    {"ordinary_long", modelAnswers("0.5\n0.2") + "9\n\nN\nY\n500\n2\n5000\n\n\n\n\n\n10\n3\n"},
    {"band_limited_long",
     modelAnswers("0.3\n0.6") + "9\n\nY\n90\n512\nY\n0.3\n\nY\n2\n3000\n\n\n\n\n\n\n10\n3\n"},
};

// The environment of the worker threads: one, two, seven, and the default of one per core.
const char* const kThreadSettings[] = {"KESTRON_THREADS=1", "KESTRON_THREADS=2",
                                       "KESTRON_THREADS=7", "-u KESTRON_THREADS"};

class TrialsReferenceTest : public ::testing::TestWithParam<TrialRun> {};

TEST_P(TrialsReferenceTest, TranscriptAndLogEqualTheRecordedCopiesForAnyThreads) {
  const TrialRun& run = GetParam();
  const std::string prefix = std::string("trials/") + run.name;
  for (const char* threads : kThreadSettings) {
    const std::string directory = scratchDirectory();
    const BinaryRun result = runKestron(run.answers, directory, threads);
    EXPECT_EQ(result.exitStatus, 0) << threads;
    EXPECT_TRUE(equalsRecorded(result.transcript, prefix + "_transcript.txt")) << threads;
    EXPECT_TRUE(equalsRecorded(readWholeFile(directory + "/SIMLOGFILE"), prefix + "_log.txt"))
        << threads;
  }
}

// A log given a name of its own is the same text log, and the screens the same.
TEST(TrialsNamedLogTest, ANamedTextLogIsTheRecordedLogByteForByte) {
  const std::string directory = scratchDirectory();
  const BinaryRun result = runKestron(
      modelAnswers("0.5\n0.2") + "9\n\nN\nY\n30\n2\n400\nruns.log\n\n\n\n\n10\n3\n", directory);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_TRUE(equalsRecorded(result.transcript, "trials/ordinary_transcript.txt"));
  EXPECT_TRUE(equalsRecorded(readWholeFile(directory + "/runs.log"), "trials/ordinary_log.txt"));
}

INSTANTIATE_TEST_SUITE_P(Runs, TrialsReferenceTest, ::testing::ValuesIn(kRuns),
                         [](const auto& runInfo) { return std::string(runInfo.param.name); });

}  // namespace
