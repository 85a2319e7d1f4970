// The real binary runs numerical trials with a log named .csv: the table of
// every trial and the spread table read back by Python's csv module and numpy
// agree with the screens, are the same bytes on one, two and seven threads and
// on one per core, and a row's seed given to --seed regenerates that trial's
// sample through the data dialogue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

// The banner and the model dialogue: poles in Cartesian form, the pair 0.5 +- 0.2i.
const std::string kModel = "\n2\nY\nN\nY\n2\n1\n0.5\n0.2\n\n\nN\n\n";

// The trials' answers after the main menu's choice, up to the log's name.
struct TableRun {
  const char* label;
  std::string data;  // the data dialogue: ordinary or band-limited, the kept model
  int order;
  int trials;
  const char* name;
  bool band;
};

std::string ordinary(int T) { return "N\nY\n" + std::to_string(T) + "\n"; }

// Band limit, T, the noise (none when proportion is empty), the kept model.
std::string bandLimited(const std::string& theta, int T, const std::string& proportion) {
  const std::string noise = proportion.empty() ? "N\n" : "Y\n" + proportion + "\n\n";
  return "Y\n" + theta + "\n" + std::to_string(T) + "\n" + noise + "Y\n";
}

// The whole session: the model, the trials with their log, the report's pause,
// the spread screen, the analysis (with the effective parameters when
// band-limited), leaving.
std::string sessionOf(const TableRun& run) {
  return kModel + "9\n\n" + run.data + std::to_string(run.order) + "\n" +
         std::to_string(run.trials) + "\n" + run.name + "\n\n\n\n\n\n" + (run.band ? "\n" : "") +
         "10\n3\n";
}

const TableRun kTableRuns[] = {
    {"OrdinaryOrder1", ordinary(50), 1, 70, "runs.csv", false},
    {"OrdinaryOrder2", ordinary(200), 2, 100, "runs.csv", false},
    {"OrdinaryOrder5", ordinary(100), 5, 60, "runs.csv", false},
    {"OrdinaryOrder15", ordinary(60), 15, 50, "runs.csv", false},
    {"BandLimitedUpperCaseName", bandLimited("90", 100, ""), 2, 90, "RUNS.CSV", true},
    {"BandLimitedWithNoise", bandLimited("30", 200, "0.3"), 3, 80, "runs.csv", true},
};

std::string summaryName(const std::string& name) {
  return name.substr(0, name.size() - 4) + "-summary" + name.substr(name.size() - 4);
}

struct TableFiles {
  BinaryRun run;
  std::string table;
  std::string summary;
};

TableFiles runWithThreads(const TableRun& c, const std::string& directory, const char* threads) {
  TableFiles files;
  files.run = runKestron(sessionOf(c), directory, threads);
  files.table = readWholeFile(directory + "/" + c.name);
  files.summary = readWholeFile(directory + "/" + summaryName(c.name));
  return files;
}

class TrialTableTest : public testing::TestWithParam<TableRun> {};

TEST_P(TrialTableTest, ReadsBackToTheScreensAveragesAndIsTheSameOnAnyThreads) {
  const TableRun& c = GetParam();
  const std::string directory = scratchDirectory();
  const TableFiles one = runWithThreads(c, directory, "KESTRON_THREADS=1");
  ASSERT_EQ(one.run.exitStatus, 0);
  EXPECT_EQ(countOf(one.table, "\n"), c.trials + 1);
  EXPECT_FALSE(contains(one.table, "\r"));
  const std::string transcript = directory + "/transcript.txt";
  std::ofstream(transcript, std::ios::binary) << one.run.transcript;
  const std::string command = "/usr/bin/python3 '" + std::string(KESTRON_SUPPORT) +
                              "/check_trial_table.py' '" + transcript + "' '" + directory + "/" +
                              c.name + "' '" + directory + "/" + summaryName(c.name) + "' " +
                              std::to_string(c.trials) + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string faults;
  char buffer[512];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    faults.append(buffer, got);
  EXPECT_EQ(pclose(pipe), 0) << faults << one.table << one.summary;

  for (const char* threads : {"KESTRON_THREADS=2", "KESTRON_THREADS=7", "-u KESTRON_THREADS"}) {
    const TableFiles other = runWithThreads(c, scratchDirectory(), threads);
    EXPECT_EQ(other.run.transcript, one.run.transcript) << threads;
    EXPECT_EQ(other.table, one.table) << threads;
    EXPECT_EQ(other.summary, one.summary) << threads;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, TrialTableTest, testing::ValuesIn(kTableRuns),
                         [](const auto& runInfo) { return std::string(runInfo.param.label); });

// The fields of row (1..n) of a table.
std::vector<std::string> fieldsOf(const std::string& table, int row) {
  std::istringstream lines(table);
  std::string line;
  for (int i = 0; i <= row; ++i) std::getline(lines, line);
  std::vector<std::string> fields;
  std::istringstream parts(line);
  for (std::string field; std::getline(parts, field, ',');) fields.push_back(field);
  return fields;
}

std::string fourDecimals(const std::string& field) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", std::strtod(field.c_str(), nullptr));
  return text;
}

struct SeedCase {
  const char* label;
  TableRun trials;
  std::string dataMenu;  // the get-data menu's answers that make the same sample
};

class RowSeedTest : public testing::TestWithParam<SeedCase> {};

// A row in the middle of a run of several takes of trials, on seven threads:
// its seed, the same model and data dialogue, and the order-2 estimate of the
// sample it gives is the row's.
TEST_P(RowSeedTest, ARowsSeedRegeneratesItsTrialsSample) {
  const SeedCase& c = GetParam();
  const std::string directory = scratchDirectory();
  const TableFiles run = runWithThreads(c.trials, directory, "KESTRON_THREADS=7");
  ASSERT_EQ(run.run.exitStatus, 0);
  const std::vector<std::string> row = fieldsOf(run.table, 37);
  ASSERT_EQ(row.size(), 10u) << run.table;
  ASSERT_EQ(row[0], "37");
  const std::string answers = kModel + "3\n" + c.dataMenu + "7\n6\n2\na\n\n10\n3\n";
  const BinaryRun again = runKestron(answers, scratchDirectory(), "", "", "--seed " + row[1]);
  EXPECT_EQ(again.exitStatus, 0);
  EXPECT_TRUE(contains(again.transcript, "    alpha[1] = " + fourDecimals(row[6]) +
                                             "\n    alpha[2] = " + fourDecimals(row[7]) + "\n"))
      << row[1];
  // Another row's seed gives another sample.
  const std::vector<std::string> next = fieldsOf(run.table, 38);
  EXPECT_NE(next[1], row[1]);
  EXPECT_NE(next[6], row[6]);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RowSeedTest,
                         testing::Values(SeedCase{"Ordinary",
                                                  {"", ordinary(200), 2, 60, "runs.csv", false},
                                                  "2\nY\n200\n"},
                                         SeedCase{"BandLimitedWithNoise",
                                                  {"", bandLimited("30", 200, "0.3"), 2, 60,
                                                   "runs.csv", true},
                                                  "3\n30\n200\nY\n0.3\n\nY\n"}),
                         [](const auto& runInfo) { return std::string(runInfo.param.label); });

// A table that cannot be created is reported as a log is; the trials go on,
// their spread is shown, and no table beside it is written.
TEST(TrialTableFaultTest, ATableThatCannotBeCreatedIsReportedAndNothingIsWritten) {
  const std::string directory = scratchDirectory();
  const TableRun c{"", ordinary(50), 2, 5, "missing/runs.csv", false};
  const BinaryRun run = runKestron(sessionOf(c), directory);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(contains(run.transcript,
                       "    The file missing/runs.csv cannot be created: No such file or "
                       "directory. The results are shown on the screen only.\n"));
  EXPECT_TRUE(contains(run.transcript, "    SPREAD OF THE ESTIMATES OVER 5 TRIALS\n"));
  EXPECT_EQ(workFolderEntries(directory), std::set<std::string>{});
}

}  // namespace
