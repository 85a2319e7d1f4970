#include "platform/graphics_window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/graphics.h"

namespace {

// Room left on the screen for the window's frame and title bar when the whole
// scale factor is chosen.
constexpr int kDecorationAllowance = 64;
// The window thread looks this often (milliseconds) for events, for a changed
// canvas and for the request to stop.
constexpr int kEventWaitMs = 15;
// Fallback drivers, tried in this order when the default one fails.
constexpr const char* kFallbackDrivers[] = {"offscreen", "dummy"};

struct WindowService {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable ready;
  bool answered = false;  // the thread has reported whether the window exists
  bool windowOpen = false;
  std::atomic<bool> stopRequested{false};
  std::atomic<unsigned> canvasGeneration{0};
};

WindowService service;

// SDL's default driver (or the one SDL_VIDEODRIVER names); without such a
// choice by the user, the off-screen drivers follow. The window shows a
// finished canvas by one blit, so its surface is the driver's own framebuffer:
// an accelerated one would load an OpenGL driver (about 90 MB resident with
// Mesa) and keep some kilobytes of every window's context after the window
// is gone.
bool initialiseVideo() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return false;
  for (const char* name : kFallbackDrivers) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
    const bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (opened) return true;
  }
  return false;
}

// The largest whole factor by which the canvas fits on the usable screen; 1 at least.
int scaleFactor() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int byWidth = (usable.w - kDecorationAllowance) / kCanvasWidth;
  const int byHeight = (usable.h - kDecorationAllowance) / kCanvasHeight;
  return std::max(1, std::min(byWidth, byHeight));
}

void answer(bool windowOpen) {
  std::lock_guard<std::mutex> lock(service.mutex);
  service.answered = true;
  service.windowOpen = windowOpen;
  service.ready.notify_all();
}

void present(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  copyCanvasToSurface(surface);
  SDL_UpdateWindowSurface(window);
}

// Handles the events that are queued; true when the window must be shown again.
// The close button only hides the window: the program is waiting for RETURN
// on the console.
bool handleEvents(SDL_Window* window) {
  bool exposed = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type != SDL_WINDOWEVENT) continue;
    if (event.window.event == SDL_WINDOWEVENT_CLOSE) SDL_HideWindow(window);
    if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
        event.window.event == SDL_WINDOWEVENT_SHOWN)
      exposed = true;
  }
  return exposed;
}

// Serves the window's events until stopped. The thread polls and sleeps rather
// than waits for events: while SDL waits, its X11 driver sends the window a
// wake-up event on a second connection for every event it queues, and when
// the window is destroyed soon after, the server may take that event after
// the destruction and answer BadWindow, on which Xlib ends the program.
void serveWindow(SDL_Window* window) {
  unsigned shown = service.canvasGeneration.load() - 1;
  while (!service.stopRequested.load()) {
    const bool exposed = handleEvents(window);
    const unsigned generation = service.canvasGeneration.load();
    if (generation != shown || exposed) {
      present(window);
      shown = generation;
    } else {
      SDL_Delay(kEventWaitMs);
    }
  }
}

void windowThread() {
  if (!initialiseVideo()) {
    answer(false);
    return;
  }
  const int factor = scaleFactor();
  SDL_Window* window =
      SDL_CreateWindow("KESTRON", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       kCanvasWidth * factor, kCanvasHeight * factor, SDL_WINDOW_SHOWN);
  answer(window != nullptr);
  if (window) {
    serveWindow(window);
    SDL_DestroyWindow(window);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // SDL keeps per-thread data (its error text) for a thread it did not create
  // until told otherwise; every figure has a thread of its own.
  SDL_TLSCleanup();
}

}  // namespace

bool startGraphicsWindow() {
  if (service.thread.joinable()) return true;
  {
    std::lock_guard<std::mutex> lock(service.mutex);
    service.answered = false;
    service.windowOpen = false;
  }
  service.stopRequested.store(false);
  service.thread = std::thread(windowThread);
  bool windowOpen = false;
  {
    std::unique_lock<std::mutex> lock(service.mutex);
    service.ready.wait(lock, [] { return service.answered; });
    windowOpen = service.windowOpen;
  }
  if (!windowOpen) service.thread.join();
  return windowOpen;
}

bool onGraphicsWindowThread() {
  return service.thread.joinable() && service.thread.get_id() == std::this_thread::get_id();
}

void stopGraphicsWindow() {
  if (!service.thread.joinable()) return;
  if (onGraphicsWindowThread()) {
    // The program ends from the window thread itself (Xlib does so when the
    // X server goes away): the thread cannot wait for itself.
    service.thread.detach();
    return;
  }
  service.stopRequested.store(true);
  service.thread.join();
}

void notifyCanvasChanged() { service.canvasGeneration.fetch_add(1); }
