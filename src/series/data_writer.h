#pragma once
// The data-file writer and the SAVE AND EXIT menu.

#include "menus/program_state.h"

void saveAndExitMenu(ProgramState& state);
