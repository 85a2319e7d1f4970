#pragma once
// The command line: without arguments the dialogue starts, with --record FILE
// it starts and keeps a record of the answers; --help and --version answer and
// end; anything else is refused.

#include <ostream>
#include <string>

enum class CommandLineRequest { dialogue, usage, version, unknown, recordWithoutFile };

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::dialogue;
  std::string recordFile;  // the file that keeps the answers; empty: none
};

// What argv[1..argc-1] ask for: nothing (the dialogue), "--record FILE" or
// "--record=FILE" (the dialogue with a record of the answers in FILE), "--help"
// or "-h" (the usage), "--version" (the version); "--record" without a file
// name is refused as such; any other argument, or more, is unknown.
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
// dialogue, having written nothing; recordFile is then the file to record the
// answers in (empty: none).
int answerCommandLine(int argc, const char* const argv[], std::ostream& out, std::ostream& err,
                      std::string& recordFile);
