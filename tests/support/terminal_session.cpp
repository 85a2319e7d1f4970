/*
 * Runs the kestron binary on a pseudo-terminal so that a test can type keys and read the screen.
 * start forks a keeper, which leads a new session and forks the program into a process group of
 * its own; the program's number comes back through a pipe. Waiting and typing both drain output
 * into screen, so a full terminal buffer does not block the program. finish reads until the
 * terminal closes, then reaps the keeper, which ends as the program ended.
 */
#include "support/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "support/run_binary.h"
#include "support/scripted_console.h"

namespace {

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Runs in the forked child and never returns: it exits with 126 when the work folder cannot be
// entered and 127 when the binary cannot be started.
[[noreturn]] void runProgram(int terminal, const std::string& workDir,
                             const std::string& environment, const std::string& arguments) {
  // Set here and by the keeper too, so the group exists whichever process runs first.
  setpgid(0, 0);
  // Taking the foreground from a background group raises SIGTTOU, which would stop this process.
  // The default comes back afterwards because an ignored signal stays ignored across execv.
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(terminal, getpgrp());
  signal(SIGTTOU, SIG_DFL);
  for (int fd = 0; fd <= 2; ++fd) dup2(terminal, fd);
  if (terminal > 2) close(terminal);
  if (chdir(workDir.c_str()) != 0) _exit(126);
  setenv("TERM", "xterm", 1);
  for (const std::string& setting : wordsOf(environment)) {
    const std::size_t equals = setting.find('=');
    setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
  }
  std::vector<std::string> words = wordsOf(arguments);
  std::vector<char*> argv = {const_cast<char*>(KESTRON_BINARY)};
  // argv points into words, which must stay unchanged until execv.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  execv(KESTRON_BINARY, argv.data());
  _exit(127);
}

// The session leader: starts the program in a group of its own, tells its
// number and ends as the program ends.
[[noreturn]] void keepProgram(int terminal, int report, const std::string& workDir,
                              const std::string& environment, const std::string& arguments) {
  // Only a session leader without a controlling terminal can acquire one, so setsid comes before
  // TIOCSCTTY.
  setsid();
  ioctl(terminal, TIOCSCTTY, 0);
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);  // quit dumps no core in the test's folder
  const pid_t program = fork();
  if (program == 0) runProgram(terminal, workDir, environment, arguments);
  setpgid(program, program);
  // A copy left open here would keep the terminal alive after the program ends, and the test would
  // not see it close.
  close(terminal);
  ssize_t ignored = write(report, &program, sizeof program);
  (void)ignored;
  close(report);
  int status = 0;
  while (waitpid(program, &status, 0) < 0) {
  }
  // Dies of the same signal, so that the test's waitpid sees it as if the program were its own
  // child. An ignored or blocked signal would not end the keeper, hence the reset and the
  // unblocking.
  if (WIFSIGNALED(status)) {
    signal(WTERMSIG(status), SIG_DFL);
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_UNBLOCK, &all, nullptr);
    raise(WTERMSIG(status));
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

// Moves what the program wrote into the screen; false once the terminal is closed.
bool readScreen(TerminalSession& session, int waitMilliseconds) {
  pollfd ready{session.terminal, POLLIN, 0};
  // A timeout also gives true: the result tells that the terminal is open, not that something was
  // read.
  if (poll(&ready, 1, waitMilliseconds) <= 0) return true;
  char buffer[4096];
  const ssize_t got = read(session.terminal, buffer, sizeof buffer);
  if (got <= 0) return false;
  session.screen.append(buffer, static_cast<std::size_t>(got));
  return true;
}

// Canonical mode is off once the program reads key by key instead of by whole lines.
bool editorHasTheTerminal(int terminal) {
  termios modes;
  return tcgetattr(terminal, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
}

}  // namespace

bool TerminalSession::start(const std::string& workDir, const std::string& environment,
                            const std::string& arguments) {
  std::filesystem::create_directories(workDir);
  int slave = -1;
  // 40 rows of 100 columns.
  winsize size{40, 100, 0, 0};
  if (openpty(&terminal, &slave, nullptr, nullptr, &size) != 0) return false;
  int report[2];
  if (pipe(report) != 0) return false;
  keeper = fork();
  if (keeper == 0) {
    close(terminal);
    close(report[0]);
    keepProgram(slave, report[1], workDir, environment, arguments);
  }
  // With the test's own copies closed, reading the terminal fails once the program's side is gone,
  // and reading the pipe ends if the keeper dies before it reports.
  close(slave);
  close(report[1]);
  const bool told = read(report[0], &program, sizeof program) == sizeof program;
  close(report[0]);
  return keeper > 0 && told;
}

bool TerminalSession::waitFor(const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    // Each match is used up: with "Name? Name? " on the screen, a first wait for "Name? " moves
    // seen to 6 and a second to 12.
    const std::size_t found = screen.find(text, seen);
    if (found != std::string::npos) {
      seen = found + text.size();
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline || !readScreen(*this, 50)) return false;
  }
}

// The prompt can appear before the terminal mode changes, so both are awaited before the keys are
// sent.
bool TerminalSession::answer(const std::string& text, const std::string& keys) {
  if (!waitFor(text)) return false;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!editorHasTheTerminal(terminal)) {
    if (std::chrono::steady_clock::now() > deadline || !readScreen(*this, 10)) return false;
  }
  type(keys);
  return true;
}

void TerminalSession::type(const std::string& keys) {
  // Written as the terminal takes it, the screen read meanwhile: a long paste
  // fills the terminal's buffers both ways before the program has read it.
  const int flags = fcntl(terminal, F_GETFL);
  fcntl(terminal, F_SETFL, flags | O_NONBLOCK);
  std::size_t written = 0;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (written < keys.size() && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{terminal, POLLOUT, 0};
    if (poll(&ready, 1, 10) == 1 && (ready.revents & POLLOUT) != 0) {
      const ssize_t got = write(terminal, keys.data() + written, keys.size() - written);
      if (got > 0) written += static_cast<std::size_t>(got);
      if (got < 0 && errno != EAGAIN && errno != EINTR) break;
    }
    if (!readScreen(*this, 0)) break;
  }
  fcntl(terminal, F_SETFL, flags);
}

bool TerminalSession::waitUntilStopped() {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string stat = readWholeFile("/proc/" + std::to_string(program) + "/stat");
    // The state letter follows the name in brackets, which may itself hold brackets, hence the
    // search from the end: in "42 (kestron) T 1" the match is at 11 and the T at 13.
    const std::size_t afterName = stat.rfind(") ");
    if (afterName != std::string::npos && stat[afterName + 2] == 'T') return true;
    readScreen(*this, 20);
  }
  return false;
}

// Returns a raw wait status, to be read with WIFEXITED and the like, or -1 when patience ran out
// and both processes were killed. Once the keeper is reaped, a further call returns the stored
// status.
int TerminalSession::finish() {
  if (keeper <= 0) return status;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (readScreen(*this, 50)) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(program, SIGKILL);
      kill(keeper, SIGKILL);
      waitpid(keeper, &status, 0);
      keeper = -1;
      return -1;
    }
  }
  waitpid(keeper, &status, 0);
  keeper = -1;
  return status;
}

TerminalSession::~TerminalSession() {
  if (keeper > 0) {
    // Killing the program first closes its side of the terminal, so finish need not wait for it to
    // end by itself.
    kill(program, SIGKILL);
    finish();
  }
  if (terminal >= 0) close(terminal);
}
