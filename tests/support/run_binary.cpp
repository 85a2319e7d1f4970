/*
 * Runs the program under test as a child process in two ways. One feeds it all its answers from a
 * file through a shell and collects the output until it ends. The other keeps it running on a
 * pipe, so that a test can send answers, wait for text in the transcript file and finally close
 * the input. Both can record the answers given.
 */
#include "support/run_binary.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/scripted_console.h"

namespace {

constexpr char kAnswersFile[] = ".answers";

// With KESTRON_RECORD_SESSIONS naming a folder, every answer stream that a
// test feeds the binary from its start is kept there, named after the test
// (scripts/record-fuzz-sessions makes the menu-loop fuzz corpus of them).
void recordSession(const std::string& answers) {
  const char* folder = std::getenv("KESTRON_RECORD_SESSIONS");
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  if (folder == nullptr || test == nullptr) return;
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  // Names of parameterised tests contain slashes, which would otherwise be taken for folders.
  std::replace(name.begin(), name.end(), '/', '_');
  std::string path = std::string(folder) + "/" + name;
  for (int copy = 2; std::filesystem::exists(path); ++copy) {
    path = std::string(folder) + "/" + name + "-" + std::to_string(copy);
  }
  std::ofstream(path, std::ios::binary) << answers;
}

}  // namespace

BinaryRun runKestron(const std::string& answers, const std::string& workDir,
                     const std::string& extraEnvironment, const std::string& launcher,
                     const std::string& arguments, const std::string& binary) {
  std::filesystem::create_directories(workDir);
  std::string answersPath = workDir + "/" + kAnswersFile;
  {
    // The inner scope closes the file, and so flushes it, before the shell opens it as standard
    // input.
    std::ofstream file(answersPath, std::ios::binary);
    file << answers;
  }
  recordSession(answers);
  std::string command = "cd '" + workDir + "' && env " + extraEnvironment + " " + launcher + " '" +
                        binary + "' " + arguments + " < '" + answersPath + "'";
  BinaryRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.transcript.append(buffer, got);
  int status = pclose(pipe);
  // A death by signal is reported in the shell's manner as 128 plus the signal number, so SIGSEGV
  // (11) gives 139.
  if (WIFEXITED(status))
    run.exitStatus = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    run.exitStatus = 128 + WTERMSIG(status);
  return run;
}

std::set<std::string> workFolderEntries(const std::string& workDir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(workDir)) {
    const std::string name = entry.path().filename().string();
    if (name != kAnswersFile) names.insert(name);
  }
  return names;
}

void pauseBriefly() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

bool RunningKestron::start(const std::string& workDir, const std::string& display) {
  transcriptPath = workDir + "/transcript.txt";
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid = fork();
  if (pid == 0) {
    // If the child kept this copy of the writing end, its standard input would never reach end of
    // file when the parent closes its own.
    close(fds[1]);
    dup2(fds[0], STDIN_FILENO);
    // Opened before the chdir below, so a relative workDir still resolves against the parent's
    // folder.
    int out = open(transcriptPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    if (chdir(workDir.c_str()) != 0) _exit(126);
    setenv("DISPLAY", display.c_str(), 1);
    execl(KESTRON_BINARY, KESTRON_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[0]);
  input = fds[1];
  return pid > 0;
}

void RunningKestron::send(const std::string& answers) {
  sent += answers;
  ssize_t ignored = write(input, answers.data(), answers.size());
  (void)ignored;
}

std::string RunningKestron::transcript() const { return readWholeFile(transcriptPath); }

bool RunningKestron::waitForText(const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (transcript().find(text) != std::string::npos) return true;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // The child has been reaped: clearing pid keeps finish() from waiting for it again, and
      // status stays for finish() to report. The transcript is read once more because the text may
      // have arrived between the last look and the exit.
      pid = -1;
      return transcript().find(text) != std::string::npos;
    }
    pauseBriefly();
  }
  return false;
}

// Closing the input gives the program end of file, after which it has kPatience to exit before it
// is killed. Returns its exit status, or -1 when it was killed or died by a signal. Setting input
// to -1 keeps a second call from closing or recording again.
int RunningKestron::finish() {
  if (input >= 0) {
    close(input);
    recordSession(sent);
  }
  input = -1;
  if (pid > 0) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        pid = -1;
        return -1;
      }
      pauseBriefly();
    }
    pid = -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
