// The real binary reads a data file, takes logarithms, subsamples and saves.
#include <gtest/gtest.h>

#include <fstream>

#include "support/run_binary.h"
#include "support/scripted_console.h"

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
  EXPECT_NE(run.transcript.find("    SUBSAMPLE THE DATA\n"), std::string::npos);
  EXPECT_EQ(readWholeFile(workDir + "/out.dat"),
            "\r\n"
            "  0     0.00000\r\n"
            "  1     1.38629\r\n"
            "  2     2.77259\r\n"
            "  3     4.15888\r\n");
}

TEST(SeriesEndToEndTest, MissingFileKeepsTheProgramRunning) {
  std::string workDir = scratchDirectory();
  std::string answers =
      "\n"
      "3\n1\nabsent.txt\n\n"  // the fault is reported; one pause
      "7\n10\n3\n";
  BinaryRun run = runKestron(answers, workDir);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.transcript.find("\"absent.txt\" cannot be opened: No such file or directory"),
            std::string::npos);
  EXPECT_EQ(run.transcript.find("NAME THE DATA"), std::string::npos);
}

}  // namespace
