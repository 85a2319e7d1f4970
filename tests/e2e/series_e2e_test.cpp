// The real binary reads a data file, takes logarithms, subsamples and saves.
#include <gtest/gtest.h>

#include <fstream>

#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

TEST(SeriesEndToEndTest, ReadLogSubsampleSaveAndExit) {
  std::string workDir = scratchDirectory();
  {
    std::ofstream input(workDir + "/input.txt", std::ios::binary);
    input << "Readings\n1\n2\n4\n8\n16\n32\n64\n";
  }
  std::string answers =
      "\n"                     // banner
      "3\n"                    // main menu: get the data
      "1\ninput.txt\n\n\nn\n"  // read: alert pause, layout pause, keep the default name
      "5\n"                    // logarithms
      "6\nn\n12\n8\n2\n"       // subsample: page dialogue first, then every 2nd value
      "7\n"                    // back to the main menu
      "10\n1\ny\nout.dat\n"    // save with serial numbers
      "10\n3\n";               // exit
  BinaryRun run = runKestron(answers, workDir);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(contains(run.transcript, "    SUBSAMPLE THE DATA\n"));
  EXPECT_EQ(readWholeFile(workDir + "/out.dat"),
            "\r\n"
            "  0     0.00000\r\n"
            "  1     1.38629\r\n"
            "  2     2.77259\r\n"
            "  3     4.15888\r\n");
}

struct ForeignFileCase {
  const char* fixture;
  const char* readingAnswers;  // after the file name, up to the naming question
  const char* firstSaved;      // the first value line of the saved file
  const char* lastSaved;
};

class ForeignFileEndToEndTest : public testing::TestWithParam<ForeignFileCase> {};

// Files written by numpy and R read back as the values they hold, and are
// saved as the program saves any series.
TEST_P(ForeignFileEndToEndTest, ReadsAndSavesTheValues) {
  const ForeignFileCase& c = GetParam();
  std::string workDir = scratchDirectory();
  std::string answers = std::string("\n3\n1\n") + fixturePath(c.fixture) + "\n" + c.readingAnswers +
                        "n\n7\n10\n1\nn\nout.dat\n10\n3\n";
  BinaryRun run = runKestron(answers, workDir);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_FALSE(contains(run.transcript, "ABORT!"));
  std::string saved = readWholeFile(workDir + "/out.dat");
  EXPECT_EQ(saved.find(std::string("\r\n") + c.firstSaved + "\r\n"), 0u) << saved;
  EXPECT_TRUE(contains(saved, std::string("\r\n") + c.lastSaved + "\r\n")) << saved;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ForeignFileEndToEndTest,
    testing::Values(ForeignFileCase{"numpy_savetxt.txt", "\n", "     5.59471", "     4.58497"},
                    ForeignFileCase{"r_write_exponents.txt", "y\n", "     0.00001", "   -42.00000"},
                    ForeignFileCase{"csv_with_header.txt", "\n\n\n", "   269.00000",
                                    "  2821.00000"}));

TEST(SeriesEndToEndTest, MissingFileKeepsTheProgramRunning) {
  std::string workDir = scratchDirectory();
  std::string answers =
      "\n"
      "3\n1\nabsent.txt\n\n"  // the fault is reported; one pause
      "7\n10\n3\n";
  BinaryRun run = runKestron(answers, workDir);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(
      contains(run.transcript, "\"absent.txt\" cannot be opened: No such file or directory"));
  EXPECT_FALSE(contains(run.transcript, "NAME THE DATA"));
}

// Data-file lines are read whole up to 4096 characters: a row of 50 values
// padded to 1250 characters is joined in full; a line longer than 4096 ends
// the reading with its number, keeping the values before it.
TEST(SeriesEndToEndTest, LongDataLinesAreReadWholeOrRefusedByNumber) {
  std::string workDir = scratchDirectory();
  {
    std::ofstream rows(workDir + "/rows.txt", std::ios::binary);
    for (int j = 1; j <= 50; ++j) rows << std::string(24 - std::to_string(j).size(), ' ') << j;
    rows << "\n" << std::string(5000, ' ') << "51\n52\n";
  }
  std::string answers =
      "\n"
      "3\n1\nrows.txt\n"        // read: the DECIDE question, the ABORT's pause
      "Y\n\nn\n"                // join the lines; keep the default name
      "7\n10\n1\nn\nout.dat\n"  // save without serial numbers
      "10\n3\n";
  BinaryRun run = runKestron(answers, workDir);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(contains(run.transcript,
                       "    Line 2 is longer than 4096 characters.\n"
                       "    The attempt to read the file has been discontinued.\n\n"
                       "    A total of 50 data points have been read.\n"))
      << run.transcript;
  const std::string saved = readWholeFile(workDir + "/out.dat");
  EXPECT_TRUE(saved.ends_with("\r\n    49.00000\r\n    50.00000\r\n")) << saved;
}

}  // namespace
