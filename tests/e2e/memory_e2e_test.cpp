// Memory that runs out, made for real: the real binary under an address-space
// limit (ulimit -v in the shell that starts it), swept over a range of limits
// so that some runs fail to start, some run short of memory at the work under
// test and some have enough. No run may end by a signal; a shortage is told
// as "not enough memory", the state stays as it was and the dialogue goes on.
// Sanitizer builds reserve terabytes of shadow memory and cannot run under a
// limit, so these tests are skipped there.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/transcript.h"
#include "support/x_display.h"

namespace {

// The launcher that starts the binary with at most limitKb kilobytes of
// address space.
std::string underLimit(int limitKb) {
  return "sh -c 'ulimit -v " + std::to_string(limitKb) + "; exec \"$0\"'";
}

// The same with thread stacks of 256 KB, so that many worker threads start
// under a limit that leaves them short of memory for their work.
std::string underLimitWithSmallStacks(int limitKb) {
  return "sh -c 'ulimit -s 256; ulimit -v " + std::to_string(limitKb) + "; exec \"$0\"'";
}

// A run that could not even start under the limit: the libraries did not load
// (status 127) or too little was left for a session (status 1); either is
// said on standard error, and nothing is written on standard output.
bool neverStarted(const BinaryRun& run) {
  return (run.exitStatus == 127 || run.exitStatus == 1) && run.transcript.empty();
}

// The lowest limit (to 64 KB) under which a session that only leaves starts:
// the sweeps begin there, wherever the program's size puts it.
int lowestStartingLimitKb(const std::string& dir) {
  int failing = 1024;
  int starting = 1024 * 1024;
  while (starting - failing > 64) {
    const int middle = (failing + starting) / 2;
    const BinaryRun run = runKestron("\n10\n3\n", dir, "", underLimit(middle));
    (run.exitStatus == 0 && !run.transcript.empty() ? starting : failing) = middle;
  }
  return starting;
}

#ifdef KESTRON_SANITIZED
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif
constexpr char kNoLimitUnderSanitizers[] =
    "a sanitizer build cannot run under an address-space limit";

// The model 0.5 +- 0.5i, a series of 50 values generated from it (item 3).
const std::string kModelAndSeries = "\n2\ny\nn\ny\n2\n1\n0.5\n0.5\n\n\nn\n\n3\n2\ny\n50\n7\n";
const std::string kSaveAndLeave = "10\n1\nn\nsaved.dat\n10\n3\n";
// 10000 ordinary trials of order 2 of T = 100, the log in log.txt; then blank
// lines that pass the pauses after the trials or are refused at the main menu.
const std::string kTrials = "9\n\nn\ny\n100\n2\n10000\nlog.txt\n\n\n\n\n\n\n";
constexpr char kOldLog[] = "the log of an earlier run\n";

// A sweep of runs of the numerical trials under address-space limits: each
// in a fresh folder holding an old log.txt, started by the launcher of its
// limit. A run told short of memory keeps the old log and is checked by
// whenShort; one that completes is checked by whenCompleted. Both kinds must
// occur, and no run may end other than by leaving.
struct TrialSweep {
  std::string answers;
  std::string environment;
  std::string (*launcher)(int limitKb) = nullptr;
  int fromKb = 0;
  int toKb = 0;
  int stepKb = 0;
};

template <class WhenShort, class WhenCompleted>
void sweepTrials(const TrialSweep& sweep, WhenShort whenShort, WhenCompleted whenCompleted) {
  const std::string message = "    The numerical trials could not be run: not enough memory.\n";
  int short_ = 0;
  int completed = 0;
  for (int limitKb = sweep.fromKb; limitKb <= sweep.toKb; limitKb += sweep.stepKb) {
    const std::string dir = scratchDirectory();
    std::ofstream(dir + "/log.txt") << kOldLog;
    BinaryRun run = runKestron(sweep.answers, dir, sweep.environment, sweep.launcher(limitKb));
    if (neverStarted(run)) continue;
    SCOPED_TRACE(sweep.launcher(limitKb));
    ASSERT_EQ(run.exitStatus, 0) << run.transcript;
    if (run.transcript.find(message) != std::string::npos) {
      ++short_;
      EXPECT_EQ(readWholeFile(dir + "/log.txt"), kOldLog);
      whenShort(dir);
    } else if (run.transcript.find("not enough memory") == std::string::npos) {
      ++completed;
      whenCompleted(dir);
    }
  }
  EXPECT_GT(short_, 0) << "no limit left the trials short of memory";
  EXPECT_GT(completed, 0) << "no limit left enough memory for the trials";
}

// The numerical trials short of memory (their table of estimates cannot be
// had): the old log stays byte for byte with no temporary beside it, and the
// series saved afterwards is the one from before the trials.
TEST(MemoryEndToEndTest, NumericalTrialsShortOfMemoryKeepTheLogAndTheSeries) {
  if (kSanitizerBuild) GTEST_SKIP() << kNoLimitUnderSanitizers;
  const std::string reference = scratchDirectory();
  ASSERT_EQ(runKestron(kModelAndSeries + kSaveAndLeave, reference).exitStatus, 0);
  const std::string seriesBefore = readWholeFile(reference + "/saved.dat");
  ASSERT_FALSE(seriesBefore.empty());
  // The trials' table of 10000 estimates takes 1.4 MB: steps of 128 KB over
  // 3 MB find limits on both sides of it.
  const int lowest = lowestStartingLimitKb(reference);
  sweepTrials(
      {kModelAndSeries + kTrials + kSaveAndLeave, "KESTRON_THREADS=4", underLimit, lowest,
       lowest + 3072, 128},
      [&](const std::string& dir) {
        EXPECT_EQ(workFolderEntries(dir), (std::set<std::string>{"log.txt", "saved.dat"}));
        EXPECT_EQ(readWholeFile(dir + "/saved.dat"), seriesBefore);
      },
      [](const std::string& dir) {
        EXPECT_TRUE(contains(readWholeFile(dir + "/log.txt"), "AVERAGED OVER 10000 TRIALS"));
      });
}

// Band-limited trials on fifteen worker threads short of memory: a worker
// that finds no memory for its work leaves it to the program's own thread
// (the program once ended there by SIGABRT, and by SIGSEGV where the main
// thread's trials went past the stack it claims). Every run completes with the
// log of a run without a limit, or is told short of memory.
TEST(MemoryEndToEndTest, BandLimitedTrialsOnWorkersShortOfMemoryCompleteOrAreRefused) {
  if (kSanitizerBuild) GTEST_SKIP() << kNoLimitUnderSanitizers;
  const std::string model = "\n2\ny\nn\ny\n2\n1\n0.5\n0.5\n\n\nn\n\n";
  const std::string trials = "9\n\ny\n90\n512\nn\ny\n2\n2000\nlog.txt\n\n\n\n\n\n\n\n";
  const std::string answers = model + trials + "10\n3\n";
  const std::string reference = scratchDirectory();
  ASSERT_EQ(runKestron(answers, reference, "KESTRON_THREADS=15").exitStatus, 0);
  const std::string fullLog = readWholeFile(reference + "/log.txt");
  ASSERT_TRUE(contains(fullLog, "AVERAGED OVER  2000 TRIALS"));
  // The threads' stacks, scratch and the tables take some 10 MB: steps of
  // 512 KB over 24 MB.
  const int lowest = lowestStartingLimitKb(reference);
  sweepTrials(
      {answers, "KESTRON_THREADS=15", underLimitWithSmallStacks, lowest, lowest + 24576, 512},
      [](const std::string&) {},
      [&](const std::string& dir) { EXPECT_EQ(readWholeFile(dir + "/log.txt"), fullLog); });
}

// A figure on a real display short of memory: refused with the message before
// the window is tried (the X library reads through its own failed allocations
// when it starts short of memory), and the main menu comes back.
TEST(MemoryEndToEndTest, FigureShortOfMemoryIsRefusedAndTheMenuComesBack) {
  if (kSanitizerBuild) GTEST_SKIP() << kNoLimitUnderSanitizers;
  OwnDisplay display;
  if (!display.start()) GTEST_SKIP() << "Xvfb could not be started";
  const std::string dir = scratchDirectory();
  std::ofstream(dir + "/wave.dat") << "1\n3\n2\n5\n4\n";
  // Read the series, plot it (no PostScript, 12 x 8 cm), RETURN; then the
  // input ends, which leaves the program as EXIT does.
  const std::string answers = "\n3\n1\nwave.dat\n\nn\n4\nn\n12\n8\n\n";
  const std::string message = "    The figure could not be drawn: not enough memory.\n";
  int refused = 0;
  int drawn = 0;
  // Opening a figure takes some 31 MB, and 40 MB are asked for: steps of 2 MB
  // over 64 MB.
  const int lowest = lowestStartingLimitKb(dir);
  for (int limitKb = lowest; limitKb <= lowest + 65536; limitKb += 2048) {
    BinaryRun run = runKestron(answers, dir, "DISPLAY=" + display.name, underLimit(limitKb));
    if (neverStarted(run)) continue;
    SCOPED_TRACE("ulimit -v " + std::to_string(limitKb));
    ASSERT_EQ(run.exitStatus, 0) << run.transcript;
    const std::size_t told = run.transcript.find(message);
    if (told != std::string::npos) {
      ++refused;
      EXPECT_NE(run.transcript.find("    MARDOVIEL: Autoregressive Estimation", told),
                std::string::npos);
    } else if (run.transcript.find("not enough memory") == std::string::npos) {
      ++drawn;
    }
  }
  EXPECT_GT(refused, 0) << "no limit left the figure short of memory";
  EXPECT_GT(drawn, 0) << "no limit left enough memory for the figure";
}

}  // namespace
