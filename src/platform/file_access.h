#pragma once
// Opening the files the user names without ever waiting for another process:
// a pipe (FIFO) with no process at its other end, or a device, would otherwise
// stop the dialogue for good inside open or read.

#include <fstream>
#include <string>

// Why the named file cannot be read as a text file, or "" when nothing stands
// against opening it: a directory, a device (its reading may never end), a
// pipe (opening it waits for a writer) or a socket is refused. A missing file
// gives "", so that the open itself reports the reason.
std::string inputFileKindFault(const std::string& name);

// The system's reason for a failed file operation: the message of error, or
// fallback when error is 0 (the operation set no errno).
std::string systemReason(int error, const std::string& fallback);

// Creates (or empties) the named file for writing into file, in the given mode
// (std::ios::out is added). A pipe with no reader and a socket are refused at
// once, a disk device too (its content would be overwritten); other devices
// such as /dev/null and /dev/full are opened as they are. Returns "" when file
// is open, else the reason: the system's message, or "" replaced by fallback
// when the system gives none.
std::string openOutputFile(const std::string& name, std::ios::openmode mode, std::ofstream& file,
                           const std::string& fallback);

// The folder of the running program's own file (from /proc/self/exe), or ""
// when the system does not say.
std::string executableFolder();
