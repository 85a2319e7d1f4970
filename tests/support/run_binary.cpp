#include "support/run_binary.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/scripted_console.h"

BinaryRun runKestron(const std::string& answers, const std::string& workDir,
                     const std::string& extraEnvironment) {
  std::filesystem::create_directories(workDir);
  std::string answersPath = workDir + "/.answers";
  {
    std::ofstream file(answersPath, std::ios::binary);
    file << answers;
  }
  std::string command = "cd '" + workDir + "' && env " + extraEnvironment + " '" + KESTRON_BINARY +
                        "' < '" + answersPath + "'";
  BinaryRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.transcript.append(buffer, got);
  int status = pclose(pipe);
  if (WIFEXITED(status))
    run.exitStatus = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    run.exitStatus = 128 + WTERMSIG(status);
  return run;
}
