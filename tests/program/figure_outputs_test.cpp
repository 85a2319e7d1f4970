// Every kind of figure the program shows, on the screen and on paper, against
// the outputs recorded from the program itself: whole sessions of answers
// (tests/fixtures/figure_sessions) run through the main menu with figures
// off-screen, each figure file compared byte for byte by its hash, and the
// canvas compared, by its hash, at every answer read while it holds a figure.
//
// After a change that is meant to change a figure, run the test with
// KESTRON_RECORD_FIGURES=1: it prints the new table of recorded outputs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/screen_canvas.h"
#include "program/main_menu.h"
#include "support/scripted_console.h"

namespace {

// FNV-1a, 64 bits: enough to tell any two outputs apart.
struct Hash {
  uint64_t value = 14695981039346656037ULL;
  void add(unsigned char byte) {
    value ^= byte;
    value *= 1099511628211ULL;
  }
};

std::string hexOf(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string canvasHash() {
  Hash hash;
  for (int y = 0; y < kCanvasHeight; ++y)
    for (int x = 0; x < kCanvasWidth; ++x) hash.add(static_cast<unsigned char>(canvasPixel(x, y)));
  return hexOf(hash.value);
}

std::string fileHash(const std::string& path) {
  Hash hash;
  for (char c : readWholeFile(path)) hash.add(static_cast<unsigned char>(c));
  return hexOf(hash.value);
}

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
  std::vector<std::string> canvases;
  std::vector<std::string> screens;

 protected:
  int_type underflow() override {
    if (!std::getline(lines_, line_)) return traits_type::eof();
    line_ += '\n';
    const std::string canvas = canvasHash();
    if (canvases.empty() || canvases.back() != canvas) {
      canvases.push_back(canvas);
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
  std::vector<std::string> canvases;
  std::vector<std::string> screens;  // the console's screen when each canvas was noted
  std::vector<std::string> files;    // "name hash"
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
    outputs.files.push_back(name + " " + fileHash(folder + "/" + name));
  }
  std::filesystem::remove_all(folder);
  return outputs;
}

struct RecordedSession {
  const char* session;
  std::vector<std::string> files;     // "name hash", in the order they are written
  std::vector<std::string> canvases;  // the canvas hashes in the order they were seen
};

std::string printed(const RecordedSession& c, const SessionOutputs& outputs) {
  std::ostringstream text;
  text << "    RecordedSession{\"" << c.session << "\",\n        {";
  for (std::size_t i = 0; i < outputs.files.size(); ++i)
    text << (i ? ",\n         " : "") << "\"" << outputs.files[i] << "\"";
  text << "},\n        {";
  for (std::size_t i = 0; i < outputs.canvases.size(); ++i)
    text << (i ? (i % 4 == 0 ? ",\n         " : ", ") : "") << "\"" << outputs.canvases[i] << "\"";
  text << "}},\n";
  return text.str();
}

std::vector<std::string> namesOf(const std::vector<std::string>& files) {
  std::vector<std::string> names;
  for (const std::string& file : files) names.push_back(file.substr(0, file.find(' ')));
  return names;
}

class FigureOutputsTest : public testing::TestWithParam<RecordedSession> {};

TEST_P(FigureOutputsTest, FilesAndCanvasesAsRecorded) {
  const RecordedSession& c = GetParam();
  const SessionOutputs outputs = runSession(c.session, namesOf(c.files));
  if (std::getenv("KESTRON_RECORD_FIGURES") != nullptr) std::cout << printed(c, outputs);
  EXPECT_TRUE(outputs.reachedExit) << "the session did not reach EXIT";
  EXPECT_EQ(outputs.files, c.files);
  EXPECT_EQ(outputs.canvases, c.canvases);
}

// While any figure is open the console shows the same: cleared, an empty line
// and the RETURN line, whatever the dialogue showed before the figure.
TEST_P(FigureOutputsTest, EveryFigureWaitsOnTheReturnLine) {
  const RecordedSession& c = GetParam();
  const SessionOutputs outputs = runSession(c.session, namesOf(c.files), true);
  const std::string returnLine = "\n" + std::string(60, ' ') + "<RETURN>\n";
  // The first canvas is the black one before any figure.
  ASSERT_EQ(outputs.screens.size(), c.canvases.size());
  for (std::size_t i = 1; i < outputs.screens.size(); ++i) {
    EXPECT_EQ(outputs.screens[i], returnLine) << "figure " << i;
  }
}

// Recorded from the program before the figures were described by a record
// of their own; every figure file and canvas has stayed the same since.
INSTANTIATE_TEST_SUITE_P(
    Sessions, FigureOutputsTest,
    testing::Values(
        // Band-limited data (45 degrees) with noise, PostScript: the data plot,
        // the periodogram over the band-limited spectrum and over the estimate,
        // the spectrum of the model alone and with the estimate, the graphical
        // trials and their rescaled figure.
        RecordedSession{
            "band_limited",
            {"data.ps 57026eea3b295d18", "perg.ps 605f4ec772338da0", "specA.ps f966def4c3764c5e",
             "pere.ps 9d09cac3ac743bf6", "specC.ps dff17e8392b4a9ae", "trials.ps 24d95670ddd5d01e",
             "trials-rescaled.ps 0c2ed41724693453"},
            {"156ed4086987e325", "df4fb7bc9eceab5c", "8abd82856c4cf36c", "2243ddd26c09283c",
             "bc0e4d6a4c34bd8b", "70651fcde871c425", "5d71b149351d6886", "b882bd652c3cdb6f"}},
        // Ordinary data, TeX form: the same figures of an ordinary model, the
        // periodogram alone and the trials without rescaling.
        RecordedSession{
            "ordinary_tex",
            {"specA.tex 4f0d1491c478ccd1", "data.tex 5729e5e897501310", "perd.tex 2fc613659f0e1254",
             "perg.tex 5c9d6fb59ef079d8", "pere.tex 1016456553fb14fb", "specC.tex d1c5773005fcd0ad",
             "trials.tex fc3187c8ec02fa2c"},
            {"156ed4086987e325", "b2e62fd9d997c7ab", "dd75a83c7234a86a", "c0ba6bb4211dbdd7",
             "d72fdf7664134285", "923e72b9c05c3359", "587d4616ab6fc594", "d706ed7e239a33c7"}},
        // Empirical data (the lynx series), 9 x 6 cm: the data plot, the
        // periodogram alone and over the estimate, the spectrum of the estimate
        // over the periodogram, the lowpass and polynomial trends with their
        // residuals, and the plot of the logarithms.
        RecordedSession{
            "empirical",
            {"data.ps 885ccc72612f9283", "per.ps d525625c6e328a3c", "pere.ps 5e29f504d510bf0f",
             "specD.ps 8ad4775e6201a562", "trend.ps dc3aa69981c55104", "resid.ps 668b7cc61fd7e923",
             "ptrend.ps 9c7b5e5f74bf0b7e", "presid.ps b530c30320fca340", "log.ps 6a415b76295a73a9"},
            {"156ed4086987e325", "357ff55c54ba88eb", "8a08b148ed6534d3", "2e0afa194c37e2a7",
             "fda51ef7c967fbc2", "e94d81eaf1db3be1", "0d51a46d3265c5c8", "58ed8e35df9147e7",
             "a6a1e352e8fa8e7c", "f69aafd6827791cd"}}),
    [](const testing::TestParamInfo<RecordedSession>& session) {
      return std::string(session.param.session);
    });

}  // namespace
