#include "platform/window_module/graphics_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/screen_canvas.h"

namespace {

const char kWindowName[] = "KESTRON";
// Room left on the screen for the window's frame and title bar when the whole
// scale factor is chosen.
constexpr int kDecorationAllowance = 64;
// The window thread looks this often (milliseconds) for events, for a changed
// canvas and for the request to stop.
constexpr int kEventWaitMs = 15;
// Every this many looks the thread asks the server whether the window still
// exists: an idle window sends no request, so a window destroyed by another
// client would otherwise go unnoticed until the figure is closed.
constexpr int kLooksPerWindowCheck = 16;
// Fallback drivers, tried in this order when the default one fails.
constexpr const char* kFallbackDrivers[] = {"offscreen", "dummy"};
// How long the window thread may wait inside the display's libraries without
// being woken once: while it connects (the server's first answers), and from
// then on (each reply, each drawing, each event). A display that answers,
// however slowly, wakes it at every reply; one that has stopped (a stalled
// connection, a server that accepts and never answers, a stopped server)
// never does, and the thread is abandoned there.
constexpr auto kConnectLimit = std::chrono::seconds(2);
constexpr auto kProgressLimit = std::chrono::seconds(3);
// How often the watch looks at the window thread.
constexpr auto kWatchPeriod = std::chrono::milliseconds(100);
// The watch's stack: it reads a small file now and then. A thread of the
// default size would take 8 MB more of the address space a figure may use.
constexpr std::size_t kWatchStack = std::size_t{128} << 10;

struct WindowService {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable changed;
  bool answered = false;  // the thread has reported whether the window exists
  bool windowOpen = false;
  bool fallbackDriver = false;
  bool finished = false;   // the thread has left SDL and is about to end
  bool connected = false;  // the thread's video (its connection to the display) is up
  bool watchEnding = false;
  pthread_t watch{};  // watches the window thread's progress (watchWindowThread)
  bool watchRunning = false;
  std::atomic<long> threadId{0};
  // The window thread stopped answering inside the display's libraries and
  // was let go for good: no one waits for it, and no other thread calls SDL again.
  std::atomic<bool> abandoned{false};
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> displayLost{false};
  std::atomic<bool> parked{false};
  std::atomic<bool> protocolError{false};
  std::atomic<int> wakeFd{-1};
  std::atomic<unsigned> canvasGeneration{0};
};

// Never destroyed: a parked window thread keeps using it, and the destructor
// of a condition variable waits for its waiters, which must never happen at exit.
WindowService& service = *new WindowService;

thread_local bool isWindowThread = false;

void wake(char what) {
  const int fd = service.wakeFd.load();
  if (fd < 0) return;
  ssize_t ignored = write(fd, &what, 1);
  (void)ignored;
}

void loseDisplay() {
  if (!service.displayLost.exchange(true)) wake(kWindowLost);
}

// Xlib calls this when the connection is gone (server ended, connection cut or
// killed); returning would let Xlib end the process. The window thread instead
// answers the main thread and stays here for good: the lost display's lock is
// held, so no one may touch SDL's video again.
int onFatalXError(Display*) {
  if (!isWindowThread) return 0;
  loseDisplay();
  {
    std::lock_guard<std::mutex> lock(service.mutex);
    service.parked.store(true);
    service.answered = true;
    service.changed.notify_all();
  }
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// An X protocol error that SDL did not expect (BadWindow when another client
// destroyed the window): the window is given up, the connection stays usable
// and the display is not lost: the next figure opens a new window.
int onXError(Display*, XErrorEvent*) {
  service.protocolError.store(true);
  return 0;
}

void installXErrorHandlers() {
  XSetIOErrorHandler(onFatalXError);
  XSetErrorHandler(onXError);
}

// Whether the driver SDL took is one that shows nothing: SDL falls back to
// its off-screen driver by itself when no display answers.
bool offscreenDriverTaken() {
  const char* taken = SDL_GetCurrentVideoDriver();
  if (taken == nullptr) return false;
  for (const char* name : kFallbackDrivers)
    if (SDL_strcmp(taken, name) == 0) return true;
  return false;
}

void ignoreWaylandLog(const char*, va_list) {}

// Where no Wayland display can be had for want of XDG_RUNTIME_DIR (an absolute
// path), the Wayland client library that SDL tries says so on standard error
// ("error: XDG_RUNTIME_DIR is invalid or not set in the environment.") at
// every attempt; the program says itself where figures go. Its log is sent
// nowhere then, in the very library SDL loads by the same name, which stays
// loaded for that.
void silenceWaylandWithoutRuntimeFolder() {
  static std::once_flag silenced;
  std::call_once(silenced, [] {
    const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeFolder != nullptr && runtimeFolder[0] == '/') return;
    void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return;
    using LogHandler = void (*)(const char*, va_list);
    void* setter = dlsym(library, "wl_log_set_handler_client");
    if (setter != nullptr) reinterpret_cast<void (*)(LogHandler)>(setter)(ignoreWaylandLog);
  });
}

// SDL's default driver (or the one SDL_VIDEODRIVER names); without such a
// choice by the user, the off-screen drivers follow, and fallback tells that
// one of them was taken. The window shows a finished canvas by one blit, so
// its surface is the driver's own framebuffer: an accelerated one would load
// an OpenGL driver (about 90 MB resident with Mesa) and keep some kilobytes of
// every window's context after the window is gone.
bool initialiseVideo(bool& fallback) {
  silenceWaylandWithoutRuntimeFolder();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const bool chosenByUser = std::getenv("SDL_VIDEODRIVER") != nullptr;
  bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  for (const char* name : kFallbackDrivers) {
    if (opened || chosenByUser) break;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
    opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  fallback = opened && !chosenByUser && offscreenDriverTaken();
  return opened;
}

// The largest whole factor by which the canvas fits on the usable screen; 1 at least.
int scaleFactor() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int byWidth = (usable.w - kDecorationAllowance) / kCanvasWidth;
  const int byHeight = (usable.h - kDecorationAllowance) / kCanvasHeight;
  return std::max(1, std::min(byWidth, byHeight));
}

void noteConnected() {
  std::lock_guard<std::mutex> lock(service.mutex);
  service.connected = true;
}

void answer(bool windowOpen, bool fallbackDriver) {
  std::lock_guard<std::mutex> lock(service.mutex);
  service.answered = true;
  service.windowOpen = windowOpen;
  service.fallbackDriver = fallbackDriver;
  service.changed.notify_all();
}

void present(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  copyCanvasToSurface(surface);
  SDL_UpdateWindowSurface(window);
}

// A round trip that names the window: a window destroyed by another client
// comes back as BadWindow, which onXError notes.
void checkWindowExists(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XWindowAttributes attributes;
  XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes);
}

// The window's name as window managers old and new and tools such as xdotool
// read it: WM_NAME typed STRING and _NET_WM_NAME typed UTF8_STRING. SDL types
// WM_NAME by the program's locale, "UTF-8" once the line editor has set a
// UTF-8 one, which those readers pass over. The name is ASCII, the same bytes
// in Latin-1 (STRING) and in UTF-8.
void nameWindow(SDL_Window* window, const char* name) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const ::Window xWindow = info.info.x11.window;
  const auto* bytes = reinterpret_cast<const unsigned char*>(name);
  const int length = static_cast<int>(std::strlen(name));
  XChangeProperty(display, xWindow, XA_WM_NAME, XA_STRING, 8, PropModeReplace, bytes, length);
  XChangeProperty(display, xWindow, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace, bytes, length);
}

bool isReturnKey(const SDL_KeyboardEvent& key) {
  if (key.repeat) return false;
  const SDL_Keycode code = key.keysym.sym;
  return code == SDLK_RETURN || code == SDLK_KP_ENTER || code == SDLK_ESCAPE;
}

// Handles the events that are queued; true when the window must be shown again.
// RETURN, Enter or Escape in the window and its close button count as the
// RETURN the console waits for; the close button also hides the window.
bool handleEvents(SDL_Window* window) {
  bool exposed = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_KEYDOWN && isReturnKey(event.key)) wake(kWindowReturn);
    if (event.type != SDL_WINDOWEVENT) continue;
    if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
      SDL_HideWindow(window);
      wake(kWindowReturn);
    }
    if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
        event.window.event == SDL_WINDOWEVENT_SHOWN)
      exposed = true;
  }
  return exposed;
}

// Serves the window's events until stopped or the window is lost. The thread
// polls and sleeps rather than waits for events: while SDL waits, its X11
// driver sends the window a wake-up event on a second connection for every
// event it queues, and when the window is destroyed soon after, the server may
// take that event after the destruction and answer BadWindow.
void serveWindow(SDL_Window* window) {
  unsigned shown = service.canvasGeneration.load() - 1;
  for (int look = 1; !service.stopRequested.load(); ++look) {
    if (look % kLooksPerWindowCheck == 0) checkWindowExists(window);
    // The window was destroyed by another client: nothing is left to serve.
    if (service.protocolError.load()) return;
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

void finish() {
  std::lock_guard<std::mutex> lock(service.mutex);
  service.finished = true;
  service.changed.notify_all();
}

void showWindow(bool fallback) {
  const int factor = scaleFactor();
  // Made hidden and shown once named, so that the window manager maps it
  // under its own name.
  SDL_Window* window =
      SDL_CreateWindow(kWindowName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       kCanvasWidth * factor, kCanvasHeight * factor, SDL_WINDOW_HIDDEN);
  if (window) {
    nameWindow(window, kWindowName);
    SDL_ShowWindow(window);
  }
  if (window && service.protocolError.load()) loseDisplay();
  answer(window != nullptr && !service.displayLost.load(), fallback);
  if (!window) return;
  if (!service.displayLost.load()) serveWindow(window);
  SDL_DestroyWindow(window);
}

void windowThread() {
  isWindowThread = true;
  service.threadId.store(static_cast<long>(syscall(SYS_gettid)));
  installXErrorHandlers();
  bool fallback = false;
  if (initialiseVideo(fallback)) {
    noteConnected();
    showWindow(fallback);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  } else {
    answer(false, false);
  }
  // SDL keeps per-thread data (its error text) for a thread it did not create
  // until told otherwise; every figure has a thread of its own.
  SDL_TLSCleanup();
  finish();
}

// What the kernel says of the thread: its state letter and the number of
// times it has been switched off its processor (each wait it was woken from).
struct ThreadActivity {
  char state = '?';
  long switches = -1;
};

// The number after the field's name in the kernel's status text, or -1.
long statusField(const char* text, const char* name) {
  const char* at = std::strstr(text, name);
  return at == nullptr ? -1 : std::strtol(at + std::strlen(name), nullptr, 10);
}

ThreadActivity threadActivity(long threadId) {
  ThreadActivity activity;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%ld/status", threadId);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return activity;
  char text[8192];
  const ssize_t got = read(fd, text, sizeof text - 1);
  close(fd);
  if (got <= 0) return activity;
  text[got] = '\0';
  const char* state = std::strstr(text, "State:");
  if (state != nullptr) std::sscanf(state + 6, " %c", &activity.state);
  const long voluntary = statusField(text, "\nvoluntary_ctxt_switches:");
  const long forced = statusField(text, "\nnonvoluntary_ctxt_switches:");
  if (voluntary >= 0 && forced >= 0) activity.switches = voluntary + forced;
  return activity;
}

// The thread answers no more: no one waits for it from now on, and should
// the display wake it after all, it ends its window's service and leaves
// SDL's video. Called with the service's lock held.
void abandonLocked() {
  service.abandoned.store(true);
  service.stopRequested.store(true);
  service.answered = true;
  service.changed.notify_all();
}

// Whether the window thread no longer needs watching (called with the lock held).
bool watchOver() {
  return service.watchEnding || service.finished || service.parked.load() ||
         service.abandoned.load();
}

// Whether the thread has run, or been woken, since the look that saw last; a
// stopped process (Ctrl-Z, a debugger) counts as moving, and so does a thread
// of which the kernel says nothing.
bool moved(const ThreadActivity& now, const ThreadActivity& last) {
  return now.switches < 0 || now.state == 'R' || now.state == 'T' || now.state == 't' ||
         now.switches != last.switches;
}

// Runs beside each window thread: a thread that has not moved for longer than
// its limit, over as many looks as fit in it (the looks stop with the process
// while it is stopped), is abandoned and the display counts as lost. So every
// wait of the program's thread for the window thread (its answer, its end,
// the figure's RETURN) is bounded.
void* watchWindowThread(void*) {
  ThreadActivity last;
  auto lastMove = std::chrono::steady_clock::now();
  long stillLooks = 0;
  std::unique_lock<std::mutex> lock(service.mutex);
  while (!service.changed.wait_for(lock, kWatchPeriod, watchOver)) {
    const long threadId = service.threadId.load();
    if (threadId == 0) continue;  // not started yet
    const ThreadActivity now = threadActivity(threadId);
    const auto at = std::chrono::steady_clock::now();
    if (moved(now, last)) {
      last = now;
      lastMove = at;
      stillLooks = 0;
      continue;
    }
    const auto limit = service.connected ? kProgressLimit : kConnectLimit;
    if (++stillLooks * kWatchPeriod < limit || at - lastMove < limit) continue;
    // Lost before abandoned: whoever wakes from either finds the display lost.
    loseDisplay();
    abandonLocked();
    return nullptr;
  }
  return nullptr;
}

// Starts the watch on a small stack of its own; false when no thread can be had.
bool startWatch() {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, kWatchStack);
  service.watchRunning =
      pthread_create(&service.watch, &attributes, watchWindowThread, nullptr) == 0;
  pthread_attr_destroy(&attributes);
  return service.watchRunning;
}

void endWatch() {
  {
    std::lock_guard<std::mutex> lock(service.mutex);
    service.watchEnding = true;
    service.changed.notify_all();
  }
  if (service.watchRunning) pthread_join(service.watch, nullptr);
  service.watchRunning = false;
}

// Waits until the thread has finished, is parked or has been abandoned (the
// watch bounds the wait), then joins or lets it go.
void releaseThread() {
  bool finished = false;
  {
    std::unique_lock<std::mutex> lock(service.mutex);
    service.changed.wait(
        lock, [] { return service.finished || service.parked.load() || service.abandoned.load(); });
    finished = service.finished;
  }
  endWatch();
  if (finished)
    service.thread.join();
  else
    service.thread.detach();
}

WindowStart startAnswer() {
  std::unique_lock<std::mutex> lock(service.mutex);
  service.changed.wait(lock, [] { return service.answered; });
  if (service.abandoned.load()) return WindowStart::displayLost;
  if (service.windowOpen)
    return service.fallbackDriver ? WindowStart::offscreenDriver : WindowStart::shown;
  return service.displayLost.load() ? WindowStart::displayLost : WindowStart::noVideo;
}

}  // namespace

WindowStart startGraphicsWindow(int wakeFd) {
  if (service.thread.joinable()) return WindowStart::shown;
  // An abandoned thread may still be inside SDL's video: no other may enter it.
  if (service.abandoned.load()) return WindowStart::displayLost;
  {
    std::lock_guard<std::mutex> lock(service.mutex);
    service.answered = false;
    service.windowOpen = false;
    service.fallbackDriver = false;
    service.finished = false;
    service.connected = false;
    service.watchEnding = false;
  }
  service.threadId.store(0);
  service.stopRequested.store(false);
  service.protocolError.store(false);
  service.wakeFd.store(wakeFd);
  // No thread to be had (memory or the process's limits): the figure is drawn
  // off-screen, as where no display is present. The watch comes first: a
  // window thread is never left without one.
  if (!startWatch()) return WindowStart::offscreenDriver;
  try {
    service.thread = std::thread(windowThread);
  } catch (const std::system_error&) {
    endWatch();
    return WindowStart::offscreenDriver;
  }
  const WindowStart start = startAnswer();
  if (start == WindowStart::noVideo || start == WindowStart::displayLost) releaseThread();
  return start;
}

bool onGraphicsWindowThread() { return isWindowThread; }

bool graphicsDisplayLost() { return service.displayLost.load(); }

bool graphicsWindowAbandoned() { return service.abandoned.load(); }

bool graphicsWindowParked() { return service.parked.load() || service.abandoned.load(); }

void stopGraphicsWindow() {
  if (!service.thread.joinable()) return;
  if (onGraphicsWindowThread()) {
    // The program ends from the window thread itself: it cannot wait for itself.
    service.thread.detach();
    return;
  }
  if (service.abandoned.load()) {
    // The thread answers no more: it is let go where it is.
    endWatch();
    service.thread.detach();
    return;
  }
  service.stopRequested.store(true);
  releaseThread();
}

void notifyCanvasChanged() { service.canvasGeneration.fetch_add(1); }
