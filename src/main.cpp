// KESTRON: investigation of band-limited autoregressive processes.
#include "menus/main_menu.h"
#include "menus/program_state.h"
#include "platform/console.h"

int main() {
  static ProgramState state;
  bindStandardConsole();
  installSignalHandlers();
  runProgram(state);
}
