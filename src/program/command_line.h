#pragma once
// The command line: without arguments the dialogue starts; --strict ends it at
// the first refused answer, --record FILE and --record-append FILE keep a
// record of the answers, --seed N starts its generator from seed N; --help and
// --version answer and end; anything else is refused.

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/console.h"

enum class CommandLineRequest {
  dialogue,
  usage,
  version,
  unknown,
  recordWithoutFile,
  recordNameEmpty,
  seedInvalid
};

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::dialogue;
  std::string recordFile;  // the file that keeps the answers; empty: none
  RecordStart recordStart = RecordStart::empty;
  std::string recordOption;  // the option that named it, for a refusal
  bool strict = false;
  bool seedGiven = false;  // --seed was given: the generator starts from seed
  int32_t seed = 0;
  std::string seedText;  // what followed --seed, for the refusal of one out of range
};

// What argv[1..argc-1] ask for: nothing (the dialogue), any of "--strict",
// "--record FILE" or "--record=FILE" (a new record of the answers in FILE),
// "--record-append FILE" or "--record-append=FILE" (added to FILE), "--seed N"
// or "--seed=N" (the dialogue from seed N) for the dialogue, each once, in any
// order; "--help" or "-h" (the usage), "--version" (the version) alone. A
// record option without a file name, or with an empty one, and "--seed"
// without a whole number from 0 to kLargestSeed are refused as such; any other
// argument, or two records or seeds, is unknown.
CommandLine readCommandLine(int argc, const char* const argv[]);

// The short usage: what the program is, that it reads its answers from
// standard input, how a session is recorded, where the guide is (the installed
// documentation when the program runs from an installation, else the source folder).
void writeUsage(std::ostream& out);

// Where the guide is, as the usage says it: "The guide: docs/guide.md in the
// documentation folder, FOLDER;" (or the source folder).
std::string guideLine();

// "kestron " and the version, on one line.
void writeVersion(std::ostream& out);

// Answers a command line that asks for something other than the dialogue: the
// usage or the version on out (status 0), or for an unknown argument its name
// and the usage on err (status 2). Returns the exit status, or -1 for the
// dialogue, having written nothing; options then says how it runs (the file
// to record the answers in, empty: none; strict; the seed).
int answerCommandLine(int argc, const char* const argv[], std::ostream& out, std::ostream& err,
                      CommandLine& options);
