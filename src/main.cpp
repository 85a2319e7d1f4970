// KESTRON: investigation of band-limited autoregressive processes.
#include <iostream>

#include "menus/program_state.h"
#include "platform/console.h"
#include "program/command_line.h"
#include "program/main_menu.h"

int main(int argc, char* argv[]) {
  const int status = answerCommandLine(argc, argv, std::cout, std::cerr);
  if (status >= 0) return status;
  static ProgramState state;
  bindStandardConsole();
  installSignalHandlers();
  runProgram(state);
}
