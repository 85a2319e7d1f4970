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
  int values;  // the values saved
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
  EXPECT_EQ(countOf(saved, "\r\n"), c.values + 1) << saved;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ForeignFileEndToEndTest,
    testing::Values(
        ForeignFileCase{"numpy_savetxt.txt", "\n", "     5.59471", "     4.58497", 12},
        // -3.2e-07 would be saved as -0.00000: the file is written in exponent form.
        ForeignFileCase{"r_write_exponents.txt", "y\n", "   1.00000E-05", "  -4.20000E+01", 10},
        ForeignFileCase{"csv_with_header.txt", "\n\n\n", "   269.00000", "  2821.00000", 6},
        // cat(AirPassengers, file = "ap.txt"): the whole series on one line.
        ForeignFileCase{"r_cat_airpassengers.txt", "y\n", "   112.00000", "   432.00000", 144},
        // write.csv(sunspot.year): quoted row names and heading, a linear index.
        ForeignFileCase{"r_write_csv_sunspot.txt", "\n\n\n", "     5.00000", "   100.20000", 289},
        // A byte-order mark before the first value.
        ForeignFileCase{"numpy_savetxt_bom.txt", "\n", "   580.38000", "   581.32000", 10},
        // pandas' to_csv of a monthly date range: the heading ",0", then dates and values.
        ForeignFileCase{"pandas_dates_monthly.csv", "\n\n\n", "   101.25400", "    97.75200", 60},
        // R's write.csv2 of one column: decimal commas.
        ForeignFileCase{"r_write_csv2_one_column.txt", "\n\n", "   580.38000", "   579.96000", 98},
        // numpy's header and footer: comments, counted once.
        ForeignFileCase{"numpy_savetxt_footer.txt", "\n\n", "     0.89270", "    -1.21680", 30},
        // savetxt("small.txt", x * 1e-6): saved in exponent form, not as zeros.
        ForeignFileCase{"numpy_savetxt_small.txt", "\n", "  -2.80548E-06", "   1.87946E-06", 200}));

// R's NA on line 6 ends the reading with the line named; the values before it are kept.
TEST(SeriesEndToEndTest, MissingValueIsNamedByItsLine) {
  std::string workDir = scratchDirectory();
  std::string answers =
      "\n3\n1\n" + fixturePath("r_write_csv_na.txt") + "\n\n\n\nn\n7\n10\n1\nn\nout.dat\n10\n3\n";
  BinaryRun run = runKestron(answers, workDir);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(contains(run.transcript,
                       "    ABORT!\n\n"
                       "    Line 6 holds a missing value (NA); the series must be complete.\n"
                       "    The attempt to read the file has been discontinued.\n\n"
                       "    A total of 4 data points have been read.\n"
                       "    Line 6: <<NA>>\n"))
      << run.transcript;
  EXPECT_EQ(readWholeFile(workDir + "/out.dat"),
            "\r\n    41.00000\r\n    36.00000\r\n    12.00000\r\n    18.00000\r\n");
}

// Lines that end in a lone carriage return (classic Mac OS) read as lines.
TEST(SeriesEndToEndTest, LoneCarriageReturnsEndLines) {
  std::string workDir = scratchDirectory();
  {
    std::ofstream input(workDir + "/mac.txt", std::ios::binary);
    input << "Readings\r1.5\r2.5\r-3\r";
  }
  std::string answers = "\n3\n1\nmac.txt\n\n\nn\n7\n10\n1\nn\nout.dat\n10\n3\n";
  BinaryRun run = runKestron(answers, workDir);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(countOf(run.transcript, "    ALERT!\n"), 1) << run.transcript;
  EXPECT_EQ(readWholeFile(workDir + "/out.dat"),
            "\r\n     1.50000\r\n     2.50000\r\n    -3.00000\r\n");
}

// A stray RETURN at the file name keeps the series: the plot after it draws
// the series, and the saved file holds it.
TEST(SeriesEndToEndTest, StrayReturnAtTheFileNameKeepsTheSeries) {
  std::string workDir = scratchDirectory();
  std::string answers = "\n3\n1\n" + fixturePath("index_linear.txt") +
                        "\n\n\nn\n"        // read: the pair layout, the index report, no renaming
                        "1\n\n\n"          // read again: no name, the pause
                        "4\nn\n12\n8\n\n"  // plot: page parameters, the figure's RETURN
                        "7\n10\n1\nn\nout.dat\n10\n3\n";
  BinaryRun run = runKestron(answers, workDir);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(contains(run.transcript, "    No file named: the current data are kept.\n"))
      << run.transcript;
  EXPECT_FALSE(contains(run.transcript, "There are no data to plot."));
  EXPECT_EQ(countOf(run.transcript, "NAME THE DATA"), 1);
  EXPECT_EQ(readWholeFile(workDir + "/out.dat"),
            "\r\n    10.00000\r\n    20.00000\r\n    30.00000\r\n    40.00000\r\n");
}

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

// Data-file lines are read whole, however long: a row of 50 values padded to
// 1200 characters is joined in full, and so is a line of 5000 blanks and a
// number after it.
TEST(SeriesEndToEndTest, LongDataLinesAreReadWhole) {
  std::string workDir = scratchDirectory();
  {
    std::ofstream rows(workDir + "/rows.txt", std::ios::binary);
    for (int j = 1; j <= 50; ++j) rows << std::string(24 - std::to_string(j).size(), ' ') << j;
    rows << "\n" << std::string(5000, ' ') << "51\n52\n";
  }
  std::string answers =
      "\n"
      "3\n1\nrows.txt\n"        // read: the DECIDE question
      "Y\nn\n"                  // join the lines; keep the default name
      "7\n10\n1\nn\nout.dat\n"  // save without serial numbers
      "10\n3\n";
  BinaryRun run = runKestron(answers, workDir);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(contains(run.transcript, "The line which has been read contains 50 numbers."))
      << run.transcript;
  EXPECT_FALSE(contains(run.transcript, "ABORT!")) << run.transcript;
  const std::string saved = readWholeFile(workDir + "/out.dat");
  EXPECT_TRUE(saved.ends_with("\r\n    51.00000\r\n    52.00000\r\n")) << saved;
}

}  // namespace
