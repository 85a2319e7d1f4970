#pragma once
// Runs the real kestron binary as a user would: answers on standard input.

#include <sys/types.h>

#include <chrono>
#include <set>
#include <string>

struct BinaryRun {
  int exitStatus = -1;     // the exit status, or 128 + signal
  std::string transcript;  // everything written to standard output
};

// Runs kestron in the directory workDir (created if missing) with the given
// answers on standard input; extraEnvironment is "NAME=value" pairs, blank-separated;
// launcher, when given, is a command that runs the binary (setpriv as another user);
// arguments are given to the binary as they stand (blank-separated); binary
// is the program to run (the one the build made, or a copy of it).
BinaryRun runKestron(const std::string& answers, const std::string& workDir,
                     const std::string& extraEnvironment = "", const std::string& launcher = "",
                     const std::string& arguments = "", const std::string& binary = KESTRON_BINARY);

// The names in a work folder of runKestron, the answer file it writes there
// aside.
std::set<std::string> workFolderEntries(const std::string& workDir);

// The kestron binary started in workDir on the display, its standard input a
// pipe kept open by the test, its standard output a file.
struct RunningKestron {
  pid_t pid = -1;
  int input = -1;
  int status = 0;
  std::string transcriptPath;
  std::string sent;  // every answer sent so far

  bool start(const std::string& workDir, const std::string& display);
  void send(const std::string& answers);
  std::string transcript() const;
  // Waits until the transcript holds the text; false when the program ended or
  // the patience ran out first.
  bool waitForText(const std::string& text);
  // Closes standard input and returns the exit status (-1 when it had to be killed).
  int finish();
  ~RunningKestron() { finish(); }
};

// How long a test waits for the running program or the display before it gives up.
constexpr auto kPatience = std::chrono::seconds(60);
// The short sleep between two looks at the running program or the display.
void pauseBriefly();
