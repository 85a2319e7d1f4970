#include "platform/console.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "platform/file_access.h"
#include "platform/line_input.h"

namespace {

struct ConsoleBinding {
  std::istream* in = &std::cin;
  std::ostream* out = &std::cout;
  bool terminal = false;
  EndOfInputHandler endOfInput = nullptr;
  LeaveHandler beforeLeaving = nullptr;
};

ConsoleBinding console;

// Set once standard output is known to be a terminal; read by the signal handler.
volatile std::sig_atomic_t terminalOutput = 0;

constexpr char kResetAndClear[] = "\x1b[0m\x1b[2J\x1b[H";

void onSignal(int signalNumber) {
  removeUnfinishedOutputFile();
  if (terminalOutput) {
    ssize_t ignored = write(STDOUT_FILENO, kResetAndClear, sizeof kResetAndClear - 1);
    (void)ignored;
  }
  _exit(128 + signalNumber);
}

void defaultEndOfInput() { leaveProgram(0); }

}  // namespace

void bindStandardConsole() {
  console.in = &std::cin;
  console.out = &std::cout;
  console.terminal = isatty(STDOUT_FILENO) != 0;
  terminalOutput = console.terminal ? 1 : 0;
}

void bindConsole(std::istream& in, std::ostream& out, bool terminal) {
  console.in = &in;
  console.out = &out;
  console.terminal = terminal;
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
