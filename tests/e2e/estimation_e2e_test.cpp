// The real binary: generate an AR(2) sample, estimate it, save it, read it
// back and estimate it again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

// Every value written after "    alpha[k] = " in the transcript, in order.
std::vector<double> listedCoefficients(const std::string& transcript, int k) {
  const std::string label = "    alpha[" + std::to_string(k) + "] = ";
  std::vector<double> values;
  for (auto at = transcript.find(label); at != std::string::npos;
       at = transcript.find(label, at + 1)) {
    values.push_back(std::strtod(transcript.c_str() + at + label.size(), nullptr));
  }
  return values;
}

TEST(EstimationEndToEndTest, SecondOrderEstimateOfAGeneratedSampleSurvivesSavingAndReading) {
  const std::string answers =
      "\n"                          // banner
      "3\n2\n"                      // get the data: ordinary ARMA data
      "Y\nN\nY\n2\n1\n0.5\n0.5\n"   // poles in Cartesian form: the pair 0.5 +- 0.5i
      "\n\n"                        // root listings
      "N\n\n"                       // no zeros; coefficient listing
      "500\n7\n"                    // T = 500, back to the main menu
      "6\n2\na\n\n"                 // order-2 estimate, ordinary autocovariances
      "10\n1\nN\nsample.dat\n"      // save the sample without serial numbers
      "3\n1\nsample.dat\n\nN\n7\n"  // read it back, keep the default name
      "6\n2\na\n\n"                 // estimate again
      "10\n3\n";                    // exit
  const std::string directory = scratchDirectory();
  BinaryRun run = runKestron(answers, directory);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(countOf(run.transcript, "    THE YULE--WALKER ESTIMATES"), 2) << run.transcript;

  std::vector<double> a0 = listedCoefficients(run.transcript, 0);
  std::vector<double> a1 = listedCoefficients(run.transcript, 1);
  std::vector<double> a2 = listedCoefficients(run.transcript, 2);
  ASSERT_EQ(a1.size(), 2u);
  ASSERT_EQ(a2.size(), 2u);
  EXPECT_EQ(a0[0], 1.0);
  // alpha = (1, -1, 0.5) for the roots 0.5 +- 0.5i; 500 values pin it down
  // to a few hundredths.
  EXPECT_NEAR(a1[0], -1.0, 0.1);
  EXPECT_NEAR(a2[0], 0.5, 0.1);
  // The file keeps five decimals: the second estimate agrees to the listing.
  EXPECT_NEAR(a1[1], a1[0], 2e-4);
  EXPECT_NEAR(a2[1], a2[0], 2e-4);

  const std::string file = readWholeFile(directory + "/sample.dat");
  EXPECT_EQ(file.rfind("\r\n", 0), 0u);
  EXPECT_EQ(countOf(file, "\r\n"), 501);
}

}  // namespace
