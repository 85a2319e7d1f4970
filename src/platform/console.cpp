#include "platform/console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "platform/file_access.h"
#include "platform/line_editor.h"
#include "platform/line_input.h"

namespace {

struct ConsoleBinding {
  std::istream* in = &std::cin;
  std::ostream* out = &std::cout;
  bool terminal = false;
  bool editing = false;  // answers are typed at a terminal and edited there
  std::string openLine;  // what stands on the screen's last line: the prompt
  int record = -1;       // the file the answers are recorded in
  // A whole line is waiting at the terminal already (typed while a figure was
  // shown, in the terminal's own line mode, and echoed by it): it is read as
  // it stands, so the editor does not show the prompt and the line again.
  bool lineWaiting = false;
  bool leaveAtOnce = false;    // leaveProgram skips the exit handlers
  bool standardInput = false;  // bound to std::cin over standard input
  EndOfInputHandler endOfInput = nullptr;
  LeaveHandler beforeLeaving = nullptr;
};

ConsoleBinding console;

constexpr char kBlueText[] = "\x1b[0;97;44m";
constexpr char kOwnColours[] = "\x1b[0m";
constexpr char kResetAndClear[] = "\x1b[0m\x1b[2J\x1b[H";

// Set while the terminal shows the program's colours; read by the signal handlers.
volatile std::sig_atomic_t coloursSet = 0;

void writeToTerminal(const char* text, std::size_t length) {
  ssize_t ignored = write(STDOUT_FILENO, text, length);
  (void)ignored;
}

// The signal's default action, taken at once: the handler's own signal is
// let through while it runs. Blocked again afterwards (a stop comes back).
void raiseWithDefaultAction(int signalNumber) {
  std::signal(signalNumber, SIG_DFL);
  sigset_t own;
  sigemptyset(&own);
  sigaddset(&own, signalNumber);
  sigprocmask(SIG_UNBLOCK, &own, nullptr);
  raise(signalNumber);
  sigprocmask(SIG_BLOCK, &own, nullptr);
}

// Ends the program by the signal it received, with its default action (a
// core dump for quit, where the system keeps one), after the terminal's
// colours and modes are restored.
void endBySignal(int signalNumber) {
  removeUnfinishedOutputFile();
  if (coloursSet) writeToTerminal(kResetAndClear, sizeof kResetAndClear - 1);
  leaveEditingModes();
  raiseWithDefaultAction(signalNumber);
  _exit(128 + signalNumber);  // only if the default action let the program live
}

void installHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Reads and writes go on after the handler; the line editor waits in a
  // way that the continue signal wakes.
  action.sa_flags = SA_RESTART;
  sigaction(signalNumber, &action, nullptr);
}

void stopBySignal(int signalNumber) {
  const int savedErrno = errno;
  if (coloursSet) writeToTerminal(kOwnColours, sizeof kOwnColours - 1);
  leaveEditingModes();
  raiseWithDefaultAction(signalNumber);  // the program stops here until it is continued
  installHandler(signalNumber, stopBySignal);
  errno = savedErrno;
}

void continueAfterStop(int) {
  const int savedErrno = errno;
  if (coloursSet) writeToTerminal(kBlueText, sizeof kBlueText - 1);
  resumeEditingModes();
  errno = savedErrno;
}

void noteResize(int) { noteTerminalResized(); }

void defaultEndOfInput() { leaveProgram(0); }

// The line as the record keeps it (tooLongPart of a line that was too long).
void recordLine(const std::string& line) {
  if (console.record < 0) return;
  const std::string entry = line + "\n";
  std::size_t written = 0;
  while (written < entry.size()) {
    const ssize_t got = write(console.record, entry.data() + written, entry.size() - written);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      std::cerr << "kestron: the record of the answers could not be written: "
                << std::strerror(errno) << "; recording stops here\n";
      close(console.record);
      console.record = -1;
      return;
    }
    written += static_cast<std::size_t>(got);
  }
}

std::size_t lengthWithoutBlanksAround(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return 0;
  return line.find_last_not_of(" \t") + 1 - first;
}

// The beginning of a line too long that is too long again when the record is
// replayed: up to one character beyond the cut, the blanks before it aside.
std::size_t tooLongPart(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  const std::size_t beyond = line.find_first_not_of(" \t", first + kMaxLineLength);
  return beyond == std::string::npos ? line.size() : beyond + 1;
}

// Reads one line of at most limit characters, from the terminal's editor or
// the bound stream; false at the end of input.
bool readRawLine(AnswerKind kind, std::size_t limit, std::string& line) {
  if (console.editing && !console.lineWaiting) {
    if (!readEditedLine(console.openLine, kind == AnswerKind::fileName, line)) return false;
    if (line.size() > limit) line.resize(limit);
    return true;
  }
  bool cut = false;
  return readBoundedLine(*console.in, line, limit, cut);
}

// Whether an answer may be waiting without standard input being readable:
// characters buffered by the stream or by the C library under it (glibc's
// FILE keeps its read buffer in these fields), keys the line editor read
// ahead, or an end already met.
bool inputBuffered() {
  if (!*console.in || console.in->rdbuf()->in_avail() != 0) return true;
  if (console.editing && typedKeysWaiting()) return true;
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
  console.editing = console.terminal && isatty(STDIN_FILENO) != 0 && startLineEditor();
  console.standardInput = true;
}

void bindConsole(std::istream& in, std::ostream& out, bool terminal) {
  console.in = &in;
  console.out = &out;
  console.terminal = terminal;
  console.editing = false;
  console.standardInput = false;
}

void setEndOfInputHandler(EndOfInputHandler handler) { console.endOfInput = handler; }

void clearScreen() {
  console.openLine.clear();
  if (console.terminal) *console.out << "\x1b[2J\x1b[H" << std::flush;
}

void setBackground(int colour) {
  if (!console.terminal) return;
  // Blue: bright white text on blue; black: the terminal's own colours.
  *console.out << (colour == kBlue ? kBlueText : kOwnColours) << std::flush;
  if (console.out == &std::cout) coloursSet = colour == kBlue ? 1 : 0;
}

void beep(int n) {
  if (!console.terminal) return;
  *console.out << '\a' << std::flush;
  std::this_thread::sleep_for(std::chrono::milliseconds(30 * n));
}

void writeText(const std::string& text) {
  *console.out << text;
  const std::size_t lineEnd = text.rfind('\n');
  if (lineEnd == std::string::npos) {
    console.openLine += text;
  } else {
    console.openLine = text.substr(lineEnd + 1);
  }
}

void writeLine(const std::string& text) {
  *console.out << text << '\n';
  console.openLine.clear();
}

Answer readAnswer(AnswerKind kind) {
  console.out->flush();
  std::string line;
  const bool fileName = kind == AnswerKind::fileName;
  if (!readRawLine(kind, (fileName ? kMaxFileNameAnswer : kMaxLineLength) + 1, line)) {
    (console.endOfInput ? console.endOfInput : defaultEndOfInput)();
    std::abort();  // an end-of-input handler must not return
  }
  Answer answer;
  // A file name's length is that of the name, the blanks around it aside.
  answer.tooLong = (fileName ? lengthWithoutBlanksAround(line) : line.size()) > kMaxLineLength;
  recordLine(answer.tooLong ? line.substr(0, tooLongPart(line)) : line);
  console.openLine.clear();
  if (answer.tooLong) line.resize(kMaxLineLength);
  answer.text = line;
  return answer;
}

std::string readLine() { return readAnswer(AnswerKind::plain).text; }

std::string recordAnswers(const std::string& path) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (file < 0) return std::strerror(errno);
  // A record read back while it is written would grow for ever.
  struct stat record;
  struct stat input;
  if (fstat(file, &record) == 0 && fstat(STDIN_FILENO, &input) == 0 && S_ISREG(record.st_mode) &&
      record.st_dev == input.st_dev && record.st_ino == input.st_ino) {
    close(file);
    return "it is the file the answers are read from";
  }
  if (console.record >= 0) close(console.record);
  console.record = file;
  return "";
}

bool readLineUnlessReadable(int otherFd, std::string& line) {
  console.out->flush();
  if (console.standardInput && otherFd >= 0 && !inputBuffered() && !standardInputFirst(otherFd))
    return false;
  console.lineWaiting = console.editing && !typedKeysWaiting();
  line = readLine();
  console.lineWaiting = false;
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
  if (console.leaveAtOnce) {
    std::fflush(nullptr);
    _exit(status);
  }
  std::exit(status);
}

void leaveWithoutExitHandlers() { console.leaveAtOnce = true; }

void installSignalHandlers() {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    installHandler(signalNumber, endBySignal);
  }
  installHandler(SIGTSTP, stopBySignal);
  installHandler(SIGCONT, continueAfterStop);
  installHandler(SIGWINCH, noteResize);
  // A pipe whose reader has gone (a figure file or log named as a FIFO) makes
  // the write fail and be reported, instead of ending the program.
  std::signal(SIGPIPE, SIG_IGN);
}
