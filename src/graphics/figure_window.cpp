#include "graphics/figure_window.h"

#include <cstdint>
#include <cstdlib>

#include "platform/console.h"
#include "platform/screen_canvas.h"

namespace {

// Titles up to this many characters fit on one line under the frame.
constexpr std::size_t kOneLineTitle = 65;
// Distances of the title lines below the frame's bottom edge, pixels.
constexpr int kFirstTitleLine = 60;
constexpr int kSecondTitleLine = 75;
constexpr int kContinueCaptionY = 10;
// The width of the console's RETURN line under a figure, while it is shown.
constexpr int kReturnWidthUnderFigure = 60;
// The frame's centre sits this far above the window's middle, leaving room for the title.
constexpr int kCentreRaise = 20;

const char kContinueText[] = "To Continue, Close the Graph Window and Press <RETURN>";
const char kFatalText[] = "    FATAL ERROR: graphics initialisation error";

void writeCentred(const std::string& line, int y) {
  moveTo(maxX() / 2 - textWidth(line) / 2, y);
  outText(line);
}

}  // namespace

void announceFigure() {
  clearScreen();
  writeLine();
  writeLine(std::string(kReturnWidthUnderFigure, ' ') + "<RETURN>");
}

void openFigureWindow(PlotFrame& frame, bool& centringPending) {
  int16_t driver = 0;  // detect
  int16_t mode = 0;
  openGraphics(driver, mode, " ");
  if (graphicsResult() != 0) {
    // The terminal's colours are restored, but the screen is not cleared, so
    // that the message stays readable after the program has ended.
    setBackground(kBlack);
    writeLine(kFatalText);
    std::exit(1);
  }
  setBackgroundColour(kColourBlue);
  setColour(kColourYellow);
  clearWindow();
  const int cx = maxX() / 2;
  const int cy = maxY() / 2 - kCentreRaise;
  if (!centringPending) return;
  frame.originX = static_cast<int16_t>(frame.originX + cx);
  frame.x1 = static_cast<int16_t>(frame.x1 + cx);
  frame.x2 = static_cast<int16_t>(frame.x2 + cx);
  frame.originY = static_cast<int16_t>(frame.originY + cy);
  frame.y1 = static_cast<int16_t>(frame.y1 + cy);
  frame.y2 = static_cast<int16_t>(frame.y2 + cy);
  frame.centreX = static_cast<int16_t>(cx);
  frame.centreY = static_cast<int16_t>(cy);
  centringPending = false;
}

std::size_t titleSplitPosition(const std::string& title) {
  const std::size_t n = title.size();
  if (n <= kOneLineTitle) return 0;
  const long middle = static_cast<long>(n / 2);
  std::size_t best = 0;
  long bestDistance = 0;
  // Positions count from 1; the first blank at the least distance wins a tie.
  for (std::size_t i = 1; i <= n; ++i) {
    if (title[i - 1] != ' ') continue;
    const long distance = std::labs(middle - static_cast<long>(i));
    if (best == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

void titleCaption(const std::string& title, const PlotFrame& frame) {
  const std::size_t split = titleSplitPosition(title);
  if (split == 0) {
    writeCentred(title, frame.y2 + kFirstTitleLine);
    return;
  }
  writeCentred(title.substr(0, split), frame.y2 + kFirstTitleLine);
  writeCentred(title.substr(split), frame.y2 + kSecondTitleLine);
}

void continueCaption() { writeCentred(kContinueText, kContinueCaptionY); }

void closeFigureWindow() {
  waitForFigureReturn();
  closeGraphics();
  clearScreen();
}

void endFigure() {
  continueCaption();
  closeFigureWindow();
}
