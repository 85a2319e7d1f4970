#pragma once
// The part of the graphics facility that needs SDL (the canvas and the window
// thread) is a module of its own, loaded by the program at its first figure:
// SDL and the many libraries under it are not loaded at start-up, which keeps
// the banner quick. The program reaches the module through this table only;
// every colour is a palette index 0..15, every position a canvas pixel.

#include <cstdint>

enum class WindowStart {
  shown,            // a window on a display
  offscreenDriver,  // no display: SDL's off-screen driver took the figure
  noVideo,          // no video driver at all (the thread has ended)
  displayLost,      // the display broke while the window was set up
};

// The bytes the window thread writes to the wake-up descriptor.
constexpr char kWindowReturn = 'r';  // RETURN, Enter or Escape in the window, or its close button
constexpr char kWindowLost = 'l';    // the display was lost

struct GraphicsModule {
  // Creates the canvas at the first call (it then lives for the whole run) and
  // clears it to black; false when it cannot be created.
  bool (*openCanvas)();
  void (*fillCanvas)(int colour);
  // The segments between consecutive points of xy (x0, y0, x1, y1, ...; count
  // points), both ends drawn, clipped to the canvas, thickness 1 or 3.
  void (*drawPolyline)(const int* xy, int count, int colour, int thickness);
  // Text in the 8 x 8 font with its upper-left corner at (x, y).
  void (*drawText)(int x, int y, const char* text, int colour);
  // The palette index of a canvas pixel (-1 outside the canvas or before it exists).
  int (*canvasPixel)(int x, int y);
  bool (*saveCanvasPng)(const char* path);

  // The window thread (window_module/graphics_window.h).
  WindowStart (*startWindow)(int wakeFd);
  void (*stopWindow)();
  bool (*displayLost)();
  bool (*windowParked)();
  bool (*onWindowThread)();
  // Shuts SDL down (at exit, when neither on nor waiting for the window thread).
  void (*quit)();
};

// The name under which the module exports its table (a GraphicsModule object).
constexpr char kGraphicsModuleSymbol[] = "kestronGraphicsModule";
