// The program's modules, missing or damaged, in a copy of the build: the
// session goes on with one line on standard error for the window's module and
// the usual refusal of each file that needs cairo's, and PostScript figures
// are written as ever. A copy never reaches the modules of the build it came
// from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

namespace fs = std::filesystem;

enum class Layout {
  build,      // the modules beside the program
  installed,  // the program in bin/, the modules in lib/kestron/
};

enum class State { sound, missing, cutTo1000, cutTo5000 };

struct ModuleCase {
  const char* name;
  Layout layout;
  State window;
  State paper;
  const char* errorLine;    // the line on standard error, "" for none
  const char* consoleLine;  // the refusal of data.pdf, "" when it is written
};

// The first session of examples/ with a second plot of the data, written as
// PDF; a refused PDF is followed by its RETURN and by an empty name at the
// question asked again, which gives the figure up.
std::string sessionWithTwoFigures(bool pdfRefused) {
  std::string answers = readWholeFile(std::string(KESTRON_EXAMPLES) + "/first-session.txt");
  const std::string postScript = "data.ps\n";
  answers.replace(answers.find(postScript), postScript.size(),
                  postScript + "4\n\ndata.pdf\n" + (pdfRefused ? "\n\n" : ""));
  return answers;
}

void placeModule(const std::string& file, State state, const fs::path& folder) {
  if (state == State::missing) return;
  const std::string bytes = readWholeFile((fs::path(KESTRON_BINARY).parent_path() / file).string());
  const std::size_t size = state == State::cutTo1000   ? 1000
                           : state == State::cutTo5000 ? 5000
                                                       : bytes.size();
  std::ofstream(folder / file, std::ios::binary) << bytes.substr(0, size);
}

// A copy of the program laid out as the case says; the program's path.
std::string copyOfProgram(const std::string& root, const ModuleCase& c) {
  const fs::path programFolder =
      c.layout == Layout::build ? fs::path(root) : fs::path(root) / "bin";
  const fs::path moduleFolder =
      c.layout == Layout::build ? fs::path(root) : fs::path(root) / "lib/kestron";
  fs::create_directories(programFolder);
  fs::create_directories(moduleFolder);
  fs::copy_file(KESTRON_BINARY, programFolder / "kestron");
  placeModule("kestron-window.so", c.window, moduleFolder);
  placeModule("kestron-paper.so", c.paper, moduleFolder);
  return (programFolder / "kestron").string();
}

// The case's texts with the folders of the copy put in: {bin} and {lib}.
std::string placed(std::string text, const std::string& root, Layout layout) {
  const std::string bin = layout == Layout::build ? root : root + "/bin";
  const std::string lib = layout == Layout::build ? root : root + "/lib/kestron";
  for (const auto& [name, value] : {std::pair{std::string("{bin}"), bin}, {"{lib}", lib}}) {
    for (std::size_t at; (at = text.find(name)) != std::string::npos;)
      text.replace(at, name.size(), value);
  }
  return text;
}

class ModuleTest : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(ModuleTest, TheSessionGoesOnAndSaysWhy) {
  const ModuleCase& c = GetParam();
  const std::string root = fs::canonical(scratchDirectory()).string();
  const std::string program = copyOfProgram(root + "/copy", c);
  const std::string workDir = root + "/work";
  fs::create_directories(workDir);
  const BinaryRun run =
      runKestron(sessionWithTwoFigures(c.consoleLine[0] != '\0'), workDir,
                 "SDL_VIDEODRIVER=offscreen 2>" + root + "/errors.txt", "", "", program);
  EXPECT_EQ(run.exitStatus, 0) << run.transcript;
  EXPECT_FALSE(contains(run.transcript, "FATAL ERROR")) << run.transcript;
  const std::string errors = readWholeFile(root + "/errors.txt");
  const std::string errorLine = placed(c.errorLine, root + "/copy", c.layout);
  EXPECT_EQ(errors, errorLine.empty() ? "" : errorLine + "\n");
  const std::string consoleLine = placed(c.consoleLine, root + "/copy", c.layout);
  if (consoleLine.empty()) {
    EXPECT_EQ(readWholeFile(workDir + "/data.pdf").substr(0, 5), "%PDF-") << run.transcript;
  } else {
    EXPECT_TRUE(contains(run.transcript, "\n" + consoleLine + "\n")) << run.transcript;
    EXPECT_FALSE(fs::exists(workDir + "/data.pdf"));
  }
  EXPECT_TRUE(contains(readWholeFile(workDir + "/data.ps"), "showpage"));
  EXPECT_EQ(readWholeFile(workDir + "/ar2.dat").substr(0, 2), "\r\n");
}

constexpr char kWindowMissing[] =
    "kestron: figures are drawn off-screen only: the window module kestron-window.so is missing "
    "(neither in {bin} nor in ";
constexpr char kWindowCut[] =
    "kestron: figures are drawn off-screen only: the window module {lib}/kestron-window.so is "
    "damaged (it is cut short).";
constexpr char kPaperCut[] =
    "    The PDF file \"data.pdf\" could not be written: the paper module "
    "{lib}/kestron-paper.so is damaged (it is cut short).";

INSTANTIATE_TEST_SUITE_P(
    Modules, ModuleTest,
    ::testing::Values(
        ModuleCase{"Sound", Layout::build, State::sound, State::sound, "", ""},
        ModuleCase{"SoundInstalled", Layout::installed, State::sound, State::sound, "", ""},
        ModuleCase{"WindowCutTo1000", Layout::build, State::cutTo1000, State::sound, kWindowCut,
                   ""},
        ModuleCase{"WindowCutTo5000", Layout::build, State::cutTo5000, State::sound, kWindowCut,
                   ""},
        ModuleCase{"WindowCutInstalled", Layout::installed, State::cutTo5000, State::sound,
                   kWindowCut, ""},
        ModuleCase{"PaperCutTo1000", Layout::build, State::sound, State::cutTo1000, "", kPaperCut},
        ModuleCase{"PaperCutTo5000", Layout::installed, State::sound, State::cutTo5000, "",
                   kPaperCut}),
    [](const auto& test) { return std::string(test.param.name); });

// A copy of the program with no module beside it, nor in a library folder of
// its own, loads none (it once loaded those of the build it came from): the
// window's module is said missing once, each PDF file is refused.
TEST(ModuleEndToEndTest, ACopyWithoutModulesLoadsNoneOfTheBuilds) {
  const std::string root = fs::canonical(scratchDirectory()).string();
  fs::copy_file(KESTRON_BINARY, root + "/kestron");
  const BinaryRun run =
      runKestron(sessionWithTwoFigures(true), root,
                 "SDL_VIDEODRIVER=offscreen 2>" + root + "/errors.txt", "", "", root + "/kestron");
  EXPECT_EQ(run.exitStatus, 0) << run.transcript;
  const std::string installed = fs::path(root + "/../lib/kestron").lexically_normal().string();
  EXPECT_EQ(readWholeFile(root + "/errors.txt"),
            placed(kWindowMissing, root, Layout::build) + installed + ").\n");
  EXPECT_TRUE(contains(run.transcript,
                       "    The PDF file \"data.pdf\" could not be written: the paper module "
                       "kestron-paper.so is missing (neither in " +
                           root + " nor in " + installed + ").\n"))
      << run.transcript;
  EXPECT_TRUE(contains(readWholeFile(root + "/data.ps"), "showpage"));
  EXPECT_EQ(readWholeFile(root + "/ar2.dat").substr(0, 2), "\r\n");
}

}  // namespace
