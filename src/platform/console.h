#pragma once
// The text console. Every dialogue reaches the console through these
// operations only, so a test can bind them to in-memory streams.
//
// On a terminal the background colours and the clearing of the screen are ANSI
// sequences and beep rings the bell; on a pipe or a file nothing but the text
// itself is written, so a transcript is clean.

#include <cstddef>
#include <iosfwd>
#include <string>

constexpr int kBlack = 0;
constexpr int kBlue = 1;

// Binds the console to standard input and output; the terminal behaviour is
// used when standard output is a terminal, and the answers are edited at the
// terminal (platform/line_editor.h) when standard input is one too. Input
// from a pipe or a file is read as it stands.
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
// Writes each text of a table of screen lines as a line of its own, in order.
template <std::size_t N>
void writeLines(const char* const (&lines)[N]) {
  for (const char* line : lines) writeLine(line);
}
// What an answer is for: at a terminal, Tab completes file and folder names
// in the answer to a question that asks for a file, and nowhere else.
enum class AnswerKind { plain, fileName };

// One answer line: the line end (LF or CR LF) dropped and the text cut to
// kMaxLineLength characters (platform/line_input.h); tooLong tells that the
// line was longer and has been cut. An answer that names a file is measured
// without the blanks around the name, which stay in the text.
struct Answer {
  std::string text;
  bool tooLong = false;
};

// Reads one answer line. At the end of input the end-of-input handler runs.
// When answers are recorded, the line is appended to the record first. At a
// terminal an interrupt (Ctrl-C) during an item throws Interrupted
// (platform/interrupt.h); when standard output has gone (a pipe whose reader
// ended) the program ends as "EXIT the Program" does.
Answer readAnswer(AnswerKind kind);
// The text of the next answer line (readAnswer(AnswerKind::plain).text).
std::string readLine();

// Whether a record starts empty (--record) or adds to what the file holds
// (--record-append).
enum class RecordStart { empty, append };

// From now on every answer line read is appended to the file at path (created
// 0600 when missing, emptied first for RecordStart::empty) as it is read, one
// line each, written through at once, so that the file replayed as standard
// input gives the same session. Returns an empty text, or the reason why the
// file cannot be used: the system's, that it is a pipe no program reads (the
// open never waits), or that it is the file standard input reads.
std::string recordAnswers(const std::string& path, RecordStart start);
// Whether name is the file the answers are recorded in.
bool namesTheRecord(const std::string& name);
// Records an empty line: a key in a figure's window that stands for the
// RETURN the figure waits for.
void recordEmptyAnswer();
// The length of the record so far (-1 when none is kept or it is no plain
// file), and the record cut back to such a length: the answers of an
// interrupted item are dropped, so that the record replays without it.
long recordLength();
void cutRecordTo(long length);

// --strict: from now on the first refused answer ends the program with
// status 3 and one line on standard error naming the answer (its line in the
// input and its text), the question it answered and reason; no unfinished
// file is left. Without it, refusals only come back here.
void setStrictAnswers(bool strict);
// The last answer read is refused for reason (a question asked again).
void refuseAnswer(const std::string& reason);
// The last file name read is refused for reason (the file cannot be opened,
// read or written).
void refuseFileAnswer(const std::string& reason);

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
// From now on leaveProgram ends the process at once once the terminal is
// restored, without the exit handlers of the libraries: a window thread
// parked inside the X library on a lost display holds its locks, and a
// handler that waited for them would never return.
void leaveWithoutExitHandlers();
// Keeps the terminal sound through signals, installed before anything is
// written: an interrupt (unless it ends an item: platform/interrupt.h),
// termination, hang-up, quit, an abort, a fault (bad access, bus error,
// arithmetic, illegal instruction), the CPU-time limit, an alarm and the two
// user signals restore the terminal's colours (and modes) and end the
// program by that same signal, so that the shell sees how it ended; a stop
// (Ctrl-Z) restores them before the program stops and a continue sets the
// program's colours again and shows the line being edited again. The
// file-size limit makes a write fail instead of ending the program.
void installSignalHandlers();
