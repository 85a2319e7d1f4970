// Every question for a file refuses, alike and with piped input too, a name
// that holds a control character or runs over 255 characters, asks again and
// drops the blanks around the name it takes; no file of a refused name is made.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

const char kControl[] = "    A file name cannot hold control characters! (Try again).";
const char kTooLong[] = "    A file name has at most 255 characters! (Try again).";

struct FilePromptCase {
  const char* name;
  std::string before;  // the answers up to the file question
  std::string question;
  std::string after;  // the answers after it, up to the end of the program
  const char* file;   // the file named
};

void PrintTo(const FilePromptCase& c, std::ostream* os) { *os << c.name; }

// An arrow key's sequence, then a name over 255 characters, then the name
// with blanks around it.
std::string refusedThenTaken(const char* file) {
  return std::string("fig\x1b[D\x1b[Da.ps\n") + std::string(300, 'n') + "\n  " + file + "  \n";
}

class FilePromptTest : public testing::TestWithParam<FilePromptCase> {};

TEST_P(FilePromptTest, RefusesAlikeAndTakesTheNameWithoutBlanks) {
  const FilePromptCase& c = GetParam();
  const std::string workDir = scratchDirectory();
  {
    std::ofstream wave(workDir + "/wave.txt", std::ios::binary);
    for (int t = 0; t < 100; ++t) wave << std::sin(t / 8.0) << "\n";
  }
  const BinaryRun run = runKestron(c.before + refusedThenTaken(c.file) + c.after, workDir,
                                   "SDL_VIDEODRIVER=offscreen");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(contains(run.transcript,
                       c.question + kControl + "\n" + c.question + kTooLong + "\n" + c.question))
      << run.transcript;
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(workDir)) {
    files.insert(entry.path().filename().string());
  }
  EXPECT_EQ(files, (std::set<std::string>{".answers", "wave.txt", c.file}));
}

const char kSecondOrderModel[] =
    "2\nY\nN\nY\n2\n1\n0.5\n0.5\n"  // poles in Cartesian form: the pair 0.5 +- 0.5i
    "\n\nN\n\n";                    // root listings, no zeros, coefficient listing

INSTANTIATE_TEST_SUITE_P(
    EveryFileQuestion, FilePromptTest,
    testing::Values(
        FilePromptCase{"DataToRead", "\n3\n1\n",
                       "    Name the new data file = ", "\n\nn\n7\n10\n3\n", "wave.txt"},
        FilePromptCase{"DataToSave", "\n10\n1\nn\n", "    Name the new data file = ", "10\n3\n",
                       "out.dat"},
        FilePromptCase{"PostScriptFile", "\n1\ny\nn\n12\n8\n3\n1\nwave.txt\n\n\nn\n4\n\n",
                       "    Name the PostScript File = ", "7\n10\n3\n", "fig.ps"},
        FilePromptCase{
            "TrialsLog", std::string("\n") + kSecondOrderModel + "9\n\nN\nY\n200\n2\n100\n",
            "    Name the file for the simulation results\n", "\n\n\n\n10\n3\n", "trials.log"}),
    [](const testing::TestParamInfo<FilePromptCase>& param) {
      return std::string(param.param.name);
    });

// The blanks around a name do not count: a name of 255 characters with a
// blank before it is taken, and the next answer answers the next question.
TEST(FileNameLengthTest, BlanksAroundTheLongestNameDoNotCount) {
  const std::string workDir = scratchDirectory();
  const std::string name(255, 'n');
  const BinaryRun run = runKestron("\n10\n1\nn\n " + name + "  \n10\n3\n", workDir);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_FALSE(contains(run.transcript, kTooLong)) << run.transcript;
  EXPECT_TRUE(std::filesystem::exists(workDir + "/" + name));
  const std::string leaving = "                      Select a number and press RETURN\n";
  EXPECT_EQ(run.transcript.rfind(leaving), run.transcript.size() - leaving.size());
}

}  // namespace
