// Every answers file in examples/ replayed against the real binary, as
// `./build/kestron < examples/NAME.txt` does from the source folder: the
// answers end the program themselves, with status 0, none is refused, and
// every file that NAME.files lists (one name a line) is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

namespace fs = std::filesystem;

// The readers' refusals: an answer that went astray meets one of them.
const char* const kRefusals[] = {
    "Type an integer in the interval",
    "(Try again).",
    "Type a single character!",
    "Type a number ! ",
    "Input another number",
};

std::vector<std::string> answerFiles() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(KESTRON_EXAMPLES)) {
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A work folder in which examples/ stands for the source folder's examples.
std::string workFolder() {
  const std::string dir = scratchDirectory();
  fs::create_directory_symlink(KESTRON_EXAMPLES, dir + "/examples");
  return dir;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

class ExampleReplayTest : public testing::TestWithParam<std::string> {};

TEST_P(ExampleReplayTest, EndsTheProgramAndWritesTheFilesItNames) {
  const std::string base = std::string(KESTRON_EXAMPLES) + "/" + GetParam();
  const std::string answers = readWholeFile(base + ".txt");
  ASSERT_FALSE(answers.empty());
  const std::string dir = workFolder();
  BinaryRun run = runKestron(answers, dir);
  EXPECT_EQ(run.exitStatus, 0) << run.transcript;
  for (const char* refusal : kRefusals) {
    EXPECT_FALSE(contains(run.transcript, refusal)) << refusal << "\n" << run.transcript;
  }
  // A further answer is never read when the answers end the program themselves.
  BinaryRun longer = runKestron(answers + "99\n", workFolder());
  EXPECT_EQ(longer.transcript, run.transcript) << "the answers run out before the program ends";
  for (const std::string& name : linesOf(readWholeFile(base + ".files"))) {
    std::error_code missing;
    EXPECT_GT(fs::file_size(dir + "/" + name, missing), 0u) << name << " is not written";
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleReplayTest, testing::ValuesIn(answerFiles()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           std::string name = param.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
