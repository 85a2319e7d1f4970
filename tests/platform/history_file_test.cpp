// The history file: lines stored as libedit stores them and read back as
// typed, answers appended to the file, long ones left out, the file cut to
// its last lines with every answer of them kept.
#include "platform/history_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/scripted_console.h"

namespace {

struct StoredForm {
  const char* label;
  std::string line;
  std::string stored;  // as libedit writes it (its own forms for the decoder)
};

class HistoryLineTest : public testing::TestWithParam<StoredForm> {};

TEST_P(HistoryLineTest, ReadsBackAsTyped) {
  const StoredForm& c = GetParam();
  EXPECT_EQ(decodeHistoryLine(c.stored), c.line);
  EXPECT_EQ(decodeHistoryLine(encodeHistoryLine(c.line)), c.line);
  EXPECT_EQ(encodeHistoryLine(c.line).find_first_of(" \t\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Forms, HistoryLineTest,
                         testing::Values(StoredForm{"Plain", "run1.dat", "run1.dat"},
                                         StoredForm{"Blanks", "a b\tc", "a\\040b\\011c"},
                                         StoredForm{"Backslash", "x\\y", "x\\134y"},
                                         StoredForm{"Control", "\x01z\x7f", "\\^Az\\^?"},
                                         StoredForm{"MetaByte", "caf\xe9", "caf\\M-i"},
                                         StoredForm{"Utf8", "caf\xc3\xa9", "caf\xc3\xa9"},
                                         StoredForm{"RawByte", "caf\xe9", "caf\xe9"}),
                         [](const testing::TestParamInfo<StoredForm>& param) {
                           return param.param.label;
                         });

std::vector<std::string> fileLines(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

TEST(HistoryFileTest, AppendsAnswersAndLeavesOutLongOnes) {
  const std::string path = scratchDirectory() + "/state/kestron/history";
  HistoryFile file;
  EXPECT_TRUE(loadHistoryFile(file, path).empty());
  appendToHistoryFile(file, "first answer");
  appendToHistoryFile(file, std::string(256, 'x'));
  appendToHistoryFile(file, "second");
  EXPECT_EQ(fileLines(path),
            (std::vector<std::string>{"_HiStOrY_V2_", "first\\040answer", "second"}));
  HistoryFile again;
  EXPECT_EQ(loadHistoryFile(again, path), (std::vector<std::string>{"first answer", "second"}));
}

// A file grown far past the lines kept (and holding a line too long, as an
// earlier release wrote) is cut at the first answer: the last thousand lines
// stay, the new answer last.
TEST(HistoryFileTest, LongFileIsCutToItsLastLines) {
  const std::string path = scratchDirectory() + "/history";
  {
    std::ofstream old(path);
    old << "_HiStOrY_V2_\n" << std::string(300, 'y') << "\n";
    for (int i = 0; i < 1500; ++i) old << "old" << i << "\n";
  }
  HistoryFile file;
  const std::vector<std::string> loaded = loadHistoryFile(file, path);
  ASSERT_EQ(loaded.size(), 1500u);
  appendToHistoryFile(file, "new");
  const std::vector<std::string> lines = fileLines(path);
  ASSERT_EQ(lines.size(), 1 + kHistoryLines);
  EXPECT_EQ(lines[0], "_HiStOrY_V2_");
  EXPECT_EQ(lines[1], "old501");
  EXPECT_EQ(lines.back(), "new");
}

// A session that starts while another cuts the file finds it whole: the cut
// file takes the old one's place at once, never emptied in between.
TEST(HistoryFileTest, LoadWhileAnotherSessionCutsTheFileFindsItWhole) {
  const std::string path = scratchDirectory() + "/history";
  {
    std::ofstream old(path);
    old << "_HiStOrY_V2_\n";
    for (int i = 0; i < 1200; ++i) old << "old" << i << "\n";
  }
  std::atomic<bool> done{false};
  std::thread writer([&] {
    HistoryFile file;
    loadHistoryFile(file, path);
    for (int i = 0; i < 300; ++i) {
      file.appendedSinceTrim = 1000;  // a cut due at every answer
      appendToHistoryFile(file, "new" + std::to_string(i));
    }
    done = true;
  });
  std::size_t fewest = 1000000;
  for (int loads = 0; !done || loads < 10; ++loads) {
    HistoryFile file;
    fewest = std::min(fewest, loadHistoryFile(file, path).size());
  }
  writer.join();
  EXPECT_GE(fewest, kHistoryLines);
}

}  // namespace
