// The graphics facility drawn off-screen: colours, lines, thick lines,
// rectangles, text and clipping, read back from the canvas pixels.
#include "platform/screen_canvas.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/pixels.h"
#include "support/scripted_console.h"

namespace {

// Draws through free functions that share one canvas, pen and position, then reads the result back
// by palette index with canvasPixel, boxOfColour and countOfColour. The fixture opens an
// off-screen canvas for each test and leaves it blue with a thin yellow pen, the state the drawing
// tests count on. The clipping tests reuse it with parameters. The window tests run without the
// fixture, so they turn the off-screen flag off themselves and put it back at the end.
class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setGraphicsOffscreen(true);
    int16_t driver = 0, mode = 0;
    openGraphics(driver, mode, " ");
    // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs and
    // closes.
    ASSERT_EQ(graphicsResult(), 0);
    setBackgroundColour(kColourBlue);
    setColour(kColourYellow);
    setLineStyle(0, 0, 1);
    // Clearing paints with the background colour, so it has to follow setBackgroundColour; a newly
    // opened canvas is black.
    clearWindow();
  }
  void TearDown() override { closeGraphics(); }
};

TEST_F(GraphicsTest, CanvasIsSixHundredFortyByFourHundredEighty) {
  EXPECT_EQ(maxX(), 639);
  EXPECT_EQ(maxY(), 479);
  EXPECT_EQ(canvasPixel(0, 0), kColourBlue);
  EXPECT_EQ(canvasPixel(639, 479), kColourBlue);
  // Outside the canvas the answer is -1, which no palette index from 0 to 15 can be mistaken for.
  EXPECT_EQ(canvasPixel(-1, 0), -1);
  EXPECT_EQ(canvasPixel(640, 0), -1);
  EXPECT_EQ(canvasPixel(0, 480), -1);
}

TEST_F(GraphicsTest, EveryPaletteColourReadsBackAsItsIndex) {
  for (int colour = 0; colour < 16; ++colour) {
    setBackgroundColour(colour);
    clearWindow();
    EXPECT_EQ(canvasPixel(320, 240), colour);
    setColour(colour);
    // The background must differ from the line's colour, or the pixel would read right even with
    // no line drawn. Colour 0 is drawn on 15, the others on 0.
    setBackgroundColour(colour == 0 ? 15 : 0);
    clearWindow();
    moveTo(5, 5);
    lineTo(50, 5);
    EXPECT_EQ(canvasPixel(20, 5), colour);
  }
}

TEST_F(GraphicsTest, HorizontalLineCoversBothEndsAndNothingBeyond) {
  moveTo(10, 20);
  lineTo(30, 20);
  for (int x = 10; x <= 30; ++x) EXPECT_EQ(canvasPixel(x, 20), kColourYellow) << x;
  EXPECT_EQ(canvasPixel(9, 20), kColourBlue);
  EXPECT_EQ(canvasPixel(31, 20), kColourBlue);
  EXPECT_EQ(canvasPixel(20, 19), kColourBlue);
  EXPECT_EQ(canvasPixel(20, 21), kColourBlue);
}

TEST_F(GraphicsTest, LineToContinuesFromTheLastPoint) {
  setColour(kColourRed);
  moveTo(100, 100);
  lineTo(200, 100);
  lineTo(200, 150);
  // Had the second lineTo started again from (100, 100), it would run diagonally and leave (200,
  // 125) blue.
  EXPECT_EQ(canvasPixel(200, 125), kColourRed);
  EXPECT_EQ(canvasPixel(200, 150), kColourRed);
  PixelBox box = boxOfColour(kColourRed);
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.right, 200);
  EXPECT_EQ(box.top, 100);
  EXPECT_EQ(box.bottom, 150);
}

TEST_F(GraphicsTest, DiagonalLineRunsThroughItsPoints) {
  moveTo(0, 0);
  lineTo(100, 100);
  for (int i = 0; i <= 100; i += 10) EXPECT_EQ(canvasPixel(i, i), kColourYellow) << i;
  // One pixel for each x from 0 to 100; a staircase with doubled pixels would give more.
  EXPECT_EQ(countOfColour(kColourYellow), 101);
}

TEST_F(GraphicsTest, ThickLineIsThreePixelsWideAndNormalAgainAfterwards) {
  setLineStyle(0, 0, 3);
  moveTo(100, 200);
  lineTo(300, 200);
  // The thickness spreads evenly about the path: row 200 and one row on each side.
  for (int y = 199; y <= 201; ++y) EXPECT_EQ(canvasPixel(200, y), kColourYellow) << y;
  EXPECT_EQ(canvasPixel(200, 197), kColourBlue);
  EXPECT_EQ(canvasPixel(200, 203), kColourBlue);

  // The line style stays in force until it is set again, so the next line shows that a thick line
  // leaves nothing behind.
  setLineStyle(0, 0, 1);
  moveTo(100, 300);
  lineTo(300, 300);
  EXPECT_EQ(canvasPixel(200, 300), kColourYellow);
  EXPECT_EQ(canvasPixel(200, 299), kColourBlue);
  EXPECT_EQ(canvasPixel(200, 301), kColourBlue);
}

TEST_F(GraphicsTest, RectangleIsAnOutline) {
  drawRectangle(149, 103, 489, 335);
  PixelBox box = boxOfColour(kColourYellow);
  EXPECT_EQ(box.left, 149);
  EXPECT_EQ(box.top, 103);
  EXPECT_EQ(box.right, 489);
  EXPECT_EQ(box.bottom, 335);
  EXPECT_EQ(canvasPixel(300, 103), kColourYellow);
  EXPECT_EQ(canvasPixel(300, 335), kColourYellow);
  EXPECT_EQ(canvasPixel(149, 200), kColourYellow);
  EXPECT_EQ(canvasPixel(489, 200), kColourYellow);
  EXPECT_EQ(canvasPixel(300, 200), kColourBlue);
  // The horizontal sides hold 489 - 149 + 1 = 341 pixels each, corners included. The vertical
  // sides add rows 104 to 334, 231 each, so that no corner is counted twice.
  EXPECT_EQ(countOfColour(kColourYellow), 2 * 341 + 2 * 231);
}

TEST_F(GraphicsTest, TextSitsBelowAndRightOfTheCurrentPosition) {
  // Each character takes a cell 8 pixels wide, so three make 24.
  EXPECT_EQ(textWidth("p/4"), 24);
  EXPECT_EQ(textWidth(""), 0);
  EXPECT_EQ(textHeight("NUMBERS"), 8);
  moveTo(200, 100);
  outText("WWW");
  PixelBox box = boxOfColour(kColourYellow);
  ASSERT_FALSE(box.empty());
  // The three cells span x 200 to 223 and y 100 to 107. The ink must begin in the first cell and
  // end in the third, which leaves the exact glyph shapes open.
  EXPECT_GE(box.left, 200);
  EXPECT_LT(box.left, 208);
  EXPECT_GE(box.top, 100);
  EXPECT_LE(box.right, 223);
  EXPECT_GE(box.right, 216);
  EXPECT_LE(box.bottom, 107);
}

TEST_F(GraphicsTest, TextKeepsTheCurrentColour) {
  setColour(kColourRed);
  moveTo(10, 10);
  outText("H");
  EXPECT_GT(countOfColour(kColourRed), 0);
  EXPECT_EQ(countOfColour(kColourYellow), 0);
}

TEST_F(GraphicsTest, BlankTextDrawsNothing) {
  moveTo(300, 300);
  outText(" ");
  EXPECT_EQ(countOfColour(kColourYellow), 0);
}

TEST_F(GraphicsTest, ClearWindowPaintsTheBackgroundAndHomesThePosition) {
  moveTo(10, 10);
  lineTo(600, 400);
  // The position stands at (600, 400) before this call. If clearing did not move it, the next line
  // would start there and miss (0, 0).
  clearWindow();
  EXPECT_EQ(countOfColour(kColourYellow), 0);
  lineTo(0, 50);  // from (0, 0)
  EXPECT_EQ(canvasPixel(0, 0), kColourYellow);
  EXPECT_EQ(canvasPixel(0, 50), kColourYellow);
}

// Segments with ends far outside the canvas, for both thicknesses.
struct ClipCase {
  // Becomes part of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  int x1, y1, x2, y2;
  int insideX, insideY;  // a canvas pixel on the line, or -1 when none is
};

// Each pair of segment and thickness is a test of its own and gets a fresh canvas from the
// inherited SetUp.
class GraphicsClipTest : public GraphicsTest,
                         public ::testing::WithParamInterface<std::tuple<ClipCase, int>> {};

TEST_P(GraphicsClipTest, LinesOutsideTheCanvasAreClipped) {
  const ClipCase& c = std::get<0>(GetParam());
  setLineStyle(0, 0, std::get<1>(GetParam()));
  moveTo(c.x1, c.y1);
  lineTo(c.x2, c.y2);
  if (c.insideX < 0)
    EXPECT_EQ(countOfColour(kColourYellow), 0);
  else
    EXPECT_EQ(canvasPixel(c.insideX, c.insideY), kColourYellow);
}

// In cornerMiss every point has x + y = -900, so the line misses the canvas although its bounding
// box overlaps the top left corner. Rejecting by bounding box alone would not settle that case.
INSTANTIATE_TEST_SUITE_P(
    FarEnds, GraphicsClipTest,
    ::testing::Combine(
        ::testing::Values(ClipCase{"diagonal", -32768, -32768, 32767, 32767, 300, 300},
                          ClipCase{"beyondSixteenBits", -100000, 240, 100000, 240, 320, 240},
                          ClipCase{"verticalThrough", 320, -5000, 320, 5000, 320, 479},
                          ClipCase{"fromInside", 100, 100, 100, 30000, 100, 479},
                          ClipCase{"wholyLeft", -500, 10, -100, 400, -1, -1},
                          ClipCase{"wholyBelow", 0, 900, 639, 32767, -1, -1},
                          ClipCase{"cornerMiss", -1000, 100, 100, -1000, -1, -1}),
        ::testing::Values(1, 3)),
    [](const auto& caseInfo) {
      return std::string(std::get<0>(caseInfo.param).name) + "Thickness" +
             std::to_string(std::get<1>(caseInfo.param));
    });

TEST_F(GraphicsTest, FarRectanglesAndTextDoNotDisturbTheCanvas) {
  // All four sides lie outside the canvas. Were they pulled in to its edge instead of clipped
  // away, (0, 0) would turn yellow.
  drawRectangle(-32768, -32768, 32767, 32767);
  drawRectangle(1000, 1000, 2000, 2000);
  moveTo(-100000, 5);
  outText("far left");
  moveTo(5, 100000);
  outText("far below");
  // Only columns 636 to 639 are left for this text, so it is cut inside its first character.
  moveTo(636, 470);
  outText("cut at the edge");
  EXPECT_EQ(canvasPixel(320, 240), kColourBlue);
  EXPECT_EQ(canvasPixel(0, 0), kColourBlue);
}

TEST_F(GraphicsTest, ClosingTwiceAndReopeningWorks) {
  closeGraphics();
  closeGraphics();
  int16_t driver = 0, mode = 0;
  openGraphics(driver, mode, " ");
  EXPECT_EQ(graphicsResult(), 0);
  EXPECT_EQ(canvasPixel(320, 240), kColourBlack);  // a new canvas starts black
}

// Reads a PNG back with libpng as plain 8-bit RGB.
std::vector<unsigned char> readPng(const std::string& path, unsigned& width, unsigned& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Set between the two read calls: the first fills in the file's own format, and replacing it
  // makes libpng convert. PNG_IMAGE_SIZE depends on it, so the buffer is sized afterwards.
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 packs the rows without padding. On failure width and height keep the
  // caller's values.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = image.width;
  height = image.height;
  return pixels;
}

TEST_F(GraphicsTest, PngHoldsTheStandardPaletteColours) {
  setColour(kColourYellow);
  moveTo(0, 10);
  lineTo(639, 10);
  setColour(kColourRed);
  moveTo(0, 20);
  lineTo(639, 20);
  std::string path = scratchDirectory() + "/canvas.png";
  ASSERT_TRUE(saveCanvasPng(path));
  unsigned width = 0, height = 0;
  std::vector<unsigned char> rgb = readPng(path, width, height);
  // The size is settled first because the lookup below assumes rows of 640 pixels: (300, 10) is at
  // byte (10 * 640 + 300) * 3 = 20100.
  ASSERT_EQ(width, 640u);
  ASSERT_EQ(height, 480u);
  auto at = [&](int x, int y) {
    const unsigned char* p = &rgb[(y * 640 + x) * 3];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(5, 5), (std::vector<int>{0, 0, 170}));
  EXPECT_EQ(at(300, 10), (std::vector<int>{255, 255, 85}));
  EXPECT_EQ(at(300, 20), (std::vector<int>{170, 0, 0}));
}

TEST_F(GraphicsTest, PngToAnUnwritablePathFails) {
  EXPECT_FALSE(saveCanvasPng("/nonexistent-directory/canvas.png"));
}

// With the window thread: under xvfb-run a real window, elsewhere SDL's
// off-screen driver. Opening and closing must neither fail nor hang.
TEST(GraphicsWindowTest, WindowOpensDrawsAndClosesRepeatedly) {
  setGraphicsOffscreen(false);
  // The second round shows that closing leaves nothing that stops a new opening.
  for (int round = 0; round < 2; ++round) {
    int16_t driver = 0, mode = 0;
    openGraphics(driver, mode, " ");
    ASSERT_EQ(graphicsResult(), 0);
    // The driver went in as 0, so openGraphics writes its choice back through the argument.
    EXPECT_EQ(driver, 9);
    setBackgroundColour(kColourBlue);
    setColour(kColourYellow);
    clearWindow();
    moveTo(10, 10);
    lineTo(200, 200);
    EXPECT_EQ(canvasPixel(100, 100), kColourYellow);
    closeGraphics();
    closeGraphics();
  }
  setGraphicsOffscreen(true);
}

TEST(GraphicsWindowTest, AnUnknownVideoDriverIsAFailure) {
  const char* saved = std::getenv("SDL_VIDEODRIVER");
  // Copied before setenv, which may invalidate the text getenv points to; later the pointer is
  // only tested for null.
  std::string previous = saved ? saved : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  setGraphicsOffscreen(false);
  int16_t driver = 0, mode = 0;
  openGraphics(driver, mode, " ");
  EXPECT_NE(graphicsResult(), 0);
  closeGraphics();
  setGraphicsOffscreen(true);
  // An unset variable is not the same as an empty one, so it is removed again rather than set to
  // "".
  if (saved)
    setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  // A failed opening must not stick: the next one succeeds and brings the result back to 0.
  openGraphics(driver, mode, " ");
  EXPECT_EQ(graphicsResult(), 0);
  closeGraphics();
}

}  // namespace
