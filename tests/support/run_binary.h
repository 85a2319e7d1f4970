#pragma once
// Runs the real kestron binary as a user would: answers on standard input.

#include <string>

struct BinaryRun {
  int exitStatus = -1;     // the exit status, or 128 + signal
  std::string transcript;  // everything written to standard output
};

// Runs kestron in the directory workDir (created if missing) with the given
// answers on standard input; extraEnvironment is "NAME=value" pairs, blank-separated.
BinaryRun runKestron(const std::string& answers, const std::string& workDir,
                     const std::string& extraEnvironment = "");
