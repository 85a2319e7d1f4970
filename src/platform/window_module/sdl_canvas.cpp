// The canvas: a 640 x 480 XRGB surface with a software renderer that SDL2_gfx
// draws on. It is created at the first opening and lives for the whole run,
// because SDL2_gfx caches its font glyphs as textures of that renderer. Every
// access to it holds canvasMutex: the window thread copies it to the window
// while the program's thread draws. This file also exports the module's table.

#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/screen_canvas.h"
#include "platform/window_module.h"
#include "platform/window_module/graphics_window.h"

namespace {

constexpr int kPaletteSize = 16;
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

std::mutex canvasMutex;
SDL_Surface* canvas = nullptr;
SDL_Renderer* canvasRenderer = nullptr;

// One RGB row set for the PNG writer; static so that saving allocates nothing.
uint8_t pngRows[kCanvasHeight * kCanvasWidth * 3];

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

// Draws one segment; the caller holds canvasMutex.
void drawSegmentLocked(int fromX, int fromY, int toX, int toY, const Rgb& c, int thickness) {
  double x1 = fromX, y1 = fromY, x2 = toX, y2 = toY;
  if (!clipSegment(x1, y1, x2, y2)) return;
  const int16_t ax = toSint16(SDL_round(x1)), ay = toSint16(SDL_round(y1));
  const int16_t bx = toSint16(SDL_round(x2)), by = toSint16(SDL_round(y2));
  if (thickness > 1)
    thickLineRGBA(canvasRenderer, ax, ay, bx, by, static_cast<uint8_t>(thickness), c.r, c.g, c.b,
                  255);
  else
    lineRGBA(canvasRenderer, ax, ay, bx, by, c.r, c.g, c.b, 255);
}

// Runs a drawing step under the canvas lock, then tells the window to refresh.
// Nothing is drawn once a window thread has been abandoned inside SDL: it may
// have left SDL's shared records (its hints, its subsystems) half made, so the
// program's thread calls into SDL no more. A lost display's canvas is seen by
// no one.
template <typename Step>
void drawOnCanvas(Step step) {
  if (graphicsWindowAbandoned()) return;
  {
    std::lock_guard<std::mutex> lock(canvasMutex);
    if (!canvasRenderer) return;
    step();
    SDL_RenderFlush(canvasRenderer);
  }
  notifyCanvasChanged();
}

bool openCanvas() {
  if (graphicsWindowAbandoned()) return true;  // as in drawOnCanvas
  std::lock_guard<std::mutex> lock(canvasMutex);
  if (!ensureCanvas()) return false;
  SDL_SetRenderDrawColor(canvasRenderer, 0, 0, 0, 255);
  SDL_RenderClear(canvasRenderer);
  SDL_RenderFlush(canvasRenderer);
  return true;
}

void fillCanvas(int colour) {
  drawOnCanvas([&] {
    const Rgb c = kPalette[colour];
    SDL_SetRenderDrawColor(canvasRenderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(canvasRenderer);
  });
}

void drawPolyline(const int* xy, int count, int colour, int thickness) {
  drawOnCanvas([&] {
    for (const int* from = xy; from + 2 < xy + 2 * static_cast<std::ptrdiff_t>(count); from += 2)
      drawSegmentLocked(from[0], from[1], from[2], from[3], kPalette[colour], thickness);
  });
}

void drawText(int x, int y, const char* text, int colour) {
  drawOnCanvas([&] {
    const Rgb c = kPalette[colour];
    stringRGBA(canvasRenderer, toSint16(x), toSint16(y), text, c.r, c.g, c.b, 255);
  });
}

int readCanvasPixel(int x, int y) {
  std::lock_guard<std::mutex> lock(canvasMutex);
  if (!canvas || x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) return -1;
  const auto* row =
      static_cast<const uint8_t*>(canvas->pixels) + static_cast<std::ptrdiff_t>(y) * canvas->pitch;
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

bool writeCanvasPng(const char* path) {
  std::lock_guard<std::mutex> lock(canvasMutex);
  if (!canvas) return false;
  for (int y = 0; y < kCanvasHeight; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(canvas->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * canvas->pitch);
    for (int x = 0; x < kCanvasWidth; ++x) {
      uint8_t* out = pngRows + (static_cast<std::ptrdiff_t>(y) * kCanvasWidth + x) * 3;
      SDL_GetRGB(row[x], canvas->format, &out[0], &out[1], &out[2]);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kCanvasWidth;
  image.height = kCanvasHeight;
  image.format = PNG_FORMAT_RGB;
  const int written = png_image_write_to_file(&image, path, 0, pngRows, kCanvasWidth * 3, nullptr);
  png_image_free(&image);
  return written != 0;
}

}  // namespace

void copyCanvasToSurface(SDL_Surface* target) {
  std::lock_guard<std::mutex> lock(canvasMutex);
  if (!canvas || !target) return;
  SDL_BlitScaled(canvas, nullptr, target, nullptr);
}

extern "C" __attribute__((visibility("default"))) const GraphicsModule kestronGraphicsModule = {
    openCanvas,          fillCanvas,           drawPolyline,           drawText,
    readCanvasPixel,     writeCanvasPng,       startGraphicsWindow,    stopGraphicsWindow,
    graphicsDisplayLost, graphicsWindowParked, onGraphicsWindowThread, SDL_Quit,
};
