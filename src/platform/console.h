#pragma once
// The text console. Every dialogue reaches the console through these
// operations only, so a test can bind them to in-memory streams.
//
// On a terminal the background colours and the clearing of the screen are ANSI
// sequences and beep rings the bell; on a pipe or a file nothing but the text
// itself is written, so a transcript is clean.

#include <iosfwd>
#include <string>

constexpr int kBlack = 0;
constexpr int kBlue = 1;

// Binds the console to standard input and output; the terminal behaviour is
// used when standard output is a terminal.
void bindStandardConsole();
// Binds the console to the given streams (tests, transcripts).
void bindConsole(std::istream& in, std::ostream& out, bool terminal);

// What happens when input ends (Ctrl-D, a script that runs out). The default
// leaves the program as "EXIT the Program" does; a test may install a handler
// that throws. The handler must not return.
using EndOfInputHandler = void (*)();
void setEndOfInputHandler(EndOfInputHandler handler);

// Clears the window in the current background colour; the cursor goes to the
// top left (on a terminal only).
void clearScreen();
// kBlue or kBlack: the background of text and screens cleared afterwards (on a
// terminal only).
void setBackground(int colour);
// Rings the bell and waits n x 30 ms (on a terminal only).
void beep(int n);
// Writes the text as it stands, leading blanks included; the line stays open.
void writeText(const std::string& text);
// Writes the text and ends the line.
void writeLine(const std::string& text = "");
// Reads one answer line: the line end (LF or CR LF) is dropped and the line is
// cut to kMaxLineLength characters (platform/line_input.h). At the end of input the end-of-input
// handler runs.
std::string readLine();

// Reads one answer line as readLine does into line, unless otherFd becomes
// readable first while no answer is waiting on standard input: then false and
// nothing is read. Input already buffered is read first, so piped answers are
// taken exactly as readLine takes them; a console bound to other streams
// (tests) reads at once.
bool readLineUnlessReadable(int otherFd, std::string& line);

// One path for faults the user must hear about (a file that cannot be opened,
// a computation that cannot be done): beep(3) and the message on its own line.
void reportFault(const std::string& message);

// Work that must be done before the program ends, while every thread is still
// intact (the graphics facility closes its window and joins its thread there:
// static objects of the libraries it uses are destroyed once exit begins).
using LeaveHandler = void (*)();
void setLeaveHandler(LeaveHandler handler);

// Runs the leave handler, restores the terminal (black background, cleared
// screen) and ends the program with the given status.
[[noreturn]] void leaveProgram(int status);
// Restores the terminal's colours when the program is interrupted or killed.
void installSignalHandlers();
