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
  CommandLine options;
  const int status = answerCommandLine(argc, argv, std::cout, std::cerr, options);
  if (status >= 0) return status;
  if (!options.recordFile.empty()) {
    const std::string reason = recordAnswers(options.recordFile, options.recordStart);
    if (!reason.empty()) {
      std::cerr << "kestron: the answers cannot be recorded in " << options.recordFile << ": "
                << reason << "\n";
      return 2;
    }
  }
  setStrictAnswers(options.strict);
  static ProgramState state;
  if (options.seedGiven) state.seed = options.seed;
  bindStandardConsole();
  runProgram(state);
}
