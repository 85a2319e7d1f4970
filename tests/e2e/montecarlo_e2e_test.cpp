// The real binary runs the numerical trials of an AR(2) model and writes the
// simulation log in its working directory, and writes the graphical trials'
// figure file only once the figure is drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "montecarlo/graphical_trials.h"
#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

double numberAfter(const std::string& line, const std::string& label) {
  EXPECT_EQ(line.substr(0, label.size()), label);
  return std::strtod(line.c_str() + label.size(), nullptr);
}

TEST(MonteCarloEndToEndTest, NumericalTrialsOfASecondOrderModelWriteTheDefaultLog) {
  const std::string answers =
      "\n"                            // banner
      "2\nY\nN\nY\n2\n1\n0.5\n0.5\n"  // poles in Cartesian form: the pair 0.5 +- 0.5i
      "\n\n"                          // root listings
      "N\n\n"                         // no zeros; coefficient listing
      "9\n\n"                         // numerical trials, introduction
      "N\nY\n200\n"                   // ordinary data of the kept model, T = 200
      "2\n100\n\n"                    // order 2, 100 trials, the default log name
      "\n\n\n\n"                      // report, analysis screens
      "10\n3\n";                      // exit
  const std::string directory = scratchDirectory();
  const BinaryRun run = runKestron(answers, directory);
  EXPECT_EQ(run.exitStatus, 0);
  const std::size_t poles = run.transcript.find("    root(2).argu = ");
  ASSERT_NE(poles, std::string::npos) << run.transcript;
  // The analysis returns to the main menu, from which the program is left.
  EXPECT_NE(run.transcript.find("         10. SAVE and EXIT", poles), std::string::npos);

  const std::vector<std::string> log = linesOf(readWholeFile(directory + "/SIMLOGFILE"));
  ASSERT_GE(log.size(), 13u);
  EXPECT_EQ(log[0], "");
  EXPECT_EQ(log[1], "    THE VALUES OF THE ESTIMATED PARAMETERS");
  EXPECT_EQ(log[2], "    AVERAGED OVER   100 TRIALS ");
  EXPECT_EQ(log[4], "    alpha[0] = 1.0000");
  EXPECT_NEAR(numberAfter(log[5], "    alpha[1] = "), -1.0, 0.05);
  EXPECT_NEAR(numberAfter(log[6], "    alpha[2] = "), 0.5, 0.05);
  EXPECT_NEAR(numberAfter(log[8], "    root[1] = "), 0.5, 0.05);
  EXPECT_NEAR(numberAfter(log[11], "    modulus = "), 0.7071, 0.03);
  EXPECT_NEAR(numberAfter(log[12], "    argument = "), 45.0, 3.0);
  // With T = 200 every estimate of these poles has complex roots.
  ASSERT_EQ(log.size(), 13u + 16u);
  EXPECT_EQ(log[15], "    IN THE CASE OF COMPLEX ROOTS");
  EXPECT_EQ(log[18], "    The number of cases with complex-valued roots was  100");
}

// A model given by coefficients whose reversed polynomial takes one value at
// the points the root finder starts from: its poles 0.133 +- 0.931i and
// -0.633 +- 0.227i (no fake pair on the unit circle) give the effective
// parameters of the band-limited trials.
TEST(MonteCarloEndToEndTest, CoefficientModelWithAFlatStartHasItsTruePoles) {
  const std::string answers =
      "\n"                                // banner
      "2\ny\nn\nn\n4\n1\n1\n1\n1\n0.4\n"  // poles by the coefficients 1, 1, 1, 1, 0.4
      "n\n\n"                             // no zeros; coefficient listing
      "9\n\n"                             // numerical trials, introduction
      "Y\n90\n100\nN\nY\n"                // band limit 90 degrees, T = 100, the kept model
      "4\n5\nLOG\n"                       // order 4, 5 trials, log file
      "\n\n\n\n\n\n\n"                    // report, analysis screens
      "10\n3\n";                          // exit
  const BinaryRun run = runKestron(answers, scratchDirectory());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(contains(run.transcript,
                       "    The effective argument  = 40.9344\n"
                       "    True effective molulus  = 0.9699\n"
                       "    The effective argument  = 80.1558\n"
                       "    True effective molulus  = 0.8200\n"))
      << run.transcript;
}

// The graphical trials ask for the figure file's name before their pause but
// create the file only when the figure is drawn: input that ends at the pause
// leaves an existing file as it was; going on replaces it with the figure.
TEST(MonteCarloEndToEndTest, GraphicalTrialsReplaceTheirFileOnlyWhenTheFigureIsDrawn) {
  const std::string uptoPause =
      "\n"                                     // banner
      "2\nY\nN\nY\n2\n1\n0.5\n0.5\n\n\nN\n\n"  // the poles 0.5 +- 0.5i, no zeros
      "1\ny\nn\n12\n8\n"                       // page: PostScript, no TeX, 12 x 8 cm
      "8\n\n"                                  // graphical trials, introduction
      "N\nY\n100\n2\n3\n"                      // ordinary data of the kept model, order 2, 3 trials
      "old.ps\n";                              // the file's name; the pause follows
  const std::string directory = scratchDirectory();
  const std::string path = directory + "/old.ps";
  {
    std::ofstream old(path, std::ios::binary);
    old << "an earlier figure\n";
  }
  BinaryRun run = runKestron(uptoPause, directory, "SDL_VIDEODRIVER=no-such-driver");
  EXPECT_EQ(run.exitStatus, 0) << run.transcript;
  EXPECT_TRUE(contains(run.transcript, std::string(kBeforeTrialFigurePause) + "\n"));
  EXPECT_EQ(readWholeFile(path), "an earlier figure\n");

  run = runKestron(uptoPause + "\n\nN\n10\n3\n", directory, "SDL_VIDEODRIVER=offscreen");
  EXPECT_EQ(run.exitStatus, 0) << run.transcript;
  EXPECT_EQ(readWholeFile(path).rfind("%!PS-Adobe-2.0\n", 0), 0u);
}

}  // namespace
