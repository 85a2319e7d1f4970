// KESTRON: investigation of band-limited autoregressive processes.
#include <iostream>
#include <string>

#include "dialogue/program_state.h"
#include "platform/console.h"
#include "program/command_line.h"
#include "program/main_menu.h"

int main(int argc, char* argv[]) {
  // Before anything is written: a signal from now on leaves the terminal sound.
  installSignalHandlers();
  CommandLine line;
  const int status = answerCommandLine(argc, argv, std::cout, std::cerr, line);
  if (status >= 0) return status;
  const std::string& recordFile = line.recordFile;
  if (!recordFile.empty()) {
    const std::string reason = recordAnswers(recordFile);
    if (!reason.empty()) {
      std::cerr << "kestron: the answers cannot be recorded in " << recordFile << ": " << reason
                << "\n";
      return 2;
    }
  }
  static ProgramState state;
  if (line.seedGiven) state.seed = line.seed;
  bindStandardConsole();
  runProgram(state);
}
