#include "support/x_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

bool OwnDisplay::start() {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (launch() && answers()) return true;
    stop();
  }
  return false;
}

bool OwnDisplay::launch() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return false;
  }
  // Xvfb writes the display number it chose once it accepts clients.
  char buffer[32] = {};
  ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
  close(fds[0]);
  if (got <= 0) return false;
  name = ":" + std::to_string(std::atoi(buffer));
  return true;
}

bool OwnDisplay::answers() const {
  const std::string probe = "xwd -root -silent -display '" + name + "' >/dev/null 2>&1";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::system(probe.c_str()) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

void OwnDisplay::stop() {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

std::string screenshot(const std::string& display) {
  const std::string command = "xwd -root -silent -display '" + display + "' 2>/dev/null";
  std::string bytes;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return bytes;
  char buffer[65536];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) bytes.append(buffer, got);
  pclose(pipe);
  return bytes;
}
