#pragma once
// Drives the console from a script of answers and records what was written.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/recorded_outputs.h"  // equalsRecorded, for the tests that check outputs

// Thrown when the script of answers runs out, in place of leaving the program.
struct EndOfScript {};

class ScriptedConsole {
 public:
  // Binds the console to the script (one answer per line) and a transcript;
  // as a terminal when asked, so that beeps ('\a') and screen sequences appear
  // in the transcript in their places.
  explicit ScriptedConsole(const std::string& answers = "", bool terminal = false);
  ~ScriptedConsole();
  ScriptedConsole(const ScriptedConsole&) = delete;
  ScriptedConsole& operator=(const ScriptedConsole&) = delete;

  // Everything written so far.
  std::string output() const { return out_.str(); }
  // True when every answer of the script has been read.
  bool exhausted();

 private:
  std::istringstream in_;
  std::ostringstream out_;
};

// Path of a file in tests/fixtures.
std::string fixturePath(const std::string& name);
// A fresh empty directory for files a test writes; removed with everything in
// it when the test that made it ends.
std::string scratchDirectory();
// The whole content of a file ("" when it cannot be read).
std::string readWholeFile(const std::string& path);
