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
  ~OwnDisplay() { stop(); }

 private:
  bool launch();
  bool answers() const;
};

// An XWD dump of the whole screen of the display ("" when xwd fails).
std::string screenshot(const std::string& display);
