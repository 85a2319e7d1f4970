#include "dialogue/page_dialogue.h"

#include "dialogue/prompts.h"
#include "numeric/rounding.h"
#include "platform/console.h"

namespace {

// Frame bounds in centimetres; answers outside are clamped without a message.
constexpr double kMinWidth = 5.0;
constexpr double kMaxWidth = 13.5;
constexpr double kMinHeight = 3.0;
constexpr double kMaxHeight = 9.5;
// Half of the 72 points per inch and of the 29 screen pixels per centimetre of
// height: the half sizes are rounded, so whole sizes come out even. A screen
// pixel of width stands for one point.
constexpr double kHalfPointsPerInch = 36.0;
constexpr double kCentimetresPerInch = 2.54;
constexpr double kHalfPixelsPerCentimetreHigh = 14.5;

const char* const kFrameHelp[] = {
    "    Specify the frame surrounding the graph.",
    "    5cm x 3cm <= width x height <= 13.5cm x 9.5cm.",
    "",
    "    For two diagrams per page use 9cm times 6cm",
    "    For three diagrams per page use 9cm times 3.75cm",
    "",
};

double clamp(double value, double low, double high) {
  if (value > high) return high;
  if (value < low) return low;
  return value;
}

}  // namespace

void pageDialogue(ProgramState& state) {
  clearScreen();
  writeLine();
  writeLine("     SPECIFY THE PAGE PARAMETERS");
  writeLine();
  state.postScriptOutput = askYesNo("     Do you want to output in Postcript?");
  // After a no the TeX switch keeps its value; it has no effect without PostScript.
  if (state.postScriptOutput) state.texFormat = askYesNo("     Do you want a TeXtures Format?");
  frameDialogue(state.frame, state.page);
  state.pageParametersPending = false;
}

void frameDialogue(PlotFrame& frame, PageSettings& page) {
  for (const char* line : kFrameHelp) writeLine(line);
  writeLine("              Specify the width ");
  double width = readReal();
  writeLine("              Specify the height ");
  double height = readReal();
  height = clamp(height, kMinHeight, kMaxHeight);
  width = clamp(width, kMinWidth, kMaxWidth);

  // Half the width serves both frames, so the width is even in pixels and points.
  auto halfWidth = static_cast<int16_t>(nint(kHalfPointsPerInch * width / kCentimetresPerInch));
  auto halfHeight = static_cast<int16_t>(nint(kHalfPixelsPerCentimetreHigh * height));
  auto heightPoints =
      static_cast<int16_t>(2 * nint(kHalfPointsPerInch * height / kCentimetresPerInch));

  int16_t cx = frame.centreX;
  int16_t cy = frame.centreY;
  frame.originX = cx;
  frame.originY = cy;
  frame.x1 = static_cast<int16_t>(cx - halfWidth);
  frame.y1 = static_cast<int16_t>(cy - halfHeight);
  frame.x2 = static_cast<int16_t>(cx + halfWidth);
  frame.y2 = static_cast<int16_t>(cy + halfHeight);

  page.x1 = 0;
  page.y1 = 0;
  page.x2 = static_cast<int16_t>(2 * halfWidth);
  page.y2 = heightPoints;
}

void ensurePageParameters(ProgramState& state, bool withBeep) {
  if (!state.pageParametersPending) return;
  if (withBeep) beep(3);
  pageDialogue(state);
}
