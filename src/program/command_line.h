#pragma once
// The command line: without arguments the dialogue starts, with --record FILE
// it starts and keeps a record of the answers, with --seed N its generator
// starts from seed N; --help and --version answer and end; anything else is refused.

#include <cstdint>
#include <ostream>
#include <string>

enum class CommandLineRequest { dialogue, usage, version, unknown, recordWithoutFile, seedInvalid };

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::dialogue;
  std::string recordFile;  // the file that keeps the answers; empty: none
  bool seedGiven = false;  // --seed was given: the generator starts from seed
  int32_t seed = 0;
  std::string seedText;  // what followed --seed, for the refusal of one out of range
};

// What argv[1..argc-1] ask for: nothing (the dialogue), "--record FILE" or
// "--record=FILE" (the dialogue with a record of the answers in FILE) and
// "--seed N" or "--seed=N" (the dialogue from seed N), each once, in any order;
// "--help" or "-h" (the usage), "--version" (the version) alone. "--record"
// without a file name and "--seed" without a whole number from 0 to
// kLargestSeed are refused as such; any other argument is unknown.
CommandLine readCommandLine(int argc, const char* const argv[]);

// The short usage: what the program is, that it reads its answers from
// standard input, how a session is recorded, where the guide is (the installed
// documentation when the program runs from an installation, else the source folder).
void writeUsage(std::ostream& out);

// "kestron " and the version, on one line.
void writeVersion(std::ostream& out);

// Answers a command line that asks for something other than the dialogue: the
// usage or the version on out (status 0), or for an unknown argument its name
// and the usage on err (status 2). Returns the exit status, or -1 for the
// dialogue, having written nothing; dialogue is then what the dialogue starts
// with (the record file, the seed).
int answerCommandLine(int argc, const char* const argv[], std::ostream& out, std::ostream& err,
                      CommandLine& dialogue);
