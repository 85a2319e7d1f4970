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
#include "platform/interrupt.h"
#include "platform/line_editor.h"
#include "platform/line_input.h"

namespace {

// An answer as a refusal names it: its line in the input, its text and the
// question it answered.
struct AnsweredQuestion {
  long number = 0;
  std::string text;
  std::string question;
};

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
  bool leaveAtOnce = false;      // leaveProgram skips the exit handlers
  bool standardInput = false;    // bound to std::cin over standard input
  bool typedAtTerminal = false;  // standard input is a terminal
  bool strict = false;           // the first refused answer ends the program
  long answersRead = 0;          // the lines read from the input so far
  std::string lastWords;         // the last line written that holds more than blanks
  AnsweredQuestion lastAnswer;
  AnsweredQuestion lastFileAnswer;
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

// Ctrl-C while an item of the main menu runs on answers typed at a
// terminal ends that item (platform/interrupt.h); otherwise the program.
void interruptOrEnd(int signalNumber) {
  const int savedErrno = errno;
  if (!takeInterrupt()) endBySignal(signalNumber);
  errno = savedErrno;
}

void installHandler(int signalNumber, void (*handler)(int), int flags = 0) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Reads and writes go on after the handler; the line editor waits in a
  // way that the continue signal wakes.
  action.sa_flags = SA_RESTART | flags;
  sigaction(signalNumber, &action, nullptr);
}

// The handler of a fault (a bad access, an abort) runs on a stack of its own:
// the program's may be the one that overflowed.
void makeSignalStack() {
  static char stack[64 * 1024];
  stack_t own{};
  own.ss_sp = stack;
  own.ss_size = sizeof stack;
  sigaltstack(&own, nullptr);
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

// Whether an answer may be waiting without standard input being readable:
// characters buffered by the stream or by the C library under it (glibc's
// FILE keeps its read buffer in these fields), keys the line editor read
// ahead, or an end already met.
bool inputBuffered() {
  if (!*console.in || console.in->rdbuf()->in_avail() != 0) return true;
  if (console.editing && typedKeysWaiting()) return true;
  return stdin->_IO_read_ptr < stdin->_IO_read_end;
}

// Waits until standard input or otherFd (-1: none) is readable; true for
// standard input (also when it has ended or failed: readLine then tells what
// happened). An interrupt that comes meanwhile throws Interrupted.
bool standardInputFirst(int otherFd) {
  pollfd watched[3] = {
      {STDIN_FILENO, POLLIN, 0}, {otherFd, POLLIN, 0}, {interruptDescriptor(), POLLIN, 0}};
  for (;;) {
    throwIfInterrupted();
    if (poll(watched, 3, -1) < 0) {
      if (errno == EINTR) continue;
      return true;
    }
    throwIfInterrupted();
    if (watched[0].revents != 0) return true;
    if ((watched[1].revents & POLLIN) != 0) return false;
    if (watched[1].revents != 0) return true;
  }
}

// Reads one line of at most limit characters, from the terminal's editor or
// the bound stream; false at the end of input. At a terminal the wait for
// the line can be interrupted (Interrupted is thrown).
bool readRawLine(AnswerKind kind, std::size_t limit, std::string& line) {
  if (console.editing && !console.lineWaiting) {
    if (!readEditedLine(console.openLine, kind == AnswerKind::fileName, line)) {
      throwIfInterrupted();
      return false;
    }
    if (line.size() > limit) line.resize(limit);
    return true;
  }
  if (console.typedAtTerminal && console.standardInput && !inputBuffered()) {
    standardInputFirst(-1);
  }
  bool cut = false;
  return readBoundedLine(*console.in, line, limit, cut);
}

bool holdsWords(const std::string& text) {
  return text.find_first_not_of(' ') != std::string::npos;
}

std::string withoutBlanksAround(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The question an answer is read for, as a refusal names it: the text the
// answer follows on its line, else the last line of words above it, without
// the blanks around it and a closing '='.
std::string questionOnScreen() {
  std::string question =
      withoutBlanksAround(holdsWords(console.openLine) ? console.openLine : console.lastWords);
  if (!question.empty() && question.back() == '=') question.pop_back();
  return withoutBlanksAround(question);
}

// Notes the line just completed on the screen when it holds words.
void noteLineShown(const std::string& line) {
  const std::size_t lineStart = line.rfind('\n');
  const std::string last = lineStart == std::string::npos ? line : line.substr(lineStart + 1);
  if (holdsWords(last)) console.lastWords = last;
}

// Standard output gone (its reader has ended, as `| head -1` does): nothing
// can be shown any more, so the program ends as "EXIT the Program" does.
void leaveIfOutputGone() {
  console.out->flush();
  if (*console.out || !console.standardInput) return;
  pollfd output{STDOUT_FILENO, 0, 0};
  if (poll(&output, 1, 0) == 1 && (output.revents & POLLERR) != 0) leaveProgram(0);
}

// The status of a run with --strict that met a refused answer.
constexpr int kRefusedAnswerStatus = 3;

[[noreturn]] void endByRefusal(const AnsweredQuestion& answer, const std::string& reason) {
  removeUnfinishedOutputFile();
  console.out->flush();
  std::cerr << "kestron: answer " << answer.number << " (\"" << answer.text << "\") refused at \""
            << answer.question << "\": " << withoutBlanksAround(reason) << std::endl;
  leaveProgram(kRefusedAnswerStatus);
}

}  // namespace

void bindStandardConsole() {
  console.in = &std::cin;
  console.out = &std::cout;
  console.terminal = isatty(STDOUT_FILENO) != 0;
  console.typedAtTerminal = isatty(STDIN_FILENO) != 0;
  console.editing = console.terminal && console.typedAtTerminal && startLineEditor();
  console.standardInput = true;
  allowInterrupts(console.typedAtTerminal);
}

void bindConsole(std::istream& in, std::ostream& out, bool terminal) {
  console.in = &in;
  console.out = &out;
  console.terminal = terminal;
  console.editing = false;
  console.standardInput = false;
  console.typedAtTerminal = false;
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
    noteLineShown(console.openLine + text.substr(0, lineEnd));
    console.openLine = text.substr(lineEnd + 1);
  }
}

void writeLine(const std::string& text) {
  *console.out << text << '\n';
  noteLineShown(console.openLine + text);
  console.openLine.clear();
}

Answer readAnswer(AnswerKind kind) {
  leaveIfOutputGone();
  throwIfInterrupted();
  std::string line;
  const bool fileName = kind == AnswerKind::fileName;
  if (!readRawLine(kind, (fileName ? kMaxFileNameAnswer : kMaxLineLength) + 1, line)) {
    (console.endOfInput ? console.endOfInput : defaultEndOfInput)();
    std::abort();  // an end-of-input handler must not return
  }
  console.lastAnswer = {++console.answersRead, line, questionOnScreen()};
  if (kind == AnswerKind::fileName) console.lastFileAnswer = console.lastAnswer;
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

std::string recordAnswers(const std::string& path, RecordStart start) {
  // Opened without waiting: a pipe that no program reads is refused at once.
  const int file =
      open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (file < 0) {
    return errno == ENXIO ? "it is a pipe that no program reads" : std::strerror(errno);
  }
  fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
  // A record read back while it is written would grow for ever; it is
  // checked before anything is emptied.
  struct stat record;
  struct stat input;
  if (fstat(file, &record) == 0 && fstat(STDIN_FILENO, &input) == 0 &&
      record.st_dev == input.st_dev && record.st_ino == input.st_ino) {
    close(file);
    return "it is the file the answers are read from";
  }
  if (start == RecordStart::empty && S_ISREG(record.st_mode) && ftruncate(file, 0) != 0) {
    const int error = errno;
    close(file);
    return std::strerror(error);
  }
  if (console.record >= 0) close(console.record);
  console.record = file;
  return "";
}

bool namesTheRecord(const std::string& name) {
  struct stat record;
  struct stat named;
  return console.record >= 0 && fstat(console.record, &record) == 0 &&
         stat(name.c_str(), &named) == 0 && record.st_dev == named.st_dev &&
         record.st_ino == named.st_ino;
}

void recordEmptyAnswer() { recordLine(""); }

long recordLength() {
  struct stat record;
  if (console.record < 0 || fstat(console.record, &record) != 0 || !S_ISREG(record.st_mode)) {
    return -1;
  }
  return static_cast<long>(record.st_size);
}

void cutRecordTo(long length) {
  if (length < 0 || console.record < 0) return;
  const int ignored = ftruncate(console.record, static_cast<off_t>(length));
  (void)ignored;
}

void setStrictAnswers(bool strict) { console.strict = strict; }

void refuseAnswer(const std::string& reason) {
  if (console.strict) endByRefusal(console.lastAnswer, reason);
}

void refuseFileAnswer(const std::string& reason) {
  if (console.strict) endByRefusal(console.lastFileAnswer, reason);
}

bool readLineUnlessReadable(int otherFd, std::string& line) {
  console.out->flush();
  if (console.standardInput && otherFd >= 0 && !inputBuffered() && !standardInputFirst(otherFd))
    return false;
  // The line is waiting already (unless the editor read keys ahead); it is
  // taken as the terminal's line mode has it.
  console.lineWaiting = console.editing && !typedKeysWaiting();
  try {
    line = readLine();
  } catch (...) {
    console.lineWaiting = false;
    throw;
  }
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
  installHandler(SIGINT, interruptOrEnd);
  for (int signalNumber : {SIGTERM, SIGHUP, SIGQUIT}) {
    installHandler(signalNumber, endBySignal);
  }
  // Faults, an abort, limits and the signals users send to a program: the
  // terminal is restored before their default action.
  makeSignalStack();
  for (int signalNumber :
       {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2}) {
    installHandler(signalNumber, endBySignal, SA_ONSTACK);
  }
  // A write past the file-size limit fails (EFBIG) and is reported as a full
  // disk is, instead of ending the program and leaving its temporary file.
  std::signal(SIGXFSZ, SIG_IGN);
  installHandler(SIGTSTP, stopBySignal);
  installHandler(SIGCONT, continueAfterStop);
  installHandler(SIGWINCH, noteResize);
  // A pipe whose reader has gone (a figure file or log named as a FIFO) makes
  // the write fail and be reported, instead of ending the program.
  std::signal(SIGPIPE, SIG_IGN);
}
