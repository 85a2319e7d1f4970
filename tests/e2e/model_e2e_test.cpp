// The model dialogue reached from the main menu of the real binary.
#include <gtest/gtest.h>

#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

TEST(ModelEndToEndTest, SecondOrderModelFromTheMainMenu) {
  // Banner, item 2, poles as the Cartesian pair 0.5 +- 0.5i, no zeros, then
  // SAVE and EXIT and leave.
  const BinaryRun run =
      runKestron("\n2\ny\nn\ny\n2\n1\n0.5\n0.5\n\n\nn\n\n10\n3\n", scratchDirectory());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(contains(run.transcript, "    SPECIFY AN AUTOREGRESSIVE MODEL"));
  EXPECT_TRUE(
      contains(run.transcript, "    root(1).modu =   0.7071\n    root(1).argu =  45.0000\n"));
  EXPECT_TRUE(contains(run.transcript,
                       "    alpha(0) =   1.0000\n    alpha(1) =  -1.0000\n"
                       "    alpha(2) =   0.5000\n"));
  // Back at the main menu after the dialogue.
  const std::size_t listing = run.transcript.find("    Numerator Coefficients");
  ASSERT_NE(listing, std::string::npos);
  EXPECT_NE(run.transcript.find("         10. SAVE and EXIT", listing), std::string::npos);
}

// Input that ends while a refused pole is asked again leaves the program with
// status 0 instead of repeating the question.
TEST(ModelEndToEndTest, EndOfInputInsideTheRootDialogueLeavesCleanly) {
  const BinaryRun run = runKestron("\n2\ny\nn\ny\n1\n1\n", scratchDirectory());
  EXPECT_EQ(run.exitStatus, 0);
  const std::size_t refusal =
      run.transcript.find("    The modulus of the root must be less than unity");
  ASSERT_NE(refusal, std::string::npos);
  EXPECT_NE(run.transcript.find("    Specify  root[1].re", refusal), std::string::npos);
}

// A stable AR(20) (smallest zero modulus 1.078) given by its coefficients
// passes the stability test at the first asking.
TEST(ModelEndToEndTest, StableTwentiethOrderCoefficientsAreAccepted) {
  std::string answers = "\n2\ny\nn\nn\n20\n";
  for (const char* gamma : {"1", "0", "0.2",  "-0.1", "0.1", "0",    "0", "0.2",  "0.1", "0",   "0",
                            "0", "0", "-0.1", "0",    "0.1", "-0.1", "0", "-0.1", "0",   "-0.1"}) {
    answers += std::string(gamma) + "\n";
  }
  answers += "n\n\n10\n3\n";
  const BinaryRun run = runKestron(answers, scratchDirectory());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_FALSE(contains(run.transcript, "    The roots are unstable!")) << run.transcript;
  EXPECT_FALSE(contains(run.transcript, "    THE POLYNOMIAL IS UNSTABLE"));
  const std::size_t passed =
      run.transcript.find("    The polynomial has passed the preliminary tests\n\n");
  ASSERT_NE(passed, std::string::npos);
  EXPECT_EQ(run.transcript.find("    Specify   gamma[0]", passed), std::string::npos);
  EXPECT_NE(run.transcript.find("    alpha(19) =   0.0000\n    alpha(20) =  -0.1000\n", passed),
            std::string::npos);
}

// A moving-average polynomial of order 16 (largest root modulus 1.23) on which
// Muller's search starts flat: gamma(0) = gamma(i) = gamma(-1) for its reversed
// form. The dialogue takes it at the first asking and lists its coefficients.
TEST(ModelEndToEndTest, FlatStartZerosAreAcceptedAtTheFirstAsking) {
  std::string answers = "\n2\nn\ny\nn\nn\n16\n";
  for (const char* gamma : {"0.8", "0.9", "0.7", "1.5", "1.5", "1.0", "1.9", "0.5", "-0.1", "-0.4",
                            "-1.5", "-1.5", "-1.6", "-0.9", "-0.5", "0.1", "0.2"}) {
    answers += std::string(gamma) + "\n";
  }
  answers += "\n10\n3\n";
  const BinaryRun run = runKestron(answers, scratchDirectory());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_FALSE(contains(run.transcript, "    The roots cannot be computed!")) << run.transcript;
  EXPECT_EQ(run.transcript.find("    Specify   gamma[0]"),
            run.transcript.rfind("    Specify   gamma[0]"));
  EXPECT_TRUE(contains(run.transcript, "    mu(0) =   0.8000\n"));
  EXPECT_TRUE(contains(run.transcript, "    mu(15) =   0.1000\n    mu(16) =   0.2000\n"));
  EXPECT_NE(run.transcript.find("         10. SAVE and EXIT",
                                run.transcript.find("    Numerator Coefficients")),
            std::string::npos);
}

}  // namespace
