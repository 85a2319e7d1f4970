#include "platform/console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "platform/line_input.h"

namespace {

struct ConsoleBinding {
  std::istream* in = &std::cin;
  std::ostream* out = &std::cout;
  bool terminal = false;
  bool standardInput = false;  // bound to std::cin over standard input
  EndOfInputHandler endOfInput = nullptr;
  LeaveHandler beforeLeaving = nullptr;
};

ConsoleBinding console;

// Set once standard output is known to be a terminal; read by the signal handler.
volatile std::sig_atomic_t terminalOutput = 0;

constexpr char kResetAndClear[] = "\x1b[0m\x1b[2J\x1b[H";

void onSignal(int signalNumber) {
  if (terminalOutput) {
    ssize_t ignored = write(STDOUT_FILENO, kResetAndClear, sizeof kResetAndClear - 1);
    (void)ignored;
  }
  _exit(128 + signalNumber);
}

void defaultEndOfInput() { leaveProgram(0); }

// Whether an answer may be waiting without standard input being readable:
// characters buffered by the stream or by the C library under it (glibc's
// FILE keeps its read buffer in these fields), or an end already met.
bool inputBuffered() {
  if (!*console.in || console.in->rdbuf()->in_avail() != 0) return true;
  return stdin->_IO_read_ptr < stdin->_IO_read_end;
}

// Waits until standard input or otherFd is readable; true for standard input
// (also when it has ended or failed: readLine then tells what happened).
bool standardInputFirst(int otherFd) {
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {otherFd, POLLIN, 0}};
  for (;;) {
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return true;
    }
    if (watched[0].revents != 0) return true;
    if ((watched[1].revents & POLLIN) != 0) return false;
    if (watched[1].revents != 0) return true;
  }
}

}  // namespace

void bindStandardConsole() {
  console.in = &std::cin;
  console.out = &std::cout;
  console.terminal = isatty(STDOUT_FILENO) != 0;
  console.standardInput = true;
  terminalOutput = console.terminal ? 1 : 0;
}

void bindConsole(std::istream& in, std::ostream& out, bool terminal) {
  console.in = &in;
  console.out = &out;
  console.terminal = terminal;
  console.standardInput = false;
}

void setEndOfInputHandler(EndOfInputHandler handler) { console.endOfInput = handler; }

void clearScreen() {
  if (console.terminal) *console.out << "\x1b[2J\x1b[H" << std::flush;
}

void setBackground(int colour) {
  if (!console.terminal) return;
  // Blue: bright white text on blue; black: the terminal's own colours.
  *console.out << (colour == kBlue ? "\x1b[0;97;44m" : "\x1b[0m") << std::flush;
}

void beep(int n) {
  if (!console.terminal) return;
  *console.out << '\a' << std::flush;
  std::this_thread::sleep_for(std::chrono::milliseconds(30 * n));
}

void writeText(const std::string& text) { *console.out << text; }

void writeLine(const std::string& text) { *console.out << text << '\n'; }

std::string readLine() {
  console.out->flush();
  std::string line;
  if (!readBoundedLine(*console.in, line)) {
    (console.endOfInput ? console.endOfInput : defaultEndOfInput)();
    std::abort();  // an end-of-input handler must not return
  }
  return line;
}

bool readLineUnlessReadable(int otherFd, std::string& line) {
  console.out->flush();
  if (console.standardInput && otherFd >= 0 && !inputBuffered() && !standardInputFirst(otherFd))
    return false;
  line = readLine();
  return true;
}

void reportFault(const std::string& message) {
  beep(3);
  writeLine(message);
}

void setLeaveHandler(LeaveHandler handler) { console.beforeLeaving = handler; }

void leaveProgram(int status) {
  if (console.beforeLeaving) console.beforeLeaving();
  setBackground(kBlack);
  clearScreen();
  console.out->flush();
  std::exit(status);
}

void installSignalHandlers() {
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::signal(SIGHUP, onSignal);
  // A pipe whose reader has gone (a figure file or log named as a FIFO) makes
  // the write fail and be reported, instead of ending the program.
  std::signal(SIGPIPE, SIG_IGN);
}
