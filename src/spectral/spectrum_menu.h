#pragma once
// The spectrum menu.

#include "menus/program_state.h"

void spectrumMenu(ProgramState& state);
