#include "platform/graphics.h"

#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <mutex>

#include "platform/console.h"
#include "platform/graphics_window.h"

// The canvas: a 640 x 480 XRGB surface with a software renderer that SDL2_gfx
// draws on. It is created at the first openGraphics and lives for the whole
// run, because SDL2_gfx caches its font glyphs as textures of that renderer.
// Every access to it holds canvasMutex: the window thread copies it to the
// window while the program's thread draws.

namespace {

constexpr int kPaletteSize = 16;
constexpr int kResultNotOpened = -1;
constexpr int kResultNoVideo = -2;
constexpr int kResultNoCanvas = -5;
constexpr int16_t kDriverVga = 9;
constexpr int16_t kModeVgaHigh = 2;
constexpr int kDefaultColour = 15;
constexpr int kFontSize = 8;
// Lines are clipped to the canvas widened by this margin, so that a thick line
// that runs just outside still shows its visible edge, and SDL2_gfx only ever
// sees coordinates near the canvas.
constexpr double kClipMargin = 16.0;

struct Rgb {
  uint8_t r, g, b;
};

// The standard 16-colour palette.
constexpr Rgb kPalette[kPaletteSize] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},  {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},  {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255}};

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
};

// The window thread's wake-up bytes (graphics_window.h) arrive on this pipe.
struct WakePipe {
  int read = -1;
  int write = -1;
};

std::mutex canvasMutex;
SDL_Surface* canvas = nullptr;
SDL_Renderer* canvasRenderer = nullptr;
DrawingState drawing;
WakePipe wakePipe;

const char kDisplayLostText[] = "    The display was lost: figures are now drawn off-screen only.";
const char kNoDisplayText[] =
    "kestron: no display could be opened; figures are drawn off-screen only, "
    "PostScript output still works.";

// One RGB row set for the PNG writer; static so that saving allocates nothing.
uint8_t pngRows[kCanvasHeight * kCanvasWidth * 3];

int paletteIndex(int colour) { return ((colour % kPaletteSize) + kPaletteSize) % kPaletteSize; }

bool ensureCanvas() {
  if (canvasRenderer) return true;
  canvas =
      SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_XRGB8888);
  if (!canvas) return false;
  canvasRenderer = SDL_CreateSoftwareRenderer(canvas);
  if (!canvasRenderer) {
    SDL_FreeSurface(canvas);
    canvas = nullptr;
    return false;
  }
  return true;
}

void leaveGraphicsAtExit() {
  // Ending from the window thread, inside SDL's or Xlib's own calls, or with
  // that thread parked on a lost display: SDL is left as it is, the process
  // goes anyway.
  const bool insideSdl = onGraphicsWindowThread();
  closeGraphics();
  if (!insideSdl && !graphicsWindowParked()) SDL_Quit();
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

// Opens the window for the figure; false when no video driver works at all.
bool openWindow() {
  if (graphicsDisplayLost()) noteDisplayLost();
  if (drawing.offscreenOnly || drawing.displayLost) return true;
  takeWakeUps();  // a key pressed in an earlier figure's window is not for this one
  const int wakeFd = ensureWakePipe() ? wakePipe.write : -1;
  switch (startGraphicsWindow(wakeFd)) {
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

int16_t toSint16(double v) { return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)); }

// Liang-Barsky clipping of the segment to the widened canvas. Returns false when
// nothing of it is inside; ends that lie inside are kept exactly.
bool clipSegment(double& x1, double& y1, double& x2, double& y2) {
  const double lo[2] = {-kClipMargin, -kClipMargin};
  const double hi[2] = {kCanvasWidth - 1 + kClipMargin, kCanvasHeight - 1 + kClipMargin};
  const double start[2] = {x1, y1};
  const double delta[2] = {x2 - x1, y2 - y1};
  double tEnter = 0.0;
  double tLeave = 1.0;
  for (int axis = 0; axis < 2; ++axis) {
    const double p[2] = {-delta[axis], delta[axis]};
    const double q[2] = {start[axis] - lo[axis], hi[axis] - start[axis]};
    for (int side = 0; side < 2; ++side) {
      if (p[side] == 0.0) {
        if (q[side] < 0.0) return false;
        continue;
      }
      const double t = q[side] / p[side];
      if (p[side] < 0.0)
        tEnter = std::max(tEnter, t);
      else
        tLeave = std::min(tLeave, t);
    }
  }
  if (tEnter > tLeave) return false;
  if (tLeave < 1.0) {
    x2 = start[0] + tLeave * delta[0];
    y2 = start[1] + tLeave * delta[1];
  }
  if (tEnter > 0.0) {
    x1 = start[0] + tEnter * delta[0];
    y1 = start[1] + tEnter * delta[1];
  }
  return true;
}

// Draws one segment in the current colour and thickness; the caller holds canvasMutex.
void drawSegmentLocked(int fromX, int fromY, int toX, int toY) {
  double x1 = fromX, y1 = fromY, x2 = toX, y2 = toY;
  if (!clipSegment(x1, y1, x2, y2)) return;
  const Rgb c = kPalette[drawing.colour];
  const int16_t ax = toSint16(SDL_round(x1)), ay = toSint16(SDL_round(y1));
  const int16_t bx = toSint16(SDL_round(x2)), by = toSint16(SDL_round(y2));
  if (drawing.thickness > 1)
    thickLineRGBA(canvasRenderer, ax, ay, bx, by, static_cast<uint8_t>(drawing.thickness), c.r, c.g,
                  c.b, 255);
  else
    lineRGBA(canvasRenderer, ax, ay, bx, by, c.r, c.g, c.b, 255);
}

// Runs a drawing step under the canvas lock, then tells the window to refresh.
template <typename Step>
void drawOnCanvas(Step step) {
  {
    std::lock_guard<std::mutex> lock(canvasMutex);
    if (!canvasRenderer) return;
    step();
    SDL_RenderFlush(canvasRenderer);
  }
  notifyCanvasChanged();
}

}  // namespace

void copyCanvasToSurface(SDL_Surface* target) {
  std::lock_guard<std::mutex> lock(canvasMutex);
  if (!canvas || !target) return;
  SDL_BlitScaled(canvas, nullptr, target, nullptr);
}

void openGraphics(int16_t& driver, int16_t& mode, const std::string&) {
  {
    std::lock_guard<std::mutex> lock(canvasMutex);
    if (!ensureCanvas()) {
      drawing.result = kResultNoCanvas;
      return;
    }
    drawing.background = kColourBlack;
    drawing.colour = kDefaultColour;
    drawing.thickness = 1;
    drawing.x = 0;
    drawing.y = 0;
    SDL_SetRenderDrawColor(canvasRenderer, 0, 0, 0, 255);
    SDL_RenderClear(canvasRenderer);
    SDL_RenderFlush(canvasRenderer);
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
  drawing.result = 0;
  driver = kDriverVga;
  mode = kModeVgaHigh;
}

int graphicsResult() { return drawing.result; }

void setGraphicsOffscreen(bool offscreenOnly) { drawing.offscreenOnly = offscreenOnly; }

void setBackgroundColour(int colour) { drawing.background = paletteIndex(colour); }

void clearWindow() {
  drawOnCanvas([] {
    const Rgb c = kPalette[drawing.background];
    SDL_SetRenderDrawColor(canvasRenderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(canvasRenderer);
  });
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
  const int fromX = drawing.x, fromY = drawing.y;
  drawOnCanvas([&] { drawSegmentLocked(fromX, fromY, x, y); });
  drawing.x = x;
  drawing.y = y;
}

void drawRectangle(int x1, int y1, int x2, int y2) {
  drawOnCanvas([&] {
    drawSegmentLocked(x1, y1, x2, y1);
    drawSegmentLocked(x2, y1, x2, y2);
    drawSegmentLocked(x2, y2, x1, y2);
    drawSegmentLocked(x1, y2, x1, y1);
  });
}

void outText(const std::string& text) {
  const int x = drawing.x, y = drawing.y;
  // Text wholly outside the canvas is skipped; SDL2_gfx takes 16-bit positions.
  if (y >= kCanvasHeight || y + kFontSize <= 0 || x >= kCanvasWidth || x + textWidth(text) <= 0)
    return;
  drawOnCanvas([&] {
    const Rgb c = kPalette[drawing.colour];
    stringRGBA(canvasRenderer, toSint16(x), toSint16(y), text.c_str(), c.r, c.g, c.b, 255);
  });
}

int textWidth(const std::string& text) { return kFontSize * static_cast<int>(text.size()); }

int textHeight(const std::string&) { return kFontSize; }

void closeGraphics() { stopGraphicsWindow(); }

void waitForFigureReturn() {
  std::string ignored;
  while (wakePipe.read >= 0 && !drawing.offscreenOnly && !drawing.displayLost) {
    if (readLineUnlessReadable(wakePipe.read, ignored)) return;
    if (takeWakeUps()) return;
    if (graphicsDisplayLost()) noteDisplayLost();
  }
  readLine();
}

int canvasPixel(int x, int y) {
  std::lock_guard<std::mutex> lock(canvasMutex);
  if (!canvas || x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) return -1;
  const auto* row = static_cast<const uint8_t*>(canvas->pixels) + y * canvas->pitch;
  uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
  Rgb rgb{};
  SDL_GetRGB(pixel, canvas->format, &rgb.r, &rgb.g, &rgb.b);
  // The nearest palette colour; every pixel the facility draws matches one exactly.
  int best = 0;
  int bestDistance = 3 * 256 * 256;
  for (int i = 0; i < kPaletteSize; ++i) {
    const int dr = rgb.r - kPalette[i].r, dg = rgb.g - kPalette[i].g, db = rgb.b - kPalette[i].b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

bool saveCanvasPng(const std::string& path) {
  std::lock_guard<std::mutex> lock(canvasMutex);
  if (!canvas) return false;
  for (int y = 0; y < kCanvasHeight; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(canvas->pixels) + y * canvas->pitch);
    for (int x = 0; x < kCanvasWidth; ++x) {
      uint8_t* out = pngRows + (y * kCanvasWidth + x) * 3;
      SDL_GetRGB(row[x], canvas->format, &out[0], &out[1], &out[2]);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kCanvasWidth;
  image.height = kCanvasHeight;
  image.format = PNG_FORMAT_RGB;
  const int written =
      png_image_write_to_file(&image, path.c_str(), 0, pngRows, kCanvasWidth * 3, nullptr);
  png_image_free(&image);
  return written != 0;
}
