// --record FILE: every answer line read goes into FILE as it is read, and FILE
// given back as standard input replays the session.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

TEST(RecordEndToEndTest, RecordReplaysToTheSameTranscriptAndFiles) {
  // A refused name (over 255 characters: recorded with one character beyond
  // the cut, so that it is refused again), the name with blanks around it, and
  // an answer over 255 characters at the main menu, refused as its first 255
  // characters are.
  const std::string answers = "\n3\n1\ninput.txt\n\n\nn\n7\n10\n1\nn\n" + std::string(300, 'n') +
                              "\n  out.dat  \n" + std::string(300, '2') + "\n10\n3\n";
  const std::string workDir = scratchDirectory();
  const std::string input = "Readings\n1\n2\n4\n8\n16\n32\n64\n";
  { std::ofstream(workDir + "/input.txt", std::ios::binary) << input; }
  const BinaryRun recorded = runKestron(answers, workDir, "", "", "--record session.txt");
  ASSERT_EQ(recorded.exitStatus, 0);
  const std::string record = readWholeFile(workDir + "/session.txt");
  EXPECT_EQ(record, "\n3\n1\ninput.txt\n\n\nn\n7\n10\n1\nn\n" + std::string(256, 'n') +
                        "\n  out.dat  \n" + std::string(256, '2') + "\n10\n3\n");

  const std::string replayDir = scratchDirectory();
  { std::ofstream(replayDir + "/input.txt", std::ios::binary) << input; }
  const BinaryRun replay = runKestron(record, replayDir);
  EXPECT_EQ(replay.exitStatus, 0);
  EXPECT_EQ(replay.transcript, recorded.transcript);
  EXPECT_TRUE(contains(readWholeFile(workDir + "/out.dat"), "64.00000"));
  EXPECT_EQ(readWholeFile(replayDir + "/out.dat"), readWholeFile(workDir + "/out.dat"));
}

TEST(RecordEndToEndTest, RecordThatCannotBeKeptEndsBeforeTheDialogue) {
  const std::string workDir = scratchDirectory();
  // A folder that does not exist; the very file the answers come from (it
  // would grow for ever as it is read).
  for (const char* file : {"missing/session.txt", ".answers"}) {
    const BinaryRun run = runKestron("\n10\n3\n", workDir, "", "", std::string("--record ") + file);
    EXPECT_EQ(run.exitStatus, 2) << file;
    EXPECT_EQ(run.transcript, "") << file;
  }
  EXPECT_EQ(readWholeFile(workDir + "/.answers"), "\n10\n3\n");
}

}  // namespace
