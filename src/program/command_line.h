#pragma once
// The command line: without arguments the dialogue starts; --help and
// --version answer and end; anything else is refused.

#include <ostream>

enum class CommandLineRequest { dialogue, usage, version, unknown };

// What argv[1..argc-1] ask for: nothing (the dialogue), "--help" or "-h" (the
// usage), "--version" (the version); any other argument, or more than one, is
// unknown.
CommandLineRequest readCommandLine(int argc, const char* const argv[]);

// The short usage: what the program is, that it reads its answers from
// standard input, where the guide is (the installed documentation when the
// program runs from an installation, else the source folder).
void writeUsage(std::ostream& out);

// "kestron " and the version, on one line.
void writeVersion(std::ostream& out);

// Answers a command line that asks for something other than the dialogue: the
// usage or the version on out (status 0), or for an unknown argument its name
// and the usage on err (status 2). Returns the exit status, or -1 for the
// dialogue, having written nothing.
int answerCommandLine(int argc, const char* const argv[], std::ostream& out, std::ostream& err);
