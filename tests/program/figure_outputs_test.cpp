// Every kind of figure the program shows, on the screen and on paper, against
// the outputs recorded from the program itself: whole sessions of answers
// (tests/fixtures/figure_sessions/NAME.txt) run through the main menu with
// figures off-screen, each figure file compared byte for byte with its recorded
// copy in tests/fixtures/figure_sessions/NAME/, and the canvas, at every answer
// read while it holds a figure, pixel for pixel with canvas-NN.png there
// (canvas-00.png is the black canvas before the first figure).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/screen_canvas.h"
#include "program/main_menu.h"
#include "support/recorded_outputs.h"
#include "support/scripted_console.h"

namespace {

// What a terminal shows: everything written since the last clearing.
std::string screenOf(const std::string& written) {
  const std::string clearing = "\x1b[2J\x1b[H";
  const std::size_t at = written.rfind(clearing);
  return at == std::string::npos ? written : written.substr(at + clearing.size());
}

// Serves the answers one line at a time; before each line it notes the
// canvas, unless it is the canvas noted last (the figure of a dialogue that
// reads more than once, or no figure shown since). When it notes one, a new
// figure waits for its RETURN, and the screen of the console is noted too.
class SnapshotLines : public std::streambuf {
 public:
  SnapshotLines(const std::string& answers, const std::ostringstream& console)
      : lines_(answers), console_(console) {}
  std::vector<CanvasPixels> canvases;
  std::vector<std::string> screens;

 protected:
  int_type underflow() override {
    if (!std::getline(lines_, line_)) return traits_type::eof();
    line_ += '\n';
    CanvasPixels canvas = canvasPixels();
    if (canvases.empty() || canvases.back() != canvas) {
      canvases.push_back(std::move(canvas));
      screens.push_back(screenOf(console_.str()));
    }
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(line_[0]);
  }

 private:
  std::istringstream lines_;
  const std::ostringstream& console_;
  std::string line_;
};

[[noreturn]] void endOfAnswers() { throw EndOfScript{}; }

struct SessionOutputs {
  std::vector<CanvasPixels> canvases;
  std::vector<std::string> screens;  // the console's screen when each canvas was noted
  std::vector<std::string> files;    // the contents of the figure files, in the order named
  bool reachedExit = false;
};

// The answers of the session file, its data file named by the path of the
// examples' lynx data, run in a scratch folder that receives its figure files;
// the console as a pipe, or as a terminal, which is cleared.
SessionOutputs runSession(const std::string& session, const std::vector<std::string>& files,
                          bool terminal = false) {
  std::string answers = readWholeFile(fixturePath("figure_sessions/" + session + ".txt"));
  const std::string lynx = std::string(KESTRON_EXAMPLES) + "/data/lynx.txt";
  for (std::size_t at = answers.find("LYNX"); at != std::string::npos; at = answers.find("LYNX"))
    answers.replace(at, 4, lynx);

  const std::filesystem::path before = std::filesystem::current_path();
  const std::string folder = scratchDirectory();
  std::filesystem::current_path(folder);
  std::ostringstream out;
  SnapshotLines lines(answers, out);
  std::istream in(&lines);
  bindConsole(in, out, terminal);
  setEndOfInputHandler(endOfAnswers);
  setGraphicsOffscreen(true);
  // Every session starts from a black canvas, whatever an earlier one drew.
  int16_t driver = 0;
  int16_t mode = 0;
  openGraphics(driver, mode, " ");
  closeGraphics();

  SessionOutputs outputs;
  ProgramState state;
  try {
    showBanner();
    runMainMenu(state);
    outputs.reachedExit = state.exitRequested;
  } catch (const EndOfScript&) {
  }
  bindConsole(std::cin, std::cout, false);
  setEndOfInputHandler(nullptr);
  std::filesystem::current_path(before);

  outputs.canvases = lines.canvases;
  outputs.screens = lines.screens;
  for (const std::string& name : files) {
    outputs.files.push_back(readWholeFile((std::filesystem::path(folder) / name).string()));
  }
  std::filesystem::remove_all(folder);
  return outputs;
}

struct RecordedSession {
  const char* session;
  std::vector<std::string> files;  // the figure files, in the order they are written
};

std::string folderOf(const RecordedSession& c) {
  return std::string("figure_sessions/") + c.session;
}

std::string canvasName(std::size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "canvas-%02zu.png", number);
  return name;
}

std::size_t recordedCanvasCount(const RecordedSession& c) {
  return static_cast<std::size_t>(recordedFileCount(folderOf(c), "canvas-", ".png"));
}

class FigureOutputsTest : public testing::TestWithParam<RecordedSession> {};

TEST_P(FigureOutputsTest, FilesAndCanvasesAsRecorded) {
  const RecordedSession& c = GetParam();
  const SessionOutputs outputs = runSession(c.session, c.files);
  EXPECT_TRUE(outputs.reachedExit) << "the session did not reach EXIT";
  const std::string folder = folderOf(c) + "/";
  for (std::size_t i = 0; i < c.files.size(); ++i)
    EXPECT_TRUE(equalsRecorded(outputs.files[i], folder + c.files[i]));
  EXPECT_EQ(outputs.canvases.size(), recordedCanvasCount(c)) << "canvases seen and recorded";
  for (std::size_t i = 0; i < outputs.canvases.size(); ++i)
    EXPECT_TRUE(equalsRecordedCanvas(outputs.canvases[i], folder + canvasName(i)));
}

// While any figure is open the console shows the same: cleared, an empty line
// and the RETURN line, whatever the dialogue showed before the figure.
TEST_P(FigureOutputsTest, EveryFigureWaitsOnTheReturnLine) {
  const RecordedSession& c = GetParam();
  const SessionOutputs outputs = runSession(c.session, c.files, true);
  const std::string returnLine = "\n" + std::string(60, ' ') + "<RETURN>\n";
  // The first canvas is the black one before any figure.
  ASSERT_EQ(outputs.screens.size(), recordedCanvasCount(c));
  for (std::size_t i = 1; i < outputs.screens.size(); ++i) {
    EXPECT_EQ(outputs.screens[i], returnLine) << "figure " << i;
  }
}

// Recorded from the program before the figures were described by a record
// of their own; every figure file and canvas has stayed the same since.
INSTANTIATE_TEST_SUITE_P(Sessions, FigureOutputsTest,
                         testing::Values(
                             // Band-limited data (45 degrees) with noise, PostScript: the data
                             // plot, the periodogram over the band-limited spectrum and over the
                             // estimate, the spectrum of the model alone and with the estimate, the
                             // graphical trials and their rescaled figure.
                             RecordedSession{"band_limited",
                                             {"data.ps", "perg.ps", "specA.ps", "pere.ps",
                                              "specC.ps", "trials.ps", "trials-rescaled.ps"}},
                             // Ordinary data, TeX form: the same figures of an ordinary model, the
                             // periodogram alone and the trials without rescaling.
                             RecordedSession{"ordinary_tex",
                                             {"specA.tex", "data.tex", "perd.tex", "perg.tex",
                                              "pere.tex", "specC.tex", "trials.tex"}},
                             // Empirical data (the lynx series), 9 x 6 cm: the data plot, the
                             // periodogram alone and over the estimate, the spectrum of the
                             // estimate over the periodogram, the lowpass and polynomial trends
                             // with their residuals, and the plot of the logarithms.
                             RecordedSession{
                                 "empirical",
                                 {"data.ps", "per.ps", "pere.ps", "specD.ps", "trend.ps",
                                  "resid.ps", "ptrend.ps", "presid.ps", "log.ps"}}),
                         [](const testing::TestParamInfo<RecordedSession>& session) {
                           return std::string(session.param.session);
                         });

}  // namespace
