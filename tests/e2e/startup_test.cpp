// The real binary at start-up, at the main menu and at the end of its input.
#include <gtest/gtest.h>

#include "support/run_binary.h"
#include "support/scripted_console.h"

namespace {

TEST(StartupTest, EmptyInputEndsAtOnceWithStatusZero) {
  BinaryRun run = runKestron("\n", scratchDirectory());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.transcript.find("     KESTRON\n"), std::string::npos);
  EXPECT_NE(run.transcript.find("    MARDOVIEL: Autoregressive Estimation"), std::string::npos);
}

TEST(StartupTest, PipedTranscriptHasNoEscapeSequences) {
  BinaryRun run = runKestron("\n0\nx\n", scratchDirectory());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.transcript.find('\x1b'), std::string::npos);
  EXPECT_EQ(run.transcript.find('\a'), std::string::npos);
  EXPECT_NE(run.transcript.find("    This integer is less than 1! (Try again)."),
            std::string::npos);
}

}  // namespace
