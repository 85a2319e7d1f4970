#pragma once
// An X display of a test's own: an Xvfb server started and stopped by the test.

#include <sys/types.h>

#include <string>

struct OwnDisplay {
  pid_t pid = -1;
  std::string name;  // ":N", once started

  // Starts Xvfb and waits until a client can read its screen; a server that
  // never answers (seen on a loaded machine) is stopped and started again.
  bool start();
  // Stops the server started here, by its process id.
  void stop();
  // Stops it as a fault does, and keeps its number until this object goes: a
  // server that another test starts meanwhile cannot take it, so the program
  // that lost this display cannot reach that one instead. False when another
  // server took the number between this one's end and the hold (on a machine
  // busy with other tests' servers): the program may then reach that one.
  bool kill();
  ~OwnDisplay();

 private:
  bool launch();
  bool answers() const;
  int heldSocket = -1;  // the socket that keeps the number, once killed
};

// What a test does to the program's window ("KESTRON") on a display, as a user
// or another client would.
enum class WindowPoke {
  pressReturn,    // a RETURN key press and release sent to the window
  pressEscape,    // the same with Escape
  closeButton,    // the window manager's close request (WM_DELETE_WINDOW)
  destroyWindow,  // the window destroyed by this client (the program then meets BadWindow)
  killClient,     // the program's connection killed by the server (as xkill does)
};

// Whether the program's window is on the display.
bool windowShown(const std::string& display);
// Does it to the window; false when the display or the window cannot be found.
bool pokeWindow(const std::string& display, WindowPoke poke);

// What a display of tests/support/x_fault_proxy.py does to its connections.
enum class ProxyFault {
  cut,     // forwards the first amount bytes from the server, then closes the connection
  stall,   // forwards the first amount bytes from the server, then falls silent
  slow,    // holds every piece from the server amount milliseconds before forwarding it
  silent,  // accepts connections and never answers (no server behind it)
};

// A display that forwards to another and breaks its connections as the fault
// says (tests/support/x_fault_proxy.py), on ":N" and on "127.0.0.1:N" (TCP).
struct FaultyProxy {
  pid_t pid = -1;
  std::string name;  // ":N", once started

  bool start(const std::string& targetDisplay, ProxyFault fault, long amount);
  // Ends the proxy, cutting every connection it still forwards.
  void stop();
  ~FaultyProxy() { stop(); }
};

// The proxy that cuts each connection after the given number of bytes.
struct CuttingProxy : FaultyProxy {
  bool start(const std::string& targetDisplay, long bytes) {
    return FaultyProxy::start(targetDisplay, ProxyFault::cut, bytes);
  }
};

// What a shell command writes on its standard output ("" when it cannot be run).
std::string commandOutput(const std::string& command);
// An XWD dump of the whole screen of the display ("" when xwd fails).
std::string screenshot(const std::string& display);
