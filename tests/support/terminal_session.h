#pragma once
// Runs the real kestron binary on a pseudo-terminal, as a user at a terminal
// would: keys typed, the screen read back as the bytes the program wrote.
//
// The program runs in a process group of its own, in the foreground of the
// terminal and with a parent in the same session (a small keeper process),
// as under a shell with job control: so a stop signal really stops it. The
// keeper ends as the program ends, by the same signal or with the same status.

#include <sys/types.h>

#include <string>

// Keys as a terminal sends them.
namespace keys {
inline const std::string kLeft = "\x1b[D";
inline const std::string kRight = "\x1b[C";
inline const std::string kUp = "\x1b[A";
inline const std::string kDown = "\x1b[B";
inline const std::string kHome = "\x1b[H";
inline const std::string kEnd = "\x1b[F";
inline const std::string kDelete = "\x1b[3~";
inline const std::string kBackspace = "\x7f";
inline const std::string kTab = "\t";
inline const std::string kEnter = "\r";
}  // namespace keys

struct TerminalSession {
  pid_t program = -1;    // kestron
  pid_t keeper = -1;     // its parent, the test's child
  int terminal = -1;     // the master side of the pseudo-terminal
  int status = 0;        // the keeper's wait status, once it has ended
  std::string screen;    // everything written to the terminal so far
  std::size_t seen = 0;  // how much of the screen the test has looked at

  // Starts kestron in workDir with the given "NAME=value" settings
  // (blank-separated) and arguments (blank-separated).
  bool start(const std::string& workDir, const std::string& environment = "",
             const std::string& arguments = "");
  // Waits until the screen, after what was seen before, holds the text; what
  // is seen then ends after it. False when the program ended or the patience
  // ran out first.
  bool waitFor(const std::string& text);
  // Waits for the text, lets the editor take the terminal, then types keys.
  bool answer(const std::string& text, const std::string& keys);
  void type(const std::string& keys);
  // True when the program is stopped (waits a while for it).
  bool waitUntilStopped();
  // Waits for the program's end (reading the screen meanwhile); the keeper's
  // wait status, or -1 when it had to be killed.
  int finish();
  ~TerminalSession();
};
