// KESTRON: investigation of band-limited autoregressive processes.
#include <iostream>

#include "menus/command_line.h"
#include "menus/main_menu.h"
#include "menus/program_state.h"
#include "platform/console.h"

int main(int argc, char* argv[]) {
  const int status = answerCommandLine(argc, argv, std::cout, std::cerr);
  if (status >= 0) return status;
  static ProgramState state;
  bindStandardConsole();
  installSignalHandlers();
  runProgram(state);
}
