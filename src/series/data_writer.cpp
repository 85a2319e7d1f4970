#include "series/data_writer.h"

#include "menus/dialogue.h"

void saveAndExitMenu(ProgramState& state) { state.exitRequested = true; }
