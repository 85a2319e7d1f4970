#pragma once
// Opening the files the user names without ever waiting for another process:
// a pipe (FIFO) with no process at its other end, or a device, would otherwise
// stop the dialogue for good inside open or read. Files written are put in
// place whole or not at all.

#include <fstream>
#include <string>

// The path that a name typed at a file question stands for: "~" and a name
// beginning "~/" are in the home folder ($HOME, else the user's entry in the
// system), "~user/" in that user's when the system knows the user; any other
// name stands for itself. Messages show the name as typed; only the file
// operations use the path. Every function below takes names as typed.
std::string pathOfName(const std::string& name);

// Why the named file cannot be read as a text file, or "" when nothing stands
// against opening it: a directory, a device (its reading may never end), a
// pipe (opening it waits for a writer) or a socket is refused. A missing file
// gives "", so that the open itself reports the reason.
std::string inputFileKindFault(const std::string& name);

// The system's reason for a failed file operation: the message of error, or
// fallback when error is 0 (the operation set no errno).
std::string systemReason(int error, const std::string& fallback);

// A file being written under the name the user gave. A new or ordinary file
// is written to a temporary file in the same folder (temporary), which takes
// the target's place only when it is complete, closed and on the disk: a write
// that fails leaves an existing file as it was. Pipes and devices (/dev/null,
// a terminal) are written directly (temporary stays empty). A file that can
// only be written over (its folder takes no new file, it is a mount point of
// its own, another user's file in a sticky folder) is written in place: its
// content is gathered first (in staging, or in the temporary that could not
// take its place), its new size reserved on the disk, and only then is the
// old content overwritten. An unfinished temporary file is removed when the
// record goes (also when an exception passes).
struct OutputFile {
  std::ofstream stream;
  std::string name;
  std::string temporary;
  std::string target;  // the file the temporary replaces: name, its links followed
  int staging = -1;    // the content of a file written in place, until it is written

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();
};

// Opens file.stream for writing the file file.name, in the given mode
// (std::ios::out is added). A pipe with no reader and a socket are refused at
// once, a disk device too (its content would be overwritten); other devices
// such as /dev/null and /dev/full are opened as they are. The file a
// temporary replaces keeps its permissions; a new one gets those of any new
// file (0666 less the umask). Returns "" when the stream is open, else the
// reason: the system's message, or fallback when the system gives none.
std::string openOutputFile(OutputFile& file, std::ios::openmode mode, const std::string& fallback);

// Closes the stream and, for a temporary, puts it in the target's place.
// Returns "" when everything reached the file, else the reason (a failed
// write, close or replacement: the temporary is removed and an old file stays
// as it was). An interrupt that has come (platform/interrupt.h) removes the
// temporary instead and throws Interrupted.
std::string finishOutputFile(OutputFile& file, const std::string& fallback);

// For a signal handler that ends the program: removes the temporary file
// being written, if any, with async-signal-safe calls only.
void removeUnfinishedOutputFile();

// The folder of the running program's own file (from /proc/self/exe), or ""
// when the system does not say.
std::string executableFolder();
