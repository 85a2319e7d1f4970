#pragma once
// The periodogram menu.

#include "menus/program_state.h"

void periodogramMenu(ProgramState& state);
