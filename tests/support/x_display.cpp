#include "support/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

bool OwnDisplay::start() {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (launch() && answers()) return true;
    // Also reaps a child whose launch failed halfway, so the next attempt does not overwrite the
    // pid of one still running.
    stop();
  }
  return false;
}

namespace {

// Forks a child that runs start(fd) (an exec) and reads the display number the
// child writes to fd once it serves (":N" or "N"); false when none comes.
template <typename Start>
bool launchReportingDisplay(Start start, pid_t& pid, std::string& name) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid = fork();
  if (pid == 0) {
    close(fds[0]);
    start(fds[1]);
    // Reached only when the exec failed; _exit skips the exit handlers and stream buffers copied
    // from the test.
    _exit(127);
  }
  // With the write end still open here, the read below would not see the end of the pipe if the
  // child died without reporting.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return false;
  }
  // The whole line: a write may come in parts.
  char buffer[32] = {};
  std::size_t got = 0;
  // At most 31 bytes are read, so the buffer keeps a closing zero for strchr and atoi.
  while (got < sizeof buffer - 1 && std::strchr(buffer, '\n') == nullptr) {
    const ssize_t part = read(fds[0], buffer + got, sizeof buffer - 1 - got);
    if (part <= 0) break;
    got += static_cast<std::size_t>(part);
  }
  close(fds[0]);
  // ":7\n" and "7\n" both end up as ":7", since atoi stops at the newline.
  const char* number = buffer[0] == ':' ? buffer + 1 : buffer;
  // The pid stays set on this failure, so the caller's stop() can still end the child.
  if (got == 0 || *number < '0' || *number > '9') return false;
  name = ":" + std::to_string(std::atoi(number));
  return true;
}

}  // namespace

bool OwnDisplay::launch() {
  // Xvfb writes the display number it chose once it accepts clients.
  return launchReportingDisplay(
      [](int reportFd) {
        const std::string fd = std::to_string(reportFd);
        int devNull = open("/dev/null", O_WRONLY);
        // The report goes through its own descriptor, so silencing both output streams does not
        // lose it.
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
      },
      pid, name);
}

bool OwnDisplay::answers() const {
  const std::string probe = "xwd -root -silent -display '" + name + "' >/dev/null 2>&1";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    // Zero means that xwd connected and read the root window; a refused connection is tried again
    // until the deadline.
    if (std::system(probe.c_str()) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

void OwnDisplay::stop() {
  // A pid of 0 or -1 would make the kill call signal a whole group or every process it may reach;
  // the reset below makes a second stop() do nothing.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

bool OwnDisplay::kill() {
  stop();
  // A server takes the first number whose sockets it can create: the abstract
  // socket of this number, bound here and never listened on, keeps it taken,
  // and a client that tries the number is refused.
  heldSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = "/tmp/.X11-unix/X" + name.substr(1);
  std::memcpy(address.sun_path + 1, path.c_str(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
  if (bind(heldSocket, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    close(heldSocket);
    heldSocket = -1;
  }
  return heldSocket >= 0;
}

OwnDisplay::~OwnDisplay() {
  stop();
  // Closing the socket frees the display number for other servers.
  if (heldSocket >= 0) close(heldSocket);
}

std::string commandOutput(const std::string& command) {
  std::string bytes;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return bytes;
  char buffer[65536];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) bytes.append(buffer, got);
  pclose(pipe);
  return bytes;
}

std::string screenshot(const std::string& display) {
  return commandOutput("xwd -root -silent -display '" + display + "' 2>/dev/null");
}

namespace {

// Whether the window's name is "KESTRON", in whatever encoding the program's
// locale gave it (a program whose line editor set the locale names its
// window in UTF-8 or compound text, which XFetchName does not return).
bool namedKestron(Display* display, Window window) {
  XTextProperty name{};
  if (!XGetWMName(display, window, &name) || name.value == nullptr) return false;
  const bool found = name.nitems == 7 && std::memcmp(name.value, "KESTRON", 7) == 0;
  XFree(name.value);
  return found;
}

// The top-level window whose name is "KESTRON", searched from window down.
Window findNamedWindow(Display* display, Window window) {
  if (namedKestron(display, window)) return window;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = findNamedWindow(display, children[i]);
  if (children) XFree(children);
  return found;
}

// The key symbol is turned into a keycode by this server's own mapping. With the event masks
// given, the events go to clients that selected key events on the window.
void sendKey(Display* display, Window window, KeySym key) {
  XEvent event{};
  event.xkey.display = display;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.time = CurrentTime;
  event.xkey.x = event.xkey.y = 1;
  event.xkey.same_screen = True;
  event.xkey.keycode = XKeysymToKeycode(display, key);
  event.type = KeyPress;
  XSendEvent(display, window, True, KeyPressMask, &event);
  event.type = KeyRelease;
  XSendEvent(display, window, True, KeyReleaseMask, &event);
}

// Follows the window manager protocol: a WM_PROTOCOLS message in 32-bit format whose first value
// names the request. The empty event mask sends it to the client that created the window.
void sendCloseRequest(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
}

}  // namespace

bool windowShown(const std::string& displayName) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return false;
  const Window window = findNamedWindow(display, DefaultRootWindow(display));
  XCloseDisplay(display);
  return window != 0;
}

bool pokeWindow(const std::string& displayName, WindowPoke poke) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return false;
  const Window window = findNamedWindow(display, DefaultRootWindow(display));
  if (window) {
    switch (poke) {
      case WindowPoke::pressReturn:
        sendKey(display, window, XK_Return);
        break;
      case WindowPoke::pressEscape:
        sendKey(display, window, XK_Escape);
        break;
      case WindowPoke::closeButton:
        sendCloseRequest(display, window);
        break;
      case WindowPoke::destroyWindow:
        XDestroyWindow(display, window);
        break;
      case WindowPoke::killClient:
        XKillClient(display, window);
        break;
    }
    // Waits until the server has handled the request, so it has taken effect there before the
    // connection closes.
    XSync(display, False);
  }
  XCloseDisplay(display);
  return window != 0;
}

bool FaultyProxy::start(const std::string& targetDisplay, ProxyFault fault, long amount) {
  static const char* const kModes[] = {"cut", "stall", "slow", "silent"};
  const char* mode = kModes[static_cast<int>(fault)];
  // The proxy writes the display it serves once it listens.
  return launchReportingDisplay(
      [&](int reportFd) {
        dup2(reportFd, STDOUT_FILENO);
        const std::string script = std::string(KESTRON_SUPPORT) + "/x_fault_proxy.py";
        const std::string number = std::to_string(amount);
        execlp("python3", "python3", script.c_str(), targetDisplay.c_str(), mode, number.c_str(),
               static_cast<char*>(nullptr));
      },
      pid, name);
}

void FaultyProxy::stop() {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}
