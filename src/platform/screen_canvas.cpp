#include "platform/screen_canvas.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "platform/console.h"
#include "platform/memory.h"
#include "platform/module_loader.h"
#include "platform/window_module.h"

// The program's side of the graphics facility: the drawing state (colours,
// line thickness, current position), the notices about the display, the wait
// for a figure's RETURN and the loading of the module that holds the canvas
// and the window (window_module.h) at the first openGraphics.

namespace {

constexpr int kPaletteSize = 16;
constexpr int kResultNotOpened = -1;
constexpr int kResultNoVideo = -2;
constexpr int kResultNoCanvas = -5;
constexpr int16_t kDriverVga = 9;
constexpr int16_t kModeVgaHigh = 2;
constexpr int kDefaultColour = 15;
constexpr int kFontSize = 8;

// The address space that opening a figure needs at least: the figure module
// with SDL and the X libraries it loads, the canvas, the window thread's stack
// and the X library's buffers (about 31 MB under a limit on a virtual
// display). With less, loading the module, connecting to the display or
// creating the window fails in ways that cannot be told from a missing
// display (the X library even reads through its own failed allocations), so
// the figure is not tried then.
constexpr std::size_t kFigureAddressSpace = std::size_t{40} << 20;

// The module's file, next to the program or in its installation's library folder.
constexpr char kModuleFile[] = "kestron-window.so";
// A display that served an earlier figure (or, at the first figure, the one
// the environment names) and does not answer now is tried this many times
// more, this far apart, before it counts as lost or absent: a busy server may
// turn a connection away for a moment.
constexpr int kDisplayRetries = 3;
constexpr auto kDisplayRetryPause = std::chrono::milliseconds(100);

struct DrawingState {
  int background = kColourBlack;
  int colour = kDefaultColour;
  int thickness = 1;
  int x = 0;  // current position, unclipped
  int y = 0;
  int result = kResultNotOpened;
  bool offscreenOnly = false;
  bool exitHandlerRegistered = false;
  bool windowShown = false;    // a window has been on a display in this run
  bool noDisplaySaid = false;  // the notice that figures go off-screen only
  bool displayLost = false;    // the display was lost and the user told so
  bool moduleRefused = false;  // the module is missing or damaged: no canvas, no window
};

// The window thread's wake-up bytes (window_module.h) arrive on this pipe.
struct WakePipe {
  int read = -1;
  int write = -1;
};

DrawingState drawing;
WakePipe wakePipe;
const GraphicsModule* module = nullptr;  // once loaded, for the whole run

const char kDisplayLostText[] = "    The display was lost: figures are now drawn off-screen only.";
const char kNoDisplayText[] =
    "kestron: no display could be opened; figures are drawn off-screen only, "
    "PostScript output still works.";

int paletteIndex(int colour) { return ((colour % kPaletteSize) + kPaletteSize) % kPaletteSize; }

// Loads the module at the first figure; it stays loaded. false when it is
// missing or damaged, which the first figure says once on standard error:
// figures are then drawn nowhere, their files are still written.
bool loadWindowModule() {
  if (module) return true;
  if (drawing.moduleRefused) return false;
  const LoadedModule loaded = loadModule(kModuleFile, "window module", kGraphicsModuleSymbol);
  module = static_cast<const GraphicsModule*>(loaded.symbol);
  if (module) return true;
  drawing.moduleRefused = true;
  std::cerr << "kestron: figures are drawn off-screen only: " << loaded.fault << "." << std::endl;
  return false;
}

void leaveGraphicsAtExit() {
  // Ending from the window thread, inside SDL's or Xlib's own calls, or with
  // that thread parked on a lost display: SDL is left as it is, the process
  // goes anyway.
  const bool insideSdl = module->onWindowThread();
  closeGraphics();
  if (module->windowParked()) {
    leaveWithoutExitHandlers();
    return;
  }
  if (!insideSdl) module->quit();
}

bool ensureWakePipe() {
  if (wakePipe.read >= 0) return true;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  wakePipe.read = fds[0];
  wakePipe.write = fds[1];
  return true;
}

// Takes the wake-up bytes that have come; true when one of them is a RETURN.
bool takeWakeUps() {
  bool returnPressed = false;
  char byte = 0;
  while (wakePipe.read >= 0 && read(wakePipe.read, &byte, 1) == 1)
    if (byte == kWindowReturn) returnPressed = true;
  return returnPressed;
}

// Once per run, on the console: from now on figures are drawn off-screen only.
void noteDisplayLost() {
  if (drawing.displayLost) return;
  drawing.displayLost = true;
  writeLine(kDisplayLostText);
}

// Once per run, on standard error, when the first figure finds no display.
void noteNoDisplay() {
  if (drawing.noDisplaySaid) return;
  drawing.noDisplaySaid = true;
  std::cerr << kNoDisplayText << std::endl;
}

// Whether the environment names an X display and leaves the video driver to SDL.
bool displayNamed() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && display[0] != '\0' && std::getenv("SDL_VIDEODRIVER") == nullptr;
}

// Opens the window for the figure; false when no video driver works at all.
bool openWindow() {
  if (module->displayLost()) noteDisplayLost();
  if (drawing.offscreenOnly || drawing.displayLost) return true;
  takeWakeUps();  // a key pressed in an earlier figure's window is not for this one
  const int wakeFd = ensureWakePipe() ? wakePipe.write : -1;
  WindowStart start = module->startWindow(wakeFd);
  // Asked again: a display that served an earlier figure, and at the first
  // figure the display the environment names (SDL's own driver choice left alone).
  const bool displayExpected = drawing.windowShown || (!drawing.noDisplaySaid && displayNamed());
  for (int retry = 0;
       retry < kDisplayRetries && displayExpected && start == WindowStart::offscreenDriver;
       ++retry) {
    module->stopWindow();
    std::this_thread::sleep_for(kDisplayRetryPause);
    start = module->startWindow(wakeFd);
  }
  switch (start) {
    case WindowStart::shown:
      drawing.windowShown = true;
      return true;
    case WindowStart::offscreenDriver:
      // A display that served an earlier figure and cannot be opened now is lost.
      if (drawing.windowShown)
        noteDisplayLost();
      else
        noteNoDisplay();
      return true;
    case WindowStart::displayLost:
      noteDisplayLost();
      return true;
    case WindowStart::noVideo:
      break;
  }
  return false;
}

// The segments through the points (x0, y0, x1, y1, ...) in the current colour
// and thickness; nothing before the first opening.
void drawLines(const int* xy, int count) {
  if (module) module->drawPolyline(xy, count, drawing.colour, drawing.thickness);
}

// The figure is open, as the VGA driver in its 640 x 480 mode.
void noteOpened(int16_t& driver, int16_t& mode) {
  drawing.result = 0;
  driver = kDriverVga;
  mode = kModeVgaHigh;
}

}  // namespace

void openGraphics(int16_t& driver, int16_t& mode, const std::string&) {
  if (!addressSpaceLeft(kFigureAddressSpace)) throw FigureMemoryShortage();
  // Without its module a figure has no canvas: it waits for its RETURN as an
  // off-screen one does, and its file is written as ever.
  const bool canvasToBe = loadWindowModule();
  if (canvasToBe && !module->openCanvas()) {
    drawing.result = kResultNoCanvas;
    return;
  }
  drawing.background = kColourBlack;
  drawing.colour = kDefaultColour;
  drawing.thickness = 1;
  drawing.x = 0;
  drawing.y = 0;
  if (!canvasToBe) {
    noteOpened(driver, mode);
    return;
  }
  if (!drawing.exitHandlerRegistered) {
    // Closed before the program ends, and again at exit for any other way out.
    setLeaveHandler(leaveGraphicsAtExit);
    std::atexit(leaveGraphicsAtExit);
    drawing.exitHandlerRegistered = true;
  }
  if (!openWindow()) {
    drawing.result = kResultNoVideo;
    return;
  }
  noteOpened(driver, mode);
}

int graphicsResult() { return drawing.result; }

void setGraphicsOffscreen(bool offscreenOnly) { drawing.offscreenOnly = offscreenOnly; }

void setBackgroundColour(int colour) { drawing.background = paletteIndex(colour); }

void clearWindow() {
  if (module) module->fillCanvas(drawing.background);
  drawing.x = 0;
  drawing.y = 0;
}

void setColour(int colour) { drawing.colour = paletteIndex(colour); }

void setLineStyle(int, int, int thickness) { drawing.thickness = thickness >= 3 ? 3 : 1; }

int maxX() { return kCanvasWidth - 1; }

int maxY() { return kCanvasHeight - 1; }

void moveTo(int x, int y) {
  drawing.x = x;
  drawing.y = y;
}

void lineTo(int x, int y) {
  const int xy[] = {drawing.x, drawing.y, x, y};
  drawLines(xy, 2);
  drawing.x = x;
  drawing.y = y;
}

void drawRectangle(int x1, int y1, int x2, int y2) {
  const int xy[] = {x1, y1, x2, y1, x2, y2, x1, y2, x1, y1};
  drawLines(xy, 5);
}

void outText(const std::string& text) {
  const int x = drawing.x, y = drawing.y;
  // Text wholly outside the canvas is skipped; SDL2_gfx takes 16-bit positions.
  if (y >= kCanvasHeight || y + kFontSize <= 0 || x >= kCanvasWidth || x + textWidth(text) <= 0)
    return;
  if (module) module->drawText(x, y, text.c_str(), drawing.colour);
}

int textWidth(const std::string& text) { return kFontSize * static_cast<int>(text.size()); }

int textHeight(const std::string&) { return kFontSize; }

void waitForFigureReturn() {
  std::string ignored;
  while (wakePipe.read >= 0 && !drawing.offscreenOnly && !drawing.displayLost) {
    if (readLineUnlessReadable(wakePipe.read, ignored)) return;
    if (takeWakeUps()) {
      recordEmptyAnswer();  // so that the record replays the figure's RETURN
      return;
    }
    if (module->displayLost()) noteDisplayLost();
  }
  readLine();
}

void closeGraphics() {
  if (module) module->stopWindow();
}

int canvasPixel(int x, int y) { return module ? module->canvasPixel(x, y) : -1; }

bool saveCanvasPng(const std::string& path) {
  return module && module->saveCanvasPng(path.c_str());
}
