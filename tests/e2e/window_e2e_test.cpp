// The real binary shows a data plot in a real X window: the screen is
// captured with xwd while the figure waits for RETURN, and the figure's blue
// background and yellow frame and curve must be on it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "numeric/rounding.h"
#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/terminal_session.h"
#include "support/transcript.h"
#include "support/x_display.h"

namespace {

using Clock = std::chrono::steady_clock;

struct ScreenColours {
  bool read = false;
  long blue = 0;    // pixels of 0, 0, 170
  long yellow = 0;  // pixels of 255, 255, 85
};

uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
  return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
         (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

int maskShift(uint32_t mask) {
  int shift = 0;
  while (mask && !(mask & 1u)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// A screen image decoded from an XWD dump: pixels as 0xRRGGBB, row by row.
struct ScreenImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;

  uint32_t at(uint32_t x, uint32_t y) const {
    return x < width && y < height ? pixels[std::size_t(y) * width + x] : 0xffffffffu;
  }
};

constexpr uint32_t kFigureBlue = 0x0000aa;    // 0, 0, 170
constexpr uint32_t kFigureYellow = 0xffff55;  // 255, 255, 85

// Decodes an XWD dump of a depth-24 screen (ZPixmap of 32 bits per pixel; xwd
// writes packed 24-bit pixels when windows of several visuals are on the
// screen). False when the dump cannot be read.
bool decodeXwd(const std::string& xwd, ScreenImage& image) {
  if (xwd.size() < 100) return false;
  const uint32_t headerSize = bigEndian32(xwd, 0);
  const uint32_t width = bigEndian32(xwd, 16);
  const uint32_t height = bigEndian32(xwd, 20);
  const uint32_t byteOrder = bigEndian32(xwd, 28);
  const uint32_t bitsPerPixel = bigEndian32(xwd, 44);
  const uint32_t bytesPerLine = bigEndian32(xwd, 48);
  const uint32_t redMask = bigEndian32(xwd, 56);
  const uint32_t greenMask = bigEndian32(xwd, 60);
  const uint32_t blueMask = bigEndian32(xwd, 64);
  const uint32_t colourCount = bigEndian32(xwd, 76);
  const std::size_t pixelsAt = headerSize + 12u * colourCount;
  const uint32_t bytesPerPixel = bitsPerPixel / 8;
  if ((bitsPerPixel != 24 && bitsPerPixel != 32) ||
      xwd.size() < pixelsAt + std::size_t(height) * bytesPerLine)
    return false;
  image.width = width;
  image.height = height;
  image.pixels.assign(std::size_t(width) * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const uint8_t*>(
          xwd.data() + pixelsAt + std::size_t(y) * bytesPerLine + bytesPerPixel * x);
      uint32_t v = 0;
      for (uint32_t k = 0; k < bytesPerPixel; ++k) {
        const uint32_t byte = byteOrder == 0 ? p[bytesPerPixel - 1 - k] : p[k];
        v = (v << 8) | byte;
      }
      const uint32_t r = (v & redMask) >> maskShift(redMask);
      const uint32_t g = (v & greenMask) >> maskShift(greenMask);
      const uint32_t b = (v & blueMask) >> maskShift(blueMask);
      image.pixels[std::size_t(y) * width + x] = (r << 16) | (g << 8) | b;
    }
  }
  return true;
}

// Counts the figure's colours in an XWD dump.
ScreenColours countColours(const std::string& xwd) {
  ScreenColours colours;
  ScreenImage image;
  if (!decodeXwd(xwd, image)) return colours;
  for (uint32_t pixel : image.pixels) {
    if (pixel == kFigureBlue) ++colours.blue;
    if (pixel == kFigureYellow) ++colours.yellow;
  }
  colours.read = true;
  return colours;
}

// Screenshots until the figure shows (its window may take a moment to map).
ScreenColours waitForFigure(const std::string& display) {
  const auto deadline = Clock::now() + kPatience;
  ScreenColours colours;
  do {
    colours = countColours(screenshot(display));
    if (colours.blue > 100000 && colours.yellow > 500) break;
    pauseBriefly();
  } while (Clock::now() < deadline);
  return colours;
}

// Screenshots until the figure's background has left the screen.
ScreenColours waitForBlueToGo(const std::string& display) {
  const auto deadline = Clock::now() + kPatience;
  ScreenColours colours;
  do {
    colours = countColours(screenshot(display));
    if (colours.read && colours.blue < 1000) break;
    pauseBriefly();
  } while (Clock::now() < deadline);
  return colours;
}

// A display of its own, so that figures of tests running alongside on the
// shared display cannot be mistaken for this one; the shared one otherwise.
std::string chooseDisplay(OwnDisplay& ownDisplay) {
  if (ownDisplay.start()) return ownDisplay.name;
  const char* setDisplay = std::getenv("DISPLAY");
  return setDisplay ? setDisplay : "";
}

// A work folder with wave.dat, 40 values of one number per line.
std::string folderWithWave() {
  const std::string workDir = scratchDirectory();
  std::ofstream data(workDir + "/wave.dat");
  for (int t = 0; t < 40; ++t) data << (t % 10) * 1.5 - (t % 7) << "\n";
  return workDir;
}

TEST(WindowEndToEndTest, DataPlotAppearsInARealWindow) {
  OwnDisplay ownDisplay;
  const std::string display = chooseDisplay(ownDisplay);
  ASSERT_FALSE(display.empty()) << "no display: Xvfb could not be started and DISPLAY is unset";

  const std::string workDir = folderWithWave();
  RunningKestron kestron;
  ASSERT_TRUE(kestron.start(workDir, display));
  // Banner; get-the-data menu: read the file, the single-number message, no renaming.
  kestron.send("\n3\n1\nwave.dat\n\nn\n");
  // Plot the data: no PostScript, a 12 cm x 8 cm frame.
  kestron.send("4\nn\n12\n8\n");
  const bool figureUp = kestron.waitForText(std::string(60, ' ') + "<RETURN>");
  ASSERT_TRUE(figureUp) << kestron.transcript();

  ScreenColours colours = waitForFigure(display);
  EXPECT_TRUE(colours.read) << "no screenshot could be read from display " << display;
  EXPECT_GT(colours.blue, 250000) << "the blue background of the 640 x 480 window";
  EXPECT_GT(colours.yellow, 500) << "the yellow frame, labels and curve";

  // RETURN closes the figure; then leave the get-the-data menu and exit.
  kestron.send("\n7\n10\n3\n");
  EXPECT_EQ(kestron.finish(), 0) << kestron.transcript();
  EXPECT_TRUE(contains(kestron.transcript(), "    GET THE DATA"));

  // With the window gone, the screen no longer shows the figure's background.
  EXPECT_LT(waitForBlueToGo(display).blue, 1000);
}

// The answers that bring up a data plot of wave.dat with PostScript output on
// (12 cm x 8 cm, no TeX wrapper); the figure then waits for RETURN.
const char kPlotWithPostScript[] = "\n1\ny\nn\n12\n8\n3\n1\nwave.dat\n\nn\n4\n";
// After the first figure: RETURN, its file, a second plot, RETURN, its file; exit.
const char kSecondPlotAndExit[] = "\nbefore.ps\n4\n\nafter.ps\n7\n10\n3\n";
const char kDisplayLost[] = "    The display was lost: figures are now drawn off-screen only.";

bool holdsFigureFile(const std::string& path) {
  const std::string figure = readWholeFile(path);
  return figure.rfind("%!PS-Adobe-2.0\n", 0) == 0 && figure.find("showpage") != std::string::npos;
}

// The session after a lost display: said once on the console (at most once
// where the display may also break before it is opened, which counts as no
// display), and every later answer and figure file as without the fault.
void expectSessionWentOn(RunningKestron& kestron, const std::string& workDir,
                         bool lossCertain = true) {
  EXPECT_EQ(kestron.finish(), 0) << kestron.transcript();
  const int notices = countOf(kestron.transcript(), kDisplayLost);
  EXPECT_TRUE(notices == 1 || (notices == 0 && !lossCertain)) << kestron.transcript();
  EXPECT_TRUE(holdsFigureFile(workDir + "/before.ps"));
  EXPECT_TRUE(holdsFigureFile(workDir + "/after.ps"));
}

// Starts kestron on kestronDisplay (the screen's own or a proxy of it) with the
// data plot of kPlotWithPostScript shown on the screen.
::testing::AssertionResult showFigure(RunningKestron& kestron, const std::string& workDir,
                                      const std::string& kestronDisplay,
                                      const std::string& screen) {
  if (!kestron.start(workDir, kestronDisplay))
    return ::testing::AssertionFailure() << "kestron did not start";
  kestron.send(kPlotWithPostScript);
  if (waitForFigure(screen).blue > 100000) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no figure on " << screen << "\n" << kestron.transcript();
}

enum class Fault { serverKilled, clientKilled, connectionCut };

struct FaultCase {
  const char* name;
  Fault fault;
};

class DisplayLostTest : public ::testing::TestWithParam<FaultCase> {};

// The display breaks while a figure is shown: the figure stays on the
// console's RETURN, the later figure is drawn off-screen, both files are written.
TEST_P(DisplayLostTest, WhileAFigureIsShownTheSessionGoesOn) {
  OwnDisplay ownDisplay;
  if (!ownDisplay.start()) GTEST_SKIP() << "Xvfb could not be started";
  CuttingProxy proxy;  // forwards everything until it is stopped
  const bool viaProxy = GetParam().fault == Fault::connectionCut;
  if (viaProxy) {
    ASSERT_TRUE(proxy.start(ownDisplay.name, 1L << 40));
  }
  const std::string workDir = folderWithWave();
  RunningKestron kestron;
  ASSERT_TRUE(
      showFigure(kestron, workDir, viaProxy ? proxy.name : ownDisplay.name, ownDisplay.name));

  switch (GetParam().fault) {
    case Fault::serverKilled:
      if (!ownDisplay.kill()) GTEST_SKIP() << "another test's server took the display's number";
      break;
    case Fault::clientKilled:
      ASSERT_TRUE(pokeWindow(ownDisplay.name, WindowPoke::killClient));
      break;
    case Fault::connectionCut:
      proxy.stop();
      break;
  }
  // Said while the figure still waits for its RETURN.
  ASSERT_TRUE(kestron.waitForText(kDisplayLost)) << kestron.transcript();
  kestron.send(kSecondPlotAndExit);
  expectSessionWentOn(kestron, workDir);
}

INSTANTIATE_TEST_SUITE_P(Faults, DisplayLostTest,
                         ::testing::Values(FaultCase{"ServerKilled", Fault::serverKilled},
                                           FaultCase{"ClientKilled", Fault::clientKilled},
                                           FaultCase{"ConnectionCut", Fault::connectionCut}),
                         [](const auto& test) { return std::string(test.param.name); });

class ConnectionCutTest : public ::testing::TestWithParam<long> {};

// A connection cut after so many bytes from the server, while the window is
// set up or drawn (that hung for ever): the figures go off-screen, the session on.
TEST_P(ConnectionCutTest, WhileTheWindowIsSetUpTheSessionGoesOn) {
  OwnDisplay ownDisplay;
  if (!ownDisplay.start()) GTEST_SKIP() << "Xvfb could not be started";
  CuttingProxy proxy;
  ASSERT_TRUE(proxy.start(ownDisplay.name, GetParam()));
  const std::string workDir = folderWithWave();
  RunningKestron kestron;
  ASSERT_TRUE(kestron.start(workDir, proxy.name));
  kestron.send(std::string(kPlotWithPostScript) + kSecondPlotAndExit);
  expectSessionWentOn(kestron, workDir, false);
}

INSTANTIATE_TEST_SUITE_P(Bytes, ConnectionCutTest, ::testing::Values(10000L, 20000L, 30000L));

// The server killed between two figures: the next one says so and goes off-screen.
TEST(WindowEndToEndTest, XServerKilledAtAQuestionIsSaidAtTheNextFigure) {
  OwnDisplay ownDisplay;
  if (!ownDisplay.start()) GTEST_SKIP() << "Xvfb could not be started";
  const std::string workDir = folderWithWave();
  RunningKestron kestron;
  ASSERT_TRUE(showFigure(kestron, workDir, ownDisplay.name, ownDisplay.name));
  kestron.send("\nbefore.ps\n");
  ASSERT_LT(waitForBlueToGo(ownDisplay.name).blue, 1000);
  if (!ownDisplay.kill()) GTEST_SKIP() << "another test's server took the display's number";
  kestron.send("4\n\nafter.ps\n7\n10\n3\n");
  expectSessionWentOn(kestron, workDir);
}

struct SilenceCase {
  const char* name;
  ProxyFault fault;
  long bytes;          // for a stall: after so many bytes from the server
  const char* prefix;  // "" for the display's local socket, "127.0.0.1" for TCP
};

class DisplayStopsAnsweringTest : public ::testing::TestWithParam<SilenceCase> {};

// A display that accepts the connection and never answers, or falls silent
// after so many bytes while the connection or the window is set up (that hung
// for ever): the figure's wait is given up within seconds, the display counts
// as lost, and the session goes on with every file written.
TEST_P(DisplayStopsAnsweringTest, TheFigureIsGivenUpAndTheSessionGoesOn) {
  OwnDisplay ownDisplay;
  if (!ownDisplay.start()) GTEST_SKIP() << "Xvfb could not be started";
  FaultyProxy proxy;
  ASSERT_TRUE(proxy.start(ownDisplay.name, GetParam().fault, GetParam().bytes));
  const std::string workDir = folderWithWave();
  RunningKestron kestron;
  ASSERT_TRUE(kestron.start(workDir, GetParam().prefix + proxy.name));
  kestron.send(std::string(kPlotWithPostScript) + kSecondPlotAndExit);
  expectSessionWentOn(kestron, workDir);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DisplayStopsAnsweringTest,
    ::testing::Values(SilenceCase{"NeverAnswers", ProxyFault::silent, 0, ""},
                      SilenceCase{"NeverAnswersOverTcp", ProxyFault::silent, 0, "127.0.0.1"},
                      SilenceCase{"StallsAfter100Bytes", ProxyFault::stall, 100, ""},
                      SilenceCase{"StallsAfter10000Bytes", ProxyFault::stall, 10000, ""},
                      SilenceCase{"StallsAfter30000BytesOverTcp", ProxyFault::stall, 30000,
                                  "127.0.0.1"}),
    [](const auto& test) { return std::string(test.param.name); });

class StoppedServerTest : public ::testing::TestWithParam<bool> {};

// The test's own server stopped (SIGSTOP) while a figure is shown: said while
// the figure waits; the later figure is drawn off-screen, both files are
// written and the program ends, whether the server goes on again before the
// next figure (the window thread that was given up then wakes) or stays
// stopped until the program has ended.
TEST_P(StoppedServerTest, WhileAFigureIsShownTheSessionGoesOn) {
  const bool continuedBeforeTheNextFigure = GetParam();
  OwnDisplay ownDisplay;
  if (!ownDisplay.start()) GTEST_SKIP() << "Xvfb could not be started";
  const std::string workDir = folderWithWave();
  RunningKestron kestron;
  ASSERT_TRUE(showFigure(kestron, workDir, ownDisplay.name, ownDisplay.name));
  ASSERT_EQ(kill(ownDisplay.pid, SIGSTOP), 0);
  const bool said = kestron.waitForText(kDisplayLost);
  if (continuedBeforeTheNextFigure) kill(ownDisplay.pid, SIGCONT);
  ASSERT_TRUE(said) << kestron.transcript();
  // Woken again, the thread that was given up closes its window.
  if (continuedBeforeTheNextFigure) {
    EXPECT_LT(waitForBlueToGo(ownDisplay.name).blue, 1000);
  }
  kestron.send(kSecondPlotAndExit);
  expectSessionWentOn(kestron, workDir);
  kill(ownDisplay.pid, SIGCONT);
}

INSTANTIATE_TEST_SUITE_P(Server, StoppedServerTest, ::testing::Bool(), [](const auto& test) {
  return std::string(test.param ? "ContinuedBeforeTheNextFigure" : "StoppedToTheEnd");
});

// A display that answers every request 100 ms late is slow, not lost: the
// figure comes up in its window and no notice is given.
TEST(WindowEndToEndTest, ASlowDisplayIsNotLost) {
  OwnDisplay ownDisplay;
  if (!ownDisplay.start()) GTEST_SKIP() << "Xvfb could not be started";
  FaultyProxy proxy;
  ASSERT_TRUE(proxy.start(ownDisplay.name, ProxyFault::slow, 100));
  const std::string workDir = folderWithWave();
  RunningKestron kestron;
  ASSERT_TRUE(showFigure(kestron, workDir, proxy.name, ownDisplay.name));
  kestron.send("\nbefore.ps\n7\n10\n3\n");
  EXPECT_EQ(kestron.finish(), 0) << kestron.transcript();
  EXPECT_FALSE(contains(kestron.transcript(), kDisplayLost)) << kestron.transcript();
  EXPECT_TRUE(holdsFigureFile(workDir + "/before.ps"));
}

enum class Disturbance { xDestroyWindow, xdotoolWindowClose, programStopped };

struct DisturbanceCase {
  const char* name;
  Disturbance disturbance;
};

class NotALostDisplayTest : public ::testing::TestWithParam<DisturbanceCase> {};

// While a figure is shown, its window destroyed by another client
// (XDestroyWindow, as `xdotool windowclose` does), or the program itself
// stopped (as by Ctrl-Z) for longer than the display is given to answer: the
// display is not lost. Nothing is said, the figure still waits for its
// RETURN, and the next figure opens a new window.
TEST_P(NotALostDisplayTest, TheNextFigureOpensANewWindow) {
  OwnDisplay ownDisplay;
  if (!ownDisplay.start()) GTEST_SKIP() << "Xvfb could not be started";
  const std::string workDir = folderWithWave();
  RunningKestron kestron;
  ASSERT_TRUE(showFigure(kestron, workDir, ownDisplay.name, ownDisplay.name));
  switch (GetParam().disturbance) {
    case Disturbance::xDestroyWindow:
      ASSERT_TRUE(pokeWindow(ownDisplay.name, WindowPoke::destroyWindow));
      break;
    case Disturbance::xdotoolWindowClose: {
      const std::string command =
          "DISPLAY='" + ownDisplay.name + "' xdotool search --name '^KESTRON$' windowclose";
      ASSERT_EQ(std::system(command.c_str()), 0);
      break;
    }
    case Disturbance::programStopped:
      ASSERT_EQ(kill(kestron.pid, SIGSTOP), 0);
      std::this_thread::sleep_for(std::chrono::seconds(5));
      ASSERT_EQ(kill(kestron.pid, SIGCONT), 0);
      break;
  }
  kestron.send("\nbefore.ps\n");
  ASSERT_LT(waitForBlueToGo(ownDisplay.name).blue, 1000);
  kestron.send("4\n");
  EXPECT_GT(waitForFigure(ownDisplay.name).blue, 250000) << kestron.transcript();
  kestron.send("\nafter.ps\n7\n10\n3\n");
  EXPECT_EQ(kestron.finish(), 0) << kestron.transcript();
  EXPECT_FALSE(contains(kestron.transcript(), kDisplayLost)) << kestron.transcript();
  EXPECT_TRUE(holdsFigureFile(workDir + "/before.ps"));
  EXPECT_TRUE(holdsFigureFile(workDir + "/after.ps"));
}

INSTANTIATE_TEST_SUITE_P(
    Disturbances, NotALostDisplayTest,
    ::testing::Values(DisturbanceCase{"XDestroyWindow", Disturbance::xDestroyWindow},
                      DisturbanceCase{"XdotoolWindowClose", Disturbance::xdotoolWindowClose},
                      DisturbanceCase{"ProgramStopped", Disturbance::programStopped}),
    [](const auto& test) { return std::string(test.param.name); });

class WindowKeyTest : public ::testing::TestWithParam<WindowPoke> {};

// RETURN or Escape in the window, or its close button, is the RETURN the
// figure waits for: the file name is asked next and the following answers
// reach the questions they were meant for.
TEST_P(WindowKeyTest, ContinuesTheDialogue) {
  OwnDisplay ownDisplay;
  if (!ownDisplay.start()) GTEST_SKIP() << "Xvfb could not be started";
  const std::string workDir = folderWithWave();
  RunningKestron kestron;
  ASSERT_TRUE(showFigure(kestron, workDir, ownDisplay.name, ownDisplay.name));
  ASSERT_TRUE(pokeWindow(ownDisplay.name, GetParam()));
  ASSERT_TRUE(kestron.waitForText("    Name the PostScript File = ")) << kestron.transcript();
  kestron.send("fig.ps\n7\n10\n3\n");
  EXPECT_EQ(kestron.finish(), 0) << kestron.transcript();
  EXPECT_TRUE(holdsFigureFile(workDir + "/fig.ps"));
  EXPECT_LT(waitForBlueToGo(ownDisplay.name).blue, 1000);
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowKeyTest,
                         ::testing::Values(WindowPoke::pressReturn, WindowPoke::pressEscape,
                                           WindowPoke::closeButton));

// Answers that came ahead of the figure, the RETURN among them, are read
// before the window is watched: here standard input stays open, so a wait on
// it alone would never see them (the C library has them buffered already).
TEST(WindowEndToEndTest, AnswersSentAheadOfAFigureAreReadAsTheyCome) {
  OwnDisplay ownDisplay;
  if (!ownDisplay.start()) GTEST_SKIP() << "Xvfb could not be started";
  RunningKestron kestron;
  ASSERT_TRUE(kestron.start(folderWithWave(), ownDisplay.name));
  kestron.send("\n3\n1\nwave.dat\n\nn\n4\nn\n12\n8\n\n7\n10\n");
  EXPECT_TRUE(kestron.waitForText("    SAVE AND EXIT")) << kestron.transcript();
  kestron.send("3\n");
  EXPECT_EQ(kestron.finish(), 0) << kestron.transcript();
}

// Without a display the first figure says on standard error that figures are
// drawn off-screen only; nothing of it reaches the transcript.
TEST(WindowEndToEndTest, NoDisplayIsSaidOnceOnStandardError) {
  const std::string workDir = folderWithWave();
  BinaryRun run = runKestron("\n3\n1\nwave.dat\n\nn\n4\nn\n12\n8\n\n4\n\n7\n10\n3\n", workDir,
                             "DISPLAY=:9999 WAYLAND_DISPLAY=none 2>" + workDir + "/errors.txt");
  EXPECT_EQ(run.exitStatus, 0) << run.transcript;
  const std::string errors = readWholeFile(workDir + "/errors.txt");
  EXPECT_EQ(countOf(errors, "figures are drawn off-screen only, PostScript output still works"), 1)
      << errors;
  EXPECT_FALSE(contains(run.transcript, "off-screen"));
}

// Without a display and without XDG_RUNTIME_DIR, standard error holds the
// program's own notice alone: the Wayland library SDL tries said four times
// "error: XDG_RUNTIME_DIR is invalid or not set in the environment.".
TEST(WindowEndToEndTest, NoDisplayWithoutARuntimeFolderWritesOnlyTheNotice) {
  const std::string workDir = folderWithWave();
  BinaryRun run = runKestron("\n3\n1\nwave.dat\n\nn\n4\nn\n12\n8\n\n7\n10\n3\n", workDir,
                             "DISPLAY=:9999 2>" + workDir + "/errors.txt",
                             "env -u XDG_RUNTIME_DIR -u WAYLAND_DISPLAY");
  EXPECT_EQ(run.exitStatus, 0) << run.transcript;
  EXPECT_EQ(readWholeFile(workDir + "/errors.txt"),
            "kestron: no display could be opened; figures are drawn off-screen only, PostScript "
            "output still works.\n");
}

// The upper-left corner of the figure window: the first row and column of the
// figure's blue on the screen (the window's corner pixel is background).
bool windowCorner(const ScreenImage& image, uint32_t& left, uint32_t& top) {
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      if (image.at(x, y) != kFigureBlue) continue;
      left = x;
      top = y;
      return true;
    }
  }
  return false;
}

// Starts kestron in workDir on the display, sends the answers that bring up a
// figure and captures it: the screen image and the window's upper-left corner
// on it. False when the figure does not show or cannot be read.
bool captureFigure(RunningKestron& kestron, const std::string& workDir, const std::string& display,
                   const std::string& answers, ScreenImage& image, uint32_t& left, uint32_t& top) {
  if (!kestron.start(workDir, display)) return false;
  kestron.send(answers);
  if (waitForFigure(display).blue <= 100000) return false;
  return decodeXwd(screenshot(display), image) && windowCorner(image, left, top);
}

// The rows of the 8 x 8 glyph with its upper-left corner at (x, y) of the
// window, a bit set (the highest for the left column) for each yellow pixel.
std::vector<int> glyphRows(const ScreenImage& image, uint32_t x, uint32_t y) {
  std::vector<int> rows;
  for (uint32_t dy = 0; dy < 8; ++dy) {
    int row = 0;
    for (uint32_t dx = 0; dx < 8; ++dx) {
      row = row << 1 | (image.at(x + dx, y + dy) == kFigureYellow ? 1 : 0);
    }
    rows.push_back(row);
  }
  return rows;
}

// The frequency axis of a periodogram in a real window ends in the font's pi
// glyph, at (x2 - 2, y2 + 20) of a 12 cm x 8 cm frame, whose right edge x2 is
// column 489 and bottom edge y2 row 335 of the window.
TEST(WindowEndToEndTest, PeriodogramAxisEndsInPi) {
  OwnDisplay ownDisplay;
  const std::string display = chooseDisplay(ownDisplay);
  ASSERT_FALSE(display.empty()) << "no display: Xvfb could not be started and DISPLAY is unset";
  RunningKestron kestron;
  ScreenImage image;
  uint32_t left = 0, top = 0;
  // Banner; page: no PostScript, 12 x 8 cm; read wave.dat; the periodogram.
  ASSERT_TRUE(captureFigure(kestron, folderWithWave(), display,
                            "\n1\nn\n12\n8\n3\n1\nwave.dat\n\nn\n7\n5\n", image, left, top))
      << kestron.transcript();
  const std::vector<int> piGlyph = {0x00, 0x00, 0xfe, 0x6c, 0x6c, 0x6c, 0x6c, 0x00};
  // The labels are drawn after the curves: the window may show the figure
  // before its last glyph, so the screen is read again until it shows.
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (glyphRows(image, left + 487, top + 355) != piGlyph && Clock::now() < deadline) {
    pauseBriefly();
    decodeXwd(screenshot(display), image);
  }
  EXPECT_EQ(glyphRows(image, left + 487, top + 355), piGlyph);
  kestron.send("\n10\n3\n");
  EXPECT_EQ(kestron.finish(), 0) << kestron.transcript();
}

// The periodogram of a cosine at harmonic 3 of 16 values in a real window:
// H = 8, so the one nonzero ordinate I[3] peaks at x1 + nint(3 W / 8) =
// 149 + 128, at 1 / 1.2 of the frame's height (row 335 - 193), in the
// 12 cm x 8 cm frame whose left edge x1 is column 149 and top edge row 103.
TEST(WindowEndToEndTest, PeriodogramOfACosinePeaksAtItsFrequency) {
  OwnDisplay ownDisplay;
  const std::string display = chooseDisplay(ownDisplay);
  ASSERT_FALSE(display.empty()) << "no display: Xvfb could not be started and DISPLAY is unset";
  const std::string workDir = scratchDirectory();
  {
    std::ofstream data(workDir + "/cosine.dat");
    data.precision(17);
    for (int t = 0; t < 16; ++t)
      data << std::cos(2.0 * 3.14159265358979323846 * 3 * t / 16) << "\n";
  }
  RunningKestron kestron;
  ScreenImage image;
  uint32_t left = 0, top = 0;
  ASSERT_TRUE(captureFigure(kestron, workDir, display,
                            "\n1\nn\n12\n8\n3\n1\ncosine.dat\n\nn\n7\n5\n", image, left, top))
      << kestron.transcript();
  // The first yellow pixel inside the frame, clear of the vertical axis' ticks.
  uint32_t peakX = 0, peakY = 0;
  for (uint32_t y = 104; y < 335 && peakX == 0; ++y) {
    for (uint32_t x = 155; x < 489 && peakX == 0; ++x) {
      if (image.at(left + x, top + y) == kFigureYellow) {
        peakX = x;
        peakY = y;
      }
    }
  }
  EXPECT_EQ(peakX, 149u + 128u);
  EXPECT_EQ(peakY, 335u - 193u);
  kestron.send("\n10\n3\n");
  EXPECT_EQ(kestron.finish(), 0) << kestron.transcript();
}

TEST(WindowEndToEndTest, NoVideoDriverEndsTheProgramWithStatusOne) {
  const std::string workDir = scratchDirectory();
  {
    std::ofstream data(workDir + "/wave.dat");
    for (int t = 0; t < 20; ++t) data << t % 5 << "\n";
  }
  BinaryRun run = runKestron("\n3\n1\nwave.dat\n\nn\n4\nn\n12\n8\n\n7\n10\n3\n", workDir,
                             "SDL_VIDEODRIVER=no-such-driver");
  EXPECT_EQ(run.exitStatus, 1) << run.transcript;
  EXPECT_TRUE(contains(run.transcript, "    FATAL ERROR: graphics initialisation error\n"));
}

// Input that ends while a figure waits for RETURN leaves the program as
// "EXIT the Program" does; the window thread is ended on the way out.
TEST(WindowEndToEndTest, EndOfInputWhileAFigureIsShownLeavesCleanly) {
  const std::string workDir = scratchDirectory();
  {
    std::ofstream data(workDir + "/wave.dat");
    for (int t = 0; t < 20; ++t) data << t % 5 << "\n";
  }
  BinaryRun run = runKestron("\n3\n1\nwave.dat\n\nn\n4\nn\n12\n8\n", workDir);
  EXPECT_TRUE(contains(run.transcript, std::string(60, ' ') + "<RETURN>"));
  EXPECT_EQ(run.exitStatus, 0) << run.transcript;
}

// Input that ends while a window has just been opened, its thread still setting
// up the renderer: the window is closed before the program ends (exiting with the
// thread still at work crashed inside the display's libraries).
TEST(WindowEndToEndTest, EndOfInputAtAFreshlyOpenedSecondFigureLeavesCleanly) {
  const std::string answers =
      "\n1\nn\n12\n8\n"                     // banner; page: no PostScript, 12 x 8 cm
      "2\ny\ny\n2\n1\n60\n0.81\n\n\nn\n\n"  // an AR(2) pole pair in polar form
      "8\n\nn\ny\n100\n2\n3\n"              // graphical trials: ordinary, T 100, order 2, 3 trials
      "\n\ny\n\n";                          // first figure, rescale, the second is shown
  for (int run = 0; run < 3; ++run) {
    BinaryRun result = runKestron(answers, scratchDirectory());
    EXPECT_EQ(result.exitStatus, 0) << "run " << run << "\n" << result.transcript;
  }
}

// The window's name as `xdotool search --name` finds it and as xprop reads
// its two properties; "" when no window of the name is found.
std::string windowNameProperties(const std::string& display) {
  const std::string found =
      commandOutput("DISPLAY='" + display + "' xdotool search --name '^KESTRON$' 2>/dev/null");
  const std::string window = found.substr(0, found.find('\n'));
  if (window.empty()) return "";
  return commandOutput("DISPLAY='" + display + "' xprop -id " + window +
                       " WM_NAME _NET_WM_NAME 2>&1");
}

const char kWindowNameProperties[] =
    "WM_NAME(STRING) = \"KESTRON\"\n_NET_WM_NAME(UTF8_STRING) = \"KESTRON\"\n";

// The window's name is typed STRING and UTF8_STRING, which window managers
// old and new and xdotool read, in a UTF-8 locale too: at a terminal, where
// the line editor sets the locale (a name typed by the locale, "UTF-8", was
// not found by `xdotool search --name`), and with piped answers.
TEST(WindowNameTest, IsFoundByXdotoolAtATerminalInAUtf8Locale) {
  OwnDisplay ownDisplay;
  if (!ownDisplay.start()) GTEST_SKIP() << "Xvfb could not be started";
  const std::string workDir = folderWithWave();
  TerminalSession session;
  ASSERT_TRUE(session.start(
      workDir, "XDG_STATE_HOME=" + workDir + "/state LC_ALL=C.UTF-8 DISPLAY=" + ownDisplay.name));
  using namespace keys;
  const char menu[] = "Select a number and press <RETURN>";
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  ASSERT_TRUE(session.answer(menu, "3" + kEnter));
  ASSERT_TRUE(session.answer(menu, "1" + kEnter));
  ASSERT_TRUE(session.answer("    Name the new data file = ", "wave.dat" + kEnter));
  ASSERT_TRUE(session.answer("<RETURN>", kEnter));
  ASSERT_TRUE(session.answer("Y/N?", "n" + kEnter));
  ASSERT_TRUE(session.answer(menu, "4" + kEnter));
  ASSERT_TRUE(session.answer("Postcript? Y/N?", "n" + kEnter));
  ASSERT_TRUE(session.answer("Specify the width", "12" + kEnter));
  ASSERT_TRUE(session.answer("Specify the height", "8" + kEnter));
  ASSERT_TRUE(session.waitFor(std::string(60, ' ') + "<RETURN>"));
  for (int tries = 0; tries < 1000 && !windowShown(ownDisplay.name); ++tries) pauseBriefly();
  EXPECT_EQ(windowNameProperties(ownDisplay.name), kWindowNameProperties);
  session.type(kEnter);
  ASSERT_TRUE(session.answer(menu, "7" + kEnter));
  ASSERT_TRUE(session.answer(menu, "10" + kEnter));
  ASSERT_TRUE(session.answer("Select a number and press RETURN", "3" + kEnter));
  const int status = session.finish();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << session.screen;
}

TEST(WindowNameTest, IsFoundByXdotoolWithPipedAnswers) {
  OwnDisplay ownDisplay;
  if (!ownDisplay.start()) GTEST_SKIP() << "Xvfb could not be started";
  const std::string workDir = folderWithWave();
  RunningKestron kestron;
  ASSERT_TRUE(showFigure(kestron, workDir, ownDisplay.name, ownDisplay.name));
  EXPECT_EQ(windowNameProperties(ownDisplay.name), kWindowNameProperties);
  kestron.send("\nbefore.ps\n7\n10\n3\n");
  EXPECT_EQ(kestron.finish(), 0) << kestron.transcript();
}

}  // namespace
